#include "engine/core/Log.h"

int main() {
    engine::Log::info("meadow-steps: starting");
    return 0;
}
