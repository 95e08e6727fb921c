#pragma once
// The connectivity check: four public sites probed in order; none answering opens "ERRO".
#include "engine/core/Sequence.h"

namespace meadow {

class Funcoes {
public:
    static engine::Sequence TemNet();
};

} // namespace meadow
