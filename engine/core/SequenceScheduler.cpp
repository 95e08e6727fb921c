/*
 * Runs coroutine sequences by keeping one entry per started sequence, found by id, by owner and by
 * its place in a wait order. A co_await turns its operand into a Wait. On suspension that Wait
 * goes into the promise and the entry moves to the end of the order. Each phase walks the order
 * and resumes entries whose wait is over. Finished or stopped entries leave through erase, which
 * also destroys the coroutine frame.
 */
#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Game time is a sum of frame steps; this keeps a 0.5 s wait at 60 fps to 30 frames.
constexpr double kTimeEpsilon = 1e-6;
} // namespace

// The exception ends here: the coroutine goes on to its final suspend, so resume sees it as done
// and erases it like one that returned.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(concat("timed sequence ended by an error: ", e.what()));
    } catch (...) {
        Log::error("timed sequence ended by an unknown error");
    }
}

void Sequence::promise_type::Awaiter::await_suspend(Handle) noexcept {
    SequenceEntry* entry = promise->entry;
    promise->wait = std::move(wait);
    if (!entry) return;
    auto& scheduler = *entry->scheduler;
    promise->wait.frame = scheduler.frame();
    // Until now untilTime held only the length of the wait: 2 s awaited at time 10 becomes 12.
    if (promise->wait.kind == WaitKind::Seconds) promise->wait.untilTime += scheduler.now();
    scheduler.noteSuspended(*entry);
}

void Sequence::promise_type::ChildAwaiter::await_suspend(Handle) noexcept {
    SequenceEntry* entry = promise->entry;
    // The awaiter holds a released handle, so without a scheduler to take it the child's frame has
    // to be destroyed here.
    if (!entry) {
        child.destroy();
        return;
    }
    auto& scheduler = *entry->scheduler;
    promise->wait = {};
    promise->wait.kind = WaitKind::Child;
    promise->wait.frame = scheduler.frame();
    // The parent takes its place before the child runs, so the walk reaches it first: if the child
    // ends in resumeReady, the parent goes on a frame later.
    scheduler.noteSuspended(*entry);
    // The child runs at once, on the same owner; the parent waits for it to finish.
    promise->wait.child = scheduler.startHandle(*entry->owner, child);
}

Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitSeconds w) {
    Wait wait;
    wait.kind = WaitKind::Seconds;
    wait.untilTime = w.seconds;
    return {this, std::move(wait)};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitNextFrame) {
    Wait wait;
    wait.kind = WaitKind::Frame;
    return {this, std::move(wait)};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitEndOfFrame) {
    Wait wait;
    wait.kind = WaitKind::EndOfFrame;
    return {this, std::move(wait)};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(WaitUntil w) {
    Wait wait;
    wait.kind = WaitKind::Condition;
    wait.condition = std::move(w.condition);
    return {this, std::move(wait)};
}
Sequence::promise_type::Awaiter Sequence::promise_type::await_transform(AsyncOperationPtr op) {
    Wait wait;
    wait.kind = WaitKind::Operation;
    wait.operation = std::move(op);
    return {this, std::move(wait)};
}
Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& child) {
    // Release empties the awaited Sequence, so its destructor does not destroy a frame that the
    // scheduler now owns.
    return {this, child.release()};
}

SequenceScheduler::~SequenceScheduler() { stopEverything(); }

SequenceId SequenceScheduler::start(const Component& owner, Sequence sequence) {
    return startHandle(owner, sequence.release());
}

SequenceId SequenceScheduler::startHandle(const Component& owner, Sequence::Handle handle) {
    if (!handle) return 0;
    auto entry = std::make_unique<SequenceEntry>();
    entry->scheduler = this;
    entry->id = nextId_++;
    entry->handle = handle;
    entry->owner = &owner;
    handle.promise().entry = entry.get();
    SequenceEntry& ref = *entry;
    const SequenceId id = ref.id;
    // Both tables are filled before the first resume, because the body may finish at once and
    // erase looks the id up in them.
    entries_.emplace(id, std::move(entry));
    byOwner_[&owner].push_back(id);
    resume(ref);
    // The entry may already be freed here, hence the copied id. 0 means the sequence ended before
    // its first wait.
    return entries_.count(id) ? id : 0;
}

void SequenceScheduler::stop(SequenceId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // A coroutine cannot be destroyed while it executes, so it is only flagged; resume erases it
    // once control comes back.
    if (it->second->running) {
        it->second->cancelled = true;
        return;
    }
    erase(id);
}

void SequenceScheduler::stopAll(const Component& owner) {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // A copy, as erase shrinks the owner's list and drops it when empty.
    const std::vector<SequenceId> ids = it->second;
    for (SequenceId id : ids) stop(id);
}

