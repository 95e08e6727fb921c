// The tap-to-answer camera scenes as they ship, each beside its camera-less twin: the same rounds
// on the same tappable objects, the AR camera and the page's image target only in the camera one,
// and walkers whose waypoints lie well beyond the walker's 1-unit reach.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "activities/ar/GameRAClick.h"
#include "activities/ar/InteracaoObjt.h"
#include "activities/ar/MovimentacaoRA.h"
#include "activities/ar/TesteZoom.h"
#include "engine/ar/ArCameraController.h"
#include "engine/ar/ImageTarget.h"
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

TEST_F(ShippedArScenes, WaypointsLieWellBeyondTheWalkersReach) {
    for (const char* nome : {"Game10_RA", "Game10_RA_SemRA"}) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(world.openSceneNow(nome));
        frames(1);
        const auto walkers = world.findObjectsOfType<meadow::MovimentacaoRA>(true);
        EXPECT_EQ(walkers.size(), 5u);
        for (const auto* w : walkers) {
            SCOPED_TRACE(w->object().name());
            const auto* caminho = w->ScriptPoints.get();
            ASSERT_NE(caminho, nullptr);
            const auto& p = caminho->Objetos;
            ASSERT_GE(p.size(), 2u);
            for (std::size_t i = 0; i < p.size(); ++i) {
                const float d = glm::length(p[i]->localPosition() - p[(i + 1) % p.size()]->localPosition());
                EXPECT_GT(d, 2.0f);
            }
        }
    }
}
