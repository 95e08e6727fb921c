/*
 * A map of weak pointers lets equal requests share one picture without keeping it alive; the
 * callers own it, and sweep() drops entries whose picture is gone.
 */
#include "engine/ui/TextPictures.h"

#include <map>
#include <string>
#include <tuple>

namespace engine {
namespace {

using Key = std::tuple<std::string, int, bool, int, TextAlign, std::uint64_t>;

struct Shared {
    std::map<Key, std::weak_ptr<Texture>> pictures;
    std::size_t sweepAt = 64;  // forget released pictures once the map has grown to this

    void sweep() {
        for (auto it = pictures.begin(); it != pictures.end();)
            it = it->second.expired() ? pictures.erase(it) : std::next(it);
        // With 100 pictures left, the next sweep waits for 200 entries, so sweeps stay rare as the
        // map grows.
        sweepAt = std::max<std::size_t>(64, pictures.size() * 2);
    }
};

Shared& shared() {
    static Shared s;
    return s;
}

} // namespace

std::shared_ptr<Texture> TextPictures::get(TextRasterizer& rasterizer, const TextRequest& request) {
    Shared& s = shared();
    Key key{request.text, request.pixelSize, request.bold, request.wrapWidth, request.align,
            TextRasterizer::generation()};
    auto& slot = s.pictures[key];
    // A new slot and an expired one both lock to null and lead to rendering.
    if (auto held = slot.lock()) return held;
    auto picture = rasterizer.render(request);
    slot = picture;
    if (s.pictures.size() >= s.sweepAt) s.sweep();
    return picture;
}

std::size_t TextPictures::heldCount() {
    Shared& s = shared();
    s.sweep();
    return s.pictures.size();
}

} // namespace engine
