#pragma once
// A one-line text entry. A tap focuses it; while focused it takes the text typed each frame
// (up to characterLimit code points), Backspace removes the last character, and Return (or a
// press elsewhere) ends the edit and raises onEndEdit. The text component shows the text, or one
// '*' per character for a password, which is never shown or logged; the placeholder shows while
// the text is empty. While focused the field is marked (its graphic tinted with focusedColor)
// and a caret blinks after the text, so a child sees where the typing goes.
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Transient.h"

namespace engine {

enum class ContentType { Standard, Password };

class InputField : public Selectable, public PointerClickHandler, public DeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    std::string text;
    int characterLimit = 0;  // 0: no limit
    ContentType contentType = ContentType::Standard;
    Color focusedColor{0.78f, 0.9f, 1.0f, 1};  // tint of the field while it is being typed into
    float caretBlinkRate = 0.85f;               // caret blinks per second; 0 keeps it on
    Event onEndEdit;                            // scene bindings
    CodeSignal<const std::string&> endEdit;     // code listeners, given the text
    CodeSignal<const std::string&> valueChanged;

    void setText(const std::string& value);
    bool isFocused() const { return state_->focused; }
    // Whether the caret shows right now (focused, and in the "on" half of its blink).
    bool caretVisible() const;
    void activateInputField();
    void deactivateInputField();
    // The field being typed into, if any (the front end may show an on-screen keyboard).
    static InputField* focused();
    // What the text component shows for the current text.
    std::string shownText() const;

    void awake() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onPointerClick(PointerEventData& event) override;
    void onDeselect() override;

private:
    void endEditing(bool notify);
    void refreshShown();
    void refreshFocusMarks();
    std::string limited(std::string value) const;

    struct State {
        bool focused = false;
        double caretSince = 0;  // unscaled time the caret last came on (focus or a keystroke)
    };
    Transient<State> state_;
};

} // namespace engine
