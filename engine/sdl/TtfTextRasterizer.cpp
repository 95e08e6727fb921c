/*
 * Draws and measures text with SDL_ttf, using a cache of open fonts keyed by size and weight.
 * create() settles which font files to use, starts SDL_ttf and proves that the regular font opens.
 * render() and measure() both bring the size into range, fetch the font and normalise line
 * endings; render() then turns the drawn surface into a Texture, while measure() needs only its
 * dimensions. Fonts stay owned by the cache, so a font pointer is good only until the next call
 * that may empty it.
 */
#include "engine/sdl/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/sdl/SurfaceImage.h"

namespace engine {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// SDL_ttf draws '\r' as a missing-glyph box; every line ending becomes '\n'.
std::string normalisedLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            // A "\r\n" pair is one line break, so its '\n' is skipped: "a\r\nb\rc" becomes
            // "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

int wrappedAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    // Reached only by a value that is none of the enumerators.
    return TTF_WRAPPED_ALIGN_LEFT;
}

// The error_code overload makes a path that cannot be examined count as unreadable instead of
// throwing.
bool readable(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Alignment is a setting of the font, and cached fonts are shared between requests, so it is set
// again before each drawing. A negative wrap width becomes 0, with which SDL_ttf breaks lines only
// at '\n'. The result is null when drawing fails.
SurfacePtr drawText(TTF_Font* font, const std::string& text, const TextRequest& request) {
    TTF_SetFontWrappedAlign(font, wrappedAlign(request.align));
    // A multi-line picture is as wide as the wrap width, so that is kept to what a picture may be.
    const Uint32 wrap = static_cast<Uint32>(std::clamp(request.wrapWidth, 0, Image::kMaxSide));
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap),
                      &SDL_FreeSurface);
}

} // namespace

std::filesystem::path FontFiles::defaultRegular() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
std::filesystem::path FontFiles::defaultBold() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

std::shared_ptr<TtfTextRasterizer> TtfTextRasterizer::create(const FontFiles& files) {
    // An empty path means the default and is replaced silently; only a path that was given and is
    // not a regular file is warned about. The fallback itself is not checked here.
    auto choose = [](const std::filesystem::path& wanted, const std::filesystem::path& fallback, const char* what) {
        if (wanted.empty() || readable(wanted)) return wanted.empty() ? fallback : wanted;
        Log::warning(concat("text: ", what, " font '", wanted.string(), "' not found; using ", fallback.string()));
        return fallback;
    };
    Face regular{choose(files.regular, FontFiles::defaultRegular(), "regular"), false};
    Face bold{choose(files.bold, FontFiles::defaultBold(), "bold"), false};
    if (!readable(bold.path)) {
        Log::warning(concat("text: bold font '", bold.path.string(), "' not found; emboldening the regular one"));
        // Reuses the regular file with the flag that makes font() apply SDL_ttf's bold style.
        bold = {regular.path, true};
    }

    if (TTF_Init() != 0) {
        Log::error(concat("text: SDL_ttf cannot start: ", TTF_GetError(), "; no text will show"));
        return nullptr;
    }
    // From here the object owns the TTF_Init above: if the check below fails, its destructor makes
    // the matching TTF_Quit.
    std::shared_ptr<TtfTextRasterizer> rasterizer(new TtfTextRasterizer(regular, bold));
    // Any size would do to prove that the file opens as a font. This one stays in the cache for
    // later use.
    if (!rasterizer->font(16, false)) {
        Log::error(concat("text: cannot open font '", regular.path.string(), "': ", TTF_GetError(),
                          "; no text will show"));
        return nullptr;
    }
    return rasterizer;
}

TtfTextRasterizer::TtfTextRasterizer(Face regular, Face bold) : regular_(std::move(regular)), bold_(std::move(bold)) {}

TtfTextRasterizer::~TtfTextRasterizer() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();  // balanced with the TTF_Init in create(); SDL_ttf counts them
}

// Clamps the size and logs each distinct odd size once: 600 becomes 512 and 0 becomes 1. Clamping
// before the cache lookup also lets 600 and 700 share one font.
int TtfTextRasterizer::usableSize(int pixelSize) {
    const int size = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (size != pixelSize && reportedSizes_.insert(pixelSize).second)
        Log::warning(concat("text: pixel size ", pixelSize, " is outside ", kMinPixelSize, "..", kMaxPixelSize,
                            "; using ", size));
    return size;
}

TTF_Font* TtfTextRasterizer::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // The whole cache is emptied at the limit, which invalidates the pointers handed out before.
    // Callers fetch one font per call and do not hold on to it, so nothing is in use at this
    // point.
    if (fonts_.size() >= kMaxOpenFonts) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }
    const Face& face = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(face.path.c_str(), pixelSize);
    if (!font) {
        Log::error(concat("text: cannot open font '", face.path.string(), "' at ", pixelSize, " px: ", TTF_GetError()));
        return nullptr;
    }
    // Set once at opening is enough, because bold is part of the key and this font is not shared
    // with regular text.
    if (face.synthesiseBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Only a font that opened is stored, so a failed one is tried again on the next request.
    fonts_[key] = font;
    return font;
}

int TtfTextRasterizer::lineHeight(int pixelSize, bool bold) {
    TTF_Font* f = font(usableSize(pixelSize), bold);
    return f ? TTF_FontLineSkip(f) : 0;
}

// Null stands for nothing to show: empty text gives it without a log line, and so do a missing
// font, a failed drawing or a surface too large for an Image, each logged where it happens.
std::shared_ptr<Texture> TtfTextRasterizer::render(const TextRequest& request) {
    if (request.text.empty()) return nullptr;
    TTF_Font* f = font(usableSize(request.pixelSize), request.bold);
    if (!f) return nullptr;
    SurfacePtr surface = drawText(f, normalisedLines(request.text), request);
    if (!surface) {
        Log::warning(concat("text: cannot draw \"", request.text.substr(0, 40), "\": ", TTF_GetError()));
        return nullptr;
    }
    std::optional<Image> image = imageFromSurface(surface.get());
    if (!image) return nullptr;
    return Texture::fromImage(std::move(*image), "text");
}

Vec2 TtfTextRasterizer::measure(const TextRequest& request) {
    TTF_Font* f = font(usableSize(request.pixelSize), request.bold);
    if (!f) return {0, 0};
    // Needs the font even for empty text, since the height of an empty line depends on it. The
    // failure paths below report the same size.
    if (request.text.empty()) return {0, static_cast<float>(TTF_FontHeight(f))};
    const std::string text = normalisedLines(request.text);
    // TTF_SizeUTF8 measures a single line only, so it is used just when no wrapping or line break
    // can occur.
    if (request.wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return {0, static_cast<float>(TTF_FontHeight(f))};
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    // Goes through the same drawing as render(), so the size agrees with the picture; the surface
    // is then thrown away.
    SurfacePtr surface = drawText(f, text, request);
    if (!surface) return {0, static_cast<float>(TTF_FontHeight(f))};
    return {static_cast<float>(surface->w), static_cast<float>(surface->h)};
}

} // namespace engine
