#pragma once
// The little UTF-8 handling text entry needs. Typed text comes from outside, so malformed bytes
// are dropped rather than trusted.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The text with malformed sequences, control characters and line breaks removed.
std::string sanitizeLine(std::string_view text);
// Number of code points (the text is assumed well-formed).
std::size_t length(std::string_view text);
// The first `count` code points.
std::string prefix(std::string_view text, std::size_t count);
// Removes the last code point, if any.
void popBack(std::string& text);

} // namespace engine::utf8
