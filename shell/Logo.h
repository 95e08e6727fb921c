#pragma once
// A splash screen that moves on to the next scene after a while.
#include <string>

#include "engine/core/Component.h"

namespace meadow {

class Logo : public engine::Component {
public:
    float sleepTime = 5.0f;
    std::string nextSceneName;

    void start() override;

private:
    engine::Sequence Espera();
};

} // namespace meadow
