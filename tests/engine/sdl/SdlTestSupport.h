#pragma once
// Shared by the front-end tests: always offscreen on SDL's dummy video driver, a scratch folder,
// and a draw contributor that puts a test's own commands into every composed frame.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/Image.h"
#include "engine/sdl/FrontEnd.h"

namespace engine::sdltest {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("meadow-sdl-" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What the test contributor adds to the frame being composed (nothing when empty).
inline std::function<void(DrawList&, Vec2 screen)>& testDrawing() {
    static std::function<void(DrawList&, Vec2)> draw;
    return draw;
}

// Corners in the order DrawList::addQuad takes them, for an axis-aligned rectangle.
inline void quadCorners(const Rect& r, Vec2 out[4]) {
    out[0] = {r.x, r.y};
    out[1] = {r.x, r.y + r.height};
    out[2] = {r.x + r.width, r.y + r.height};
    out[3] = {r.x + r.width, r.y};
}

inline void addRect(DrawList& list, const Rect& r, Color color, std::shared_ptr<const Texture> texture = nullptr,
                    std::optional<Rect> clip = std::nullopt) {
    Vec2 corners[4];
    quadCorners(r, corners);
    list.addQuad(std::move(texture), corners, color, {0, 0}, {1, 1}, clip);
}

// A pixel of a top-row-first picture, addressed bottom-left as the draw list is.
inline Rgba8 pixelFromBottom(const Image& image, int x, int y) { return image.pixel(x, image.height() - 1 - y); }

inline constexpr Rgba8 kRed{255, 0, 0, 255};
inline constexpr Rgba8 kGreen{0, 255, 0, 255};
inline constexpr Rgba8 kBlue{0, 0, 255, 255};
inline constexpr Rgba8 kBackground{0, 0, 64, 255};  // the clear colour the tests use
inline constexpr Color kBackgroundColor{0, 0, 64.0f / 255.0f, 1};

// Every test: offscreen, the virtual clock, the test contributor emptied afterwards.
class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrontEndOptions options;
        options.headless = true;
        options.width = kWidth;
        options.height = kHeight;
        options.audio = false;
        auto created = FrontEnd::create(options);
        ASSERT_TRUE(created) << created.error();
        frontEnd = std::move(created).value();
    }
    void TearDown() override { testDrawing() = nullptr; }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<FrontEnd> frontEnd;
    World world;  // after the front end: the world goes first, as in the app
};

} // namespace engine::sdltest
