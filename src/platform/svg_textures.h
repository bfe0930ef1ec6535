#pragma once
// SVG documents rasterised by librsvg into OpenGL textures, cached by URI and pixel size.
#include <map>
#include <string>
#include <tuple>

#include "app/shell.h"

namespace tavorin {

class SvgTextures {
public:
    SvgTextures() = default;
    SvgTextures(const SvgTextures&) = delete;
    SvgTextures& operator=(const SvgTextures&) = delete;
    ~SvgTextures();

    // The texture of the image at `size` points × `scale`; 0 when the document cannot be rendered.
    ImTextureID texture(const SvgImage& image, ImVec2 size, float scale);

private:
    std::map<std::tuple<std::string, int, int>, unsigned> cache_;
};

}  // namespace tavorin
