#pragma once
// How large a camera or movie frame may be, bounded like a picture: a frame past the bound is
// scaled down to fit while it is decoded (its aspect kept, either orientation: 1080x1920 fits
// 1920x1080), and one so far past it that decoding its frames would cost hundreds of megabytes
// is refused: more than kRefusedBeyond times the bound's pixels and more than a 4K frame has, or
// more than any picture may have (Png::kMaxPixels).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

struct FrameBound {
    static constexpr std::uint64_t kRefusedBeyond = 4;
    static constexpr std::uint64_t kUltraHdPixels = 3840u * 2160u;

    int width = 4096;
    int height = 4096;

    // A screenful of a camera.
    static FrameBound camera() { return {1920, 1080}; }
    // The screen a movie is shown on (the pictures' bound when it is not known yet).
    static FrameBound screen(int width, int height);

    std::uint64_t pixels() const { return std::uint64_t(width) * std::uint64_t(height); }
    // Frames of more pixels than this are refused.
    std::uint64_t refusedPast() const;
    // The size a frame of `size` is given at: its own when it fits, else scaled down to fit;
    // nullopt when it is refused (or empty).
    std::optional<FrameSize> fit(FrameSize size) const;
    // The same without refusing (for what is scaled down row by row as it is read, a picture).
    FrameSize scaledToFit(FrameSize size) const;
    // "1920x1080".
    std::string text() const;
};

} // namespace engine
