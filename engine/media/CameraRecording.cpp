/*
 * Holds the file to record to and counts the sources wrapped since it was set; wrap() hands each
 * source to the recorder that the late module provides, or gives it back unchanged.
 */
#include "engine/media/CameraRecording.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/LateModule.h"

namespace engine {
namespace {

std::string& recordingFile() {
    static std::string file;
    return file;
}
int opened = 0;
constinit ModuleFunction<CameraRecording::Recorder, LateModule::Which::CameraDevices> recorder;

// For n = 3, "out/cam.mp4" becomes "out/cam-3.mp4"; the first keeps the plain path.
std::string nthFile(const std::string& path, int n) {
    if (n <= 1) return path;
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "-" + std::to_string(n) + p.extension().string())).string();
}

} // namespace

void CameraRecording::setFile(std::string path) {
    recordingFile() = std::move(path);
    opened = 0;
}

const std::string& CameraRecording::file() { return recordingFile(); }

std::unique_ptr<CameraSource> CameraRecording::wrap(std::unique_ptr<CameraSource> source) {
    // A source that failed to open passes through as nullptr before the count moves, so it uses up
    // no file name.
    if (!source || recordingFile().empty()) return source;
    const std::string path = nthFile(recordingFile(), ++opened);
    if (Recorder* record = recorder.get()) return record(std::move(source), path);
    Log::warning(concat("camera: cannot record to ", path, " without the engine's module"));
    return source;
}

void CameraRecording::provideRecorder(Recorder* record) { recorder.provide(record); }

} // namespace engine
