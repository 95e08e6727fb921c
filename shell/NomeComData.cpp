#include "shell/NomeComData.h"

#include "engine/core/Log.h"

namespace meadow {

namespace {
// More seconds than any folder holds pictures of, so the search for a free name ends.
constexpr long long kSegundosProcurados = 7LL * 24 * 3600;
}

std::string NomeComData::nome(std::string_view prefixo, const engine::LocalDateTime& q) {
    return engine::concat(prefixo, q.day, "-", q.month, "-", q.year, "-", q.hour, q.minute, q.second, ".png");
}

std::string NomeComData::livre(std::string_view prefixo, engine::LocalDateTime quando,
                               const std::function<bool(const std::string&)>& existe) {
    for (long long s = 0; s < kSegundosProcurados; ++s) {
        const std::string n = nome(prefixo, engine::LocalClock::plusSeconds(quando, s));
        if (!existe(n)) return n;
    }
    return nome(prefixo, quando);  // the capture then refuses it, and nothing is lost
}

} // namespace meadow
