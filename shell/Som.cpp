#include "shell/Som.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Resources.h"

namespace meadow {

static const engine::Registration<Som> registration("Som", [](engine::TypeBuilder<Som>& t) {
    t.field("audioSource", &Som::audioSource);
});

engine::Ref<engine::AudioSource> Som::audioSourceEstatico;

void Som::start() { audioSourceEstatico = audioSource; }

void Som::TocaSomResource(const std::string& audio) {
    // The channel's scene may be gone: the handle then reads empty and nothing plays.
    engine::AudioSource* canal = audioSourceEstatico.get();
    if (!canal) return;
    if (canal->isPlaying()) canal->stop();
    canal->clip = engine::AssetRef<engine::AudioClip>(engine::Resources::load<engine::AudioClip>(audio));
    canal->play();
}

} // namespace meadow
