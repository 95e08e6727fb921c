// A scene file of any bytes, built through engine::SceneFileSource and opened in a headless
// world for a few frames. Its templates, pictures and sounds are the shipped ones, so a scene
// may instance any template; nothing reaches the network (no one pumps the web client), the
// desktop (a logging spawner) or a sound card (the dummy driver).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneFileSource.h"

namespace {

constexpr int kFrames = 5;

struct Stage {
    std::filesystem::path folder;
    std::filesystem::path sceneFile;
    std::shared_ptr<engine::SceneFileSource> scenes;

    Stage() {
        // MEADOW_FUZZ_LOG=1 shows the log, to see what a crashing input did.
        if (!std::getenv("MEADOW_FUZZ_LOG")) engine::Log::setSink(nullptr);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
        std::string pattern = (std::filesystem::temp_directory_path() / "meadow-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder / "scenes");
        std::filesystem::create_directories(folder / "data");
        std::filesystem::create_directory_symlink(engine::Resources::contentFolder() / "templates", folder / "templates");
        std::ofstream(folder / "scenes" / "build.json") << R"({"scenes": ["fuzz"]})";
        sceneFile = folder / "scenes" / "fuzz.json";
        std::ofstream(sceneFile) << "{}";
        engine::DataFolder::setCurrent(std::make_unique<engine::DataFolder>(folder / "data"));
        engine::PreferenceStore::setCurrent(std::make_unique<engine::PreferenceStore>(":memory:"));
        engine::Desktop::setCurrent(std::make_unique<engine::Desktop>(std::make_shared<engine::LoggingProcessSpawner>()));
        // Templates stay cached across runs: they come from the shipped files and never change.
        scenes = std::make_shared<engine::SceneFileSource>(folder);
    }
    ~Stage() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    engine::Log::clear();
    engine::AppControl::reset();
    engine::PreferenceStore::current().deleteAll();
    std::ofstream(stage.sceneFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::World world;
    world.setSceneSource(stage.scenes);
    if (world.openSceneNow("fuzz"))
        for (int i = 0; i < kFrames; ++i) world.frame(1.0 / 60);
    return 0;
}
