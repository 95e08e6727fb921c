// The flip-book components on the virtual clock: which picture is on the raw image when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "activities/host/UteisDidaticos.h"
#include "animation/AnimaCanvas.h"
#include "animation/AnimacoesSprite.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/Button.h"
#include "tests/support/ContentFolder.h"

namespace {

using meadow::AnimaCanvas;
using meadow::AnimacoesSprite;

struct FrameWorld : ::testing::Test {
    std::vector<double> ends;  // game time of each end event; outlives the world
    engine::World world;

    FrameWorld() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
    }
    ~FrameWorld() override { engine::Log::restoreDefaultSink(); }

    double now() const { return world.time().time; }
    // Runs 60 fps frames until game time reaches t.
    void ate(double t) {
        while (now() < t - 1e-9) world.frame(1.0 / 60);
    }
    static std::string shown(const engine::RawImage& image) { return image.texture ? image.texture->name() : "-"; }
    // Log lines that are exactly `text`.
    static int lines(const std::string& text) {
        const auto all = engine::Log::lines();
        return static_cast<int>(std::count(all.begin(), all.end(), text));
    }
    void countEnds(engine::Event& event) {
        event.addListener([this] { ends.push_back(now()); });
    }
};

// ---- AnimacoesSprite ----

struct SpriteAnimation : FrameWorld {
    static constexpr double kTick = 0.1;

    // An inactive object with a raw image and the animation over `frames` pictures "q0", "q1" …
    AnimacoesSprite& sprite(int frames, bool loop) {
        auto& o = world.createObject("NumAnimado");
        o.setActive(false);
        auto& image = o.addComponent<engine::RawImage>();
        auto& a = o.addComponent<AnimacoesSprite>();
        a.Imagem = image;
        a.TempoAnimacao = static_cast<float>(kTick);
        a.Loop = loop;
        for (int i = 0; i < frames; ++i)
            a.SequenciaImg.emplace_back(engine::Texture::fromImage(engine::Image(2, 2), "q" + std::to_string(i)));
        countEnds(a.TerminouAnimacao);
        return a;
    }
    // The last character of each picture shown halfway between ticks, from t0.
    std::string film(const AnimacoesSprite& a, double t0, int ticks) {
        std::string out;
        for (int k = 0; k < ticks; ++k) {
            ate(t0 + (k + 0.5) * kTick);
            out += shown(*a.Imagem).back();
        }
        return out;
    }
};

