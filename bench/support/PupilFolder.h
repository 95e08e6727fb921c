#pragma once
// A fresh data folder and preference store for the logged-in pupil "ana", past the first visit
// of the menu, with the given progress records; removed at the end.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace bench {

struct PupilFolder {
    std::filesystem::path path;

    PupilFolder(const std::string& completas, const std::string& completasRA) {
        std::string pattern = (std::filesystem::temp_directory_path() / "meadow-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
        engine::DataFolder::setCurrent(std::make_unique<engine::DataFolder>(path));
        engine::PreferenceStore::setCurrent(std::make_unique<engine::PreferenceStore>(path / "preferences.sqlite"));
        auto& store = engine::PreferenceStore::current();
        store.setString("usuario", "ana");
        store.setString("atvCompletasana", completas);
        store.setString("atvCompletasRAana", completasRA);
        store.setString("primeiravezmenu", "N");
    }
    ~PupilFolder() {
        engine::PreferenceStore::setCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    PupilFolder(const PupilFolder&) = delete;
    PupilFolder& operator=(const PupilFolder&) = delete;
};

} // namespace bench
