#pragma once
// A camera frame copied into the picture that shows it, in one pass: from RGBA into the renderer's
// own ARGB8888 words (Texture::PixelOrder::Argb8888), mirrored on the way when it is to be seen
// as a mirror (a camera that faces its user), so the upload converts nothing and the drawing is a
// plain copy.
#include "engine/media/Image.h"

namespace engine {

// `to` is made `from`'s size when it is not; every pixel of it is written, opaque (a camera picture
// has no holes).
void copyFrameForScreen(const Image& from, Image& to, bool mirrored);
// The same without a second picture: `frame` itself turned into ARGB8888 words, opaque.
void turnFrameForScreen(Image& frame);

} // namespace engine
