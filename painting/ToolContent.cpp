/*
 * Shows whether a swatch or stamp is selected by starting or stopping the RunScale on its own
 * object; without that component both calls do nothing.
 */
#include "painting/ToolContent.h"

#include "engine/tween/RunScale.h"

namespace meadow {

static const engine::Registration<ToolContent> registration("ToolContent", [](engine::TypeBuilder<ToolContent>& t) {
    t.field("value", &ToolContent::value);
});

void ToolContent::EnableSelection() {
    if (auto* mark = object().getComponent<engine::RunScale>()) mark->setRunning(true);
}

void ToolContent::DisableSelection() {
    if (auto* mark = object().getComponent<engine::RunScale>()) mark->setRunning(false);
}

} // namespace meadow
