#include <algorithm>
#include <cmath>

#include "core/practice_text.h"
#include "ui/theme.h"
#include "ui/view_parts.h"
#include "ui/views.h"

namespace tavorin {
namespace {

void heading(std::string_view label) {
    text(label, text_style::heading);
}

void section_break() {
    gap(20.0f);
    separator();
    gap(16.0f);
}

void logo(ViewContext& view) {
    const ImVec2 size = fit_image(logo_image(), ImVec2(FLT_MAX, 64.0f));
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::floor((ImGui::GetContentRegionAvail().x - size.x) * 0.5f));
    image(view.shell, logo_image(), size);
}

// The rows of a choice box touch, with no item spacing between them: two of them stand 60 points high inside
// the box's margins.
constexpr float choice_row_height = 30.0f;
constexpr float choice_text_inset = 8.0f;

// One row of a choice box, named by its text; true when clicked.
bool choice_row(std::string_view name, bool selected, float width) {
    // The id comes from the name alone, and both choice boxes sit in the same child window, so no
    // two rows of either may share a name.
    const std::string id = "##choice_" + std::string(name);
    // Without item spacing a selectable does not reach past its size (so the box keeps its margin), and the
    // two rows touch.
    bool clicked = false;
    {
        const ScopedStyleVar no_spacing(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        clicked = ImGui::Selectable(id.c_str(), selected, 0, ImVec2(width, choice_row_height));
    }
    const ImVec2 min = ImGui::GetItemRectMin();
    // The selectable shows no label of its own, so the name is drawn by hand, centred in the row:
    // a 14 point font starts (30 - 14) / 2 = 8 points below the top.
    const float text_top = min.y + std::floor((choice_row_height - ImGui::GetFontSize()) * 0.5f);
    ImGui::GetWindowDrawList()->AddText(ImVec2(min.x + choice_text_inset, text_top), ImGui::GetColorU32(ImGuiCol_Text),
                                        name.data(), name.data() + name.size());
    return clicked;
}

// A box of two rows, one of them selected; the row clicked, if any.
std::optional<std::size_t> choice_box(const std::array<std::string_view, 2>& names, std::size_t selected) {
    std::optional<std::size_t> clicked;
    const float width = ImGui::GetContentRegionAvail().x;
    box({palette::rgb(palette::open_fill), 0, 8.0f, ImVec4(6, 6, 6, 6), width}, [&] {
        for (std::size_t row = 0; row < names.size(); ++row) {
            // Inside the box the item width is the inner width: a box 240 wide less margins of 6
            // on each side gives rows of 228.
            if (choice_row(names[row], row == selected, ImGui::CalcItemWidth())) clicked = row;
        }
    });
    return clicked;
}

void language_box(ViewContext& view) {
    constexpr std::array languages{UILanguage::Spanish, UILanguage::English};
    const std::size_t selected = view.app.settings.ui_language == UILanguage::Spanish ? 0 : 1;
    const auto clicked =
        choice_box({ui_language_selector_name(languages[0]), ui_language_selector_name(languages[1])}, selected);
    if (clicked) view.app.settings.ui_language = languages[*clicked];
}

void level_row(ViewContext& view, Level level) {
    TavorinApp& app = view.app;
    const bool active = contains_level(app.deck.active_levels(), level);
    const LevelColor color = level_color(level);
    const std::string count = std::to_string(app.deck.level_count(level));
    const std::string_view name = level_text(level);
    const float width = ImGui::GetContentRegionAvail().x;

    const BoxStyle style{active ? level_tint_u32(color) : palette::rgb(palette::widget_fill),
                         active ? level_color_u32(color) : palette::rgb(palette::border), 8.0f,
                         ImVec4(12, 12, 8, 8), width};
    const ScreenRect row = box(style, [&] {
        const float row_top = ImGui::GetCursorScreenPos().y;
        const float row_height = text_size(name, text_style::level_name).y;
        {
            const ScopedFont sized(font(text_style::level_name));
            const ScopedColors colored(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(level_color_u32(color)));
            ImGui::TextUnformatted(name.data(), name.data() + name.size());
        }
        place_in_row(ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + 8.0f, row_top, row_height,
                     text_size(count, text_style::level_count).y);
        text(count, text_style::level_count);
    });

    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(row.min);
    const std::string id = std::string("##level_") + std::string(name);
    if (ImGui::InvisibleButton(id.c_str(), row.size())) app.deck.toggle_level(level);
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    ImGui::SetCursorScreenPos(after);
    gap(6.0f);
}

void category_selector(ViewContext& view) {
    TavorinApp& app = view.app;
    const std::vector<CategoryCount>& counts = app.deck.category_counts();
    const std::string closed(app.deck.selected_category() ? std::string_view(*app.deck.selected_category())
                                                   : view.labels.all_categories);
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    if (!ImGui::BeginCombo("##category", closed.c_str())) {
        accent_border_if_hovered();
        return;
    }
    const ScopedStyleVar align_left(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
    const std::string all = std::string(view.labels.all_categories) + "###all";
    if (ImGui::Selectable(all.c_str(), !app.deck.selected_category(), 0, ImVec2(0, 24.0f))) {
        app.deck.select_category(std::nullopt);
    }
    for (const CategoryCount& category : counts) {
        // The entry's text follows the language; its id is the category's own name.
        const std::string label = category_entry_text(category, app.settings.ui_language) + "###" + category.name;
        if (ImGui::Selectable(label.c_str(), app.deck.selected_category() == category.name, 0, ImVec2(0, 24.0f))) {
            app.deck.select_category(category.name);
        }
    }
    ImGui::EndCombo();
}

void switch_hint(std::string_view hint) {
    if (hint.empty()) return;
    gap(6.0f);
    wrapped_text(hint, text_style::voice_hint);
}

// A persisted switch's checkbox in the panel, or its fold chevron at the end of the row just drawn.
void side_switch(ViewContext& view, const SwitchChoice& choice) {
    switch_checkbox(view, choice, ("side_" + std::string(choice.key)).c_str());
}

void side_chevron(TavorinApp& app, const SwitchChoice& choice) {
    const bool folded = app.settings.*choice.field;
    if (fold_chevron(("##side_" + std::string(choice.key)).c_str(), folded)) app.set_switch(choice.field, !folded);
}

// Read aloud, and while it is on (unless its section is folded by the chevron at the row's end) its hint, Slow
// speech and Say it back with its own hint: hints while a service starts or something is wrong.
void read_aloud_switches(ViewContext& view) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    side_switch(view, switch_choice(&Settings::read_aloud));
    if (!app.settings.read_aloud) return;
    side_chevron(app, switch_choice(&Settings::voice_folded));
    if (app.settings.voice_folded) return;
    switch_hint(view.audio.read_aloud.voice_hint(labels));
    gap(8.0f);
    side_switch(view, switch_choice(&Settings::slow_speech));
    gap(8.0f);
    side_switch(view, switch_choice(&Settings::say_it_back));
    switch_hint(view.audio.say_it_back.microphone_hint(labels));
}

// Five segments as wide as the stability bands hold cards; an empty track before the first answer.
void box_strip(const PracticeCounts& counts) {
    constexpr float height = 6.0f;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddRectFilled(min, ImVec2(min.x + width, min.y + height), palette::rgb(palette::widget_fill), 3.0f);
    std::size_t answered = 0;
    for (const std::size_t cards : counts.stability_bands) answered += cards;
    float x = min.x;
    for (std::size_t band = 0; band < counts.stability_bands.size() && answered > 0; ++band) {
        const float segment = width * static_cast<float>(counts.stability_bands[band]) / static_cast<float>(answered);
        draw_list->AddRectFilled(ImVec2(x, min.y), ImVec2(x + segment, min.y + height),
                                 palette::rgb(palette::box_fill[band]));
        x += segment;
    }
    ImGui::Dummy(ImVec2(width, height));
}

// Practice, and while it is on (unless its section is folded by the chevron at the row's end) its direction,
// today's counts, the strip of the boxes and the button of the Progress view.
void practice_controls(ViewContext& view) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    side_switch(view, switch_choice(&Settings::practice));
    if (!app.practising()) return;
    side_chevron(app, switch_choice(&Settings::practice_folded));
    if (app.settings.practice_folded) return;
    gap(8.0f);
    constexpr std::array directions{PracticeDirection::spanish_to_english, PracticeDirection::english_to_spanish};
    const std::size_t selected = app.settings.practice_direction == directions[0] ? 0 : 1;
    if (const auto clicked = choice_box({labels.recognise_direction, labels.recall_direction}, selected)) {
        app.set_practice_direction(directions[*clicked]);
    }
    if (app.settings.practice_direction == PracticeDirection::english_to_spanish) {
        gap(8.0f);
        side_switch(view, switch_choice(&Settings::type_answer));
    }
    gap(8.0f);
    const PracticeCounts& counts = app.practice.counts(app.deck, app.settings.practice_direction);
    wrapped_text(practice_counts_text(labels, counts, app.practice.notice()), text_style::message);
    gap(6.0f);
    box_strip(counts);
    gap(8.0f);
    const ScopedFont small(font(text_style::small_button));
    if (text_button(labels.progress_label, "progress", ImVec2(0.0f, 28.0f))) app.set_progress_shown(true);
}

// What is wrong with the cards file.
void own_cards_notice(ViewContext& view) {
    if (const std::string notice = view.app.own_cards_notice(view.labels); !notice.empty()) {
        gap(6.0f);
        wrapped_text(notice, text_style::message);
    }
}

}  // namespace

