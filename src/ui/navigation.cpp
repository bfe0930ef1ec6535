/*
 * Draws the rows of buttons for moving through the deck and for practising. A click goes to
 * perform() as an AppKey with the view's action context, so what it does is decided there. Both
 * rows shrink to the space available and are centred when there is more than they need.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "app/frame_rules.h"
#include "core/practice_text.h"
#include "ui/fonts.h"
#include "ui/theme.h"
#include "ui/views.h"

namespace tavorin {

void navigation_buttons(ViewContext& view, float row_width, float gap_width, float height) {
    constexpr float text_min_button_width = 120.0f;
    const float available = ImGui::GetContentRegionAvail().x;
    const float width = std::min(available, row_width);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((available - width) * 0.5f, 0.0f));
    const float button_width = (width - 2.0f * gap_width) / 3.0f;
    // All three buttons show their text or none does. With gaps of 12 the row needs 3 * 120 + 24 =
    // 384: at 360 each button is 112 wide and shows its icon alone.
    const bool with_text = button_width >= text_min_button_width;
    const ImVec2 size(button_width, height);
    auto label = [&](std::string_view text) { return with_text ? text : std::string_view(); };
    const ActionContext context = view.action_context();

    if (icon_button(view.shell, "##previous", arrow_left_image(), 18.0f, label(view.labels.previous), text_style::navigation_button, size)) {
        perform(AppKey::Left, context);
    }
    // The gap is given explicitly because the button width was worked out with exactly two of
    // these, not with the style's spacing.
    ImGui::SameLine(0.0f, gap_width);
    if (icon_button(view.shell, "##shuffle", shuffle_image(), 18.0f, label(view.labels.shuffle), text_style::navigation_button, size)) {
        perform(AppKey::S, context);
    }
    ImGui::SameLine(0.0f, gap_width);
    if (icon_button(view.shell, "##next", arrow_right_image(), 18.0f, label(view.labels.next), text_style::navigation_button, size)) {
        perform(AppKey::Right, context);
    }
}

namespace {

// The answer a typed answer suggests, which Enter takes, is ringed in the accent.
void suggestion_border() {
    // Rings the last submitted item, so it has to be called right after its button, before the
    // next one is drawn.
    ImGui::GetWindowDrawList()->AddRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), faded_hex(palette::accent),
                                        ImGui::GetStyle().FrameRounding, 0, 2.0f);
}

// Under each answer button, when it would bring the card back.
void answer_intervals(ViewContext& view, float left, float step, float button_width) {
    const float top = ImGui::GetCursorScreenPos().y + 4.0f;
    // In the order of the buttons from left to right, since the index alone places each caption.
    const Answer answers[] = {Answer::not_yet, Answer::know_it};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string label = interval_text(view.labels, view.app.interval_if_answered(answers[i]));
        const float x = left + step * static_cast<float>(i) + (button_width - text_size(label, text_style::caption).x) * 0.5f;
        ImGui::SetCursorScreenPos(ImVec2(std::floor(x), top));
        text(label, text_style::caption);
    }
}

}  // namespace

void practice_buttons(ViewContext& view, float row_width, float gap_width, float height) {
    const float available = ImGui::GetContentRegionAvail().x;
    const float width = std::min(available, row_width);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((available - width) * 0.5f, 0.0f));
    const ActionContext context = view.action_context();
    const ScopedFont button_font(font(text_style::navigation_button));
    if (view.app.shows_prompt_only()) {
        // The answers are not drawn in the frame of this click; they can come in the next one at
        // the earliest.
        if (text_button(view.labels.show_answer, "show_answer", ImVec2(width, height))) perform(AppKey::Space, context);
        return;
    }
    const ImVec2 size((width - gap_width) / 2.0f, height);
    // Taken before the buttons, which move the cursor on; the captions are placed from it.
    const float left = ImGui::GetCursorScreenPos().x;
    // Read once before a click is performed, so both buttons are compared with the same
    // suggestion. Without one, neither is ringed.
    const std::optional<Answer> suggested = view.app.suggested_answer();
    if (text_button(view.labels.not_yet, "not_yet", size)) perform(AppKey::Down, context);
    if (suggested == Answer::not_yet) suggestion_border();
    ImGui::SameLine(0.0f, gap_width);
    if (text_button(view.labels.know_it, "know_it", size)) perform(AppKey::Up, context);
    if (suggested == Answer::know_it) suggestion_border();
    answer_intervals(view, left, size.x + gap_width, size.x);
}

}  // namespace tavorin
