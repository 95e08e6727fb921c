#pragma once
// Names of the pictures the app saves (photos, paintings): a prefix, then day-month-year-
// hourminutesecond without leading zeros, then ".png". A name is never reused: the next free
// second's name is taken instead, so "1:23:45" and "12:34:5" (which read alike) both keep.
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/LocalClock.h"

namespace meadow {

class NomeComData {
public:
    static std::string nome(std::string_view prefixo, const engine::LocalDateTime& quando);
    // The name of `quando` or of the first later second whose name `existe` does not know.
    static std::string livre(std::string_view prefixo, engine::LocalDateTime quando,
                             const std::function<bool(const std::string&)>& existe);
};

} // namespace meadow
