/*
 * Runs NixTween components frame by frame on a virtual clock and compares scale, position,
 * rotation and start sounds with values worked out by hand. Records are filled while the object is
 * inactive, because activation starts the sequences from what the records then hold. Each looping
 * leg waits espera and then moves for tempo. The component swaps inicio and destino in its own
 * record to turn back, so a test that needs the first values must copy them beforehand. Sample
 * times are absolute game times and have to rise within a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "animation/NixTween.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "engine/tween/TweenSystem.h"
#include "tests/animation/TweenFixture.h"
#include "tests/support/ContentFolder.h"

using engine::Vec3;
using meadow::NixTween;

namespace {

constexpr float kTol = 1e-3f;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// What a ping-pong case moves, and how to read it back.
enum class Alvo { Escala, PosicaoAncorada, PosicaoLocal };

// The anchored position has no depth, so it reads back with z 0. That case needs an object with a
// rect.
Vec3 le(const engine::SceneObject& o, Alvo alvo) {
    switch (alvo) {
    case Alvo::Escala: return o.localScale();
    case Alvo::PosicaoAncorada: return Vec3(o.rect()->anchoredPosition(), 0);
    case Alvo::PosicaoLocal: return o.localPosition();
    }
    return {};
}

void poe(engine::SceneObject& o, Alvo alvo, Vec3 v) {
    switch (alvo) {
    case Alvo::Escala: o.setLocalScale(v); break;
    case Alvo::PosicaoAncorada: o.rect()->setAnchoredPosition({v.x, v.y}); break;
    case Alvo::PosicaoLocal: o.setLocalPosition(v); break;
    }
}

// Both position targets share one record, and its eRect flag tells them apart. The reference
// reaches into the component, so later writes and swaps are seen through it.
meadow::RegistroVetor& registro(NixTween& n, Alvo alvo) {
    if (alvo == Alvo::Escala) return n.escala;
    return n.posicao;
}

struct CasoVaiEVolta {
    const char* nome;
    Alvo alvo;
    bool doEstadoAtual;
    // GoogleTest finds this friend by argument lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const CasoVaiEVolta& c, std::ostream* os) { *os << c.nome; }
};

constexpr Vec3 kA{1, 1, 1};
constexpr Vec3 kB{2, 4, 6};

struct NixTweenVaiEVolta : animtest::TweenWorld, ::testing::WithParamInterface<CasoVaiEVolta> {};

} // namespace

// espera 0.2, tempo 0.5: out 0.2-0.7, pause, back 0.9-1.4, pause, out again 1.6-2.1.
TEST_P(NixTweenVaiEVolta, LoopingPingPongsPausingEsperaAtEachEndAndSwapsTheRecord) {
    const CasoVaiEVolta& c = GetParam();
    // The local-position case runs on an object without a rect. createObject gives no inactive
    // start as ui does, hence the setActive(false) that follows.
    auto& o = c.alvo == Alvo::PosicaoLocal ? world.createObject("Nix") : ui("Nix");
    o.setActive(false);
    auto& nix = o.addComponent<NixTween>();
    nix.Loop = true;
    nix.posicao.eRect = c.alvo == Alvo::PosicaoAncorada;
    auto& r = registro(nix, c.alvo);
    r.ativo = true;
    r.doEstadoAtual = c.doEstadoAtual;
    r.inicio = kA;
    r.destino = kB;
    r.tempo = 0.5f;
    r.espera = 0.2f;
    // From the present state the object starts where the record does; otherwise it jumps there.
    poe(o, c.alvo, c.doEstadoAtual ? kA : Vec3(5, 5, 0));
    // le reports z as 0 for an anchored position, so the record must hold 0 too: the ends become
    // (1, 1, 0) and (2, 4, 0), the middle (1.5, 2.5, 0).
    if (c.alvo == Alvo::PosicaoAncorada) {
        r.inicio.z = 0;
        r.destino.z = 0;
    }
    // Copied before activation, since the running loop rewrites inicio and destino in r.
    const Vec3 a = r.inicio, b = r.destino, meio = (a + b) * 0.5f;

    o.setActive(true);
    // Pauses are sampled as well as midpoints: 0.45 is (0.45 - 0.2) / 0.5 = half of the first leg,
    // and 1.15 is half of the leg begun at 0.9. The sample at 0.1 also shows that a jumping case
    // takes its start position before espera is over.
    const struct {
        double t;
        Vec3 esperado;
    } passos[] = {{0.1, a}, {0.45, meio}, {0.8, b}, {1.15, meio}, {1.5, a}, {1.85, meio}, {2.2, b}};
    for (const auto& p : passos) {
        SCOPED_TRACE(p.t);
        ate(p.t);
        expectNear(le(o, c.alvo), p.esperado);
        if (p.t == 0.8) {  // one swap per leg
            EXPECT_EQ(r.inicio, b);
            EXPECT_EQ(r.destino, a);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, NixTweenVaiEVolta,
                         ::testing::Values(CasoVaiEVolta{"Escala", Alvo::Escala, true},
                                           CasoVaiEVolta{"EscalaSaltando", Alvo::Escala, false},
                                           CasoVaiEVolta{"PosicaoAncorada", Alvo::PosicaoAncorada, true},
                                           CasoVaiEVolta{"PosicaoLocal", Alvo::PosicaoLocal, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The world is a base member, so it exists before these two references are bound, and o must stay
// declared before nix, which is added to it.
struct NixTweenObjeto : animtest::TweenWorld {
    engine::SceneObject& o = ui("Nix");
    NixTween& nix = o.addComponent<NixTween>();
};

TEST_F(NixTweenObjeto, LoopingRotationTurnsBackAfterEsperaWhileTheOutboundTweenStillRuns) {
    nix.Loop = true;
    nix.rotacao = {{true, true, {0, 0, 0}, {0, 0, 40}, 1.0f, 0.25f, 0}};
    o.setActive(true);
    ate(0.3);  // swapped as soon as the outbound tween was asked for
    EXPECT_EQ(nix.rotacao.destino, Vec3(0));
    ate(0.5);  // a quarter of the way out
    EXPECT_NEAR(o.eulerAngles().z, 10, 0.05);
    ate(0.6);  // the return began at 0.5 from 10 degrees, towards 0
    // Both tweens are live here. The outbound one alone would give 40 * (0.6 - 0.25) = 14 degrees,
    // so 9 shows that the return tween's value is the one that stays.
    EXPECT_NEAR(o.eulerAngles().z, 9, 0.05);
    EXPECT_EQ(engine::TweenSystem::of(world).runningCount(), 2u);
}

TEST_F(NixTweenObjeto, FirstActivationStartsEachSequenceOnceAndDeactivatingStopsThem) {
    nix.Loop = true;
    nix.escala = {{true, true, Vec3(1), Vec3(2), 0.5f, 0.2f, 0}};
    nix.posicao = {};
    nix.posicao.ativo = true;
    nix.posicao.destino = {30, 0, 0};
    nix.posicao.tempo = 0.5f;
    nix.posicao.espera = 0.2f;
    o.setActive(true);
    world.frame(1.0 / 60);  // start has run too
    // One for scale and one for position. A second launch from start would raise the count.
    EXPECT_EQ(nix.runningSequences(), 2u);

    ate(0.8);  // paused at the far end, the record swapped
    o.setActive(false);
    EXPECT_EQ(nix.runningSequences(), 0u);
    ate(2.0);
    expectNear(o.localScale(), Vec3(2));  // no further leg

    o.setActive(true);  // afresh, from the swapped record: back towards 1
    EXPECT_EQ(nix.runningSequences(), 2u);
    // Reactivated at 2.0, the leg waits until 2.2 and runs to 2.7, so 2.45 is halfway between 2
    // and 1.
    ate(2.45);
    expectNear(o.localScale(), Vec3(1.5f));
    ate(2.75);
    expectNear(o.localScale(), Vec3(1));
}

namespace {

struct NixTweenSom : NixTweenObjeto {
    static void SetUpTestSuite() {
        // SDL reads the driver name when audio is initialised, so it must be set before init.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }
    static void TearDownTestSuite() { engine::AudioDevice::shutdown(); }
};

} // namespace

TEST_F(NixTweenSom, TheStartSoundPlaysOncePerScaleLegAndNeverForPosition) {
    scenetest::ContentFolder content;
    // Shorter than the 0.7 s between scale legs, so the source falls silent in between and each
    // start shows as a new one.
    content.sound("Audios/bip", 800);  // 0.1 s
    auto clip = engine::AudioClip::fromFile(content.path() / "Resources/Audios/bip.wav");
    ASSERT_TRUE(clip);
    auto& fonte = o.addComponent<engine::AudioSource>();
    nix.SomQuandoInicia = clip;
    nix.Loop = true;
    nix.escala = {{true, true, Vec3(1), Vec3(2), 0.5f, 0.2f, 0}};  // legs begin at 0.2, 0.9, 1.6, 2.3
    nix.posicao = {};
    nix.posicao.ativo = true;  // legs begin at 0.45, 1.2, 1.95
    nix.posicao.destino = {10, 0, 0};
    nix.posicao.tempo = 0.3f;
    nix.posicao.espera = 0.45f;

    o.setActive(true);
    std::vector<double> inicios;
    bool tocava = false;
    // Steps single frames instead of calling ate, to record each change from silent to playing. It
    // ends before the fifth scale leg at 3.0. No position leg begins while the clip sounds, so a
    // sound from one would add an entry.
    while (world.time().time < 2.5) {
        world.frame(1.0 / 60);
        if (fonte.isPlaying() && !tocava) inicios.push_back(world.time().time);
        tocava = fonte.isPlaying();
    }
    ASSERT_EQ(inicios.size(), 4u);
    const double esperados[] = {0.2, 0.9, 1.6, 2.3};
    // Half a frame of tolerance, so each sound has to start on the very frame its leg is due.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(inicios[i], esperados[i], 0.5 / 60);
    EXPECT_EQ(fonte.clip, nix.SomQuandoInicia);
}

// Disabling the component alone (an AR round ending) stops its loops as deactivating does; the
// leg under way ends, no further one starts.
TEST_F(NixTweenObjeto, DisablingTheComponentStopsItsLoops) {
    nix.Loop = true;
    nix.escala = {{true, true, Vec3(1), Vec3(2), 0.5f, 0.2f, 0}};  // out 0.2-0.7, back 0.9-1.4
    o.setActive(true);
    ate(0.45);
    nix.setEnabled(false);
    EXPECT_EQ(nix.runningSequences(), 0u);
    // A loop still running would be at 1.8 here, and back at 1 by 3.0.
    ate(2.0);
    expectNear(o.localScale(), Vec3(2));
    ate(3.0);
    expectNear(o.localScale(), Vec3(2));
}
