#pragma once
// PNG images decoded to RGBA: the window icon and the images the views draw.
#include <optional>
#include <string_view>
#include <vector>

namespace tavorin {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // row by row, 8-bit RGBA
};

std::optional<RgbaImage> decode_png(std::string_view bytes);

}  // namespace tavorin
