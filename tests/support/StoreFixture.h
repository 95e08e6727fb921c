/*
 * Gives a test its own data folder and preference store by making them the engine's current ones.
 * The folder is created before the store is opened inside it, and the store is let go before the
 * folder is deleted.
 */
#pragma once
// A fresh preference store and data folder in a temporary folder for each test.
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace testsupport {

class FreshStore {
public:
    FreshStore() {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() / ("meadow-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(folder_);
        engine::DataFolder::setCurrent(std::make_unique<engine::DataFolder>(folder_));
        engine::PreferenceStore::setCurrent(std::make_unique<engine::PreferenceStore>(folder_ / "preferences.sqlite"));
    }
    ~FreshStore() {
        engine::PreferenceStore::setCurrent(nullptr);
        // With an error_code, a removal that fails is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    engine::PreferenceStore& store() { return engine::PreferenceStore::current(); }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

} // namespace testsupport
