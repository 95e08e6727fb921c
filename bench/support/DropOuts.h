#pragma once
// A tracking run told frame by frame: how many frames had the page, how often it was lost (a
// frame with it followed by one without), and the longest run of frames without it.
#include <algorithm>

namespace benchsupport {

class DropOuts {
public:
    void frame(bool tracked) {
        if (tracked) {
            ++tracked_;
            longest_ = std::max(longest_, gap_);
            gap_ = 0;
        } else {
            drops_ += was_;
            ++gap_;
        }
        was_ = tracked;
    }
    int tracked() const { return tracked_; }
    int drops() const { return drops_; }
    int longestGap() const { return std::max(longest_, gap_); }

private:
    int tracked_ = 0, drops_ = 0, gap_ = 0, longest_ = 0;
    bool was_ = true;
};

} // namespace benchsupport
