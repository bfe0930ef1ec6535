/*
 * Draws a flashcard anew on each frame, taking its state from the ViewContext and sending clicks
 * straight to the app and audio objects there. show_centered_card works out a size and hands over
 * to show_card, which sets the fade, paints the background and opens a scrolling child window.
 * Inside it card_content lays the parts out from top to bottom, and stops after the prompt while
 * the answer is still hidden. The accent stripe is painted after the child has ended, so it stays
 * put while the content scrolls.
 */
#include <algorithm>
#include <cmath>

#include "app/deadlines.h"
#include "app/frame_rules.h"
#include "core/position_text.h"
#include "ui/theme.h"
#include "ui/view_parts.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float card_rounding = 16.0f;
constexpr float stripe_width = 6.0f;
constexpr float speaker_icon_size = 18.0f;

// While recording: a ring round the microphone that widens and brightens with the input's level, from -50 dBFS
// (none) to -10 dBFS (all).
void level_ring(ImVec2 centre, float radius, double level) {
    // The floor of 1e-6 keeps silence from reaching log10(0). A level of 0.1 gives -20 dB and a
    // loudness of (-20 + 50) / 40 = 0.75, so the ring is 3 pixels wider than `radius` and its
    // alpha is about 0.84.
    const double decibels = 20.0 * std::log10(std::max(level, 1e-6));
    const float loudness = std::clamp(static_cast<float>((decibels + 50.0) / 40.0), 0.0f, 1.0f);
    const ImU32 color = ImGui::GetColorU32(palette::vec(palette::accent, 0.35f + 0.65f * loudness));
    ImGui::GetWindowDrawList()->AddCircle(centre, radius + 4.0f * loudness, color, 32, 2.0f);
}

// The speaker while the card's Spanish is shown, and with Say it back on the microphone (the ring while it
// records; on a recall prompt too, to record the answer before turning) and the replay of the card's recording,
// right to left from `right`.
void audio_buttons(ViewContext& view, const Expression& expression, float right, float top, float size) {
    const double now = view.shell.frame_clock();
    const ImVec2 button(size, size);
    const float step = size + ImGui::GetStyle().ItemSpacing.x;
    if (view.app.spanish_shown()) {
        ReadAloud& read_aloud = view.audio.read_aloud;
        ImGui::SetCursorScreenPos(ImVec2(right - size, top));
        const MarkLook speaker = read_aloud.voice_missing() ? MarkLook::dimmed : MarkLook::normal;
        if (icon_mark_button(view.shell, "##speaker", speaker_image(), button, speaker_icon_size, speaker)) {
            read_aloud.repeat_card(expression, now);
        }
        // Moves on only when the speaker was drawn; on a recall prompt the microphone takes the
        // outermost place instead.
        right -= step;
    }
    if (!view.app.says_it_back()) return;
    SayItBack& say_it_back = view.audio.say_it_back;
    // Recording is tested first, so it wins over a missing microphone when both are reported.
    const MarkLook microphone = say_it_back.recording()            ? MarkLook::active
                                : say_it_back.microphone_missing() ? MarkLook::dimmed
                                                                   : MarkLook::normal;
    ImGui::SetCursorScreenPos(ImVec2(right - size, top));
    if (icon_mark_button(view.shell, "##microphone", microphone_image(), button, speaker_icon_size, microphone)) {
        say_it_back.toggle_recording(expression.spanish);
    }
    // Taken before the replay button is made, while the microphone is still the latest item; later
    // the ring would go round the wrong button.
    const ScreenRect mark = item_rect();
    if (say_it_back.recording()) level_ring(mark.center(), size * 0.5f, say_it_back.level());
    // Recordings are looked up by the Spanish sentence, the same key that toggle_recording was
    // given, so the two calls must keep using the same text.
    if (!say_it_back.has_recording(expression.spanish)) return;
    ImGui::SetCursorScreenPos(ImVec2(right - size - step, top));
    if (icon_mark_button(view.shell, "##replay", replay_image(), button, speaker_icon_size, MarkLook::normal)) {
        say_it_back.replay(expression.spanish);
    }
}

