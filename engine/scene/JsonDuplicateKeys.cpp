#include "engine/scene/JsonDuplicateKeys.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Objects with more members than this are sorted once to find repeats; smaller ones compare
// each key with the ones before it as the walk meets it.
constexpr std::size_t kCompareAllUpTo = 16;

// For each member of a large object, whether an earlier member has the same key.
std::vector<bool> repeatsInLarge(const JsonValue& object) {
    const std::size_t n = object.size();
    std::vector<bool> repeated(n, false);
    std::vector<std::pair<std::string_view, std::size_t>> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) keys.emplace_back(object.key(i), i);
    std::sort(keys.begin(), keys.end());
    for (std::size_t i = 1; i < n; ++i)
        if (keys[i].first == keys[i - 1].first) repeated[keys[i].second] = true;
    return repeated;
}

bool repeatsEarlier(const JsonValue& object, std::size_t i) {
    for (std::size_t j = 0; j < i; ++j)
        if (object.key(j) == object.key(i)) return true;
    return false;
}

} // namespace

std::vector<std::string> duplicateKeys(const JsonValue& root) {
    std::vector<std::string> out;
    // Walked with a stack of its own: a parsed text may nest deeper than the call stack goes.
    struct Frame {
        const JsonValue* node;
        std::optional<std::string_view> owner;
        std::size_t next = 0;
        std::vector<bool> repeated;  // large objects only
    };
    std::vector<Frame> stack;
    auto enter = [&](const JsonValue& node, std::optional<std::string_view> owner) {
        if (!node.isArray() && !node.isObject()) return;
        const bool large = node.isObject() && node.size() > kCompareAllUpTo;
        stack.push_back({&node, owner, 0, large ? repeatsInLarge(node) : std::vector<bool>()});
    };
    enter(root, std::nullopt);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->size()) {
            stack.pop_back();
            continue;
        }
        const std::size_t i = top.next++;
        if (top.node->isArray()) {
            const std::optional<std::string_view> owner = top.owner;
            enter((*top.node)[i], owner);
            continue;
        }
        const std::string_view key = top.node->key(i);
        if (top.repeated.empty() ? repeatsEarlier(*top.node, i) : top.repeated[i])
            out.push_back(top.owner ? concat("duplicate key \"", key, "\" in \"", *top.owner, "\"")
                                    : concat("duplicate key \"", key, "\""));
        enter(top.node->value(i), key);
    }
    return out;
}

} // namespace engine
