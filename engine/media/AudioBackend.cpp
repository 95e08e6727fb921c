/*
 * Keeps one process-wide maker function; makeDefault() calls it for a new backend, or returns null
 * while none is set.
 */
#include "engine/media/AudioBackend.h"

namespace engine {
namespace {

AudioBackend::Maker& defaultMaker() {
    static AudioBackend::Maker maker = nullptr;
    return maker;
}

} // namespace

void AudioBackend::setDefault(Maker maker) { defaultMaker() = maker; }

std::unique_ptr<AudioBackend> AudioBackend::makeDefault() {
    const Maker maker = defaultMaker();
    return maker ? maker() : nullptr;
}

} // namespace engine
