#pragma once
// Runs the timed sequences of one world. Sequences resume in the order they began waiting.
// A sequence stopped while it is running (it deactivated its own object, say) is freed as soon
// as it suspends, never while its frame is executing.
//
// The waiting sequences are kept in the order they began waiting (a new wait goes at the end), so
// no frame sorts them; each owner's sequences are listed with it, so stopping a component's
// sequences touches only those, and tearing a world down is linear.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;

struct SequenceEntry {
    SequenceScheduler* scheduler = nullptr;
    SequenceId id = 0;
    Sequence::Handle handle;
    const Component* owner = nullptr;
    std::uint64_t waitOrder = 0;
    bool running = false;
    bool cancelled = false;
};

class SequenceScheduler {
public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // The clock the waits measure against; set by the world every frame.
    void setNow(double gameTime, std::uint64_t frame) {
        now_ = gameTime;
        frame_ = frame;
    }
    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }
    bool inEndOfFramePhase() const { return inEndOfFrame_; }

    SequenceId start(const Component& owner, Sequence sequence);
    SequenceId startHandle(const Component& owner, Sequence::Handle handle);
    void stop(SequenceId id);
    void stopAll(const Component& owner);
    void stopEverything();
    bool isRunning(SequenceId id) const { return entries_.count(id) != 0; }
    std::size_t count() const { return entries_.size(); }
    std::size_t countFor(const Component& owner) const;

    // The frame's sequence phase and its end-of-frame phase.
    void resumeReady();
    void resumeEndOfFrame();

    // Called from the awaiters when a sequence suspends.
    void noteSuspended(SequenceEntry& entry);

private:
    bool ready(const SequenceEntry& entry) const;
    void resume(SequenceEntry& entry);
    void erase(SequenceId id);
    // The waiting entry after wait order `after` that began waiting by `upTo`, else nullptr.
    SequenceEntry* nextWaiting(std::uint64_t after, std::uint64_t upTo);

    std::unordered_map<SequenceId, std::unique_ptr<SequenceEntry>> entries_;
    std::map<std::uint64_t, SequenceEntry*> waiting_;  // by wait order
    std::unordered_map<const Component*, std::vector<SequenceId>> byOwner_;  // in start order
    SequenceId nextId_ = 1;
    std::uint64_t waitCounter_ = 0;
    double now_ = 0;
    std::uint64_t frame_ = 0;
    bool inEndOfFrame_ = false;
};

} // namespace engine
