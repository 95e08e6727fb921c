#pragma once
// Small makers of media files for the media tests: a scratch folder and WAV/OGG bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A PCM WAV file of `frames` sample frames of a quiet tone; bitsPerSample 8 or 16.
std::vector<std::uint8_t> makeWav(int frequency, int channels, int bitsPerSample, int frames);

// An Ogg Vorbis file of `frames` sample frames of a quiet tone (encoded with libavcodec).
std::vector<std::uint8_t> makeOgg(int frequency, int channels, int frames);

} // namespace engine::test
