#include "activities/host/ArrastarSoltar.h"

#include "activities/host/ComponentePorNome.h"
#include "activities/host/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<ArrastarSoltar> registration("ArrastarSoltar", [](engine::TypeBuilder<ArrastarSoltar>& t) {
    t.field("somenteY", &ArrastarSoltar::somenteY)
        .field("XFixo", &ArrastarSoltar::XFixo)
        .field("Volta", &ArrastarSoltar::Volta)
        .field("EventoSoltar", &ArrastarSoltar::EventoSoltar)
        .field("EventoTocarSom", &ArrastarSoltar::EventoTocarSom)
        .field("BloqueiaArrastar", &ArrastarSoltar::BloqueiaArrastar)
        .field("SegueCursor", &ArrastarSoltar::SegueCursor)
        .field("FicaPosicao", &ArrastarSoltar::FicaPosicao)
        .field("GuardarIndexChild", &ArrastarSoltar::GuardarIndexChild)
        .field("Tesoura", &ArrastarSoltar::Tesoura)
        .field("GameDescer", &ArrastarSoltar::GameDescer);
    t.op("TocarSom", &ArrastarSoltar::TocarSom);
});

namespace {

// The falling of Game2 and the drawing place kept by Game8, reached by their registered names.
void podeDescer(bool valor) {
    if (auto* game2 = ComponentePorNome::encontra("Game2")) ComponentePorNome::escreveBool(*game2, "PodeDescer", valor);
}

engine::Component* game8() {
    auto* g = ComponentePorNome::encontra("Game8");
    if (!g) engine::Log::warning("ArrastarSoltar: GuardarIndexChild sem Game8 na cena");
    return g;
}

} // namespace

void ArrastarSoltar::TocarSom() { EventoTocarSom.raise(); }

void ArrastarSoltar::start() {
    // One finger drives input from now on, so one drag runs at a time.
    engine::Input::setMultiTouchEnabled(false);
    if (!FicaPosicao) Volta = object();
}

void ArrastarSoltar::fixedUpdate() {
    if (soltarPendente_ && vistoPelaFisica_) terminaArrasto();
    // The physics of this step runs after the components' fixed updates.
    vistoPelaFisica_ = true;
}

void ArrastarSoltar::onDisable() {
    // Out of the game before the release was carried out: back to the start, reporting nothing.
    if (!soltarPendente_) return;
    soltarPendente_ = false;
    Arrastando = false;
    if (Volta) object().setPosition(PosIni);
}

void ArrastarSoltar::onBeginDrag(engine::PointerEventData&) {
    if (soltarPendente_) terminaArrasto();
    engine::SceneObject& o = object();
    if (GuardarIndexChild)
        if (auto* g = game8()) ComponentePorNome::escreveInt(*g, "IndexPeca", o.siblingIndex());
    o.setAsLastSibling();
    PosIni = o.position();
    if (GameDescer) podeDescer(false);
}

void ArrastarSoltar::onDrag(engine::PointerEventData& event) {
    if (BloqueiaArrastar) return;
    Arrastando = true;
    engine::SceneObject& o = object();
    // On a screen canvas world units are screen pixels, the pointer's units.
    if (SegueCursor) {
        o.setPosition({event.position.x, event.position.y, 0});
    } else {
        engine::Vec2 passo = event.delta;
        if (somenteY) passo.x = XFixo;
        o.setPosition(o.position() + engine::Vec3(passo, 0));
    }
    vistoPelaFisica_ = false;
}

void ArrastarSoltar::onEndDrag(engine::PointerEventData&) {
    if (vistoPelaFisica_)
        terminaArrasto();
    else
        soltarPendente_ = true;
}

void ArrastarSoltar::terminaArrasto() {
    soltarPendente_ = false;
    Arrastando = false;
    engine::SceneObject& o = object();
    if (Volta) o.setPosition(PosIni);
    if (GameDescer) podeDescer(true);
    if (GuardarIndexChild)
        if (auto* g = game8())
            if (auto indice = ComponentePorNome::leInt(*g, "IndexPeca")) o.setSiblingIndex(*indice);
}

void ArrastarSoltar::onTriggerExit2D(engine::BoxCollider2D& other) {
    engine::SceneObject& colisor = other.object();
    if (!Tesoura && (!colisor.compareTag("Colisor") || Arrastando)) return;
    // The pair first, so the drop handlers read the one of their own drop.
    UteisDidaticos::Colidiu(&colisor, &object());
    EventoSoltar.raise();
}

} // namespace meadow
