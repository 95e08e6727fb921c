/*
 * Turns pointer input into drags of tagged 3D objects and has each drop judged. Every enabled
 * instance polls the pointer and picks for itself, so soltou_ is needed to mark the one whose own
 * object was let go. The release sends the object home, and the trigger exit that follows asks
 * JogosRA for the verdict. A right answer disables the component and runs posCerta, a wrong one
 * runs tempoErro; both begin by clearing PodeArrastar, without which update ignores the pointer.
 */
#include "activities/ar/DragDrop3D.h"

#include "activities/ar/JogosRA.h"
#include "animation/NixTween.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderPointerEvents.h"
#include "engine/tween/Animator.h"
#include "engine/tween/LegacyAnimation.h"
#include "engine/view/Camera.h"

namespace meadow {

static const engine::Registration<DragDrop3D> registration("DragDrop3D", [](engine::TypeBuilder<DragDrop3D>& t) {
    t.field("PosCerto", &DragDrop3D::PosCerto)
        .field("ObjetoCerto", &DragDrop3D::ObjetoCerto)
        .field("ColiAtivados", &DragDrop3D::ColiAtivados);
});

namespace {

// World scale over the parent's: what the local scale must be for that world scale.
engine::Vec3 escalaLocalPara(const engine::SceneObject& obj, engine::Vec3 mundo) {
    const engine::SceneObject* pai = obj.parent();
    if (!pai) return mundo;
    const engine::Vec3 p = pai->lossyScale();
    // World scale 2 under a parent of 0.5 gives local 4. A parent axis of 0 has no such answer, so
    // the world value is used unchanged instead of dividing by zero.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(mundo.x, p.x), div(mundo.y, p.y), div(mundo.z, p.z)};
}

} // namespace

// The found game is kept; while there is none, each call searches again, so callers test the
// result for null.
JogosRA* DragDrop3D::jogo() {
    if (!jogo_) jogo_ = engine::findObjectOfType<JogosRA>();
    return jogo_.get();
}

void DragDrop3D::start() { posInicial = object().localPosition(); }

void DragDrop3D::onEnable() {
    if (acertou_) return;
    // Hidden while dragged (the page was lost): back at its start when shown again.
    const bool eraArrastado = getTarget && getTarget->name() == object().name();
    // Before start has run, posInicial is still zero and restoring it would move the object to its
    // parent's origin.
    if (eraArrastado && hasStarted()) object().setLocalPosition(posInicial);
    // A target still held means the press was cut off before solta could run, so the drop area is
    // told to hide here instead.
    if (getTarget) {
        if (JogosRA* j = jogo()) j->startSequence(j->AtivaColisores(false));
    }
    isMouseDragging = false;
    getTarget = nullptr;
    soltou_ = false;
}

engine::SceneObject* DragDrop3D::ReturnClickedObject() const {
    return engine::ColliderPointerEvents::pick(engine::World::current(), engine::Input::pointerPosition());
}

void DragDrop3D::update() {
    JogosRA* j = jogo();
    if (!j || !j->PodeArrastar) return;
    engine::Camera* camera = engine::Camera::main();
    if (engine::Input::pointerPressedThisFrame()) {
        soltou_ = false;
        getTarget = ReturnClickedObject();
        if (!getTarget) return;
        if (getTarget->compareTag(kTagArrastar) && camera) {
            isMouseDragging = true;
            if (!ColiAtivados) j->startSequence(j->AtivaColisores(true));
            // The z of the screen point is the object's depth. It is kept for the whole drag,
            // since a pointer position has only x and y.
            positionOfScreen = camera->worldToScreenPoint(getTarget->position());
            const engine::Vec2 p = engine::Input::pointerPosition();
            // The gap between the object's origin and the point under the finger. Grabbed at x 0.8
            // with its origin at 1.0, the object keeps +0.2 throughout and does not jump to the
            // pointer.
            offsetValue = getTarget->position() - camera->screenToWorldPoint({p.x, p.y, positionOfScreen.z});
        }
    }
    // The release is handled before the move: solta clears the drag, so the block below is skipped
    // and cannot pull the object back under the pointer.
    if (engine::Input::pointerReleasedThisFrame()) solta();
    if (isMouseDragging && getTarget && camera) {
        const engine::Vec2 p = engine::Input::pointerPosition();
        getTarget->setPosition(camera->screenToWorldPoint({p.x, p.y, positionOfScreen.z}) + offsetValue);
    }
}

void DragDrop3D::solta() {
    // Must be worked out before the next two lines clear the values it reads.
    soltou_ = isMouseDragging && getTarget.get() == &object();
    isMouseDragging = false;
    getTarget = nullptr;
    object().setLocalPosition(posInicial);
    if (JogosRA* j = jogo()) j->startSequence(j->AtivaColisores(false));
}

void DragDrop3D::onTriggerExit(engine::BoxCollider& other) {
    // Crossing the area in mid-drag is no answer; an exit counts only once the finger is up.
    if (isMouseDragging || !other.object().compareTag(kTagColisor) || !ObjetoCerto) return;
    // Only the release of this very object is judged, once: not an object resting in the area
    // when the area hides, nor a second area left in the same step.
    if (!soltou_ || !other.object().activeInHierarchy()) return;
    soltou_ = false;
    JogosRA* j = jogo();
    if (!j || j->terminou()) return;
    if (!j->VerificaAcerto(object().name(), other.object().name())) {
        j->startSequence(tempoErro(j));
        return;
    }
    acertou_ = true;
    j->colocando(true);
    setEnabled(false);
    if (auto* caixa = object().getComponent<engine::BoxCollider>()) caixa->setEnabled(false);
    anima();
    // Only the position is set now; posCerta adds rotation and scale half a second later.
    poeNoLugar(object(), false);
    j->mostraEfeitoEm(object());
    guardaObj = &object();
    j->startSequence(posCerta(this, &object(), true));
}

// Reaches the end state of a right drop without animation, effect or verdict, and without moving
// the round on. The full pose is set at once, as no sequence follows to finish it.
void DragDrop3D::jaColocado() {
    acertou_ = true;
    setEnabled(false);
    if (auto* caixa = object().getComponent<engine::BoxCollider>()) caixa->setEnabled(false);
    poeNoLugar(object(), true);
    guardaObj = &object();
}

// At most one kind of animation starts. The game's Animator flag wins over its legacy flag, and
// NixTween is tried only when neither is set; as no flag asks for it, its absence is not logged.
void DragDrop3D::anima() {
    JogosRA* j = jogo();
    if (j && j->AnimacaoAnimator) {
        if (auto* a = object().getComponent<engine::Animator>())
            a->setEnabled(true);
        else
            engine::Log::warning(engine::concat("DragDrop3D: ", object().name(), " não tem Animator"));
    } else if (j && j->AnimacaoAnimation) {
        if (auto* a = object().getComponent<engine::LegacyAnimation>()) {
            a->setEnabled(true);
            a->play();
        } else {
            engine::Log::warning(engine::concat("DragDrop3D: ", object().name(), " não tem LegacyAnimation"));
        }
    } else if (auto* nix = object().getComponent<NixTween>()) {
        nix->setEnabled(true);
    }
}

void DragDrop3D::poeNoLugar(engine::SceneObject& obj, bool tudo) const {
    const engine::SceneObject* lugar = PosCerto.get();
    if (!lugar) {
        engine::Log::error(engine::concat("DragDrop3D: ", obj.name(), " sem PosCerto; fica onde está"));
        return;
    }
    obj.setPosition(lugar->position());
    if (!tudo) return;
    obj.setRotation(lugar->rotation());
    obj.setLocalScale(escalaLocalPara(obj, lugar->lossyScale()));
}

// The references are tested again after the waits, because the objects may be destroyed meanwhile.
// The next round is asked for about one second after the drop.
engine::Sequence DragDrop3D::posCerta(engine::Ref<DragDrop3D> arrasto, engine::ObjectRef obj, bool proxRodada) {
    engine::Ref<JogosRA> jogo = engine::findObjectOfType<JogosRA>();
    if (jogo) jogo->PodeArrastar = false;
    co_await engine::waitSeconds(0.5f);
    if (arrasto && obj) arrasto->poeNoLugar(*obj, true);
    co_await engine::waitSeconds(0.5f);
    if (!proxRodada || !jogo) co_return;
    jogo->startSequence(jogo->AtivaColisores(false));
    jogo->ProxRodada();
}

engine::Sequence DragDrop3D::tempoErro(engine::Ref<JogosRA> jogo) {
    if (jogo) jogo->PodeArrastar = false;
    co_await engine::waitSeconds(1.0f);
    if (jogo) jogo->liberaArrasto();
}

} // namespace meadow
