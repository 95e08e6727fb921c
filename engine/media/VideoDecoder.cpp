/*
 * Holds the parts of the decoder that do not depend on how movies are decoded: open() forwards to
 * the function registered through provideOpener(), or fails when there is none, and next() is
 * built on the virtual peek() and take().
 */
#include "engine/media/VideoDecoder.h"

#include "engine/core/Log.h"
#include "engine/platform/LateModule.h"

namespace engine {
namespace {

constinit ModuleFunction<VideoDecoder::Opener> opener;

} // namespace

int PcmFormat::bytesPerSample() const {
    switch (sample) {
    case Sample::U8: return 1;
    case Sample::S16: return 2;
    case Sample::S32:
    case Sample::F32: return 4;
    }
    // Reached only by a value outside the enumeration, which counts as two bytes.
    return 2;
}

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(const std::filesystem::path& path,
                                                         const PcmFormat& audioFormat, FrameBound bound) {
    if (Opener* open = opener.get()) return open(path, audioFormat, bound);
    const std::string why = "movies cannot be decoded without the engine's module";
    Log::error(concat("movie: cannot open '", path.string(), "': ", why));
    return Failure{why};
}

void VideoDecoder::provideOpener(Opener* open) { opener.provide(open); }

VideoDecoder::~VideoDecoder() = default;

std::optional<VideoFrame> VideoDecoder::next() {
    const std::optional<double> time = peek();
    if (!time) return std::nullopt;
    VideoFrame frame;
    // Copied from peek() beforehand, since take() moves past the frame.
    frame.time = *time;
    take(frame.image);
    return frame;
}

} // namespace engine
