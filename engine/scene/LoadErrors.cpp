/*
 * Gathers one file's errors as finished lines. The add() overloads put the file name first and
 * join the parts with ": "; text() turns the stored lines into one message.
 */
#include "engine/scene/LoadErrors.h"

#include "engine/core/Log.h"

namespace engine {

void LoadErrors::add(std::string_view message) { lines_.push_back(concat(file_, ": ", message)); }

void LoadErrors::add(std::string_view object, std::string_view message) {
    lines_.push_back(concat(file_, ": ", object, ": ", message));
}

void LoadErrors::add(std::string_view object, std::string_view field, std::string_view message) {
    lines_.push_back(concat(file_, ": ", object, ": ", field, ": ", message));
}

void LoadErrors::append(const LoadErrors& other) {
    // These lines already start with the other file's name, so they are copied unchanged.
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

std::string LoadErrors::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size() && i < kShownLines; ++i) {
        if (i) out += '\n';
        out += lines_[i];
    }
    // With 43 errors, 40 are shown and the last line reads "... and 3 more errors".
    if (lines_.size() > kShownLines) out += concat("\n... and ", lines_.size() - kShownLines, " more errors");
    return out;
}

} // namespace engine
