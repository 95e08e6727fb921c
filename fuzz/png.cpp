// PNG decoding of any bytes: whole, and row by row downsampled to a small budget (the gallery's
// way). Either gives a picture or an error; the picture keeps to its sides and its budget, and
// the decoder gives back every byte it counted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/Log.h"
#include "engine/media/Png.h"

namespace {

constexpr std::uint64_t kBudget = 64 * 64;

void require(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setSink(nullptr), true);
    (void)quiet;
    engine::Log::clear();
    const std::span<const std::uint8_t> bytes(data, size);

    const engine::PngDecodeResult whole = engine::Png::decode(bytes, "fuzz");
    require(whole.image.has_value() == whole.error.empty());
    if (whole) {
        require(!whole.image->empty());
        require(std::uint64_t(whole.image->width()) * std::uint64_t(whole.image->height()) <= engine::Png::kMaxPixels);
    }

    const engine::PngDecodeResult small = engine::Png::decodeWithin(bytes, kBudget, "fuzz");
    require(small.image.has_value() == small.error.empty());
    if (small) {
        require(!small.image->empty());
        require(std::uint64_t(small.image->width()) * std::uint64_t(small.image->height()) <= kBudget);
    }
    // What one decoder accepts, the other does too, pixels aside.
    if (whole && whole.image->width() * whole.image->height() <= static_cast<int>(kBudget)) {
        require(small && *small.image == *whole.image);
    }
    require(engine::PngDecoderMemory::inUse() == 0);
    return 0;
}
