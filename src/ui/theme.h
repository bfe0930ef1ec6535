#pragma once
// The program's one look: dark blue-black, violet accent, near-white text.
#include "imgui.h"

namespace tavorin {

// Colours of the shared palette.
namespace palette {
inline constexpr ImU32 rgb(unsigned hex) {
    return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 0xFF);
}
inline ImVec4 vec(unsigned hex, float alpha = 1.0f) {
    return ImVec4(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha);
}
inline constexpr unsigned window = 0x0D0D12;
inline constexpr unsigned faint = 0x12121A;  // also the inside of text fields and bar tracks
inline constexpr unsigned widget = 0x1A1A24;
inline constexpr unsigned hovered = 0x22222E;
inline constexpr unsigned pressed = 0x2A2A3A;  // also the border of widgets
inline constexpr unsigned open = 0x181822;
inline constexpr unsigned accent = 0x7C6CF0;
inline constexpr unsigned muted = 0x9A9AB0;
inline constexpr unsigned text = 0xF5F5FA;
inline constexpr unsigned hint = 0x78788C;
inline constexpr unsigned card_text = 0xDCDCE6;
inline constexpr unsigned inset = 0x161620;
inline constexpr unsigned over_limit = 0xE65A5A;
}  // namespace palette

// The text style of the notes editor and the search fields.
inline constexpr float notes_text_size = 17.0f;

// Imposes the theme on the style; called at start-up and at the start of every frame.
void setup_visuals(ImGuiStyle& style);

}  // namespace tavorin
