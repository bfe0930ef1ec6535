#pragma once
// A cheap fingerprint of what a frame would draw, so an unchanged frame need not be drawn again.
#include <cstdint>

#include "imgui.h"

namespace tavorin {

// Covers the display rectangle and scale, and every command list's vertices, indices, clip rectangles,
// textures and offsets: equal fingerprints mean the same pixels.
std::uint64_t draw_data_hash(const ImDrawData& data);

}  // namespace tavorin
