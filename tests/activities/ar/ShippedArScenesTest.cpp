// The tap-to-answer camera scenes as they ship, each beside its camera-less twin: the same rounds
// on the same tappable objects, the AR camera, the page's image target and the hint at the page
// only in the camera one, and groups that stay apart in their own parts of the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/ar/AvisoPagina.h"
#include "activities/ar/GameRAClick.h"
#include "activities/ar/InteracaoObjt.h"
#include "activities/ar/TesteZoom.h"
#include "engine/ar/ArCameraController.h"
#include "engine/ar/ImageTarget.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/CameraChoice.h"
#include "engine/view/Camera.h"
#include "tests/support/ShippedScenes.h"

namespace {

struct ShippedArScenes : testsupport::ShippedScenes {
    ShippedArScenes() { engine::CameraChoice::set(std::string(MEADOW_SOURCE_DIR) + "/content/Camera/pupil.png"); }
    ~ShippedArScenes() override {
        engine::CameraChoice::set("");
        engine::ArCameraController::setNoCameraHook(nullptr);
    }

    // The answers of the scene's rounds, each checked to name a tappable object.
    std::set<std::string> rodadas(const meadow::GameRAClick& jogo) {
        std::set<std::string> nomes;
        for (const auto& r : jogo.Lista) {
            SCOPED_TRACE(r.StrObj);
            nomes.insert(r.StrObj);
            EXPECT_TRUE(r.Audio);
            engine::SceneObject* o = nullptr;
            for (auto* t : world.findObjectsOfType<meadow::InteracaoObjt>(true))
                if (t->object().name() == r.StrObj) o = &t->object();
            EXPECT_NE(o, nullptr);
            if (o) {
                EXPECT_NE(o->getComponent<engine::BoxCollider>(), nullptr);
            }
        }
        return nomes;
    }
};

} // namespace

TEST_F(ShippedArScenes, EachCameraSceneAndItsTwinPlayTheSameRounds) {
    const struct {
        const char* cena;
        int numero;
        std::size_t rodadas;
    } casos[] = {{"Game6_RA", 5, 5}, {"Game10_RA", 9, 5}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cena);
        std::set<std::string> respostas[2];
        for (int gemea = 0; gemea < 2; ++gemea) {
            const std::string nome = std::string(c.cena) + (gemea ? "_SemRA" : "");
            SCOPED_TRACE(nome);
            ASSERT_TRUE(world.openSceneNow(nome));
            frames(1);
            auto* jogo = world.findObjectOfType<meadow::GameRAClick>();
            ASSERT_NE(jogo, nullptr);
            EXPECT_EQ(jogo->NumDidatico, c.numero);
            EXPECT_EQ(jogo->NumDidaticoRA, c.numero);
            EXPECT_EQ(jogo->Lista.size(), c.rodadas);
            respostas[gemea] = rodadas(*jogo);
            EXPECT_EQ(respostas[gemea].size(), c.rodadas);

            const engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            EXPECT_FALSE(camera->orthographic);
            const bool ar = camera->object().getComponent<engine::ArCameraController>() != nullptr;
            EXPECT_EQ(ar, gemea == 0);
            const auto alvos = world.findObjectsOfType<engine::ImageTarget>(true);
            EXPECT_EQ(alvos.size(), gemea == 0 ? 1u : 0u);
            // The 20 cm page is 10 units wide, as the content is laid out.
            for (const auto* alvo : alvos) EXPECT_FLOAT_EQ(alvo->width * alvo->scale, 10.0f);
            EXPECT_TRUE(world.findObjectsOfType<meadow::TesteZoom>(true).empty());
        }
        EXPECT_EQ(respostas[0], respostas[1]);
    }
}

TEST_F(ShippedArScenes, EachGroupStaysPutInItsOwnPartOfThePage) {
    // In the twins the page lies at the world's origin, so world x and z are page units.
    for (const char* nome : {"Game6_RA_SemRA", "Game10_RA_SemRA"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(world.openSceneNow(nome));
        frames(1);
        struct Regiao {
            std::string nome;
            float x0 = 1e9f, z0 = 1e9f, x1 = -1e9f, z1 = -1e9f;
        };
        auto regioes = [&] {
            std::vector<Regiao> r;
            for (auto* t : world.findObjectsOfType<meadow::InteracaoObjt>(true)) {
                Regiao g{t->object().name()};
                t->object().forEachInTree([&](engine::SceneObject& o) {
                    if (&o == &t->object() || !o.getComponent<engine::MeshRenderer>()) return;
                    if (o.name().rfind("Numero", 0) == 0) return;  // the plate shown once answered
                    const engine::Vec3 p = o.position();
                    g.x0 = std::min(g.x0, p.x), g.x1 = std::max(g.x1, p.x);
                    g.z0 = std::min(g.z0, p.z), g.z1 = std::max(g.z1, p.z);
                });
                r.push_back(g);
            }
            return r;
        };
        const auto antes = regioes();
        ASSERT_EQ(antes.size(), 5u);
        // Members are a thing's width apart at most one step from a neighbour; groups keep well
        // clear of each other, so no member could be counted with the wrong group.
        for (std::size_t a = 0; a < antes.size(); ++a)
            for (std::size_t b = a + 1; b < antes.size(); ++b) {
                SCOPED_TRACE(antes[a].nome + " / " + antes[b].nome);
                const float dx = std::max(antes[b].x0 - antes[a].x1, antes[a].x0 - antes[b].x1);
                const float dz = std::max(antes[b].z0 - antes[a].z1, antes[a].z0 - antes[b].z1);
                EXPECT_GT(std::max(dx, dz), 1.0f);
            }
        frames(100);  // five seconds: nobody wanders into another group
        const auto depois = regioes();
        for (std::size_t g = 0; g < antes.size(); ++g) {
            SCOPED_TRACE(antes[g].nome);
            EXPECT_NEAR(depois[g].x0, antes[g].x0, 0.05f);
            EXPECT_NEAR(depois[g].z0, antes[g].z0, 0.05f);
            EXPECT_NEAR(depois[g].x1, antes[g].x1, 0.05f);
            EXPECT_NEAR(depois[g].z1, antes[g].z1, 0.05f);
        }
    }
}

TEST_F(ShippedArScenes, OnlyTheCameraScenesHintAtTheirPage) {
    for (const char* nome : {"Game2_RA", "Game6_RA", "Game10_RA"}) {
        for (const bool gemea : {false, true}) {
            const std::string cena = std::string(nome) + (gemea ? "_SemRA" : "");
            SCOPED_TRACE(cena);
            ASSERT_TRUE(world.openSceneNow(cena));
            frames(1);
            const auto avisos = world.findObjectsOfType<meadow::AvisoPagina>(true);
            const auto alvos = world.findObjectsOfType<engine::ImageTarget>(true);
            ASSERT_EQ(avisos.size(), gemea ? 0u : 1u);
            if (gemea) continue;
            ASSERT_EQ(alvos.size(), 1u);
            EXPECT_EQ(avisos[0]->Pagina, alvos[0]->pageName());
            ASSERT_TRUE(avisos[0]->Aviso);
            EXPECT_FALSE(avisos[0]->Aviso->activeSelf());  // not before a second without the page
        }
    }
}
