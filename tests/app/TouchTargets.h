#pragma once
// Controls too small for a child's finger, read from the driver's dump-tree output: every active
// tappable object (a button, toggle, slider or text field) of the painting and selfie screens and
// of the main menu's gallery panel must be at least kMinSide pixels on its short side.
#include <string>
#include <vector>

namespace testsupport {

inline constexpr double kMinSide = 48;

// One line per control that is too small: "scene: path (WxH)", each once.
std::vector<std::string> smallTouchTargets(const std::string& dumpOutput);
// How many controls the dumps showed in those screens (a check that saw none checked nothing).
int touchTargetsSeen(const std::string& dumpOutput);

} // namespace testsupport
