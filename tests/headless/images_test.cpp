// The embedded images are rasters: each must be at least twice its largest drawn size, so that up to a
// display scale of 2 it is only ever scaled down, and keep the shape of its SVG canvas.
#include <cfloat>
#include <string_view>

#include <gtest/gtest.h>

#include "ui/widgets.h"

namespace tavorin::testing {
namespace {

// Width and height from the PNG header: big-endian, at bytes 16 and 20.
ImVec2 png_size(std::string_view png) {
    const auto number = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(png[i]);
        return static_cast<float>(value);
    };
    return ImVec2(number(16), number(20));
}

TEST(EmbeddedImages, AreAtLeastTwiceTheirLargestDrawnSize) {
    struct Case {
        const char* name;
        EmbeddedImage image;
        ImVec2 largest_drawn;
    };
    const Case cases[] = {
        {"icon", icon_image(), ImVec2(56, 56)},
        {"logo", logo_image(), fit_image(logo_image(), ImVec2(FLT_MAX, 64))},
        {"arrow left", arrow_left_image(), ImVec2(18, 18)},
        {"arrow right", arrow_right_image(), ImVec2(18, 18)},
        {"shuffle", shuffle_image(), ImVec2(18, 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.image.png.size(), 24u);
        ASSERT_EQ(c.image.png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
        const ImVec2 size = png_size(c.image.png);
        EXPECT_GE(size.x, 2 * c.largest_drawn.x);
        EXPECT_GE(size.y, 2 * c.largest_drawn.y);
        EXPECT_NEAR(size.x / size.y, c.image.width / c.image.height, 0.01);
    }
}

}  // namespace
}  // namespace tavorin::testing
