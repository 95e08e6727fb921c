/*
 * Checks, cuts and counts UTF-8 text by its bytes. Cleaning validates whole sequences and copies
 * only those that pass, while counting, cutting and deleting merely tell continuation bytes from
 * the rest, so their results hold only for text that is already well-formed. Nothing is kept
 * between calls.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {
namespace {

// Length of the well-formed sequence starting at i, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its absent bytes would be read.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 decodes to 0 with n = 2, which is below 0x80, so it is
    // refused.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string sanitizeLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        if (n == 0) {
            // Only one byte is skipped, so a good character right after a broken lead byte
            // survives: E2 41 loses E2 and keeps "A".
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (n > 1 || (b >= 0x20 && b != 0x7F)) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

std::string prefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        // The cut falls on the lead byte of the next character, so the last one kept has all its
        // bytes; a count of 0 gives an empty string.
        if (seen == count) return std::string(text.substr(0, i));
        ++seen;
    }
    return std::string(text);
}

void popBack(std::string& text) {
    while (!text.empty()) {
        const char c = text.back();
        text.pop_back();
        // Continuation bytes go first and the lead byte ends the loop: C3 A9 takes two passes.
        if (!isContinuation(c)) break;
    }
}

} // namespace engine::utf8
