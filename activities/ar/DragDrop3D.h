#pragma once
// One on each draggable object of the AR drag-and-place activity (tag "ObjetosArrastar", a box
// collider, a kinematic body). A press picks through the main camera as a finger would: a UI
// button over the object takes the press, so no drag starts behind it. The picked object follows
// the pointer in the plane parallel to the screen at its depth; at the release every unplaced
// draggable goes back to its start, and the one released, leaving a "Colisor" trigger of the drop
// area, is judged once. A right answer places it in world terms at PosCerto (it may hang under
// another parent) and animates it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/physics/TriggerHandler.h"

namespace meadow {

class JogosRA;

class DragDrop3D : public engine::Component, public engine::TriggerHandler {
public:
    static constexpr const char* kTagArrastar = "ObjetosArrastar";
    static constexpr const char* kTagColisor = "Colisor";

    engine::ObjectRef PosCerto;  // the right place: its world position, rotation and scale
    bool ObjetoCerto = true;     // false: a drop is never judged
    bool ColiAtivados = false;   // the drop area has been asked to show

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerExit(engine::BoxCollider& other) override;

    // What a press at the pointer reaches through the main camera: the picked object, or none.
    engine::SceneObject* ReturnClickedObject() const;
    // Run on the scene's JogosRA, so they go on while the page (and this object) is hidden.
    static engine::Sequence posCerta(engine::Ref<DragDrop3D> arrasto, engine::ObjectRef obj, bool proxRodada);
    static engine::Sequence tempoErro(engine::Ref<JogosRA> jogo);

    // Placed in an earlier scene (the camera one this twin took over from): in its place, final.
    void jaColocado();
    bool acertou() const { return acertou_; }
    bool arrastando() const { return isMouseDragging; }
    engine::SceneObject* alvo() const { return getTarget.get(); }
    engine::Vec3 posicaoInicial() const { return posInicial; }

private:
    JogosRA* jogo();
    void solta();
    void anima();
    // Sets the object where PosCerto is, in world terms; the scale too when `tudo`.
    void poeNoLugar(engine::SceneObject& obj, bool tudo) const;

    engine::ObjectRef getTarget;
    bool isMouseDragging = false;
    engine::Vec3 offsetValue{0, 0, 0};
    engine::Vec3 positionOfScreen{0, 0, 0};
    engine::Vec3 posInicial{0, 0, 0};
    bool acertou_ = false;
    engine::ObjectRef guardaObj;
    bool soltou_ = false;  // this very object was just released and has not been judged
    engine::Ref<JogosRA> jogo_;
};

} // namespace meadow