void SequenceScheduler::stopEverything() {
    std::vector<SequenceId> ids;
    ids.reserve(entries_.size());
    for (auto& [id, entry] : entries_) ids.push_back(id);
    for (SequenceId id : ids) stop(id);
}

std::size_t SequenceScheduler::countFor(const Component& owner) const {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return 0;
    std::size_t n = 0;
    for (SequenceId id : it->second)
        if (auto e = entries_.find(id); e != entries_.end() && !e->second->cancelled) ++n;
    return n;
}

// Each new wait gets a higher number than those before it, so the end of the map is the right
// hint.
void SequenceScheduler::noteSuspended(SequenceEntry& entry) {
    if (entry.waitOrder != 0) waiting_.erase(entry.waitOrder);
    entry.waitOrder = ++waitCounter_;
    waiting_.emplace_hint(waiting_.end(), entry.waitOrder, &entry);
}

// Searches by number instead of keeping an iterator, since a resumed sequence may erase other
// entries. With waits 2, 5 and 9, after 3 and up to 7 gives 5, then nullptr.
SequenceEntry* SequenceScheduler::nextWaiting(std::uint64_t after, std::uint64_t upTo) {
    auto it = waiting_.upper_bound(after);
    return it == waiting_.end() || it->first > upTo ? nullptr : it->second;
}

bool SequenceScheduler::ready(const SequenceEntry& entry) const {
    const auto& wait = entry.handle.promise().wait;
    if (wait.kind == WaitKind::EndOfFrame) return false;
    // Even a wait of 0 seconds begun in frame 10 is not over before frame 11.
    if (frame_ <= wait.frame) return false;
    switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    case WaitKind::Seconds: return now_ + kTimeEpsilon >= wait.untilTime;
    case WaitKind::Condition: return !wait.condition || wait.condition();
    case WaitKind::Operation: return !wait.operation || wait.operation->isDone();
    // A child counts as over once its entry is gone, whether it finished or was stopped.
    case WaitKind::Child: return entries_.count(wait.child) == 0;
    case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void SequenceScheduler::resume(SequenceEntry& entry) {
    const SequenceId id = entry.id;
    entry.running = true;
    // Cleared before resuming, because the body stores its next wait in the same field.
    entry.handle.promise().wait = {};
    entry.handle.resume();
    // The entry may have been stopped while running; it is still in the table until here.
    entry.running = false;
    if (entry.handle.done() || entry.cancelled) erase(id);
}

void SequenceScheduler::erase(SequenceId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // The entry leaves every table before its frame is destroyed, so a stop for this id from a
    // local's destructor finds nothing and cannot destroy it twice.
    auto entry = std::move(it->second);
    entries_.erase(it);
    if (entry->waitOrder != 0) waiting_.erase(entry->waitOrder);
    if (auto owned = byOwner_.find(entry->owner); owned != byOwner_.end()) {
        auto& ids = owned->second;
        // Mostly the newest or the oldest goes; the order of the rest is kept.
        if (!ids.empty() && ids.back() == id)
            ids.pop_back();
        else
            ids.erase(std::find(ids.begin(), ids.end(), id));
        if (ids.empty()) byOwner_.erase(owned);
    }
    // Destroying the frame runs the destructors of its locals, which may stop other sequences.
    entry->handle.destroy();
}

void SequenceScheduler::resumeReady() {
    // Those that began waiting before this phase, in that order; one that waits again during it
    // (a child finished and its parent moved on) goes to the end, past `last`: next frame.
    const std::uint64_t last = waitCounter_;
    for (SequenceEntry* entry = nextWaiting(0, last); entry;) {
        // Copied first, as resuming may free the entry; the walk continues from this number.
        const std::uint64_t at = entry->waitOrder;
        const SequenceId id = entry->id;
        if (!entry->running && !entry->cancelled) {
            try {
                if (ready(*entry)) resume(*entry);
            } catch (const std::exception& e) {
                Log::error(concat("timed sequence wait condition failed: ", e.what()));
                // A condition that throws ends its own sequence only, and the walk goes on.
                stop(id);
            }
        }
        entry = nextWaiting(at, last);
    }
}

void SequenceScheduler::resumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::uint64_t last = waitCounter_;
    for (SequenceEntry* entry = nextWaiting(0, last); entry;) {
        const std::uint64_t at = entry->waitOrder;
        const auto& wait = entry->handle.promise().wait;
        // Unlike in ready, a wait begun in this same frame qualifies. One that awaits the end of
        // the frame again here gets a number past `last` and stays for a later call.
        if (!entry->running && !entry->cancelled && wait.kind == WaitKind::EndOfFrame && wait.frame <= frame_)
            resume(*entry);
        entry = nextWaiting(at, last);
    }
    inEndOfFrame_ = false;
}

} // namespace engine