void show_side_panel(ViewContext& view) {
    TavorinApp& app = view.app;
    const Labels& labels = view.labels;
    logo(view);
    gap(12.0f);
    ImGui::BeginChild("##side_scroll", ImVec2(0, std::max(ImGui::GetContentRegionAvail().y, 80.0f)));
    heading(labels.language);
    gap(8.0f);
    language_box(view);
    section_break();
    heading(labels.levels);
    gap(8.0f);
    for (const Level level : all_levels) level_row(view, level);
    if (app.deck.shows_categories()) {
        section_break();
        heading(labels.category_label);
        gap(8.0f);
        category_selector(view);
    }
    section_break();
    side_switch(view, switch_choice(&Settings::auto_scroll));
    gap(8.0f);
    const float slider_width = ImGui::GetContentRegionAvail().x - 40.0f;
    if (const auto seconds = interval_slider("##side_interval", app.settings.auto_scroll_interval, slider_width)) {
        app.set_interval(*seconds);
    }
    ImGui::SameLine();
    ImGui::Text("%g", static_cast<double>(app.settings.auto_scroll_interval));
    gap(12.0f);
    side_switch(view, switch_choice(&Settings::show_transcription));
    gap(8.0f);
    side_switch(view, switch_choice(&Settings::show_translation));
    gap(8.0f);
    read_aloud_switches(view);
    gap(8.0f);
    practice_controls(view);
    gap(16.0f);
    if (text_button(labels.fullscreen_label, "fullscreen", ImVec2(ImGui::GetContentRegionAvail().x, 36.0f))) {
        app.set_fullscreen(view.shell, true);
    }
    separator();
    gap(8.0f);
    {
        // "Add card" shares the row of the export, so the panel still fits in the window's height.
        const ScopedFont small(font(text_style::small_button));
        const float half = std::floor((ImGui::GetContentRegionAvail().x - 8.0f) * 0.5f);
        if (text_button(labels.export_notes, "export", ImVec2(half, 28.0f))) app.export_notes(labels);
        ImGui::SameLine(0.0f, 8.0f);
        if (text_button(labels.add_card, "add_card", ImVec2(ImGui::GetContentRegionAvail().x, 28.0f))) {
            app.open_card_form();
        }
    }
    if (app.session_state.export_status) {
        gap(6.0f);
        wrapped_text(*app.session_state.export_status, text_style::message);
    }
    if (const std::string_view notice = app.notes_file_notice(labels); !notice.empty()) {
        gap(6.0f);
        wrapped_text(notice, text_style::message);
    }
    own_cards_notice(view);
    ImGui::EndChild();
}

}  // namespace tavorin
