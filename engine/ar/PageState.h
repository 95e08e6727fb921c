#pragma once

namespace engine {

// A page is Searching until first seen, Tracked while seen, Lost once no longer seen.
enum class PageState { Searching, Tracked, Lost };

inline const char* pageStateName(PageState s) {
    switch (s) {
    case PageState::Searching: return "searching";
    case PageState::Tracked: return "tracked";
    case PageState::Lost: return "lost";
    }
    return "?";
}

} // namespace engine
