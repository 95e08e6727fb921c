#pragma once
// The pop-up of a question of the painting screen (clear, another picture, back): it pops in when
// shown. Every question of the app looks alike: the answer that destroys or leaves on the left in
// the warning pill, the one that keeps on the right in the calm pill.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace meadow {

class ConfirmDialog : public engine::Component {
public:
    void Show();
    void Hide();
    bool shown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace meadow
