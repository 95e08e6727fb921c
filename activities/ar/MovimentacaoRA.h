#pragma once
// Walks its object along an EditorPoints path on the physics steps, turning it smoothly towards
// the waypoint ahead; a waypoint within distanciaReach (1 world unit) counts as reached. After
// the last one the walk stops (Parar), EventoLiberarClique is raised and, with VoltaPosicao, the
// object is put back where it started. Page content is scaled so waypoints lie further apart
// than the reach.
//
// A missing path, an empty one or a waypoint index outside it is logged and stops the walk. The
// turn keeps the object upright on its parent (the page), and a target just reached (no
// direction left) gives no turn.
#include <string>

#include "activities/ar/EditorPoints.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace meadow {

class MovimentacaoRA : public engine::Component {
public:
    engine::Ref<EditorPoints> ScriptPoints;
    int CurrentWayPointID = 0;
    float Velocidade = 1;
    float VelocidadeRotacao = 5;
    std::string PathName;
    bool Parar = false;
    engine::Event EventoLiberarClique;
    bool VoltaPosicao = false;

    void start() override;
    void fixedUpdate() override;
    // Clears Parar: the walk goes again from the first waypoint (bound to EventoLiberarClique,
    // a closed path is walked round and round).
    void Anda() { Parar = false; }

private:
    static constexpr float distanciaReach = 1;
    engine::Vec3 ultimaPosicao{0};
    engine::Quat rotacao{1, 0, 0, 0};

    void para(const std::string& motivo);
    void vira(engine::Vec3 alvo, float passo);
};

} // namespace meadow
