#pragma once
// The activity (0 to 9) being played, kept here, below the activities, as the frame animations
// pick their pictures by it; UteisDidaticos (activities/host) moves it.
namespace meadow {

struct AtividadeAtual {
    static inline int numero = 0;
};

} // namespace meadow
