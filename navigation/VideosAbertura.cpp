/*
 * Runs the opening videos and, except for videoI and the empty video2, loads the scene that
 * follows. video, videoI and videoI2 go through tocaFilme, which reacts to the end event of
 * videoIntro; PlayVideo and PlayVideo2 only wait a fixed time; fimAnima polls its camera's player
 * in update. The next scene comes from the functions of ProximaCena, or is "menuPrincipal"
 * outright for PlayVideo2 and fimAnima2.
 */
#include "navigation/VideosAbertura.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/MoviePlayer.h"
#include "engine/platform/PreferenceStore.h"
#include "navigation/ProximaCena.h"

namespace meadow {
namespace {

constexpr const char* kFilmeAbertura = "AnimacaoABERTURA.mp4";
constexpr const char* kFilmeCarregando = "AnimacaoCARREGANDO_barra.mp4";

// Steps shared by the movie components: an end handler on the video player, render to a texture,
// the movie full screen.
void tocaFilme(engine::Component& owner, engine::Ref<engine::VideoPlayer>& videoIntro, const char* filme,
               std::function<void(engine::VideoPlayer&)> aoFim) {
    if (auto* player = videoIntro.get()) {
        // The handler keeps a Ref instead of a raw pointer and looks it up again when the event
        // fires, because the player may have been destroyed by then, as FimDoVideo does.
        engine::Ref<engine::VideoPlayer> ref(*player);
        player->loopPointReached.connect(owner, [ref, aoFim] {
            if (auto* p = ref.get()) aoFim(*p);
        });
        player->renderMode = engine::VideoRenderMode::RenderTexture;
    }
    // Runs even when videoIntro is empty: the movie still plays, but no end handler is connected.
    engine::MoviePlayer::play(filme);
}

// Looks on the component's own object, not at videoIntro, and destroys just the player component,
// leaving the object in place.
void destroiPlayerDoObjeto(engine::Component& c) {
    if (auto* player = c.object().getComponent<engine::VideoPlayer>()) engine::destroy(*player);
}

} // namespace

static const engine::Registration<video> videoRegistration("video", [](engine::TypeBuilder<video>& t) {
    t.field("videoIntro", &video::videoIntro);
});
static const engine::Registration<videoI> videoIRegistration("videoI", [](engine::TypeBuilder<videoI>& t) {
    t.field("videoIntro", &videoI::videoIntro);
});
static const engine::Registration<videoI2> videoI2Registration("videoI2", [](engine::TypeBuilder<videoI2>& t) {
    t.field("videoIntro", &videoI2::videoIntro);
});
static const engine::Registration<PlayVideo> playVideoRegistration("PlayVideo", nullptr);
static const engine::Registration<PlayVideo2> playVideo2Registration("PlayVideo2", nullptr);
static const engine::Registration<fimAnima> fimAnimaRegistration("fimAnima", [](engine::TypeBuilder<fimAnima>& t) {
    t.field("camera", &fimAnima::camera).field("Canvas_", &fimAnima::Canvas_);
});
static const engine::Registration<fimAnima2> fimAnima2Registration("fimAnima2", [](engine::TypeBuilder<fimAnima2>& t) {
    t.base<fimAnima>();
});
static const engine::Registration<video2> video2Registration("video2", nullptr);

void video::start() {
    // Two paths lead on from here: this timed sequence, which chooses by login, and the player's
    // end event, which uses cenaAoFimDoFilme and ignores login.
    startSequence(FimDoVideo());
    tocaFilme(*this, videoIntro, kFilmeAbertura, [](engine::VideoPlayer& p) {
        engine::destroy(p);
        engine::Scenes::load(cenaAoFimDoFilme());
    });
}

engine::Sequence video::FimDoVideo() {
    // App time stands while the full-screen movie plays, so this ends 2.7 s after it.
    co_await engine::waitSeconds(2.7f);
    engine::Log::info("ACABOU VIDEO 1");
    destroiPlayerDoObjeto(*this);
    engine::Scenes::load(cenaAposVideo());
}

void videoI::start() {
    tocaFilme(*this, videoIntro, kFilmeAbertura, [](engine::VideoPlayer& p) {
        engine::Log::info("Video Is Over");
        engine::destroy(p);
    });
}

void videoI2::start() {
    // menuPrincipal::start reads this "S" and turns it into "N".
    engine::PreferenceStore::current().setString("primeiravezmenu", "S");
    tocaFilme(*this, videoIntro, kFilmeCarregando, [](engine::VideoPlayer& p) {
        engine::Log::info("Video Is Over");
        p.pause();
        engine::Scenes::load(cenaAoFimDoFilme());
    });
}

void PlayVideo::start() { startSequence(Espera()); }

engine::Sequence PlayVideo::Espera() {
    // Nothing is started here; the 3 s run from start, and then any player on this object is
    // destroyed.
    co_await engine::waitSeconds(3.0f);
    engine::Log::info("ACABOU VIDEO 1");
    destroiPlayerDoObjeto(*this);
    engine::Scenes::load(cenaAposVideo());
}

void PlayVideo2::start() { startSequence(Espera()); }

engine::Sequence PlayVideo2::Espera() {
    co_await engine::waitSeconds(9.0f);
    engine::Log::info("ACABOU VIDEO 2");
    destroiPlayerDoObjeto(*this);
    engine::Scenes::load("menuPrincipal");
}

engine::VideoPlayer* fimAnima::player() const {
    auto* o = camera.get();
    return o ? o->getComponent<engine::VideoPlayer>() : nullptr;
}

// The hook that fimAnima2 overrides to skip the login check.
std::string fimAnima::proximaCena() const { return cenaAposVideo(); }

void fimAnima::start() {
    if (auto* p = player()) p->play();
    esperandoPreparo_ = true;
}

void fimAnima::update() {
    auto* p = player();
    if (!p) return;
    if (esperandoPreparo_) {
        // Until the player is prepared it is not playing either, so testing isPlaying now would
        // look like the end of the video. The cover stays up meanwhile.
        if (!p->isPrepared()) return;
        esperandoPreparo_ = false;
        tocando = true;
        if (auto* cover = Canvas_.get()) cover->setActive(false);
        return;
    }
    if (!p->isPlaying() && tocando) {
        // Cleared before the load, so later frames with the player stopped do not load the scene
        // again.
        tocando = false;
        if (auto* cover = Canvas_.get()) cover->setActive(true);
        engine::Scenes::load(proximaCena());
    }
}

} // namespace meadow
