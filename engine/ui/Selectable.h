#pragma once
// The base of the interactive controls: whether it reacts, and how its target graphic is tinted
// for the normal, highlighted (pointer over it while held), pressed and disabled states. A canvas
// group above it can make it non-interactable too.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Transient.h"

namespace engine {

struct ColorBlock {
    Color normalColor = colors::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void describe(RecordBuilder<ColorBlock>& r);
};

enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // none: the graphic on the same object

    void setInteractable(bool value) { interactable = value; }
    // Interactable, and no canvas group above says otherwise.
    bool isInteractable() const;
    bool isPressed() const { return state_->pointerDown && state_->pointerInside; }

    void awake() override;
    void onDisable() override;
    void lateUpdate() override;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerEnter(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;

protected:
    // Applies the tint of the current state now.
    void refreshTint();

private:
    struct State {
        bool pointerDown = false;
        bool pointerInside = false;
    };
    Transient<State> state_;
};

} // namespace engine
