#pragma once
// The program's images as OpenGL textures, cached by name and pixel size.
#include <map>
#include <string>
#include <tuple>

#include "app/shell.h"

namespace tavorin {

class ImageTextures {
public:
    ImageTextures() = default;
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;
    ~ImageTextures();

    // The texture of the image at `size` points × `scale`; 0 when its PNG cannot be decoded.
    TextureHandle texture(const EmbeddedImage& image, DrawnSize size, float scale);

private:
    std::map<std::tuple<std::string, int, int>, unsigned> cache_;
};

}  // namespace tavorin
