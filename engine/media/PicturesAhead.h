#pragma once
// Pictures decoding before the screen that shows them is open: a start hands it the first
// screen's pictures (engine/scene/ShownPictures.h) and the screen's size, so they decode on the
// workers while the display opens, as a bare program decodes its pictures beside its window. They
// go through the resource cache, so the scene built next finds them there, decoding or done. Held
// until the scene holds them; a screen that opened at another size than asked (the window manager,
// a high-density screen) gets its pictures decoded again for its own scale.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture;

class PicturesAhead {
public:
    PicturesAhead(const std::vector<std::string>& resourcePaths, int screenWidth, int screenHeight);
    // The display is open (Texture's shown scale set for it): pictures of another scale go.
    void displayOpened();
    // The scene holds what it uses: these holds go.
    void release();

private:
    std::vector<std::shared_ptr<Texture>> pictures_;
};

} // namespace engine
