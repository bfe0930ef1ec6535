/*
 * Checks that draw_data_hash stays equal while the picture is at rest and differs once anything
 * drawn changes. One test goes through the application, with an idle frame, a card change and a
 * fade step; the other alters single fields of ImGui's draw data directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/draw_hash.h"
#include "support/harness.h"

namespace tavorin::testing {
namespace {

// ImGui has no draw data before its first render, so at least one frame must have run.
std::uint64_t last_frame_hash() {
    return draw_data_hash(*ImGui::GetDrawData());
}

TEST(DrawHash, FramesAtRestAreEqualAndEveryVisibleChangeDiffers) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(30);  // past the fade-in
    const std::uint64_t at_rest = last_frame_hash();
    h.frame();
    EXPECT_EQ(last_frame_hash(), at_rest) << "nothing changed, so nothing needs drawing";

    h.frame({AppKey::Right});
    EXPECT_NE(last_frame_hash(), at_rest) << "the next card";
    const std::uint64_t fading = last_frame_hash();
    h.frame();
    EXPECT_NE(last_frame_hash(), fading) << "a step of the fade-in";
}

// Each change to an otherwise identical frame's draw data, as the renderer would see it.
TEST(DrawHash, CoversVerticesIndicesClipRectanglesTexturesAndDisplay) {
    TempDir dir;
    Harness h(four_cards, dir.path());
    h.frames(30);
    ImDrawData& data = *ImGui::GetDrawData();
    // The changes below use this reference after later frames, so they rely on ImGui keeping the
    // same list object from frame to frame.
    ImDrawList& list = *data.CmdLists[data.CmdListsCount - 1];
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"vertex colour", [&] { list.VtxBuffer[0].col ^= 1; }},
        {"vertex position", [&] { list.VtxBuffer.back().pos.x += 0.5f; }},
        {"texture coordinate", [&] { list.VtxBuffer[0].uv.y += 0.25f; }},
        {"index", [&] { std::swap(list.IdxBuffer[0], list.IdxBuffer[1]); }},
        {"clip rectangle", [&] { list.CmdBuffer[0].ClipRect.z -= 1.0f; }},
        {"texture", [&] { list.CmdBuffer[0].TextureId = reinterpret_cast<ImTextureID>(7); }},
        {"element count", [&] { list.CmdBuffer.back().ElemCount -= 3; }},
        {"display size", [&] { data.DisplaySize.x += 1.0f; }},
        {"framebuffer scale", [&] { data.FramebufferScale.y = 2.0f; }},
    };
    for (const auto& [what, change] : changes) {
        // Renders afresh, which discards the previous change, so each comparison sees exactly one
        // difference.
        h.frame();
        const std::uint64_t before = last_frame_hash();
        change();
        EXPECT_NE(last_frame_hash(), before) << what;
    }
}

}  // namespace
}  // namespace tavorin::testing