// Lays the row out from both ends: badge and category from the left, counter and audio buttons
// from the right. Each piece is placed from row_top and not from where the one before it left the
// cursor.
void badge_row(ViewContext& view, const Expression& expression, ImU32 accent, const LevelColor& color) {
    const float row_top = ImGui::GetCursorScreenPos().y;
    const float left = ImGui::GetCursorScreenPos().x;
    const float right = left + ImGui::GetContentRegionAvail().x;
    // Measured on a fixed sample so the height is known before the badge is drawn. The 8 matches
    // the badge's own padding of 4 above and 4 below; change them together.
    const float badge_height = text_size("A1", text_style::level_badge).y + 8.0f;

    const ScreenRect badge = box({level_tint_u32(color), accent, 6.0f, ImVec4(10, 10, 4, 4)}, [&] {
        const ScopedFont sized(font(text_style::level_badge));
        const ScopedColors colored(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(accent));
        ImGui::TextUnformatted(level_text(expression.level).data());
    });

    const ImVec2 category_size = text_size(expression.category, text_style::category);
    place_in_row(badge.max.x + ImGui::GetStyle().ItemSpacing.x + 10.0f, row_top, badge_height, category_size.y);
    text(expression.category, text_style::category);

    const std::string counter = position_text(view.app.deck.current_index(), view.app.deck.size());
    const ImVec2 counter_size = text_size(counter, text_style::card_position);
    place_in_row(right - counter_size.x, row_top, badge_height, counter_size.y);
    text(counter, text_style::card_position);

    // The read-aloud setting governs the whole group: with it off, the microphone and replay are
    // not drawn either, even when says_it_back() holds.
    if (view.app.settings.read_aloud && (view.app.spanish_shown() || view.app.says_it_back())) {
        audio_buttons(view, expression, right - counter_size.x - ImGui::GetStyle().ItemSpacing.x, row_top, badge_height);
    }

    // The pieces above leave the cursor wherever the last one ended. Going back to the start and
    // claiming the full row as one item makes the next part begin below it.
    ImGui::SetCursorScreenPos(ImVec2(left, row_top));
    ImGui::Dummy(ImVec2(right - left, badge_height));
}

// With read-aloud on, a click on the box speaks its Spanish sentence.
void example_box(ViewContext& view, const std::pair<std::string, std::string>& example, float width) {
    constexpr float margin_x = 14.0f;
    // At least 1, so a very narrow card does not give a wrap width of zero or less.
    const float inner_limit = std::max(1.0f, width - 2.0f * margin_x);
    // The box shrinks to its longer sentence and wraps only at the limit. With a width of 400 the
    // limit is 372; sentences of 200 and 240 give an inner width of 240, a box of 268 and a shift
    // of 66 to centre it.
    const float inner = std::min(inner_limit, std::max(text_size(example.first, text_style::example_spanish).x,
                                                       text_size(example.second, text_style::example_english).x));
    const float box_width = inner + 2.0f * margin_x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((width - box_width) * 0.5f));
    const BoxStyle style{palette::rgb(palette::inset_fill), 0, 8.0f, ImVec4(margin_x, margin_x, 10, 10), box_width};
    const ScreenRect rect = box(style, [&] {
        centered_wrapped_text(example.first, text_style::example_spanish, inner);
        gap(2.0f);
        centered_wrapped_text(example.second, text_style::example_english, inner);
    });
    // Tested after the box is drawn, since its height is known only once both sentences have been
    // wrapped.
    if (view.app.settings.read_aloud && region_clicked(rect.min, rect.max)) {
        view.audio.read_aloud.speak_example(example.first, view.shell.frame_clock());
    }
}

