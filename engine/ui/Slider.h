#pragma once
// A value between minValue and maxValue, shown by stretching the fill rectangle and placing the
// handle along the slider; pressing or dragging on it sets the value from the pointer.
// Set the value with setValue() to notify listeners; a value written directly is only clamped
// and shown.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Transient.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
public:
    ObjectRef fillRect;    // stretched from the start to the value
    ObjectRef handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Event onValueChanged;           // scene bindings (fixed arguments)
    CodeSignal<float> valueChanged; // code listeners, given the new value

    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void lateUpdate() override;
    void onPointerDown(PointerEventData& event) override;
    void onInitializePotentialDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(Vec2 screenPoint);

    float shownValue_ = -1;
};

} // namespace engine
