#pragma once
// Small makers of media files for the media tests: WAV/OGG bytes, and the scratch folder they go in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace engine::test {

// A fresh folder for one test, removed with everything in it at the end.
using ScratchFolder = testsupport::TempFolder;

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A PCM WAV file of `frames` sample frames of a quiet tone; bitsPerSample 8 or 16.
std::vector<std::uint8_t> makeWav(int frequency, int channels, int bitsPerSample, int frames);

// An Ogg Vorbis file of `frames` sample frames of a quiet tone (encoded with libavcodec).
std::vector<std::uint8_t> makeOgg(int frequency, int channels, int frames);

} // namespace engine::test
