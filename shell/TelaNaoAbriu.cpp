#include "shell/TelaNaoAbriu.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "shell/CaixaSimples.h"
#include "shell/Mensagem.h"
#include "shell/Msg.h"
#include "shell/controleGeral.h"

namespace meadow {

namespace {

const engine::WorldSystemRegistration<TelaNaoAbriu> registration;

// The opening screen, the opening videos and the activity loading hop.
constexpr std::array<std::string_view, 4> kPassagens = {"Abertura", "videoAbertura", "videoPreMenu", "LoadingJogos"};
constexpr std::size_t kLembradas = 16;
// Over every canvas of the content.
constexpr int kNaFrente = 32767;

// The content's message box, or one made in code when that cannot be built.
Msg& novaCaixa(engine::World& world) {
    engine::Result<engine::SceneObject*> modelo = engine::Failure{};
    if (world.sceneSource()) modelo = world.sceneSource()->templateRoot("CaixaMsg");
    std::string erro;
    if (modelo) {
        engine::SceneObject& caixa = world.instantiate(**modelo);
        caixa.setActive(true);
        if (auto* msg = caixa.getComponentInChildren<Msg>()) return *msg;
        world.destroy(caixa);
        erro = "o modelo CaixaMsg não tem Msg";
    } else {
        erro = modelo.error();
    }
    engine::Log::warning(engine::concat("TelaNaoAbriu: sem a caixa do conteúdo (", erro, "); uma caixa simples serve"));
    return CaixaSimples::cria(world);
}

} // namespace

bool TelaNaoAbriu::ePassagem(const std::string& cena) {
    return std::find(kPassagens.begin(), kPassagens.end(), cena) != kPassagens.end();
}

void TelaNaoAbriu::sceneOpened(engine::World& world, engine::Scene&) {
    // A scene that opened after the failure is where the pupil is now: no message.
    falhou_.reset();
    if (!ePassagem(world.activeSceneName())) {
        falhadas_.clear();
        oferecidas_.clear();
    }
    abertas_.push_back(world.activeSceneName());
    if (abertas_.size() > kLembradas) abertas_.pop_front();
}

void TelaNaoAbriu::sceneFailed(engine::World&, const std::string& scene, const engine::Failure&) {
    falhou_ = scene;
    falhadas_.insert(scene);
}

void TelaNaoAbriu::update(engine::World& world) {
    if (!falhou_) return;
    // One box at a time; a failure behind it changes nothing the pupil can do.
    if (!caixa_) mostra(world, *falhou_);
    falhou_.reset();
}

std::string TelaNaoAbriu::cenaDeVolta(const engine::World& world, const std::string& falhou) const {
    const auto serve = [&](const std::string& cena) {
        return !cena.empty() && cena != falhou && !falhadas_.count(cena) && !oferecidas_.count({falhou, cena});
    };
    for (auto it = abertas_.rbegin(); it != abertas_.rend(); ++it)
        if (!ePassagem(*it) && serve(*it)) return *it;
    if (serve("menuPrincipal")) return "menuPrincipal";
    const std::string primeira = world.sceneSource() ? world.sceneSource()->firstScene() : std::string();
    return serve(primeira) ? primeira : std::string();
}

void TelaNaoAbriu::mostra(engine::World& world, const std::string& falhou) {
    const std::string volta = cenaDeVolta(world, falhou);
    if (volta.empty())
        engine::Log::info(engine::concat("TelaNaoAbriu: \"", falhou, "\" não abriu e não há tela para onde voltar; Fechar fecha o aplicativo"));
    else
        engine::Log::info(engine::concat("TelaNaoAbriu: \"", falhou, "\" não abriu; Voltar leva a \"", volta, "\""));
    oferecidas_.insert({falhou, volta});
    Msg& msg = novaCaixa(world);
    engine::SceneObject* raiz = &msg.object();
    while (raiz->parent()) raiz = raiz->parent();
    engine::SceneObject& caixa = *raiz;
    if (auto* canvas = caixa.getComponent<engine::Canvas>()) canvas->sortingOrder = kNaFrente;
    // Taps reach the box even where the scene has no dispatcher or has switched its own off.
    caixa.addComponent<engine::EventSystem>();
    if (volta.empty()) {
        msg.ColocaAviso(Mensagem::APP_NAO_ABRIU, Mensagem::FECHAR, [] { controleGeral::facharAplicativo(); });
    } else {
        msg.ColocaAviso(Mensagem::TELA_NAO_ABRIU, Mensagem::VOLTAR, [volta, alvo = engine::ObjectRef(caixa)] {
            if (engine::World* w = alvo ? alvo->world() : nullptr) w->loadScene(volta);
        });
    }
    caixa_ = caixa;
}

} // namespace meadow
