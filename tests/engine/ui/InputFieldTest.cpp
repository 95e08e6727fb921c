/*
 * Types into a text field through the input feed and checks the stored text, the shown text, the
 * focus and the caret. The fixture builds a field with a label and a placeholder, plus a second
 * image to press elsewhere. Text and keys are queued on the feed and take effect in the frame that
 * follows, and they reach the field only after a tap has focused it.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace uitest;
using engine::InputFeed;
using engine::InputField;

namespace {

class Typing : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        makeEventSystem();
        SceneObject& canvas = makeCanvas();
        SceneObject& o = imageBox(canvas, "Senha", {100, 100, 300, 50});
        shown = &box(o, "Text", {0, 0, 300, 50}).addComponent<engine::Text>();
        hint = &box(o, "Placeholder", {0, 0, 300, 50}).addComponent<engine::Text>();
        hint->text = "Senha";
        field = &o.addComponent<InputField>();
        field->textComponent = engine::Ref<engine::Text>(shown);
        field->placeholder = engine::Ref<engine::Graphic>(hint);
        // Collects the text of each finished edit, so a test sees both what was sent and how
        // often.
        field->endEdit.connect([this](const std::string& t) { ended.push_back(t); });
        imageBox(canvas, "Elsewhere", {500, 400, 100, 100});
    }
    void type(const std::string& text) {
        InputFeed::text(text);
        frame();
    }
    // All the presses are queued before the one frame, so repeated keys are handled within it.
    void key(const std::string& name, int times = 1) {
        for (int i = 0; i < times; ++i) InputFeed::key(name);
        frame();
    }
    std::vector<std::string> ended;
    InputField* field = nullptr;
    engine::Text* shown = nullptr;
    engine::Text* hint = nullptr;
};

} // namespace

TEST_F(Typing, APasswordIsShownMaskedWhileTheTextIsKept) {
    field->contentType = engine::ContentType::Password;
    type("ignored");
    EXPECT_EQ(field->text, "") << "typing goes nowhere before the field is tapped";

    tap({150, 120});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(InputField::focused(), field);
    type("s3nhá");
    EXPECT_EQ(field->text, "s3nhá");
    // One star per character, not per byte: five stars, although á takes two bytes in UTF-8.
    EXPECT_EQ(shown->text, "*****");
    EXPECT_FALSE(hint->enabled());

    key("Backspace");
    EXPECT_EQ(field->text, "s3nh") << "the whole last character goes";
    EXPECT_EQ(shown->text, "****");

    // Ten presses on four characters: the surplus ones leave the text empty and do no harm, and
    // the placeholder comes back.
    key("Backspace", 10);
    EXPECT_EQ(field->text, "");
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(Typing, ReturnEndsTheEditOnce) {
    tap({150, 120});
    type("aluno7");
    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"aluno7"}));
    // The edit is over, so this must change neither the stored nor the shown text.
    type("x");
    EXPECT_EQ(field->text, "aluno7");
    EXPECT_EQ(shown->text, "aluno7");
}

TEST_F(Typing, APressElsewhereEndsTheEdit) {
    tap({150, 120});
    type("abc");
    tap({550, 450});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
}

TEST_F(Typing, TheLimitAndMalformedInputAreRespected) {
    field->characterLimit = 4;
    tap({150, 120});
    // The literal is split because a hex escape takes in all the hex digits after it, and c, d, e
    // and f are such digits. The newline, the control byte and the invalid UTF-8 byte are dropped
    // without using up the limit of four.
    type("ab\n\x01\xff" "cdef");
    EXPECT_EQ(field->text, "abcd");
    field->setText("0123456789");
    EXPECT_EQ(field->text, "0123");
}

// A child must see where the typing goes: the focused field is tinted and a caret blinks after
// the text; typing keeps it on; ending the edit takes both away.
TEST_F(Typing, TheFocusedFieldIsMarkedAndItsCaretBlinks) {
    auto* fundo = field->object().getComponent<engine::UiImage>();
    // The focus tint is put on the target graphic, so the field has to be told which image that
    // is.
    field->targetGraphic = engine::Ref<engine::Graphic>(fundo);
    frame();
    EXPECT_EQ(fundo->tint(), field->colors.normalColor);
    EXPECT_FALSE(shown->caretShown);

    tap({150, 120});
    frame();
    EXPECT_EQ(fundo->tint(), field->focusedColor);
    EXPECT_TRUE(shown->caretShown);
    // 0.85 blinks a second: on for about 0.59 s, then off as long.
    int ligado = 0, desligado = 0;
    // At 60 frames a second, 0.59 s is about 35 frames on, which leaves 25 off. The tolerance
    // takes up the frames already run since the tap.
    for (int i = 0; i < 60; ++i) {
        frame();
        (shown->caretShown ? ligado : desligado)++;
    }
    EXPECT_NEAR(ligado, 35, 3);
    EXPECT_NEAR(desligado, 25, 3);
    while (shown->caretShown) frame();
    // Typed only once the caret has blinked off, or the check could pass without the keystroke
    // doing anything.
    type("a");
    EXPECT_TRUE(shown->caretShown) << "a keystroke brings the caret back at once";
    EXPECT_EQ(fundo->tint(), field->focusedColor);

    key("Return");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(shown->caretShown);
    EXPECT_EQ(fundo->tint(), field->colors.normalColor);
}
