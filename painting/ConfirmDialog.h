#pragma once
// The pop-up that asks before the canvas is cleared: it pops in when shown.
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
