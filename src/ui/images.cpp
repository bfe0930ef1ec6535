/*
 * Draws the embedded PNG images, plain or as clickable widgets. Both button functions work in the
 * same order: an ImGui item takes the input and claims the rectangle, fit_image sizes the icon,
 * and the icon is painted over that item through the window's draw list. The shell is asked for a
 * texture of the size drawn, so the fitted size has to be known first.
 */
#include "ui/images.h"

#include <algorithm>
#include <cmath>

#include "ui/assets.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/text_layout.h"
#include "ui/theme.h"
#include "ui/toolkit.h"

namespace tavorin {
namespace {

// The shell's texture of the image drawn at `size`, as ImGui takes it.
ImTextureID texture(Shell& shell, const EmbeddedImage& image, ImVec2 size) {
    return texture_id(shell.image_texture(image, {size.x, size.y}));
}

}  // namespace

// The smaller ratio decides, and a small image is enlarged as well. The 572 by 627 logo in a 100
// by 100 space gets the scale 100 / 627 and comes out 91 by 100. Rounding keeps the drawn size in
// whole pixels.
ImVec2 fit_image(const EmbeddedImage& image, ImVec2 max_size) {
    const float scale = std::min(max_size.x / image.width, max_size.y / image.height);
    return ImVec2(std::round(image.width * scale), std::round(image.height * scale));
}

void image(Shell& shell, const EmbeddedImage& picture, ImVec2 size) {
    ImGui::Image(texture(shell, picture, size), size, ImVec2(0, 0), ImVec2(1, 1), ImVec4(1, 1, 1, ImGui::GetStyle().Alpha));
}

EmbeddedImage icon_image() { return {"icon_112.png", assets::icon_112_png(), 512, 512}; }
EmbeddedImage logo_image() { return {"logo_128.png", assets::logo_128_png(), 572, 627}; }
EmbeddedImage arrow_left_image() { return {"arrow_left_36.png", assets::arrow_left_36_png(), 24, 24}; }
EmbeddedImage arrow_right_image() { return {"arrow_right_36.png", assets::arrow_right_36_png(), 24, 24}; }
EmbeddedImage shuffle_image() { return {"shuffle_36.png", assets::shuffle_36_png(), 24, 24}; }
EmbeddedImage speaker_image() { return {"speaker_36.png", assets::speaker_36_png(), 24, 24}; }
EmbeddedImage microphone_image() { return {"microphone_36.png", assets::microphone_36_png(), 24, 24}; }
EmbeddedImage replay_image() { return {"replay_36.png", assets::replay_36_png(), 24, 24}; }

bool icon_button(Shell& shell, const char* id, const EmbeddedImage& icon, float icon_max, std::string_view label,
                 const TextStyle& label_style, ImVec2 size) {
    const bool clicked = ImGui::Button(id, size);
    accent_border_if_hovered();
    // Read back from the item, because ImGui replaces a zero or negative side of `size` with one
    // it works out itself.
    const ScreenRect rect = item_rect();
    const ImVec2 inner(rect.width() - 2.0f * ImGui::GetStyle().FramePadding.x,
                       rect.height() - 2.0f * ImGui::GetStyle().FramePadding.y);
    const ImVec2 icon_size = fit_image(icon, ImVec2(std::min(icon_max, inner.x), std::min(icon_max, inner.y)));
    const ImVec2 label_size = label.empty() ? ImVec2() : text_size(label, label_style);
    const float spacing = label.empty() ? 0.0f : ImGui::GetStyle().ItemInnerSpacing.x;
    const float content_width = icon_size.x + spacing + label_size.x;
    // Icon, spacing and label are centred as one block: in a button 160 wide, 18 + 6 + 60 makes
    // 84, so the icon starts 38 from the left and the label 62.
    float x = rect.min.x + std::floor((rect.width() - content_width) * 0.5f);
    const ImU32 tint = faded(IM_COL32_WHITE);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    const float icon_top = rect.min.y + std::floor((rect.height() - icon_size.y) * 0.5f);
    draw_list->AddImage(texture(shell, icon, icon_size), ImVec2(x, icon_top),
                        ImVec2(x + icon_size.x, icon_top + icon_size.y), ImVec2(0, 0), ImVec2(1, 1), tint);
    if (!label.empty()) {
        x += icon_size.x + spacing;
        ImFont* f = font(label_style);
        draw_list->AddText(f, drawn_font_size(*f),
                           ImVec2(x, rect.min.y + std::floor((rect.height() - label_size.y) * 0.5f)),
                           faded_hex(label_style.color), label.data(), label.data() + label.size());
    }
    return clicked;
}

namespace {

// The line icons are drawn in the text colour; this tint shows them in another colour of the palette.
ImU32 icon_tint(unsigned hex, float opacity) {
    // A tint multiplies the texture's colour, so dividing by the text colour cancels it: 0.8 in
    // the image times 0.4 / 0.8 shows as 0.4. No channel of the text colour may therefore be zero.
    const ImVec4 drawn = palette::vec(palette::text);
    const ImVec4 wanted = palette::vec(hex);
    return ImGui::GetColorU32(ImVec4(wanted.x / drawn.x, wanted.y / drawn.y, wanted.z / drawn.z, opacity));
}

// A dimmed mark: there, but not to be used now.
constexpr float dimmed_opacity = 0.35f;

}  // namespace

// The click is reported whatever the look, so the caller decides what a click on a dimmed mark
// does.
bool icon_mark_button(Shell& shell, const char* id, const EmbeddedImage& icon, ImVec2 size, float icon_max,
                      MarkLook look) {
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool dimmed = look == MarkLook::dimmed;
    const bool lit = !dimmed && (ImGui::IsItemHovered() || ImGui::IsItemActive());
    if (!dimmed && ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ScreenRect rect = item_rect();
    const ImVec2 icon_size = fit_image(icon, ImVec2(std::min(icon_max, size.x), std::min(icon_max, size.y)));
    const ImVec2 min(rect.min.x + std::floor((size.x - icon_size.x) * 0.5f),
                     rect.min.y + std::floor((size.y - icon_size.y) * 0.5f));
    // The active look comes first, so the pointer does not change its colour. A dimmed mark is
    // never lit and always ends at the muted colour.
    const unsigned color = look == MarkLook::active ? palette::accent : lit ? palette::text : palette::muted_text;
    ImGui::GetWindowDrawList()->AddImage(texture(shell, icon, icon_size), min,
                                         ImVec2(min.x + icon_size.x, min.y + icon_size.y), ImVec2(0, 0),
                                         ImVec2(1, 1), icon_tint(color, dimmed ? dimmed_opacity : 1.0f));
    return clicked;
}

}  // namespace tavorin
