#pragma once
// A small AR tap-to-answer scene from a scene file: a perspective main camera, three tappable
// objects (a ball; a duck whose animator jumps; a cat whose body jumps, with a sound and a
// looping tween), the
// effect, the reward canvas, the loading screen, "Controle" with its music, and a UI button in
// front of the ball's lower half. Prompts last 1 s, the success sound 0.1 s, the error 0.4 s.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "activities/ar/GameRAClick.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/media/AudioDevice.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/view/Camera.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/CoreFixtures.h"

namespace artest {

inline const char* kCena = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
  {"name": "Controle", "components": [{"type": "AudioSource", "fields": {"clip": "Audios/musica", "playOnAwake": true, "loop": true}}]},
  {"name": "Jogo", "components": [
    {"type": "AudioSource"},
    {"type": "GameRAClick", "fields": {
      "NumDidatico": 5, "NumDidaticoRA": 5, "Tempo": 1,
      "SomAcerto": "Audios/acerto", "SomErro": "Audios/erro",
      "CanvasRecompensa": {"ref": "CanvasRecompensa"}, "CanvasLoading": {"ref": "CanvasLoading"},
      "CanvasTitulo": {"ref": "CanvasTitulo"}, "Efeito": {"ref": "Efeito"},
      "Lista": [
        {"StrObj": "bola", "Audio": "Audios/bola"},
        {"StrObj": "pato", "Audio": "Audios/pato", "StrAnimacao": "Pular", "NaoVoltarIdle": true},
        {"StrObj": "gato", "Audio": "Audios/gato", "Obj": {"ref": "Estrela"}, "StrAnimacao": "Pular",
         "AudioObj": true, "AtivarScript": true}]}}]},
  {"name": "bola", "transform": {"position": [-3, 0, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [1.5, 1.5, 1.5]}}, {"type": "InteracaoObjt"}]},
  {"name": "pato", "components": [
    {"type": "BoxCollider", "fields": {"size": [1.5, 1.5, 1.5]}}, {"type": "InteracaoObjt"},
    {"type": "Animator", "enabled": false, "fields": {
      "parameters": [{"name": "Pular"}, {"name": "Idle"}],
      "states": [{"name": "Idle"}, {"name": "Pular", "clip": "Animacoes/Pular"}],
      "transitions": [{"from": "Idle", "to": "Pular", "conditions": [{"parameter": "Pular"}]},
                      {"from": "Pular", "to": "Idle", "conditions": [{"parameter": "Idle"}]}]}}]},
  {"name": "gato", "transform": {"position": [3, 0, 0]}, "children": [{"name": "Corpo"}], "components": [
    {"type": "BoxCollider", "fields": {"size": [1.5, 1.5, 1.5]}}, {"type": "InteracaoObjt"},
    {"type": "Animator", "enabled": false, "fields": {
      "parameters": [{"name": "Pular"}, {"name": "Idle"}],
      "states": [{"name": "Idle"}, {"name": "Pular", "clip": "Animacoes/PularCorpo"}],
      "transitions": [{"from": "Idle", "to": "Pular", "conditions": [{"parameter": "Pular"}]},
                      {"from": "Pular", "to": "Idle", "conditions": [{"parameter": "Idle"}]}]}},
    {"type": "AudioSource", "enabled": false, "fields": {"clip": "Audios/miau", "playOnAwake": true}},
    {"type": "NixTween", "enabled": false, "fields": {"Loop": true,
      "escala": {"ativo": true, "inicio": [1, 1, 1], "destino": [2, 2, 2], "tempo": 0.2, "espera": 0.1}}}]},
  {"name": "Estrela", "active": false},
  {"name": "Efeito", "active": false},
  {"name": "CanvasRecompensa", "active": false},
  {"name": "CanvasTitulo", "active": false},
  {"name": "CanvasLoading", "active": false, "components": [{"type": "Loading", "fields": {"Cena": "Didaticos"}}]},
  {"name": "Botoes", "rect": {}, "components": [{"type": "Canvas"}], "children": [
    {"name": "BtnSom", "rect": {"anchoredPosition": [-187, -60], "sizeDelta": [200, 120]},
     "components": [{"type": "Image"}]}]}
]})";

class ArTapScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::AudioDevice::init();
    }

    ArTapScene() {
        engine::Log::setSink(nullptr);
        engine::Log::clear();
        engine::InputFeed::reset();
        engine::InputFeed::setScreenSize({1280, 720});
        for (const char* audio : {"Audios/bola", "Audios/pato", "Audios/gato"}) content.sound(audio, 8000);
        content.sound("Audios/acerto", 800);
        content.sound("Audios/erro", 3200);
        content.sound("Audios/miau", 16000);
        content.sound("Audios/musica", 16000);
        content.write("Resources/Animacoes/Pular.json",
                      R"({"length": 0.5, "curves": [{"property": "localPosition.y", "tangents": "linear", "keys": [[0, 0], [0.5, 1]]}]})");
        content.write("Resources/Animacoes/PularCorpo.json",
                      R"({"length": 0.5, "curves": [{"path": "Corpo", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1]]}]})");
        content.scene("Jogo6", kCena);
        content.scene("Jogo6_SemRA", R"({"objects": []})");
        content.scene("Outro_SemRA", kCena);
        content.scene("Didaticos", R"({"objects": []})");
        scenes = std::make_shared<engine::SceneFileSource>(content.path());
        world.setSceneSource(scenes);
        meadow::GameRAClick::LiberaClique = true;
    }
    ~ArTapScene() override {
        engine::InputFeed::reset();
        engine::Log::restoreDefaultSink();
    }

    // Opens the scene and runs its first frame (GameRAClick starts), with only the round asking
    // for `soRodada` when one is named.
    void abre(const char* cena = "Jogo6", const char* soRodada = nullptr) {
        ASSERT_TRUE(world.openSceneNow(cena));
        jogo = world.findObjectOfType<meadow::GameRAClick>();
        ASSERT_NE(jogo, nullptr);
        if (soRodada) {
            std::vector<meadow::ListaRA> uma;
            for (const auto& r : jogo->Lista)
                if (r.StrObj == soRodada) uma.push_back(r);
            ASSERT_EQ(uma.size(), 1u);
            jogo->Lista = uma;
        }
        frame();
    }
    void frame() {
        engine::InputFeed::beginFrame();
        world.frame(1.0 / 60);
    }
    void segundos(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) frame();
    }
    // A root object of the active scene by name, shown or hidden.
    engine::SceneObject& objeto(const char* nome) {
        if (engine::Scene* cena = world.activeScene())
            for (const auto& raiz : cena->roots())
                if (raiz->name() == nome) return *raiz;
        throw std::runtime_error(std::string("no object ") + nome);
    }
    // A finger on the object's middle (or a little above it), through the main camera.
    void toca(const char* nome, engine::Vec3 desvio = {0, 0.5f, 0}) {
        const engine::Vec3 p = engine::Camera::main()->worldToScreenPoint(objeto(nome).position() + desvio);
        engine::InputFeed::pointerDown({p.x, p.y});
        frame();
        engine::InputFeed::pointerUp({p.x, p.y});
        frame();
    }
    // The object the round now in play asks for.
    std::string pedido() const {
        const meadow::ListaRA* r = jogo->rodadaEmJogo();
        return r ? r->StrObj : std::string();
    }
    // Up to the end of the prompt now playing: taps are free.
    void ateLiberar(double limite = 5) {
        for (int i = 0; i < static_cast<int>(limite * 60) && !meadow::GameRAClick::LiberaClique; ++i) frame();
        ASSERT_TRUE(meadow::GameRAClick::LiberaClique);
    }

    scenetest::ContentFolder content;
    std::shared_ptr<engine::SceneFileSource> scenes;
    engine::World world;
    meadow::GameRAClick* jogo = nullptr;
};

} // namespace artest
