#pragma once
// A throw-away content folder for the scene tests: scene and template files from small strings,
// pictures and sounds under Resources/, which becomes the resource root while it lives.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/media/Image.h"
#include "engine/media/Png.h"
#include "engine/platform/Resources.h"

namespace scenetest {

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "meadow-scene-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        path_ = pattern;
        engine::Resources::setRoot(path_ / "Resources");
    }
    ~ContentFolder() {
        engine::Resources::setRoot(engine::Resources::contentFolder() / "Resources");
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& relative, const std::string& text) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void scene(const std::string& name, const std::string& json) const { write("scenes/" + name + ".json", json); }
    void templateFile(const std::string& name, const std::string& json) const {
        write("templates/" + name + ".json", json);
    }
    // A small opaque picture at Resources/<relative>.png.
    void picture(const std::string& relative, int width = 2, int height = 2) const {
        const auto file = path_ / "Resources" / (relative + ".png");
        std::filesystem::create_directories(file.parent_path());
        if (auto written = engine::Png::writeFile(engine::Image(width, height, {200, 40, 40, 255}), file); !written)
            throw std::runtime_error(written.error());
    }
    // A silent 16-bit mono WAV of `frames` samples at 8000 Hz at Resources/<relative>.wav.
    void sound(const std::string& relative, int frames = 800) const {
        const std::uint32_t data = static_cast<std::uint32_t>(frames) * 2;
        std::string header;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) header += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](std::uint32_t v) {
            header += static_cast<char>(v & 0xFF);
            header += static_cast<char>((v >> 8) & 0xFF);
        };
        header += "RIFF";
        u32(36 + data);
        header += "WAVEfmt ";
        u32(16);
        u16(1);      // PCM
        u16(1);      // mono
        u32(8000);   // frames per second
        u32(16000);  // bytes per second
        u16(2);      // bytes per frame
        u16(16);     // bits per sample
        header += "data";
        u32(data);
        const auto file = path_ / "Resources" / (relative + ".wav");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << header << std::string(data, '\0');
    }

private:
    std::filesystem::path path_;
};

} // namespace scenetest
