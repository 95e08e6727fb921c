#pragma once
// An on/off switch: a tap flips isOn; the graphic (a check mark) shows while it is on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Transient.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn = true;
    Ref<Graphic> graphic;
    Event onValueChanged;               // scene bindings
    CodeSignal<bool> valueChanged;      // code listeners, given the new value

    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value);

    void awake() override;
    void lateUpdate() override;
    void onPointerClick(PointerEventData& event) override;

private:
    void showState();
};

} // namespace engine
