#pragma once
// Kept for the scenes that carry it: it places nothing.
#include "engine/core/Component.h"

namespace meadow {

class posicionaTelaCanvas : public engine::Component {
public:
    float adicionaPosiH = 0;  // not used
    float adicionaPosiW = 0;  // not used
};

} // namespace meadow
