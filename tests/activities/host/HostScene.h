/*
 * Supplies the fixture on which the host tests run: it registers scene builders with a scene
 * source, opens the host scene on a chosen activity and steps the clock by hand. The constructor
 * resets the static state and makes the templates; openHost then triggers buildHost, which creates
 * the objects and wires them into UteisDidaticos. Tests act through host() or a component and look
 * at the result with object(), onScreen() and interactable(). The templates and backgrounds belong
 * to the fixture, so they stay the same when the scene is opened again within a test.
 */
#pragma once
// The activity host's scene "Didaticos", built in code: ten activity templates, the side
// buttons, the reward canvas, the loading canvas and "Controle"; plus the scenes the host
// leads to. The clock runs with input settled before each frame, as the front end does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/host/BotoesDidaticos.h"
#include "activities/host/LoadingDidatico.h"
#include "activities/host/UteisDidaticos.h"
#include "animation/Animacoes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "navigation/Loading.h"
#include "shell/RegistroProgresso.h"
#include "tests/support/CoreFixtures.h"
#include "tests/support/StoreFixture.h"

namespace hosttest {

using engine::SceneObject;
using meadow::UteisDidaticos;

// The pixels are plain opaque white; tests tell pictures apart by size or by texture pointer.
inline std::shared_ptr<engine::Texture> picture(int w, int h, const std::string& name) {
    return engine::Texture::fromImage(engine::Image(w, h, {255, 255, 255, 255}), name);
}

// Activity i: reward picture (10+i) x (20+i), album piece (30+i) x (40+i).
inline engine::Vec2 rewardSize(int i) { return {10.0f + i, 20.0f + i}; }
// Reward widths run from 10 to 19 and album widths from 30 to 39, so a size shows both the
// activity and the kind of picture. Activity 6 gives 16 x 26 and 36 x 46.
inline engine::Vec2 albumSize(int i) { return {30.0f + i, 40.0f + i}; }
// AR buttons for the activities that have an AR scene; the menu button for Game9.
inline bool hasAr(int i) { return i == 1 || i == 5 || i == 9; }

// Each test gets a fresh fixture and world, but the host's and loading screen's static members
// live for the whole program, so the constructor has to put them back.
class HostScene : public ::testing::Test {
protected:
    // What the scenes and the world hold or write into outlives the world.
    testsupport::FreshStore fresh;
    std::vector<std::shared_ptr<SceneObject>> templates;
    // Indexed by activity. Tests compare these pointers with the texture on the background image.
    std::vector<std::shared_ptr<engine::Texture>> backgrounds;
    std::shared_ptr<testsupport::LambdaSceneSource> scenes = std::make_shared<testsupport::LambdaSceneSource>();
    engine::World world;

    HostScene() {
        engine::Log::setSink(nullptr);
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({800, 600});
        // A test may end on another activity or with a pending loading choice; without these
        // resets the next test would start from it.
        UteisDidaticos::GuardaNumJogoAtual = 0;
        UteisDidaticos::NumJogoMenu = 0;
        UteisDidaticos::AtivaSetaAvancar = UteisDidaticos::AtivaSetaRetroceder = false;
        UteisDidaticos::ColisorAndObjeto = {};
        meadow::LoadingDidatico::Menu = false;
        meadow::LoadingDidatico::CenaRA = false;
        meadow::LoadingDidatico::StrCenaRA.clear();
        // Index i becomes "Game" plus i + 1, so index 0 is "Game1". The templates are created
        // outside the scenes, and the host puts clones of them on screen.
        for (int i = 0; i < 10; ++i) {
            auto t = SceneObject::create("Game" + std::to_string(i + 1));
            t->addRect().setSizeDelta({800, 600});
            t->addComponent<engine::AudioSource>();
            templates.push_back(t);
            backgrounds.push_back(picture(4, 4, "fundo" + std::to_string(i)));
        }
        // The builder runs at each opening, so reopening "Didaticos" gives new objects and a new
        // host. It captures this, which is why the fixture must outlive the world's use of it.
        scenes->add("Didaticos", [this](engine::Scene& s, std::string&) { return buildHost(s); });
        // For these destinations only the active scene's name matters, so one root object is
        // enough. The lambda copies the pointer to the literal, which stays valid after the loop.
        for (const char* name : {"LoadingJogos", "MenuDidaticos", "Game2_RA", "Game6_RA", "Game10_RA", "Padrao"})
            scenes->add(name, [name](engine::Scene& s, std::string&) {
                s.addRoot(SceneObject::create(std::string(name) + "Raiz"));
                return true;
            });
        world.setSceneSource(scenes);
    }
    // The input feed and log sink are global too, and are handed back for whatever test runs next.
    ~HostScene() override {
        engine::InputFeed::reset();
        engine::Log::restoreDefaultSink();
    }

