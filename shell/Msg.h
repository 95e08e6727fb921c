#pragma once
// The message box's own component: its text, and the close button that removes the box.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace meadow {

class Msg : public engine::Component {
public:
    engine::Ref<engine::Text> Texto;

    void ColocaTexto(const std::string& txt);
    void Sai();
};

} // namespace meadow