// A practised card before it is turned: the Spanish, or in recall the English; a click on it turns it.
void prompt_side(ViewContext& view, const Expression& expression, float width) {
    const bool recall = view.app.settings.practice_direction == PracticeDirection::english_to_spanish;
    centered_wrapped_text(recall ? expression.english : expression.spanish, text_style::spanish, width);
    // recall_hint() is asked for in recall alone; in the other direction the hint stays empty and
    // takes up no space.
    if (const std::string hint = recall ? view.app.recall_hint() : std::string(); !hint.empty()) {
        gap(12.0f);
        centered_wrapped_text(hint, text_style::transcription, width);
    }
    if (view.app.types_the_answer()) {
        gap(24.0f);
        typed_answer_field(view, width);
    }
    const ScreenRect card = window_inner_rect();
    // The clickable region is the whole card window, so it also covers the buttons and the answer
    // field. Without the hover test, a click meant for one of them would turn the card as well.
    if (!ImGui::IsAnyItemHovered() && region_clicked(card.min, card.max)) {
        turn_card(view.app, view.audio, view.shell.frame_clock());
    }
}

// Both states of the row use this one shape, so the row keeps its height when the question
// replaces Edit and Delete.
constexpr RowButtonShape own_card_button{text_style::small_button, 0.0f, 24.0f, 28.0f, 8.0f};

// "Edit" and "Delete" under a card of the learner's; Delete asks once.
void own_card_buttons(ViewContext& view, float width) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    gap(12.0f);
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float right = start.x + width;
    // The state is read before the clicks are handled, so pressing Delete brings up the question
    // on a later frame and cannot also count as the confirmation.
    if (app.session_state.asks_to_delete) {
        const RowButton buttons[] = {{labels.delete_card, "card_delete_confirmed"}, {labels.cancel, "card_keep"}};
        const ClickedInRow row = right_aligned_buttons(buttons, own_card_button, right, start.y);
        // `clicked` is the index in the array above, so the order of the buttons and these numbers
        // must change together. Without a click it is empty and equals neither.
        if (row.clicked == 0) app.delete_shown_card();
        if (row.clicked == 1) app.ask_to_delete_shown_card(false);
        const ImVec2 question = text_size(labels.delete_question, text_style::caption);
        // The question ends one gap to the left of the leftmost button, wherever the widths of the
        // translated labels put that.
        place_in_row(row.left - own_card_button.gap - question.x, start.y, own_card_button.height, question.y);
        text(labels.delete_question, text_style::caption);
    } else {
        const RowButton buttons[] = {{labels.edit_card, "card_edit"}, {labels.delete_card, "card_delete"}};
        const ClickedInRow row = right_aligned_buttons(buttons, own_card_button, right, start.y);
        if (row.clicked == 0) app.edit_shown_card();
        if (row.clicked == 1) app.ask_to_delete_shown_card(true);
    }
    // The row and a margin under it, as an item: the card's end may not be a bare move of the cursor.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, own_card_button.height + 8.0f));
}

