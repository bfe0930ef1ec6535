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
// The practice strip's five boxes, from just met to well known.
inline constexpr std::array<unsigned, 5> box_fill{0xE65A5A, 0xCC7F19, 0xC8B43C, 0x337FCC, 0x33B24C};
// New cards in the Progress view's forecast, beside the accent of the cards due.
inline constexpr unsigned new_cards = 0x3CB4C8;
// The accent of a frame without a card, as a level colour would give it.
inline constexpr std::array<float, 3> neutral_accent{0.35f, 0.35f, 0.40f};
}  // namespace palette

enum class FontStyle { Regular, Italic };

// How a text of one role looks: size in points, colour, face.
struct TextStyle {
    float size;
    unsigned color = palette::text;
    FontStyle face = FontStyle::Regular;

    constexpr TextStyle in(unsigned other_color) const { return {size, other_color, face}; }
};

// Every text style, one line each: its role, then its size, colour and face. Views ask for text by role
// (`text_style::spanish`); the fonts are baked from `text_style::all`, which is made from the same lines, so no
// style can be left without its font.
#define TAVORIN_TEXT_STYLES(STYLE)                                                                           \
    /* ImGui's own widgets (checkboxes, sliders, values) and the default font. */                           \
    STYLE(body, 14.0f)                                                                                       \
    /* The card. */                                                                                          \
    STYLE(spanish, 52.0f)                                                                                    \
    STYLE(transcription, 23.0f, palette::muted_text)                                                         \
    STYLE(translation, 31.0f, palette::soft_text)                                                            \
    STYLE(level_badge, 18.0f) /* in the level's colour */                                                    \
    STYLE(category, 18.0f, palette::muted_text)                                                              \
    STYLE(card_position, 17.0f, palette::hint_text)                                                          \
    STYLE(card_heading, 18.0f, palette::muted_text)                                                          \
    STYLE(example_spanish, 20.0f, palette::soft_text, FontStyle::Italic)                                     \
    STYLE(example_english, 17.0f, palette::hint_text)                                                        \
    /* Headers of the views. */                                                                              \
    STYLE(title, 22.0f)                                                                                      \
    STYLE(fullscreen_title, 20.0f)                                                                           \
    STYLE(keyboard_hint, 12.0f, palette::hint_text)                                                          \
    STYLE(position, 14.0f, palette::muted_text)                                                              \
    STYLE(caption, 13.0f, palette::muted_text)                                                               \
    STYLE(value, 13.0f, palette::hint_text)                                                                  \
    STYLE(empty_list, 16.0f, palette::muted_text)                                                            \
    STYLE(fullscreen_empty_list, 18.0f, palette::muted_text)                                                 \
    /* The side panel. */                                                                                    \
    STYLE(heading, 12.0f, palette::muted_text)                                                               \
    STYLE(level_name, 15.0f) /* in the level's colour */                                                     \
    STYLE(level_count, 13.0f, palette::hint_text)                                                            \
    STYLE(message, 10.0f, palette::hint_text)                                                                \
    STYLE(voice_hint, 10.0f, palette::hint_text) /* what to install for a Spanish voice */                   \
    /* Widgets. */                                                                                           \
    STYLE(button, 14.0f)                                                                                     \
    STYLE(small_button, 12.0f)                                                                               \
    STYLE(navigation_button, 15.0f)                                                                          \
    STYLE(field, 17.0f) /* the notes editor and the search fields */                                         \
    STYLE(note_counter, 11.0f, palette::hint_text)                                                           \
    STYLE(bar_percent, 11.0f, palette::hint_text)

namespace text_style {
#define TAVORIN_DEFINE_STYLE(role, ...) inline constexpr TextStyle role{__VA_ARGS__};
TAVORIN_TEXT_STYLES(TAVORIN_DEFINE_STYLE)
#define TAVORIN_LIST_STYLE(role, ...) role,
inline constexpr std::array all{TAVORIN_TEXT_STYLES(TAVORIN_LIST_STYLE)};
#undef TAVORIN_LIST_STYLE
#undef TAVORIN_DEFINE_STYLE
}  // namespace text_style
#undef TAVORIN_TEXT_STYLES

// Imposes the theme on the style; called at start-up and at the start of every frame.
void setup_visuals(ImGuiStyle& style);

}  // namespace tavorin
