/*
 * Taps a toggle on and off and checks its state, its check mark and its notifications.
 */
#include "tests/engine/ui/UiTestWorld.h"

#include "engine/ui/Toggle.h"

using namespace uitest;

TEST_F(UiTest, AToggleFlipsOnATapAndShowsItsCheckMarkWhileOn) {
    makeEventSystem();
    SceneObject& o = imageBox(makeCanvas(), "Musica", {0, 0, 100, 100});
    auto& check = *imageBox(o, "Check", {20, 20, 60, 60}).getComponent<engine::UiImage>();
    auto& toggle = o.addComponent<engine::Toggle>();
    toggle.graphic = engine::Ref<engine::Graphic>(&check);
    std::vector<bool> seen;
    toggle.valueChanged.connect([&](bool on) { seen.push_back(on); });

    // Lands on the check mark, a child image, and still flips the toggle, which starts on. The
    // next tap hits the toggle's own image beside the mark.
    tap({50, 50});
    EXPECT_FALSE(toggle.isOn);
    EXPECT_FALSE(check.enabled());
    tap({10, 10});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(check.enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    toggle.setIsOnWithoutNotify(false);
    toggle.interactable = false;
    tap({10, 10});
    EXPECT_FALSE(toggle.isOn);
    // Neither the silent set nor the tap on the disabled toggle added a notification.
    EXPECT_EQ(seen.size(), 2u);
}
