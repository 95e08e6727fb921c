#pragma once
// Text pictures with SDL2_ttf and DejaVu Sans: white on transparent, UTF-8 (Portuguese accents
// included), lines broken at '\n' and, with a wrap width, at word ends (SDL_ttf's wrapping), each
// line aligned left, centred or right. Fonts are opened once per pixel size and kept.
//
// No window is needed, so it works the same headless and in tests. Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/ui/TextRasterizer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontFiles {
    std::filesystem::path regular;  // empty: DejaVu Sans from fonts-dejavu-core
    std::filesystem::path bold;     // empty: DejaVu Sans Bold
    static std::filesystem::path defaultRegular();
    static std::filesystem::path defaultBold();
};

class TtfTextRasterizer : public TextRasterizer {
public:
    // Sizes outside this range are brought into it (with a log line).
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    // Nullptr (and a log line) when SDL_ttf cannot start or no regular font opens. A font file
    // given that cannot be opened falls back to the default with a log line; a missing bold face
    // falls back to the regular one, emboldened.
    static std::shared_ptr<TtfTextRasterizer> create(const FontFiles& files = {});

    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    std::shared_ptr<Texture> render(const TextRequest& request) override;
    // One line without wrapping is measured without drawing it; more lines are laid out exactly
    // as render() lays them out. Empty text measures zero wide and one line high.
    Vec2 measure(const TextRequest& request) override;

    // Distance between baselines of consecutive lines.
    int lineHeight(int pixelSize, bool bold = false);

private:
    struct Face {
        std::filesystem::path path;
        bool synthesiseBold = false;
    };
    TtfTextRasterizer(Face regular, Face bold);
    // Kept open per (size, bold); beyond this many the cache starts again.
    static constexpr std::size_t kMaxOpenFonts = 48;
    TTF_Font* font(int pixelSize, bool bold);
    int usableSize(int pixelSize);

    Face regular_;
    Face bold_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::set<int> reportedSizes_;
};

} // namespace engine
