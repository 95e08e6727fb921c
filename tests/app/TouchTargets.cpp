/*
 * Reads the printed object trees line by line, keeping the current scene and the path of names
 * down to the current object. Active tappable objects in the checked places become records with
 * their size. Both public functions parse the whole text anew: one keeps the records below the
 * limit, the other counts them all, repeats included.
 */
#include "tests/app/TouchTargets.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace testsupport {
namespace {

constexpr const char* kTappable[] = {"Button", "Toggle", "Slider", "InputField"};

// Where a pupil taps: whole scenes, or a panel of the main menu.
bool checked(const std::string& scene, const std::vector<std::string>& path) {
    if (scene == "Pintar" || scene == "Selfie") return true;
    if (scene != "menuPrincipal") return false;
    // The panel may be the object itself or sit at any depth above it.
    for (const auto& name : path)
        if (name == "TelaGaleria") return true;
    return false;
}

struct Control {
    std::string where;
    double width, height;
};

std::vector<Control> controls(const std::string& output) {
    static const std::regex sceneLine(R"re(^scene "([^"]*)"$)re");
    // indent, name, [inactive], (components), @x,y size WxH
    static const std::regex objectLine(R"re(^( +)(.+?)( \[inactive\])?(?: \(([^)]*)\))?(?: @[-0-9.e]+,[-0-9.e]+ size ([0-9.e]+)x([0-9.e]+))?(?: ".*)?$)re");
    std::vector<Control> found;
    std::istringstream in(output);
    std::string scene;
    std::vector<std::string> path;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, sceneLine)) {
            scene = m[1];
            path.clear();
            continue;
        }
        // Any line that is not indented ends the tree, so indented log text after it is ignored
        // until the next scene line.
        if (scene.empty() || !std::regex_match(line, m, objectLine)) {
            scene.clear();  // the tree ended
            continue;
        }
        const std::size_t depth = m[1].length() / 2;
        // Two spaces make one level: six spaces give depth 3, so two ancestors stay and this name
        // becomes the third.
        path.resize(depth > 0 ? depth - 1 : 0);
        path.push_back(m[2]);
        if (!m[5].matched || !checked(scene, path)) continue;
        const std::string components = m[4];
        bool tappable = false;
        // The kind must fill a whole entry of the comma-separated list, so "ButtonLike" is no
        // Button.
        for (const char* kind : kTappable)
            if (std::regex_search(components, std::regex(std::string("(^|, )") + kind + "(,|$)"))) tappable = true;
        if (!tappable) continue;
        std::string where;
        for (const auto& name : path) where += (where.empty() ? "" : "/") + name;
        found.push_back({scene + ": " + where, std::stod(m[5]), std::stod(m[6])});
    }
    return found;
}

} // namespace

std::vector<std::string> smallTouchTargets(const std::string& dumpOutput) {
    std::vector<std::string> small;
    for (const Control& c : controls(dumpOutput)) {
        // A side of exactly kMinSide passes.
        if (std::min(c.width, c.height) >= kMinSide) continue;
        // A control seen in several dumps is told once.
        std::string line = c.where + " (" + std::to_string(c.width) + "x" + std::to_string(c.height) + ")";
        // The text includes the size, so one control seen at two sizes gives two lines.
        if (std::find(small.begin(), small.end(), line) == small.end()) small.push_back(std::move(line));
    }
    return small;
}

int touchTargetsSeen(const std::string& dumpOutput) { return static_cast<int>(controls(dumpOutput).size()); }

} // namespace testsupport