TEST_F(SpriteAnimation, ShowsTheFramesTickByTick) {
    struct Case {
        const char* name;
        bool loop;
        int frames;
        const char* film;  // before the first tick, then after ticks 1, 2, …
        int endTick;       // 0: never ends
    };
    const Case cases[] = {
        // From the second cycle on frame 0 stays for two ticks (the reset, then frame 0 again).
        {"looping", true, 3, "-0120012001", 0},
        {"once: ends back on frame 0", false, 3, "-0120000000", 4},
        {"one frame, looping", true, 1, "-0000000000", 0},
        {"no frames: nothing shown, ends after one tick", false, 0, "----------", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        auto& a = sprite(c.frames, c.loop);
        const double t0 = now();
        a.object().setActive(true);
        EXPECT_EQ(film(a, t0, static_cast<int>(std::string(c.film).size())), c.film);
        if (c.endTick == 0) {
            EXPECT_TRUE(ends.empty());
        } else {
            ASSERT_EQ(ends.size(), 1u);
            EXPECT_NEAR(ends[0], t0 + c.endTick * kTick, 1e-6);
        }
        a.object().setActive(false);
    }
}

TEST_F(SpriteAnimation, DeactivationStopsItAndEnablingGoesOnFromTheSameFrame) {
    auto& a = sprite(3, false);
    a.object().setActive(true);
    EXPECT_EQ(film(a, now(), 3), "-01");
    a.object().setActive(false);
    ate(now() + 1.0);
    EXPECT_EQ(shown(*a.Imagem), "q1");
    EXPECT_TRUE(ends.empty());

    a.object().setActive(true);
    // Disabling only the component stops it too; enabling it again must not leave two runs.
    a.setEnabled(false);
    ate(now() + 1.0);
    EXPECT_EQ(shown(*a.Imagem), "q1");
    a.setEnabled(true);
    EXPECT_EQ(film(a, now(), 4), "1200");  // frame 2 at the next tick, then the end back on frame 0
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(SpriteAnimation, FetchesTheNumberPicturesOfTheCurrentActivityOnEachEnabling) {
    const int saved = meadow::UteisDidaticos::GuardaNumJogoAtual;
    auto& a = sprite(0, true);
    a.BuscaImagemAutomatica = true;
    a.NumImagens = 9;  // the content has eight: the ninth entry stays empty

    meadow::UteisDidaticos::GuardaNumJogoAtual = 2;  // the third activity
    a.object().setActive(true);
    ASSERT_EQ(a.SequenciaImg.size(), 9u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::string path = "Imagens/Numeros/3/3_" + std::to_string(i);
        EXPECT_EQ(a.SequenciaImg[i].path, path);
        ASSERT_TRUE(a.SequenciaImg[i]);
        EXPECT_EQ(a.SequenciaImg[i]->resourcePath(), path);
    }
    EXPECT_FALSE(a.SequenciaImg[8]);
    std::vector<std::string> pictures;
    for (int k = 1; k <= 10; ++k) {
        ate(now() + kTick);
        pictures.push_back(shown(*a.Imagem));
    }
    // The empty ninth entry keeps 3_7 on screen; then the loop resets to 3_0.
    EXPECT_EQ(pictures, (std::vector<std::string>{"3_0", "3_1", "3_2", "3_3", "3_4", "3_5", "3_6", "3_7", "3_7", "3_0"}));

    // The host slides to the tenth activity: off, new number, on.
    a.object().setActive(false);
    meadow::UteisDidaticos::GuardaNumJogoAtual = 9;
    a.object().setActive(true);
    EXPECT_EQ(a.SequenciaImg[0].path, "Imagens/Numeros/10/10_0");
    ate(now() + kTick);
    EXPECT_EQ(shown(*a.Imagem), "10_0");  // contador was kept: 0 after the reset
    ate(now() + kTick);
    EXPECT_EQ(shown(*a.Imagem), "10_1");
    meadow::UteisDidaticos::GuardaNumJogoAtual = saved;
}

// ---- AnimaCanvas ----

struct CanvasAnimation : FrameWorld {
    static constexpr double kFrame = 0.05;  // the default velocidade
    scenetest::ContentFolder content;        // the resource root while it lives

    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    CanvasAnimation() {
        // Eleven frames: the byte order of the names would put f_10 right after f_1.
        for (int i = 0; i <= 10; ++i) content.picture("Quadros/f_" + std::to_string(i), 1, 1);
        std::filesystem::create_directories(content.path() / "Resources" / "Vazia");
        content.sound("Audios/Clique");
    }
    // An inactive object with a raw image, an audio source, a loading indicator and the animation.
    AnimaCanvas& canvas(const std::string& pasta, bool loop, bool automatico) {
        auto& o = world.createObject("Animacao");
        o.setActive(false);
        o.addComponent<engine::RawImage>();
        o.addComponent<engine::AudioSource>().clip.value = engine::Resources::load<engine::AudioClip>("Audios/Clique");
        auto& a = o.addComponent<AnimaCanvas>();
        a.pastaNoResources = pasta;
        a.Loop = loop;
        a.IniciaAutomaticamente = automatico;
        a.Carrega = world.createObject("Carregando");
        countEnds(a.ExecutarNoFim);
        return a;
    }
    std::string shownAt(const AnimaCanvas& a, double t) {
        ate(t);
        return shown(*a.object().getComponent<engine::RawImage>());
    }
    static std::string f(int i) { return "f_" + std::to_string(i); }
};

TEST_F(CanvasAnimation, PlaysTheFolderInNumericOrderThenEndsThePass) {
    auto& a = canvas("Quadros", false, false);
    a.tocaSom = true;
    a.object().setActive(true);
    ASSERT_EQ(a.sprites.size(), 11u);
    EXPECT_EQ(a.sprites[2]->name(), "f_2");
    EXPECT_EQ(a.sprites[10]->name(), "f_10");
    EXPECT_TRUE(a.Carrega->activeSelf());
    EXPECT_EQ(shownAt(a, 0.5), "-");  // not started by itself

    const double t0 = now();
    a.Inicia();
    EXPECT_TRUE(a.rodando);
    EXPECT_FALSE(a.Carrega->activeSelf());
    EXPECT_TRUE(a.object().getComponent<engine::AudioSource>()->isPlaying());
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(shownAt(a, t0 + (i + 0.5) * kFrame), f(i)) << i;
    ate(t0 + 12 * kFrame);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], t0 + 11 * kFrame, 1e-6);
    EXPECT_FALSE(a.rodando);
    EXPECT_EQ(lines("Fim animação."), 1);
    EXPECT_EQ(shownAt(a, t0 + 2.0), "f_10");
}

