/*
 * Holds one line of text, changed by typing or by setText, and mirrors it to a text component and
 * a placeholder. A single reference shared by all fields names the one being edited:
 * activateInputField ends the other field's edit before taking it, and endEditing gives it up.
 * While focused, update applies the frame's input, and lateUpdate then brings the shown text,
 * caret and tint into step.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Utf8.h"

namespace engine {

static const Registration<InputField> registration("InputField", [](TypeBuilder<InputField>& t) {
    t.base<Selectable>()
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("contentType", &InputField::contentType)
        .field("focusedColor", &InputField::focusedColor)
        .field("caretBlinkRate", &InputField::caretBlinkRate)
        .field("onEndEdit", &InputField::onEndEdit);
    t.op("SetText", &InputField::setText)
        .op("ActivateInputField", &InputField::activateInputField)
        .op("DeactivateInputField", &InputField::deactivateInputField);
});

namespace {

Ref<InputField>& focusedField() {
    static Ref<InputField> field;
    return field;
}

} // namespace

InputField* InputField::focused() {
    InputField* f = focusedField().get();
    // The reference alone does not prove focus: the field must also still be marked focused,
    // active and enabled.
    return f && f->isFocused() && f->isActiveAndEnabled() ? f : nullptr;
}

std::string InputField::limited(std::string value) const {
    // Counts code points, not bytes, so a cut cannot split a multi-byte character.
    if (characterLimit > 0 && utf8::length(value) > static_cast<std::size_t>(characterLimit))
        value = utf8::prefix(value, static_cast<std::size_t>(characterLimit));
    return value;
}

void InputField::setText(const std::string& value) {
    const std::string next = limited(utf8::sanitizeLine(value));
    // Unchanged text returns before valueChanged, so a listener that sets the same value again
    // does not loop.
    if (next == text) return;
    text = next;
    refreshShown();
    valueChanged(text);
}

std::string InputField::shownText() const {
    if (contentType == ContentType::Password) return std::string(utf8::length(text), '*');
    return text;
}

void InputField::refreshShown() {
    if (Text* t = textComponent.get()) {
        const std::string shown = shownText();
        if (t->text != shown) t->text = shown;
    }
    if (Graphic* p = placeholder.get()) p->setEnabled(text.empty());
}

void InputField::awake() {
    Selectable::awake();
    text = limited(text);
    refreshShown();
}

void InputField::activateInputField() {
    if (!isActiveAndEnabled() || !isInteractable() || state_->focused) return;
    // The other field is found through the shared reference, so it must be ended before that is
    // overwritten below.
    if (InputField* other = focused(); other && other != this) other->endEditing(true);
    state_->focused = true;
    state_->caretSince = Time::unscaledTime();
    focusedField() = Ref<InputField>(this);
    refreshFocusMarks();
}

bool InputField::caretVisible() const {
    if (!state_->focused) return false;
    if (caretBlinkRate <= 0) return true;
    const double phase = (Time::unscaledTime() - state_->caretSince) * caretBlinkRate;
    // On for the first half of each cycle: at 0.85 blinks per second, 1 s gives phase 0.85 (off)
    // and 1.2 s gives 1.02 (on again).
    return phase - std::floor(phase) < 0.5;
}

// The caret on the text component, and the focus tint over the state the base chose.
void InputField::refreshFocusMarks() {
    if (Text* t = textComponent.get()) t->caretShown = caretVisible();
    Graphic* g = targetGraphic.get();
    if (state_->focused && g && transition == Transition::ColorTint && isInteractable() && !isPressed())
        g->setTint(focusedColor);
}

void InputField::deactivateInputField() { endEditing(true); }

void InputField::endEditing(bool notify) {
    if (!state_->focused) return;
    // Cleared before the listeners run, so a deactivation or deselection they cause finds no edit
    // to end and raises nothing twice.
    state_->focused = false;
    if (focusedField().get() == this) focusedField().reset();
    if (Text* t = textComponent.get()) t->caretShown = false;
    refreshTint();
    if (!notify) return;
    onEndEdit.raise();
    endEdit(text);
}

void InputField::update() {
    if (!state_->focused) return;
    if (!isInteractable()) {
        endEditing(true);
        return;
    }
    std::string next = text;
    // Typed text first, then the keys, as they cannot be told apart in time within a frame.
    const std::string typed = utf8::sanitizeLine(Input::textTyped());
    // The limit applies before Backspace: with limit 3 and "abc", typing "d" and Backspace in one
    // frame leaves "ab".
    if (!typed.empty()) next = limited(next + typed);
    for (int i = Input::keyPressCount("Backspace"); i > 0 && !next.empty(); --i) utf8::popBack(next);
    if (next != text) {
        text = std::move(next);
        state_->caretSince = Time::unscaledTime();  // typing keeps the caret on
        refreshShown();
        valueChanged(text);
    }
    // Checked after the new text is stored, so endEdit receives the characters typed in this same
    // frame.
    if (Input::keyPressedThisFrame("Return") || Input::keyPressedThisFrame("Keypad Enter")) endEditing(true);
}

// The text may have been written directly; keep what is shown in step.
void InputField::lateUpdate() {
    Selectable::lateUpdate();
    refreshShown();
    refreshFocusMarks();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // Disabling drops the focus silently: neither onEndEdit nor endEdit is raised, and the text
    // stays as typed.
    endEditing(false);
}

void InputField::onPointerClick(PointerEventData&) { activateInputField(); }

void InputField::onDeselect() { endEditing(true); }

} // namespace engine
