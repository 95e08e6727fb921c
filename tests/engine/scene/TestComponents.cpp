/*
 * Makes the test components known to the engine by name, so that scene files can create them, fill
 * their fields and bind events to their operations. The work is done by constructing the constants
 * below during static initialization, before a test opens a scene. The strings are the keys the
 * JSON texts use, so renaming one breaks those texts although the code still compiles.
 */
#include "tests/engine/scene/TestComponents.h"

namespace scenetest {

// Entry and Group are plain records, not components: they have no type name and are described
// through the fields that hold them, as Group's "entries" does with Entry.
void Entry::describe(engine::RecordBuilder<Entry>& r) {
    r.field("label", &Entry::label).field("value", &Entry::value).field("target", &Entry::target).field("marks", &Entry::marks);
}

void Group::describe(engine::RecordBuilder<Group>& r) {
    r.field("title", &Group::title).field("colour", &Group::colour).field("entries", &Group::entries);
}

namespace {

const engine::Registration<Counter> counter("TestCounter", [](engine::TypeBuilder<Counter>& t) {
    t.field("total", &Counter::total).field("scale", &Counter::scale).field("last", &Counter::last);
    t.op("Add", &Counter::add).op("Resize", &Counter::resize).op("Name", &Counter::name);
    t.op("Mark", &Counter::mark).op("Reset", &Counter::reset);
});

const engine::Registration<DoubleCounter> doubleCounter("TestDoubleCounter", [](engine::TypeBuilder<DoubleCounter>& t) {
    // base<Counter>() brings in what Counter registered, which is how a scene can set "total" next
    // to "factor" on this type.
    t.base<Counter>().field("factor", &DoubleCounter::factor).op("Twice", &DoubleCounter::twice);
});

const engine::Registration<Panel> panel("TestPanel", [](engine::TypeBuilder<Panel>& t) {
    t.field("on", &Panel::on)
        .field("number", &Panel::number)
        .field("speed", &Panel::speed)
        .field("text", &Panel::text)
        .field("size", &Panel::size)
        .field("where", &Panel::where)
        .field("colour", &Panel::colour)
        .field("background", &Panel::background)
        .field("mode", &Panel::mode)
        .field("next", &Panel::next)
        .field("score", &Panel::score)
        .field("model", &Panel::model)
        .field("modelScore", &Panel::modelScore)
        .field("picture", &Panel::picture)
        .field("sound", &Panel::sound)
        .field("groups", &Panel::groups)
        .field("targets", &Panel::targets)
        .field("grid", &Panel::grid)
        .field("onTap", &Panel::onTap);
});

const engine::Registration<Card> card("TestCard", [](engine::TypeBuilder<Card>& t) {
    t.field("face", &Card::face)
        .field("own", &Card::own)
        .field("self", &Card::self)
        .field("other", &Card::other)
        .field("parts", &Card::parts)
        .field("onFlip", &Card::onFlip);
});

const engine::Registration<BackRef> backRef("TestBackRef", [](engine::TypeBuilder<BackRef>& t) {
    t.field("origin", &BackRef::origin);
});

} // namespace
} // namespace scenetest
