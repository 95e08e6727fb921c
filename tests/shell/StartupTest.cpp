/*
 * Checks what happens as the program starts: the login appearing, the logo moving on, the opening
 * screen's music and loading canvas, and the test for a network connection. The fixture's World
 * runs on frames of 1/60 second, so the waits on screens take simulated time and not real time.
 * The connectivity test is the exception, since it talks to a real local server. ContinuaStart,
 * the settings and the environment are shared by the whole process, so tests compare with an
 * earlier value or clean up after themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "shell/Abertura.h"
#include "shell/Configuracoes.h"
#include "shell/Estaticos.h"
#include "shell/Funcoes.h"
#include "shell/Logo.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TlsTestServer.h"

using engine::World;
using meadow::Configuracoes;

namespace {

struct Startup : ::testing::Test {
    testsupport::FreshStore fresh;
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    World world;

    Startup() {
        engine::Log::setSink(nullptr);
        // Two small scenes stand in for the real ones, each with a single root such as
        // "SeguinteRaiz". The lambda copies the name because it runs later, when the loop variable
        // is gone.
        for (std::string name : {"ERRO", "Seguinte"})
            scenes->add(name, [name](engine::Scene& s, std::string&) {
                s.addRoot(engine::SceneObject::create(name + "Raiz"));
                return true;
            });
        world.setSceneSource(scenes);
    }
    ~Startup() override { engine::Log::restoreDefaultSink(); }
    // Adding 0.5 rounds to the nearest frame: 0.4 seconds gives 24.5, cut to 24. Without it, a
    // product just under a whole number would lose a frame.
    void seconds(double s) { testsupport::runFrames(world, static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

TEST_F(Startup, EstaticosShowsTheLoginAndItsListenerGoesWithIt) {
    auto& login = world.createObject("Login");
    login.setActive(false);
    auto& holder = world.createObject("Estaticos");
    holder.addComponent<meadow::Estaticos>();
    auto& starter = world.createObject("Inicio");
    auto& estaticos = starter.addComponent<meadow::Estaticos>();
    estaticos.Inicio = true;
    estaticos.LoginGO = login;
    // The listener list is static and may already hold entries, so the test looks at the
    // difference and not at an absolute size.
    const auto before = Configuracoes::ContinuaStart.size();
    world.frame(1.0 / 60);
    EXPECT_TRUE(login.activeSelf());
    EXPECT_TRUE(engine::AppControl::keepScreenOn());
    EXPECT_EQ(Configuracoes::ContinuaStart.size(), before + 1);  // only the instance with Inicio

    world.destroy(starter);
    world.frame(1.0 / 60);
    // A listener left behind would be called on a component that no longer exists, so destroying
    // its object has to take it off the list.
    EXPECT_EQ(Configuracoes::ContinuaStart.size(), before);
    Configuracoes::ContinuaStart();  // raising it after the scene is gone calls nothing
}

TEST_F(Startup, EstaticosWithoutInicioNeverShowsTheLogin) {
    auto& login = world.createObject("Login");
    login.setActive(false);
    auto& e = world.createObject("Estaticos").addComponent<meadow::Estaticos>();
    e.LoginGO = login;
    seconds(1);
    EXPECT_FALSE(login.activeSelf());
}

TEST_F(Startup, LogoMovesOnOrStaysWithoutANextScene) {
    auto& logo = world.createObject("Splash").addComponent<meadow::Logo>();
    logo.sleepTime = 1;
    seconds(2);
    EXPECT_EQ(world.activeSceneName(), "");
    // The first logo's wait ended without a scene to go to, so naming one now must not move it on.
    // The check after the next 0.4 seconds would catch that.
    logo.nextSceneName = "Seguinte";
    auto& again = world.createObject("Splash2").addComponent<meadow::Logo>();
    again.sleepTime = 0.5f;
    again.nextSceneName = "Seguinte";
    // 24 frames stay below the 0.5 second wait; the 12 frames after them bring it to 0.6 and past
    // it.
    seconds(0.4);
    EXPECT_EQ(world.activeSceneName(), "");
    seconds(0.2);
    EXPECT_EQ(world.activeSceneName(), "Seguinte");
}

TEST_F(Startup, AberturaFollowsTheMusicSettingAndShowsItsLoadingCanvasAfterThreeSeconds) {
    struct Case {
        const char* user;  // nullptr: no "usuario" key at all
        int musicOff;
        bool enabled;
    };
    // With no "usuario" key the music stays on even though the stored flag is 1. Once the key
    // exists the flag decides: 1 disables the source and 0 leaves it enabled.
    for (Case c : {Case{nullptr, 1, true}, Case{"", 1, false}, Case{"", 0, true}, Case{"ana", 1, false}, Case{"ana", 0, true}}) {
        // The rounds share one store, so a flag or user from the round before would decide this
        // one.
        fresh.store().deleteAll();
        if (c.user) {
            fresh.store().setString("usuario", c.user);
            fresh.store().setInt(std::string("ligaDesligaMusica") + c.user, c.musicOff);
        } else {
            fresh.store().setInt("ligaDesligaMusica", c.musicOff);
        }
        auto& canvas = world.createObject("CanvasLoad");
        canvas.setActive(false);
        auto& screen = world.createObject("Abertura");
        auto& music = screen.addComponent<engine::AudioSource>();
        auto& abertura = screen.addComponent<meadow::Abertura>();
        abertura.CanvasLoad = canvas;
        // 174 frames end just short of three seconds, and the 12 frames below carry the time to
        // 3.1, so the canvas must appear between the two checks.
        seconds(2.9);
        EXPECT_EQ(music.enabled(), c.enabled) << (c.user ? c.user : "(none)");
        EXPECT_FALSE(canvas.activeSelf());
        seconds(0.2);
        EXPECT_TRUE(canvas.activeSelf());
        world.destroy(screen);
        world.destroy(canvas);
        world.frame(1.0 / 60);
    }
}

namespace {
// TemNet has to be awaited inside a sequence, and this component gives it one to run in. The flag
// is set only after TemNet has finished.
class Checker : public engine::Component {
public:
    bool ended = false;
    engine::Sequence Roda() {
        co_await meadow::Funcoes::TemNet();
        ended = true;
    }
};

bool pumpUntil(World& world, const std::function<bool()>& done) {
    // A real loopback socket answers in real time; the bound keeps a broken client from hanging.
    for (int i = 0; i < 200000 && !done(); ++i) {
        // Both steps are needed in each round: pump lets the web client handle its replies, and
        // the frame lets the waiting sequence go on.
        engine::WebClient::current().pump();
        world.frame(1.0 / 60);
    }
    // Asking once more tells success from running out of rounds, so the caller's ASSERT fails on a
    // timeout.
    return done();
}
} // namespace

TEST_F(Startup, ConnectivityCheckStopsAtTheFirstProbeThatAnswers) {
    testsupport::TlsTestServer server(fresh.folder(), {{"/", 200, "ok"}});
    // The probe goes over TLS, so the client must accept the test server's own certificate for the
    // third address to count as an answer.
    engine::WebClient::current().setExtraTrustedCertificate(server.certificateFile());
    const std::string closed = "http://127.0.0.1:9/";
    engine::Settings::clear();

    auto& checker = world.createObject("Check").addComponent<Checker>();
    // Nothing is expected to listen on the closed address, so the first two probes fail and the
    // third answers. The closed one in fourth place must not turn that answer into an error.
    auto probes = std::vector<std::string>{closed, closed, server.url("/"), closed};
    setenv("MEADOW_PROBESITES", (probes[0] + "," + probes[1] + "," + probes[2] + "," + probes[3]).c_str(), 1);
    checker.startSequence(checker.Roda());
    ASSERT_TRUE(pumpUntil(world, [&] { return checker.ended; }));
    // One more frame gives a wrongly requested change to ERRO time to show before the scene name
    // is checked.
    world.frame(1.0 / 60);
    EXPECT_EQ(world.activeSceneName(), "");

    setenv("MEADOW_PROBESITES", (closed + "," + closed).c_str(), 1);
    checker.ended = false;
    checker.startSequence(checker.Roda());
    // Here every probe fails, so the test waits for the ERRO scene and not for the ended flag.
    ASSERT_TRUE(pumpUntil(world, [&] { return world.activeSceneName() == "ERRO"; }));
    // The environment variable and the extra certificate belong to the process and would otherwise
    // reach later tests.
    unsetenv("MEADOW_PROBESITES");
    engine::WebClient::current().setExtraTrustedCertificate("");
}