void card_content(ViewContext& view, const Expression& expression, ImU32 accent, const LevelColor& color) {
    const TavorinApp& app = view.app;
    const float width = ImGui::GetContentRegionAvail().x;
    gap(24.0f);
    badge_row(view, expression, accent, color);
    gap(20.0f);
    separator();
    gap(28.0f);
    // Everything below can give the answer away, so a card not yet turned ends here, without notes
    // or own-card buttons.
    if (app.shows_prompt_only()) return prompt_side(view, expression, width);
    centered_wrapped_text(expression.spanish, text_style::spanish, width);
    gap(10.0f);
    if (app.settings.show_transcription) {
        centered_wrapped_text("/" + expression.transcription + "/", text_style::transcription, width);
    }
    if (app.types_the_answer()) typed_answer_comparison(view, width);
    gap(24.0f);
    separator();
    gap(24.0f);
    // The translation has its own test: the Spanish can be on show while the English is still held
    // back.
    if (app.translation_shown()) centered_wrapped_text(expression.english, text_style::translation, width);
    if (!expression.examples.empty()) {
        gap(28.0f);
        separator();
        gap(20.0f);
        centered_wrapped_text(view.labels.examples_label, text_style::card_heading, width);
        gap(12.0f);
        for (const auto& example : expression.examples) {
            example_box(view, example, width);
            gap(8.0f);
        }
    }
    gap(16.0f);
    // The notes belong to the Spanish sentence, which is the key the editor is given.
    box({palette::rgb(palette::inset_fill), 0, 10.0f, ImVec4(16, 16, 12, 12), width},
        [&] { notes_editor(view, expression.spanish); });
    // Kept last: once a click here has deleted the card or opened it for editing, neither this
    // function nor show_card reads `expression` again in the frame.
    if (app.shown_card_is_own() && !app.session_state.fullscreen) own_card_buttons(view, width);
}

}  // namespace

void show_card(ViewContext& view, ImVec2 size, const Expression& expression, const LevelColor& color) {
    // Opacity runs from 0 at the moment the card is shown to 1 after card_fade_seconds; halfway
    // through it is 0.5. The clamp holds it at 1 from then on.
    const double shown_for = view.shell.frame_clock() - view.app.session_state.card_shown_time;
    const float opacity = static_cast<float>(std::clamp(shown_for / card_fade_seconds, 0.0, 1.0));
    // Multiplied into the present alpha, so a fade already set by the caller is kept. It lasts to
    // the end of the function and so covers the stripe too.
    const ScopedStyleVar fade(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * opacity);

    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    // Shapes added straight to a draw list ignore the style's alpha, so their colours must carry
    // the fade themselves.
    draw_list->AddRectFilled(min, max, faded_hex(palette::widget_fill), card_rounding);

    constexpr float margin_left = 18.0f;
    constexpr float margin_right = 16.0f;
    ImGui::SetCursorScreenPos(ImVec2(min.x + margin_left, min.y));
    const ImU32 accent = level_color_u32(color);
    {
        const ScopedStyleVar no_padding(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        // A new card opens at its top; only its notes field being typed in keeps its place (the search field
        // keeps the keyboard while the cards it finds are shown).
        if (view.app.card_just_shown(view.shell.frame_clock()) && !text_field_within_has_focus("##card")) {
            // Has to come before BeginChild, because it applies to the next window begun.
            ImGui::SetNextWindowScroll(ImVec2(0.0f, 0.0f));
        }
        // The child starts 18 pixels in, which leaves 12 clear beside the 6 pixel stripe. EndChild
        // is due whatever BeginChild returns, so the result is not tested.
        ImGui::BeginChild("##card", ImVec2(size.x - margin_left - margin_right, size.y), false);
        card_content(view, expression, accent, color);
        ImGui::EndChild();
    }

    // The stripe follows the box's rounded left side.
    const ScopedDrawListClip stripe(draw_list, min, ImVec2(min.x + stripe_width, max.y), true);
    // Fills the card's whole shape again and lets the clip keep the leftmost 6 pixels. A rectangle
    // only 6 wide could not hold a corner radius of 16, and its corners would not match the
    // background's.
    draw_list->AddRectFilled(min, max, faded(accent), card_rounding);
}

// Takes the width up to max_width and the height left above reserved_below. With 1000 by 600
// available, a limit of 720 and 80 reserved, the card is 720 by 520 and moves 140 to the right. In
// a very low window the height stops at 120, and the card then runs into the reserved space.
void show_centered_card(ViewContext& view, float max_width, float reserved_below, const Expression& expression,
                        const LevelColor& color) {
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const ImVec2 size(std::min(available.x, max_width), std::max(available.y - reserved_below, 120.0f));
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((available.x - size.x) * 0.5f));
    show_card(view, size, expression, color);
}

}  // namespace tavorin