TEST_F(CanvasAnimation, LoopingRaisesTheEndEventAfterEveryPass) {
    auto& a = canvas("Quadros", true, true);
    const double t0 = now();
    a.object().setActive(true);  // starts by itself
    EXPECT_EQ(shownAt(a, t0 + 10.5 * kFrame), "f_10");
    EXPECT_EQ(shownAt(a, t0 + 11.5 * kFrame), "f_0");  // the next pass from the first frame
    ate(t0 + 34 * kFrame);
    ASSERT_EQ(ends.size(), 3u);
    for (int pass = 0; pass < 3; ++pass) EXPECT_NEAR(ends[pass], t0 + 11 * kFrame * (pass + 1), 1e-6);
    EXPECT_TRUE(a.rodando);
}

TEST_F(CanvasAnimation, PauseHoldsTheFrameStopEndsThePassAndIniciaThenStartsAfresh) {
    auto& a = canvas("Quadros", true, false);
    a.object().setActive(true);
    const double t0 = now();
    a.Inicia();
    EXPECT_EQ(shownAt(a, t0 + 2.5 * kFrame), "f_2");
    a.Pausa(true);
    EXPECT_EQ(shownAt(a, t0 + 6.5 * kFrame), "f_2");
    a.Pausa(false);
    EXPECT_EQ(shownAt(a, t0 + 7.5 * kFrame), "f_3");  // the waits went on while paused
    a.Inicia();                                        // a pass is running: ignored
    EXPECT_EQ(shownAt(a, t0 + 8.5 * kFrame), "f_4");

    a.Para();
    ate(t0 + 9.5 * kFrame);  // the pass ends at its next frame, Loop or not
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], t0 + 9 * kFrame, 1e-6);
    EXPECT_FALSE(a.rodando);
    EXPECT_EQ(shownAt(a, t0 + 20 * kFrame), "f_4");
    EXPECT_EQ(ends.size(), 1u);

    const double t1 = now();
    a.Inicia();
    EXPECT_EQ(shownAt(a, t1 + 0.5 * kFrame), "f_0");
    EXPECT_EQ(shownAt(a, t1 + 1.5 * kFrame), "f_1");
    EXPECT_TRUE(a.rodando);
}

TEST_F(CanvasAnimation, AnEmptyFolderEndsEachPassAtOnce) {
    auto& once = canvas("Vazia", false, false);
    once.object().setActive(true);
    EXPECT_TRUE(once.sprites.empty());
    once.Inicia();
    ASSERT_EQ(ends.size(), 1u);  // at once, in the same call
    EXPECT_FALSE(once.rodando);
    EXPECT_EQ(lines("Fim animação."), 1);

    // Looping, the empty passes follow each other a frame time apart rather than without end.
    ends.clear();
    auto& looping = canvas("Vazia", true, false);
    looping.object().setActive(true);
    const double t0 = now();
    looping.Inicia();
    ate(t0 + 10.5 * kFrame);
    EXPECT_EQ(ends.size(), 11u);
    EXPECT_TRUE(looping.rodando);
}

TEST_F(CanvasAnimation, IniciaBeforeTheFirstEnablingWaitsForTheFrames) {
    auto& a = canvas("Quadros", false, true);
    a.setEnabled(false);
    a.object().setActive(true);  // awake, but not enabled: no frames yet
    const double t0 = now();
    a.Inicia();
    EXPECT_FALSE(a.rodando);
    EXPECT_EQ(shownAt(a, t0 + 2.5), "-");
    EXPECT_EQ(lines("null"), 2);
    a.setEnabled(true);  // loads; its own Inicia finds the waiting pass and leaves it be
    EXPECT_EQ(shownAt(a, t0 + 2.9), "-");
    EXPECT_EQ(shownAt(a, t0 + 3 + 0.5 * kFrame), "f_0");  // the pass looked again at 3 s
    EXPECT_EQ(lines("null"), 3);
    EXPECT_EQ(shownAt(a, t0 + 3 + 1.5 * kFrame), "f_1");
    ate(t0 + 3 + 12 * kFrame);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], t0 + 3 + 11 * kFrame, 1e-6);
}

