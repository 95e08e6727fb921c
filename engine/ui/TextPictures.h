#pragma once
// Pictures of text shared by every Text that shows the same text in the same style: one
// rendering per distinct request (text, size, weight, wrap width, alignment, rasterizer) while
// any Text still holds it. Main thread only.
#include <memory>

#include "engine/ui/TextRasterizer.h"

namespace engine {

class TextPictures {
public:
    // The picture of `request` from the current rasterizer, rendered only if no one holds it.
    static std::shared_ptr<Texture> get(TextRasterizer& rasterizer, const TextRequest& request);
    // Distinct pictures held now (for tests).
    static std::size_t heldCount();
};

} // namespace engine
