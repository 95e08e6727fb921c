// The selfie as the app draws and saves it on a 21:9 screen with the stand-in camera: the saved
// photo shows what the preview showed, and the white flash comes after the captured frame, on
// screen but never in the photo.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/media/Png.h"
#include "tests/support/RunApp.h"
#include "tests/support/TempFolder.h"

namespace {

// Mean brightness (0-255) of a block of the picture.
double brightness(const engine::Image& image, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = image.pixel(x, y);
            sum += (p.r + p.g + p.b) / 3.0;
        }
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(SelfieOnScreen, ThePhotoIsThePreviewAndTheFlashComesAfterIt) {
    testsupport::TempFolder dir;
    dir.write("s.txt", "wait 0.5\nscreenshot " + dir.file("preview.png") + "\ntap BTN\nscreenshot " + dir.file("flash.png") +
                           "\nexpect text Aviso Foto salva!\nwait 0.5\nexpect inactive Flash\nquit\n");
    const auto run = testsupport::runApp({"--script", dir.file("s.txt"), "--data-dir", dir.file("data"), "--start-scene",
                                          "Selfie", "--size", "2560x1080", "--camera", "Camera/pupil.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::filesystem::path photo;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
        if (e.path().filename().string().rfind("Selfie_", 0) == 0) photo = e.path();
    ASSERT_FALSE(photo.empty()) << run.output;

    const auto preview = engine::Png::decodeFile(dir.file("preview.png"));
    const auto flash = engine::Png::decodeFile(dir.file("flash.png"));
    const auto saved = engine::Png::decodeFile(photo);
    ASSERT_TRUE(preview && flash && saved);
    ASSERT_EQ(saved.image->width(), 2560);
    // The middle of the screen, clear of the buttons (which the photo leaves out): the same pixels.
    const int x0 = 400, x1 = 2160, y0 = 160, y1 = 760;
    int differ = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (saved.image->pixel(x, y) != preview.image->pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
    // Beside the camera picture, the scene's background: both sides and the middle are not alike.
    EXPECT_NE(preview.image->pixel(40, 540), preview.image->pixel(1280, 540));
    // The flash whitens the frame after the capture; the photo is the camera's.
    EXPECT_GT(brightness(*flash.image, x0, y0, x1, y1), 240);
    EXPECT_LT(brightness(*saved.image, x0, y0, x1, y1), brightness(*flash.image, x0, y0, x1, y1) - 20);
}

} // namespace