TEST_F(CanvasAnimation, DeactivationStopsThePassAndEnablingReloadsAndStartsOver) {
    auto& a = canvas("Quadros", false, true);
    a.object().setActive(true);
    const double t0 = now();
    EXPECT_EQ(shownAt(a, t0 + 3.5 * kFrame), "f_3");
    a.object().setActive(false);
    EXPECT_EQ(shownAt(a, t0 + 30 * kFrame), "f_3");
    EXPECT_TRUE(ends.empty());

    content.picture("Quadros/f_11", 1, 1);  // read again on the next enabling
    const double t1 = now();
    a.object().setActive(true);
    EXPECT_EQ(a.sprites.size(), 12u);
    EXPECT_EQ(shownAt(a, t1 + 0.5 * kFrame), "f_0");
    EXPECT_EQ(shownAt(a, t1 + 11.5 * kFrame), "f_11");
    ate(t1 + 13 * kFrame);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0], t1 + 12 * kFrame, 1e-6);
}

// ---- Both, from a scene file, with buttons bound to the canvas operations ----

TEST(FrameAnimationScene, SceneFilesSetTheFieldsAndButtonsCallTheCanvas) {
    engine::Log::setSink(nullptr);
    {
        scenetest::ContentFolder content;
        content.picture("Imagens/Numeros/1/1_0");
        content.picture("Imagens/Numeros/1/1_1");
        content.picture("Filme/a_1");
        content.picture("Filme/a_2");
        content.scene("Quadros", R"({"objects": [
          {"name": "Numero", "components": [
            {"type": "RawImage"},
            {"type": "AnimacoesSprite", "fields": {
              "Imagem": {"ref": "Numero"}, "SequenciaImg": ["Imagens/Numeros/1/1_0", "Imagens/Numeros/1/1_1"],
              "TempoAnimacao": 0.5, "BuscaImagemAutomatica": false, "CaminhoPasta": "", "NomeImagem": "",
              "NumImagens": 2, "Loop": true, "TerminouAnimacao": [], "allfiles": [], "guardaCaminho": []}}]},
          {"name": "Filme", "components": [
            {"type": "RawImage"},
            {"type": "AnimaCanvas", "fields": {
              "pastaNoResources": "Filme", "Loop": true, "IniciaAutomaticamente": false, "tocaSom": false,
              "velocidade": 0.25, "Carrega": {"ref": "Carregando"},
              "ExecutarNoFim": [{"target": {"ref": "Carregando"}, "op": "SetActive", "arg": true}]}}]},
          {"name": "Carregando"},
          {"name": "Tocar", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Filme"}, "component": "AnimaCanvas", "op": "Inicia"}]}}]},
          {"name": "Pausar", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Filme"}, "component": "AnimaCanvas", "op": "Pausa", "arg": true}]}}]},
          {"name": "Parar", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Filme"}, "component": "AnimaCanvas", "op": "Para"}]}}]}
        ]})");
        engine::World world;
        world.setSceneSource(std::make_shared<engine::SceneFileSource>(content.path()));
        ASSERT_TRUE(world.openSceneNow("Quadros"));
        auto frame = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.frame(1.0 / 60);
        };
        auto picture = [&](const char* name) {
            auto& t = world.find(name)->getComponent<engine::RawImage>()->texture;
            return t ? t->name() : std::string("-");
        };
        auto press = [&](const char* name) { world.find(name)->getComponent<engine::Button>()->onClick.raise(); };

        frame(0.75);
        EXPECT_EQ(picture("Numero"), "1_0");
        frame(0.5);
        EXPECT_EQ(picture("Numero"), "1_1");

        auto* canvas = world.find("Filme")->getComponent<AnimaCanvas>();
        EXPECT_FLOAT_EQ(canvas->velocidade, 0.25f);
        press("Tocar");
        EXPECT_EQ(picture("Filme"), "a_1");
        EXPECT_EQ(world.find("Carregando"), nullptr);  // hidden while playing
        frame(0.375);
        EXPECT_EQ(picture("Filme"), "a_2");
        press("Pausar");
        frame(1.0);
        EXPECT_EQ(picture("Filme"), "a_2");
        EXPECT_TRUE(canvas->pausado);
        press("Parar");
        frame(0.5);
        EXPECT_FALSE(canvas->rodando);
        EXPECT_NE(world.find("Carregando"), nullptr);  // the end event showed it again
    }
    engine::Log::restoreDefaultSink();
}

} // namespace
