#pragma once
// Makes a UI element of a 2D activity draggable with the finger. It follows the pointer, goes
// back to where it started when released (unless FicaPosicao), and reports a drop on a target
// to the host (UteisDidaticos::Colidiu) and to the activity (EventoSoltar).
//
// A drop is found by the triggers: the element carries a BoxCollider2D and a kinematic
// Rigidbody2D, the targets trigger colliders tagged "Colisor". On release the element jumps
// back and leaves the targets under it; that trigger exit, arriving while not dragging, is the
// report. Physics looks only at fixed steps, so when the finger's last movement has not been
// seen by one yet (it came in the release frame, or in a frame without a fixed step), the
// release waits for the next fixed step: physics first sees the element where the finger left
// it (the overlaps the drag itself left end then, still while dragging, and report nothing),
// and the return follows in the step after. Thus exactly the targets under the element at
// release are reported, however quick the drag.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/ui/PointerEvents.h"

namespace meadow {

class ArrastarSoltar : public engine::Component,
                       public engine::BeginDragHandler,
                       public engine::DragHandler,
                       public engine::EndDragHandler,
                       public engine::TriggerHandler2D {
public:
    bool somenteY = false;  // vertical only: the x of each step is XFixo
    float XFixo = 0;
    engine::ObjectRef Volta;  // set: back to the start on release (filled at start unless FicaPosicao)
    engine::Event EventoSoltar;
    engine::Event EventoTocarSom;
    bool BloqueiaArrastar = false;
    bool SegueCursor = false;  // placed at the pointer instead of moved by its steps
    bool FicaPosicao = false;
    bool GuardarIndexChild = false;  // keep its sibling place across a drag (Game8.IndexPeca)
    bool Tesoura = false;            // report every trigger exit, also while dragging
    bool GameDescer = false;         // Game2's falling stops while it is dragged

    void TocarSom();

    bool arrastando() const { return Arrastando; }

    void start() override;
    void fixedUpdate() override;
    void onDisable() override;
    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
    void onEndDrag(engine::PointerEventData& event) override;
    void onTriggerExit2D(engine::BoxCollider2D& other) override;

private:
    // The end of a drag, once physics has seen the release position.
    void terminaArrasto();

    engine::Vec3 PosIni{0, 0, 0};
    bool Arrastando = false;
    // Whether a fixed step has seen the element where it is now.
    bool vistoPelaFisica_ = true;
    // Released, waiting for physics to see the release position.
    bool soltarPendente_ = false;
};

} // namespace meadow
