#pragma once
// Starts its object's legacy animation: "fly", then "walk", which replaces it, so "walk" plays.
#include "engine/core/Component.h"

namespace meadow {

class Teste0102 : public engine::Component {
public:
    void start() override;
};

} // namespace meadow
