#pragma once
// Tiny movie files for the video tests, encoded in-process with libavcodec (MPEG-4 video, AAC
// sound, in MP4): every frame one solid colour, the sound a steady tone.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Image.h"

namespace videotest {

struct ClipSpec {
    int width = 64;
    int height = 36;
    int fps = 10;
    std::vector<engine::Rgba8> colours;  // one frame each
    double soundSeconds = 0;              // 0: no sound track
    int soundRate = 48000;
    int soundChannels = 1;
};

void writeClip(const std::filesystem::path& path, const ClipSpec& spec);

// Distinct, saturated colours that survive YUV 4:2:0 within kColourTolerance.
extern const std::vector<engine::Rgba8> kPalette;
constexpr int kColourTolerance = 12;
bool near(engine::Rgba8 a, engine::Rgba8 b);

// A fresh folder under the temp folder, removed at the end.
class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// While it lives, the content folder is `folder` (movies are only read from its Movies).
class ContentFolder {
public:
    explicit ContentFolder(const std::filesystem::path& folder);
    ~ContentFolder();
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

private:
    std::optional<std::string> before_;
};

} // namespace videotest
