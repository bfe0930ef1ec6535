/*
 * Decodes an image held in memory into a pixel buffer the caller owns.
 */
#include "platform/png.h"

#include "stb_image.h"

namespace tavorin {

std::optional<RgbaImage> decode_png(std::string_view bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 forces RGBA output whatever the source holds, which the size computed below
    // relies on; `channels` gets the source's own count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &width, &height, &channels, 4);
    if (!data) return std::nullopt;
    RgbaImage image{width, height, std::vector<unsigned char>(data, data + static_cast<std::size_t>(width) * height * 4)};
    stbi_image_free(data);
    return image;
}

}  // namespace tavorin
