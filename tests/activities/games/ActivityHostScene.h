#pragma once
// The activity scene "Didaticos" built in code around the real host: the activity canvas, the UI
// event dispatcher (the host's EvntSystem), the side buttons and the reward panel. A test gives
// the template of one activity; the host creates it on its first frame, as it does in the app.
// The clock is virtual (0.02 s frames), the store fresh, the sound device the dummy driver, and
// the pointer goes through InputFeed as the front end's does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "activities/host/BotoesDidaticos.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/media/AudioDevice.h"
#include "engine/media/AudioSource.h"
#include "engine/platform/Resources.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "tests/support/PointerGestures.h"
#include "engine/ui/RawImage.h"
#include "shell/RegistroProgresso.h"
#include "tests/support/StoreFixture.h"

namespace gamestest {

using engine::SceneObject;
using engine::Vec2;
using Clip = engine::AssetRef<engine::AudioClip>;

// The reference screen of the content, so templates from the content folder fit as they are.
inline constexpr Vec2 kScreen{2208, 1242};
inline constexpr double kFrame = 0.02;

inline Clip clip(const std::string& path) {
    Clip c(engine::Resources::load<engine::AudioClip>(path));
    c.path = path;
    return c;
}

inline double length(const Clip& c) { return c->lengthSeconds(); }

// A detached object with a UI rectangle whose lower-left corner sits at (x, y) of its parent's.
inline std::shared_ptr<SceneObject> uiBox(const std::string& name, SceneObject* parent, engine::Rect r) {
    auto o = SceneObject::create(name);
    if (parent) o->setParent(parent, false);
    auto& rect = o->addRect();
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({r.width, r.height});
    rect.setAnchoredPosition({r.x, r.y});
    return o;
}

// The root of an activity template: it fills the activity canvas and carries the audio source
// the activity plays its sounds on.
inline std::shared_ptr<SceneObject> activityRoot(const std::string& name) {
    auto root = SceneObject::create(name);
    auto& rect = root->addRect();
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    root->addComponent<engine::AudioSource>();
    return root;
}

// An editor binding: on the event, call `operation` of T on `target` with the object `argument`.
template <typename T>
engine::EventBinding binding(SceneObject& target, const std::string& operation, SceneObject& argument) {
    engine::EventBinding b;
    b.target = engine::ObjectRef(&target);
    b.component = &engine::typeOf<T>();
    b.operation = operation;
    b.argument = engine::ObjectRef(&argument);
    return b;
}

class ActivityHostScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }

    ActivityHostScene() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize(kScreen);
        engine::Random::seed(20240611);
        fresh.store().setString("usuario", "ana");
        meadow::RegistroProgresso::inicializa("ana");
    }
    ~ActivityHostScene() override {
        engine::InputFeed::reset();
        engine::Log::restoreDefaultSink();
    }

    // Builds the scene with `activity` as the template of activity `indice` and runs the first
    // frame, in which the host creates and activates it.
    void open(std::shared_ptr<SceneObject> activity, int indice) {
        template_ = std::move(activity);
        open(*template_, indice);
    }
    void open(SceneObject& activity, int indice) {
        auto& canvas = world.createObject("CanvasPrincipal");
        canvas.addRect();
        canvas.addComponent<engine::Canvas>();
        events = &world.createObject("EventSystem");
        events->addComponent<engine::EventSystem>();
        auto& botoes = world.createObject("CanvasBotoes");
        botoes.addComponent<meadow::BotoesDidaticos>();
        auto& recompensaCanvas = world.createObject("CanvasRecompensa");
        recompensaCanvas.setActive(false);
        auto& recompensa = world.createObject("Recompensa", &recompensaCanvas);
        recompensa.setActive(false);
        for (const char* nome : {"ImgPintar", "ImgPeca"}) {
            auto& img = world.createObject(nome, &recompensa);
            img.addRect();
            img.addComponent<engine::RawImage>();
        }
        auto& fundo = world.createObject("BackgroundGame");
        fundo.addRect();
        fundo.addComponent<engine::RawImage>();

        auto& o = world.createObject("Didaticos");
        auto& h = o.addComponent<meadow::UteisDidaticos>();
        h.Prefabs = {engine::ObjectRef(&activity)};
        h.CanvasPrincipal = canvas;
        h.EvntSystem = *events;
        h.CanvasBotoes = botoes;
        h.CanvasRecompensa = recompensaCanvas;
        h.Recompensa = recompensa;
        h.CameraPrincipal = world.createObject("CameraPrincipal");
        h.BtnAudio = world.createObject("BtnAudio", &botoes);
        h.BtnMenuAtividade = world.createObject("BtnMenuAtividade", &botoes);
        h.BtnRA = world.createObject("BtnRA", &botoes);
        h.BtnRAScore = world.createObject("BtnRAScore", &botoes);
        h.InfosMenu.resize(static_cast<std::size_t>(indice) + 1);
        for (int i = 0; i <= indice; ++i) h.InfosMenu[static_cast<std::size_t>(i)].ID = i;
        h.InfosMenu.back().JogoAtual = 0;
        h.InfosMenu.back().BtnAudio = true;
        host = &h;
        meadow::UteisDidaticos::NumJogoMenu = indice;
        meadow::UteisDidaticos::ColisorAndObjeto = {};
        frame();
        ASSERT_TRUE(h.JogoAtual) << "the host made no activity";
    }

    SceneObject& activity() const { return *host->JogoAtual; }
    // An object of the activity by its path below the activity ("Box/Peca0").
    SceneObject& child(const std::string& path) const {
        SceneObject* o = &activity();
        for (std::size_t from = 0; o && from <= path.size();) {
            const std::size_t to = std::min(path.find('/', from), path.size());
            o = o->findChild(path.substr(from, to - from));
            from = to + 1;
        }
        if (!o) throw std::runtime_error("no object " + path + " in the activity");
        return *o;
    }
    // An activity template as it ships in the content folder.
    SceneObject& shipped(const std::string& name) {
        auto root = shippedTemplates.templateRoot(name);
        if (!root) throw std::runtime_error("template " + name + ": " + root.error());
        return **root;
    }

    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(kFrame);
    }
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::ceil(s / kFrame - 1e-9)); i < n; ++i) frame();
    }
    bool inputOn() const { return events->activeSelf(); }
    // Runs frames until UI input is on (or off) again; the seconds it took.
    double untilInput(bool on, double limit = 30) {
        double t = 0;
        while (inputOn() != on && t < limit) {
            frame();
            t += kFrame;
        }
        EXPECT_EQ(inputOn(), on) << "input still " << (on ? "off" : "on") << " after " << limit << " s";
        return t;
    }
    // Runs frames until a prompt has started (if none plays yet) and has been heard to the end.
    void untilPromptHeard() {
        if (inputOn()) untilInput(false);
        untilInput(true);
    }
    // The prompt now in force: the clip the repeat-sound button would replay.
    int prompt(const std::vector<Clip>& audios) const {
        for (std::size_t k = 0; k < audios.size(); ++k)
            if (audios[k].get() == meadow::UteisDidaticos::AudioDidatico.get()) return static_cast<int>(k);
        return -1;
    }
    // Entry i of the pupil's didactic progress record.
    std::string completed(int i) {
        const auto entries = meadow::RegistroProgresso::entradas(
            fresh.store().getString(meadow::RegistroProgresso::chave(meadow::RegistroProgresso::DIDATICOS, "ana")));
        return i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)] : "?";
    }

    static Vec2 center(const SceneObject& o) {
        const engine::Rect r = o.rect()->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tap(Vec2 at) { testsupport::tap([this] { frame(); }, at); }
    void drag(Vec2 from, Vec2 to, int steps = 6) { testsupport::drag([this] { frame(); }, from, to, steps); }

    // What the world's components write into lives longer than the world.
    testsupport::FreshStore fresh;
    std::shared_ptr<SceneObject> template_;
    // Before the world: the template trees outlive the instances made from them.
    engine::SceneFileSource shippedTemplates;
    engine::World world;
    meadow::UteisDidaticos* host = nullptr;
    SceneObject* events = nullptr;
};

} // namespace gamestest
