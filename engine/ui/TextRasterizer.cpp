/*
 * One process-wide holder keeps the rasterizer alive and counts its replacements.
 */
#include "engine/ui/TextRasterizer.h"

namespace engine {
namespace {

struct Holder {
    std::shared_ptr<TextRasterizer> rasterizer;
    std::uint64_t generation = 0;
};

Holder& holder() {
    static Holder h;
    return h;
}

} // namespace

TextRasterizer* TextRasterizer::current() { return holder().rasterizer.get(); }

void TextRasterizer::setCurrent(std::shared_ptr<TextRasterizer> rasterizer) {
    holder().rasterizer = std::move(rasterizer);
    // The count rises even when the same rasterizer is set again, which makes cached text render
    // anew.
    ++holder().generation;
}

std::uint64_t TextRasterizer::generation() { return holder().generation; }

} // namespace engine
