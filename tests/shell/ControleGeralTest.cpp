/*
 * Tests the statics of controleGeral that the menus share: the music loop, the music and
 * notification settings, and logout. The loop plays a track for one length, then calls RepeteSom
 * on whichever owner the flags Menu and Pintar point to, and that owner starts the loop again.
 * These flags are process-wide, so the fixture resets them before each test. Settings are stored
 * under keys ending in the user's name, so a user must be set first. Sound runs on a dummy driver
 * and time advances through world frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/platform/Resources.h"
#include "engine/ui/UiImage.h"
#include "shell/DonoDaMusica.h"
#include "shell/controleGeral.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/StoreFixture.h"

using meadow::controleGeral;
using meadow::DonoDaMusica;

namespace {

// A screen owning the music: its RepeteSom starts the loop with its track, as the menus do.
class Dono : public DonoDaMusica {
public:
    Dono(Tipo tipo, std::string faixa) : tipo_(tipo), faixa_(std::move(faixa)) {}
    Tipo tipoDono() const override { return tipo_; }
    // Counts the hand-overs and starts the next round on this object's own source, so repeticoes
    // includes the first call made by the test.
    void RepeteSom() override {
        ++repeticoes;
        startSequence(controleGeral::TocarMusica(faixa_, engine::Ref<engine::AudioSource>(object().getComponent<engine::AudioSource>())));
    }
    int repeticoes = 0;

private:
    Tipo tipo_;
    std::string faixa_;
};

struct Controller : ::testing::Test {
    testsupport::FreshStore fresh;
    engine::World world;
    static void SetUpTestSuite() {
        // SDL reads the driver name when audio is initialised, so the variable must be set first.
        // The tests then need no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    Controller() {
        engine::Log::setSink(nullptr);
        // With both flags false the owner is the activity menu, which is the state each test
        // starts from.
        controleGeral::Menu = false;
        controleGeral::Pintar = false;
        fresh.store().setString("usuario", "ana");
    }
    ~Controller() override { engine::Log::restoreDefaultSink(); }
    Dono& dono(DonoDaMusica::Tipo tipo, const std::string& faixa) {
        auto& o = world.createObject("Dono");
        o.addComponent<engine::AudioSource>();
        return o.addComponent<Dono>(tipo, faixa);
    }
    double length(const std::string& path) { return engine::Resources::load<engine::AudioClip>(path)->lengthSeconds(); }
    // Steps of 0.1 s, with the count rounded up so that a part of a step is not lost: 1.25 s gives
    // 13 frames, or 1.3 s.
    void seconds(double s) { testsupport::runFrames(world, static_cast<int>(s * 10 + 0.999), 0.1); }
};

} // namespace

TEST_F(Controller, MusicLoopHandsEachRepetitionToTheFlaggedOwner) {
    auto& menu = dono(DonoDaMusica::Tipo::Menu, "Audios/AudioMenu");
    auto& atividades = dono(DonoDaMusica::Tipo::MenuDidaticos, "Audios/AudioMenuDidatico");
    const double clip = length("Audios/AudioMenu");
    ASSERT_GT(clip, 1.0);
    controleGeral::Menu = true;
    menu.RepeteSom();
    auto* source = menu.object().getComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    seconds(clip + 0.2);
    // One call came from the test and one from the loop after the clip's length. The other owner
    // was present but not flagged.
    EXPECT_EQ(menu.repeticoes, 2);  // handed back to the main menu

    // The activity menu takes over: its flags are set, the next repetition is its own.
    controleGeral::Menu = false;
    controleGeral::Pintar = false;
    // The round in progress still belongs to the main menu. The flags are read when it ends, so
    // the change takes effect without interrupting the track.
    seconds(clip + 0.2);
    EXPECT_EQ(atividades.repeticoes, 1);
    EXPECT_EQ(menu.repeticoes, 2);
}

TEST_F(Controller, AlreadyPlayingIsNotRestartedButStillStoppedAfterOneLength) {
    auto& menu = dono(DonoDaMusica::Tipo::Menu, "Audios/AudioMenu");
    auto* source = menu.object().getComponent<engine::AudioSource>();
    source->clip = engine::Resources::load<engine::AudioClip>("Audios/Tema");
    source->play();
    seconds(1);
    const double into = source->time();
    // The source is already playing another track. The loop leaves both clip and position alone,
    // though a different track was asked for.
    menu.startSequence(controleGeral::TocarMusica("Audios/AudioMenu", *source));
    EXPECT_GE(source->time(), into);  // not restarted
    EXPECT_EQ(source->clip.get(), engine::Resources::load<engine::AudioClip>("Audios/Tema").get());
    // Nobody is flagged (Menu false, Pintar false → the activity menu, absent): the loop ends.
    seconds(length("Audios/AudioMenu") + 0.2);
    EXPECT_FALSE(source->isPlaying());
    // The loop was started directly, not through RepeteSom, so a count of 0 shows that nobody was
    // called.
    EXPECT_EQ(menu.repeticoes, 0);
}

TEST_F(Controller, MusicSettingOffStopsTheSourceAndEndsTheLoop) {
    fresh.store().setInt("ligaDesligaMusicaana", 1);
    auto& menu = dono(DonoDaMusica::Tipo::Menu, "Audios/AudioMenu");
    auto* source = menu.object().getComponent<engine::AudioSource>();
    source->clip = engine::Resources::load<engine::AudioClip>("Audios/Tema");
    source->play();
    controleGeral::Menu = true;
    menu.RepeteSom();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(engine::Log::contains("MUSICA ESTÁ DESATIVADA NA JANELA CONFIGURAÇÕES"));
    // Long enough for a loop that had survived to come round again; the single repetition is the
    // test's own call.
    seconds(30);
    EXPECT_EQ(menu.repeticoes, 1);
}

TEST_F(Controller, TogglesStoreTheirValueAndShowTheirPicture) {
    auto& musica = world.createObject("btMusic");
    musica.addRect();
    auto& imagemMusica = musica.addComponent<engine::UiImage>();
    auto& notific = world.createObject("btNotificacoes");
    notific.addRect();
    auto& imagemNotific = notific.addComponent<engine::UiImage>();
    // The checks compare texture pointers, so they count on repeated loads of one path giving the
    // same texture.
    auto picture = [](const char* path) { return engine::Resources::load<engine::Texture>(path).get(); };

    // No value is stored yet, which counts as 0, music on. The first toggle therefore stores 1 and
    // turns it off.
    controleGeral::LigaDesligaMusica();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaMusicaana"), 1);
    EXPECT_EQ(imagemMusica.sprite.get(), picture("Imagens/BtnMusicaOFF"));
    EXPECT_FALSE(controleGeral::musicaAtivada());
    controleGeral::LigaDesligaMusica();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaMusicaana"), 0);
    EXPECT_EQ(imagemMusica.sprite.get(), picture("Imagens/BtnMusicaON"));
    EXPECT_TRUE(engine::Log::contains("Musica: 1"));

    controleGeral::LigaDesligaNotificacoes();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaNotificana"), 1);
    EXPECT_EQ(imagemNotific.sprite.get(), picture("Imagens/btNotificacoesDesligado"));

    // The pictures are cleared so that AtualizaConfiguracoes has to set them again from the stored
    // values.
    imagemMusica.sprite = {};
    imagemNotific.sprite = {};
    controleGeral::AtualizaConfiguracoes();
    EXPECT_EQ(imagemMusica.sprite.get(), picture("Imagens/BtnMusicaON"));
    EXPECT_EQ(imagemNotific.sprite.get(), picture("Imagens/btNotificacoesDesligado"));
    EXPECT_EQ(fresh.store().getInt("ligaDesligaMusicaana"), 0);  // showing changes nothing

    // Without the button the value is still stored.
    world.destroy(musica);
    // The frame lets the destruction finish, so the toggle finds no button.
    world.frame(0.1);
    controleGeral::LigaDesligaMusica();
    EXPECT_EQ(fresh.store().getInt("ligaDesligaMusicaana"), 1);
}

TEST_F(Controller, LogoutEmptiesTheUserAndReloadsTheActiveScene) {
    auto scenes = std::make_shared<testsupport::LambdaSceneSource>();
    int builds = 0;
    scenes->add("menuPrincipal", [&](engine::Scene& s, std::string&) {
        ++builds;
        s.addRoot(engine::SceneObject::create("Raiz"));
        return true;
    });
    world.setSceneSource(scenes);
    world.openSceneNow("menuPrincipal");
    fresh.store().setString("atvCompletasana", "S|N");
    controleGeral::deslogar();
    world.frame(0.1);
    // One build from opening the scene and one from the reload, which happens in the frame after
    // logout.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(fresh.store().getString("usuario"), "");
    // The key stays with an empty value, and the pupil's progress is kept for the next login.
    EXPECT_TRUE(fresh.store().hasKey("usuario"));
    EXPECT_EQ(fresh.store().getString("atvCompletasana"), "S|N");
}
