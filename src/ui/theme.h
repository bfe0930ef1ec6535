#pragma once
// The program's one look: dark blue-black, violet accent, near-white text.
#include <array>

#include "imgui.h"

namespace tavorin {

// Colours of the shared palette, named by what they are for.
namespace palette {
inline constexpr ImU32 rgb(unsigned hex) {
    return IM_COL32((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF, 0xFF);
}
inline ImVec4 vec(unsigned hex, float alpha = 1.0f) {
    return ImVec4(((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha);
}
// Fills.
inline constexpr unsigned background = 0x0D0D12;      // windows and panels
inline constexpr unsigned sunken_fill = 0x12121A;     // faint stripes, inside of text fields, bar tracks
inline constexpr unsigned widget_fill = 0x1A1A24;     // widgets at rest and frames that do not react
inline constexpr unsigned hovered_fill = 0x22222E;    // a widget under the pointer
inline constexpr unsigned pressed_fill = 0x2A2A3A;    // a widget being pressed or dragged
inline constexpr unsigned open_fill = 0x181822;       // a widget whose popup is shown
inline constexpr unsigned inset_fill = 0x161620;      // boxes set into a frame
// Lines.
inline constexpr unsigned border = 0x2A2A3A;          // widgets and separators in every state but hovered
inline constexpr unsigned accent = 0x7C6CF0;          // hovered border, selection
// Text and marks, brightest first.
inline constexpr unsigned text = 0xF5F5FA;            // ordinary text; marks under the pointer or pressed
inline constexpr unsigned soft_text = 0xDCDCE6;       // reading text beside the main text
inline constexpr unsigned muted_text = 0x9A9AB0;      // captions, headings; marks at rest
inline constexpr unsigned hint_text = 0x78788C;       // hints, counters, values
inline constexpr unsigned alert_text = 0xE65A5A;      // a limit passed
// The accent of a frame without a card, as a level colour would give it.
inline constexpr std::array<float, 3> neutral_accent{0.35f, 0.35f, 0.40f};
}  // namespace palette

// The text style of the notes editor and the search fields.
inline constexpr float notes_text_size = 17.0f;

// Imposes the theme on the style; called at start-up and at the start of every frame.
void setup_visuals(ImGuiStyle& style);

}  // namespace tavorin
