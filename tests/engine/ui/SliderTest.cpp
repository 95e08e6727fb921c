#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UiQueries.h"

using namespace uitest;
using engine::Slider;

namespace {

// A 400 px slider at (100, 100) whose fill and handle move inside a full-size area.
class SliderDrag : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        makeEventSystem();
        SceneObject& canvas = makeCanvas();
        SceneObject& o = imageBox(canvas, "Slider", {100, 100, 400, 40});
        SceneObject& area = box(o, "Fill Area", {0, 0, 400, 40});
        fill = &imageBox(area, "Fill", {0, 0, 0, 0});
        SceneObject& handleArea = box(o, "Handle Slide Area", {0, 0, 400, 40});
        handle = &imageBox(handleArea, "Handle", {0, 0, 20, 0});
        slider = &o.addComponent<Slider>();
        slider->fillRect = engine::ObjectRef(*fill);
        slider->handleRect = engine::ObjectRef(*handle);
        slider->minValue = 0;
        slider->maxValue = 10;
        slider->valueChanged.connect([this](float v) { values.push_back(v); });
    }
    std::vector<float> values;
    Slider* slider = nullptr;
    SceneObject* fill = nullptr;
    SceneObject* handle = nullptr;
};

} // namespace

TEST_F(SliderDrag, DraggingSetsTheValueFromThePointer) {
    drag({100, 120}, {300, 120}, 4);
    EXPECT_FLOAT_EQ(slider->value, 5);
    // Pressed at the start, then every step of the drag (no threshold for sliders).
    EXPECT_EQ(values, (std::vector<float>{1.25f, 2.5f, 3.75f, 5}));
    EXPECT_FLOAT_EQ(fill->rect()->anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(engine::screenRectOf(*fill).width, 200);
    EXPECT_FLOAT_EQ(handle->rect()->anchorMin().x, 0.5f);

    // Past the end it stays at the end.
    drag({300, 120}, {750, 120}, 2);
    EXPECT_FLOAT_EQ(slider->value, 10);
}

TEST_F(SliderDrag, WholeNumbersRoundAndAReversedSliderCountsFromTheRight) {
    slider->wholeNumbers = true;
    tap({100 + 400 * 0.33f, 120});
    EXPECT_FLOAT_EQ(slider->value, 3);

    slider->direction = engine::SliderDirection::RightToLeft;
    tap({100 + 400 * 0.25f, 120});
    EXPECT_FLOAT_EQ(slider->value, 8);
    EXPECT_FLOAT_EQ(fill->rect()->anchorMin().x, 0.2f);
    EXPECT_FLOAT_EQ(fill->rect()->anchorMax().x, 1);
}

TEST_F(SliderDrag, CodeSetsClampAndOnlyRealChangesNotify) {
    slider->setValue(4);
    slider->setValue(4);
    slider->setValue(99);
    EXPECT_EQ(values, (std::vector<float>{4, 10}));

    // A value written directly is shown at the next frame, without notifying.
    slider->value = 2;
    frame();
    EXPECT_FLOAT_EQ(fill->rect()->anchorMax().x, 0.2f);
    EXPECT_EQ(values.size(), 2u);

    slider->interactable = false;
    tap({400, 120});
    EXPECT_FLOAT_EQ(slider->value, 2);
}
