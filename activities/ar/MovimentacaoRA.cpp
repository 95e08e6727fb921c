/*
 * Moves the object towards one waypoint per physics step at constant speed, then turns it. start
 * saves the pose that the end of the path may restore. fixedUpdate checks the path again on each
 * step, and para is its way out for bad data: it sets Parar as well as logging, so a fault is
 * logged once and not on every step.
 */
#include "activities/ar/MovimentacaoRA.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace meadow {

static const engine::Registration<MovimentacaoRA> registration("MovimentacaoRA", [](engine::TypeBuilder<MovimentacaoRA>& t) {
    t.field("ScriptPoints", &MovimentacaoRA::ScriptPoints)
        .field("CurrentWayPointID", &MovimentacaoRA::CurrentWayPointID)
        .field("Velocidade", &MovimentacaoRA::Velocidade)
        .field("VelocidadeRotacao", &MovimentacaoRA::VelocidadeRotacao)
        .field("PathName", &MovimentacaoRA::PathName)
        .field("Parar", &MovimentacaoRA::Parar)
        .field("EventoLiberarClique", &MovimentacaoRA::EventoLiberarClique)
        .field("VoltaPosicao", &MovimentacaoRA::VoltaPosicao);
    t.op("Anda", &MovimentacaoRA::Anda);
});

void MovimentacaoRA::start() {
    rotacao = object().localRotation();
    // The saved pose is local, so the return spot moves along with the parent.
    ultimaPosicao = object().localPosition();
}

void MovimentacaoRA::para(const std::string& motivo) {
    engine::Log::error(engine::concat("MovimentacaoRA em \"", object().path(), "\": ", motivo, "; o caminho para"));
    Parar = true;
}

void MovimentacaoRA::fixedUpdate() {
    if (Parar) return;
    EditorPoints* caminho = ScriptPoints.get();
    if (!caminho) return para("sem ScriptPoints");
    const auto& pontos = caminho->Objetos;
    if (pontos.empty()) return para("o caminho não tem pontos");
    if (CurrentWayPointID < 0 || CurrentWayPointID >= static_cast<int>(pontos.size()))
        return para(engine::concat("o ponto ", CurrentWayPointID, " não existe (", pontos.size(), " pontos)"));
    engine::SceneObject* ponto = pontos[static_cast<std::size_t>(CurrentWayPointID)].get();
    if (!ponto) return para(engine::concat("o ponto ", CurrentWayPointID, " está vazio"));

    const float passo = engine::Time::fixedDeltaTime();
    const engine::Vec3 alvo = ponto->position();
    const engine::Vec3 aqui = object().position();
    const float distance = glm::length(alvo - aqui);
    const float andar = Velocidade * passo;
    // At Velocidade 1 and a step of 0.02 s the object moves 0.02 units. When less than that is
    // left it lands exactly on the waypoint, which also keeps a distance of 0 out of the division.
    object().setPosition(distance <= andar ? alvo : aqui + (alvo - aqui) * (andar / distance));
    vira(alvo, passo);

    // distance was measured before this step's move, and at most one waypoint is passed per step.
    // The object turns off towards the next one while still up to distanciaReach away, so it need
    // not touch the waypoint itself.
    if (distance <= distanciaReach) ++CurrentWayPointID;
    if (CurrentWayPointID >= static_cast<int>(pontos.size())) {
        CurrentWayPointID = 0;
        // Index and Parar are set before the event is raised: a listener that calls Anda clears
        // Parar again, and setting it afterwards would cancel the new lap.
        Parar = true;
        EventoLiberarClique.raise();
        if (VoltaPosicao) {
            object().setLocalPosition(ultimaPosicao);
            object().setLocalRotation(rotacao);
        }
    }
}

void MovimentacaoRA::vira(engine::Vec3 alvo, float passo) {
    const engine::SceneObject* pai = object().parent();
    const engine::Vec3 cima = pai ? pai->rotation() * engine::Vec3(0, 1, 0) : engine::Vec3(0, 1, 0);
    engine::Vec3 frente = alvo - object().position();
    // Takes out the part of the direction along the parent's up axis: with up (0, 1, 0), (3, 2, 4)
    // becomes (3, 0, 4), so a higher waypoint does not tilt the object.
    frente -= cima * glm::dot(frente, cima);  // along the page
    if (glm::length(frente) < 1e-5f) return;   // at the target: no direction to turn to
    const engine::Quat desejada = glm::quatLookAtLH(glm::normalize(frente), cima);
    // Share of the remaining turn made in this step: 5 * 0.02 = 0.1. The clamp keeps a high speed
    // from turning past the target.
    const float fracao = std::clamp(VelocidadeRotacao * passo, 0.0f, 1.0f);
    object().setRotation(glm::slerp(object().rotation(), desejada, fracao));
}

} // namespace meadow