    // Opens "Didaticos" on activity `index` and lets its first frame run.
    void openHost(int index) {
        // Must be set before the scene opens, because the host chooses its first activity from it.
        UteisDidaticos::NumJogoMenu = index;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(world.openSceneNow("Didaticos"));
        frame();
    }

    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    // Rounds to the nearest frame at 60 per second: 0.45 gives 27 frames and 1.55 gives 93.
    // Without the added 0.5, a product just below a whole number would lose a frame.
    void seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) frame();
    }

    // Looked up on each call because reopening the scene replaces the host; don't keep the
    // reference across an opening. Throwing makes a missing host a test failure with a message,
    // not a null dereference.
    UteisDidaticos& host() {
        auto* h = world.findObjectOfType<UteisDidaticos>();
        if (!h) throw std::runtime_error("no host in the open scenes");
        return *h;
    }
    // Inactive objects are included, since many canvases start hidden. The callback returns false
    // to stop at the first match, so with duplicate names the first one visited wins.
    SceneObject& object(const std::string& name) {
        SceneObject* found = nullptr;
        world.forEachObject(true, [&](SceneObject& o) {
            if (o.name() == name) found = &o;
            return found == nullptr;
        });
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    // The name of the activity on screen, "" if none.
    std::string onScreen() {
        // JogoAtual is already set while its canvas is still hidden, so this gives "" during the
        // first second after a load.
        auto* jogo = host().JogoAtual.get();
        return jogo && jogo->activeInHierarchy() ? jogo->name() : "";
    }
    // Activity instances under the activity canvas.
    std::size_t instances() { return object("CanvasPrincipal").childCount(); }
    // Whether each of the side buttons (back, forward, sound, a fourth) is interactable.
    std::vector<bool> interactable() {
        // The order is that of the pushes in buildHost. It also works while the canvas is hidden.
        std::vector<bool> out;
        for (auto& b : object("CanvasBotoes").getComponent<meadow::BotoesDidaticos>()->Botoes) out.push_back(b->interactable);
        return out;
    }

    // Progress keys end in the user name, as in "atvCompletasaluno", so call this before an
    // activity ends if the test reads its record.
    void logIn(const std::string& user) {
        fresh.store().setString("usuario", user);
        meadow::RegistroProgresso::inicializa(user);
    }

private:
    // Created straight under its parent in the current world, while root() makes a detached object
    // and hands it to the scene. The rect lets tests read positions and sizes.
    static SceneObject& child(SceneObject& parent, const std::string& name, bool active = true) {
        SceneObject& o = engine::World::current().createObject(name, &parent);
        o.addRect();
        o.setActive(active);
        return o;
    }
    static SceneObject& root(engine::Scene& s, const std::string& name, bool active = true) {
        auto o = SceneObject::create(name);
        o->setActive(active);
        return s.addRoot(o);
    }
    static engine::Button& button(SceneObject& parent, const std::string& name) {
        return child(parent, name).addComponent<engine::Button>();
    }

    // Runs once for each opening. The objects come first and the host last, so that its references
    // can point at things that exist; returning true reports the scene as built.
    bool buildHost(engine::Scene& s) {
        SceneObject& events = root(s, "EventSystem");
        events.addComponent<engine::EventSystem>();
        root(s, "Controle").addComponent<meadow::Animacoes>();

        SceneObject& principal = root(s, "CanvasPrincipal", false);  // shown a second after a load
        principal.addRect();
        principal.addComponent<engine::Canvas>();
        SceneObject& fundo = root(s, "CanvasFundo");
        fundo.addRect();
        fundo.addComponent<engine::Canvas>();
        child(fundo, "BackgroundGame").addComponent<engine::RawImage>();

        SceneObject& botoes = root(s, "CanvasBotoes", false);
        botoes.addRect();
        botoes.addComponent<engine::Canvas>();
        auto& setas = botoes.addComponent<meadow::BotoesDidaticos>();
        // The push order fixes the indexes: back, forward, sound, then the extra one. The two
        // buttons created after the loop are not in Botoes, so interactable() does not report
        // them.
        for (const char* name : {"SetaVoltar", "SetaAvancar", "BtnAudio", "BtnExtra"})
            setas.Botoes.push_back(engine::Ref<engine::Button>(button(botoes, name)));
        button(botoes, "BtnMenuAtividade");
        button(botoes, "BtnRA");

        SceneObject& recompensa = root(s, "CanvasRecompensa", false);
        recompensa.addRect();
        recompensa.addComponent<engine::Canvas>();
        // The panel starts with its picture box active and its score inactive, the state in which
        // the end of an activity should find it.
        SceneObject& painel = child(recompensa, "Recompensa", false);
        SceneObject& box = child(painel, "BoxRecompensa");
        child(box, "ImgPintar").addComponent<engine::RawImage>();
        child(box, "ImgPeca").addComponent<engine::RawImage>();
        SceneObject& score = child(painel, "Score", false);
        auto& lesson = child(score, "TxtLesson").addComponent<engine::Text>();
        button(score, "BtnRAScore");

        SceneObject& titulo = root(s, "CanvasTitulo", false);
        SceneObject& load = root(s, "CanvasLoad", false);
        // This is where the loading screen leads if the host names no AR scene, as for activity 3.
        load.addComponent<meadow::Loading>().Cena = "Padrao";
        SceneObject& camera = root(s, "CameraPrincipal", false);
        SceneObject& numero = root(s, "NumAnimado");

        // The references are filled in after addComponent, so they are complete only when this
        // builder returns; the host's setup has to wait until then.
        auto& h = root(s, "Uteis").addComponent<UteisDidaticos>();
        // Prefabs and InfosMenu are both filled in activity order and must keep matching indexes.
        for (auto& t : templates) h.Prefabs.push_back(engine::ObjectRef(*t));
        h.CanvasBotoes = botoes;
        h.CanvasPrincipal = principal;
        h.BtnMenuAtividade = under(botoes, "BtnMenuAtividade");
        h.BtnAudio = under(botoes, "BtnAudio");
        h.BtnRA = under(botoes, "BtnRA");
        h.BtnRAScore = under(score, "BtnRAScore");
        h.EvntSystem = events;
        h.CanvasLoad = load;
        h.CanvasRecompensa = recompensa;
        h.CanvasTitulo = titulo;
        h.Recompensa = painel;
        h.Score = score;
        h.BoxRecompensa = box;
        h.TxtLesson = lesson;
        h.CameraPrincipal = camera;
        h.NumAnimado = numero;
        // The records differ on purpose: even indexes have the sound button, only 8 has the menu
        // button, and 1, 5 and 9 have AR. Record 5 therefore shows AR but no sound.
        for (int i = 0; i < 10; ++i) {
            meadow::InfosMenuDidatico r;
            r.ID = i;
            r.JogoAtual = i;
            r.BtnAudio = i % 2 == 0;
            r.BtnMenu = i == 8;
            r.BtnRA = hasAr(i);
            r.Background = engine::AssetRef<engine::Texture>(backgrounds[static_cast<std::size_t>(i)]);
            // Reward and album pictures are made anew at each build, so tests can compare their
            // sizes but not their pointers.
            r.ImgRecompensa = engine::AssetRef<engine::Texture>(picture(static_cast<int>(rewardSize(i).x), static_cast<int>(rewardSize(i).y), "pintar"));
            r.ImgAlbum = engine::AssetRef<engine::Texture>(picture(static_cast<int>(albumSize(i).x), static_cast<int>(albumSize(i).y), "album"));
            h.InfosMenu.push_back(r);
        }
        return true;
    }
    // Dereferences the result unchecked, so the child must already have been created under this
    // parent.
    static SceneObject& under(SceneObject& parent, const std::string& name) { return *parent.findChild(name); }
};

} // namespace hosttest
