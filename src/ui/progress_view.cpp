// The Progress view, in place of the card: today's answers and the days in a row, the calendar of answers, the
// cards learned over time, the cards due in the next days, retention and the stability bands. Drawn with the
// toolkit's own shapes; laid out by the width it is given, in two columns when there is room.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/progress_text.h"
#include "ui/views.h"

namespace tavorin {
namespace {

constexpr float header_height = 32.0f;
constexpr float two_columns_from = 700.0f;  // narrower: one column, which scrolls
constexpr float column_gap = 32.0f;
constexpr float row_gap = 28.0f;
constexpr float heading_gap = 10.0f;
constexpr float axis_gap = 4.0f;
constexpr float cell_gap = 2.0f;
constexpr float dot_radius = 3.5f;
constexpr float max_cell = 32.0f;
constexpr float one_column_chart = 160.0f;
constexpr float least_chart = 120.0f;
constexpr float most_chart = 520.0f;
const TextStyle& heading_style = text_style::card_heading;
const TextStyle& axis_style = text_style::value;

// What every chart draws from.
struct Charts {
    const Labels& labels;
    const ProgressSummary& summary;
    StudyDay today;
    float chart_height;
};

// A chart's place: its top left corner and its width. Each chart returns the height it took.
using Chart = float (*)(const Charts& charts, ImVec2 at, float width);

ImU32 color(unsigned rgb, float alpha = 1.0f) { return ImGui::ColorConvertFloat4ToU32(palette::vec(rgb, alpha)); }

void draw_text(ImVec2 at, std::string_view text, const TextStyle& style) {
    ImFont* f = font(style);
    ImGui::GetWindowDrawList()->AddText(f, drawn_font_size(*f), at, palette::rgb(style.color), text.data(),
                                        text.data() + text.size());
}

// Ends at `right`.
void draw_text_left_of(float right, float y, std::string_view text, const TextStyle& style) {
    draw_text(ImVec2(right - text_size(text, style).x, y), text, style);
}

float heading(ImVec2 at, std::string_view text) {
    draw_text(at, text, heading_style);
    return text_size(text, heading_style).y + heading_gap;
}

// Of the answers of the busiest day: a quarter, a half, three quarters, all.
float calendar_shade(std::uint32_t answers, std::uint32_t busiest) {
    return std::ceil(4.0f * static_cast<float>(answers) / static_cast<float>(busiest)) / 4.0f;
}

// From one square's corner to the next's: as wide as the column lets the weeks be.
float calendar_pitch(float width) { return std::min(std::floor(width / calendar_weeks), max_cell); }

// One square a day, a column a week from Monday down; the rest of this week stays empty.
float calendar(const Charts& c, ImVec2 at, float width) {
    const float top = at.y + heading(at, fill_in(c.labels.calendar_heading, {std::to_string(calendar_weeks)}));
    const std::vector<std::uint32_t>& days = c.summary.calendar;
    const float pitch = calendar_pitch(width);
    const std::uint32_t busiest = std::max<std::uint32_t>(1, days.empty() ? 1 : *std::ranges::max_element(days));
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    std::optional<std::size_t> hovered;
    for (std::size_t day = 0; day < days.size(); ++day) {
        const ImVec2 min(at.x + static_cast<float>(day / 7) * pitch, top + static_cast<float>(day % 7) * pitch);
        const ImVec2 max(min.x + pitch - cell_gap, min.y + pitch - cell_gap);
        const ImU32 fill = days[day] == 0 ? palette::rgb(palette::widget_fill)
                                          : color(palette::accent, calendar_shade(days[day], busiest));
        draw_list->AddRectFilled(min, max, fill, 2.0f);
        if (ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(min, max)) hovered = day;
    }
    if (hovered) {
        const StudyDay day = c.summary.calendar_start + std::chrono::days(static_cast<int>(*hovered));
        ImGui::SetTooltip("%s", day_answers_text(c.labels, day, days[*hovered]).c_str());
    }
    return top - at.y + 7.0f * pitch;
}

// The value at the top of the axis, "0" at its foot, and the first and last day under the chart.
float axis_labels(ImVec2 min, ImVec2 max, std::uint32_t top_value, std::string_view first, std::string_view last) {
    draw_text_left_of(min.x - axis_gap * 2.0f, min.y, std::to_string(top_value), axis_style);
    const float line = text_size("0", axis_style).y;
    draw_text_left_of(min.x - axis_gap * 2.0f, max.y - line, "0", axis_style);
    draw_text(ImVec2(min.x, max.y + axis_gap), first, axis_style);
    draw_text_left_of(max.x, max.y + axis_gap, last, axis_style);
    return axis_gap + line;
}

// Room at the left for the axis' largest value.
float axis_room(std::uint32_t top_value) {
    return text_size(std::to_string(top_value), axis_style).x + axis_gap * 3.0f;
}

void frame_lines(ImVec2 min, ImVec2 max) {
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddLine(ImVec2(min.x, max.y), max, palette::rgb(palette::border));
    draw_list->AddLine(min, ImVec2(max.x, min.y), color(palette::border, 0.5f));
}

float no_answers_yet(const Charts& c, ImVec2 min, float width) {
    const ImVec2 size = text_size(c.labels.no_answers_yet, text_style::empty_list);
    draw_text(ImVec2(min.x + std::floor((width - size.x) * 0.5f), min.y + std::floor((c.chart_height - size.y) * 0.5f)),
              c.labels.no_answers_yet, text_style::empty_list);
    return c.chart_height;
}

// The cards learned at the end of each day, as a line; its axis labelled with its largest value.
float learned_line(const Charts& c, ImVec2 at, float width) {
    const float top = at.y + heading(at, c.labels.learned_heading);
    const std::vector<std::uint32_t>& learned = c.summary.learned;
    if (learned.empty()) return top - at.y + no_answers_yet(c, ImVec2(at.x, top), width);
    const std::uint32_t top_value = std::max<std::uint32_t>(1, *std::ranges::max_element(learned));
    const ImVec2 min(at.x + axis_room(top_value), top);
    const ImVec2 max(at.x + width - dot_radius, top + c.chart_height);  // room for today's dot
    frame_lines(min, max);
    std::vector<ImVec2> points;
    points.reserve(learned.size());
    // Today at the right end, a lone day too.
    const float step = learned.size() > 1 ? (max.x - min.x) / static_cast<float>(learned.size() - 1) : 0.0f;
    const float first_x = learned.size() > 1 ? min.x : max.x;
    for (std::size_t day = 0; day < learned.size(); ++day) {
        const float share = static_cast<float>(learned[day]) / static_cast<float>(top_value);
        points.emplace_back(first_x + step * static_cast<float>(day), max.y - share * (max.y - min.y));
    }
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddPolyline(points.data(), static_cast<int>(points.size()), palette::rgb(palette::accent),
                           ImDrawFlags_None, 2.0f);
    draw_list->AddCircleFilled(points.back(), dot_radius, palette::rgb(palette::accent));
    const std::string first = day_text(c.summary.learned_start);
    return top - at.y + c.chart_height + axis_labels(min, max, top_value, first, c.labels.today);
}

// A small square of the colour, then its name; where the next one may start.
float legend_entry(ImVec2 at, unsigned rgb, std::string_view name) {
    const float line = text_size(name, axis_style).y;
    const float side = std::floor(line * 0.7f);
    const float square_top = at.y + std::floor((line - side) * 0.5f);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x, square_top), ImVec2(at.x + side, square_top + side),
                                              palette::rgb(rgb), 2.0f);
    draw_text(ImVec2(at.x + side + 6.0f, at.y), name, axis_style);
    return at.x + side + 6.0f + text_size(name, axis_style).x + 16.0f;
}

// Due and new, at the right of the heading's row.
void forecast_legend(const Labels& labels, ImVec2 at, float width) {
    const float due = text_size(labels.due_legend, axis_style).x;
    const float fresh = text_size(labels.new_legend, axis_style).x;
    const float square = std::floor(text_size("0", axis_style).y * 0.7f) + 6.0f;
    float x = at.x + width - (2.0f * square + due + fresh + 16.0f);
    const float y = at.y + text_size(labels.due_legend, heading_style).y - text_size("0", axis_style).y;
    x = legend_entry(ImVec2(x, y), palette::accent, labels.due_legend);
    legend_entry(ImVec2(x, y), palette::new_cards, labels.new_legend);
}

// The cards due on each of the next days as bars; today's also holds the new cards its list brings, on top.
float forecast(const Charts& c, ImVec2 at, float width) {
    const ProgressSummary& s = c.summary;
    const float top = at.y + heading(at, fill_in(c.labels.due_heading, {std::to_string(forecast_days)}));
    forecast_legend(c.labels, at, width);
    std::uint32_t top_value = std::max<std::uint32_t>(1, s.due[0] + static_cast<std::uint32_t>(s.new_today));
    for (const std::uint32_t cards : s.due) top_value = std::max(top_value, cards);
    const ImVec2 min(at.x + axis_room(top_value), top);
    const ImVec2 max(at.x + width, top + c.chart_height);
    frame_lines(min, max);
    const float pitch = (max.x - min.x) / forecast_days;
    const float bar = std::max(1.0f, std::floor(pitch * 0.75f));
    const float per_card = (max.y - min.y) / static_cast<float>(top_value);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    for (int day = 0; day < forecast_days; ++day) {
        const float left = std::floor(min.x + pitch * static_cast<float>(day));
        const std::uint32_t due = s.due[static_cast<std::size_t>(day)];
        const float due_top = max.y - per_card * static_cast<float>(due);
        if (due > 0) draw_list->AddRectFilled(ImVec2(left, due_top), ImVec2(left + bar, max.y), palette::rgb(palette::accent));
        if (day == 0 && s.new_today > 0) {
            const float new_top = due_top - per_card * static_cast<float>(s.new_today);
            draw_list->AddRectFilled(ImVec2(left, new_top), ImVec2(left + bar, due_top), palette::rgb(palette::new_cards));
        }
    }
    const std::string last = day_text(c.today + std::chrono::days(forecast_days - 1));
    return top - at.y + c.chart_height + axis_labels(min, max, top_value, c.labels.today, last);
}

// A bar a stability band, in the strip's colours: its count above it, its edges under it. `top`: below the
// headings; the whole as tall as a chart with one heading.
float bands(const Charts& c, ImVec2 at, float width, float top) {
    const auto& counts = c.summary.bands;
    const std::uint32_t top_value = std::max<std::uint32_t>(1, *std::ranges::max_element(counts));
    const float line = text_size("0", axis_style).y;
    const float one_heading = text_size("0", heading_style).y + heading_gap;
    const float chart_top = top + line + axis_gap;
    const float bottom = std::max(chart_top + 40.0f, at.y + one_heading + c.chart_height);
    const float pitch = width / static_cast<float>(counts.size());
    const float bar = std::floor(pitch * 0.6f);
    ImDrawList* draw_list = ImGui::GetWindowDrawList();
    draw_list->AddLine(ImVec2(at.x, bottom), ImVec2(at.x + width, bottom), palette::rgb(palette::border));
    for (std::size_t band = 0; band < counts.size(); ++band) {
        const float centre = at.x + pitch * (static_cast<float>(band) + 0.5f);
        const float height = (bottom - chart_top) * static_cast<float>(counts[band]) / static_cast<float>(top_value);
        const float left = std::floor(centre - bar * 0.5f);
        if (counts[band] > 0) {
            draw_list->AddRectFilled(ImVec2(left, bottom - height), ImVec2(left + bar, bottom),
                                     palette::rgb(palette::box_fill[band]), 2.0f);
        }
        const std::string count = std::to_string(counts[band]);
        draw_text(ImVec2(std::floor(centre - text_size(count, axis_style).x * 0.5f), bottom - height - line - axis_gap),
                  count, axis_style);
        const std::string edges = band_text(band);
        draw_text(ImVec2(std::floor(centre - text_size(edges, axis_style).x * 0.5f), bottom + axis_gap), edges,
                  axis_style);
    }
    return bottom + axis_gap + line - at.y;
}

// Retention beside its aim, then the stability bands.
float retention_and_bands(const Charts& c, ImVec2 at, float width) {
    const std::string retention = retention_text(c.labels, c.summary.retention);
    draw_text(at, retention, text_style::position);
    ImVec2 below(at.x, at.y + text_size(retention, text_style::position).y + heading_gap * 1.5f);
    if (const std::string typed = typed_share_text(c.labels, c.summary.typed); !typed.empty()) {
        draw_text(ImVec2(below.x, below.y - heading_gap), typed, text_style::caption);
        below.y += text_size(typed, text_style::caption).y + heading_gap * 0.5f;
    }
    const float top = below.y + heading(below, c.labels.bands_heading);
    return bands(c, at, width, top);
}

constexpr std::array<Chart, 4> chart_order{calendar, learned_line, forecast, retention_and_bands};

// Each chart's height in a row of two: the first row as tall as the calendar (or a chart's least), the second
// the rest of the room, so that both fit without scrolling.
std::array<float, 2> chart_heights(ImVec2 room, float column) {
    const float beside_chart = text_size("0", heading_style).y + heading_gap + text_size("0", axis_style).y + axis_gap;
    const float first = std::max(7.0f * calendar_pitch(column), least_chart);
    const float second = room.y - 2.0f * beside_chart - row_gap - first;
    return {first, std::clamp(std::floor(second), least_chart, most_chart)};
}

// The charts in rows of two (or one), each row as tall as its tallest chart. Leaves the cursor below them.
void charts(const Labels& labels, const ProgressSummary& summary, StudyDay today) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    const bool two = room.x >= two_columns_from;
    const std::size_t per_row = two ? 2 : 1;
    const float column = two ? std::floor((room.x - column_gap) * 0.5f) : room.x;
    const std::array<float, 2> heights = two ? chart_heights(room, column) : std::array{one_column_chart, one_column_chart};
    float y = origin.y;
    for (std::size_t first = 0; first < chart_order.size(); first += per_row) {
        const Charts context{labels, summary, today, heights[first < 2 ? 0 : 1]};
        float row_height = 0.0f;
        for (std::size_t i = first; i < first + per_row; ++i) {
            const float x = origin.x + static_cast<float>(i - first) * (column + column_gap);
            row_height = std::max(row_height, chart_order[i](context, ImVec2(x, y), column));
        }
        y += row_height + row_gap;
    }
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(room.x, y - origin.y - row_gap));
}

// A direction's button, filled with the accent while it is the one shown.
bool direction_button(std::string_view label, const char* id, bool chosen, ImVec2 size) {
    const ImVec4 fill = chosen ? palette::vec(palette::accent, 0.35f) : palette::vec(palette::widget_fill);
    const ImVec4 hovered = chosen ? palette::vec(palette::accent, 0.45f) : palette::vec(palette::hovered_fill);
    const ScopedColors colors({{ImGuiCol_Button, fill}, {ImGuiCol_ButtonHovered, hovered}});
    return text_button(label, id, size);
}

RowItem direction_item(TavorinApp& app, std::string_view label, const char* id, PracticeDirection direction) {
    const ImVec2 size(ImGui::CalcTextSize(label.data(), label.data() + label.size()).x +
                          ImGui::GetStyle().FramePadding.x * 2.0f,
                      header_height);
    return {size, 8.0f, [&app, label, id, direction](ImVec2 drawn) {
                if (direction_button(label, id, app.progress_direction() == direction, drawn)) {
                    app.set_progress_direction(direction);
                }
            }};
}

// Back and the view's name at the left, the two directions at the right.
void header(ViewContext& view) {
    const Labels& labels = view.labels;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    const ScopedFont small(font(text_style::small_button));
    if (text_button(labels.back, "progress_back", ImVec2(0.0f, header_height))) view.app.set_progress_shown(false);
    const float title_x = ImGui::GetItemRectMax().x + 16.0f;
    place_in_row(title_x, start.y, header_height, text_size(labels.progress_label, text_style::title).y);
    text(labels.progress_label, text_style::title);
    const std::array items{
        direction_item(view.app, labels.recognise_direction, "progress_recognise", PracticeDirection::spanish_to_english),
        direction_item(view.app, labels.recall_direction, "progress_recall", PracticeDirection::english_to_spanish)};
    right_aligned_row(items, start.x + width, start.y, header_height);
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, header_height));
}

void headline(const Labels& labels, const ProgressSummary& summary) {
    text(answers_today_text(labels, summary.answers_today) + "   \u00B7   " + streak_text(labels, summary.streak_days),
         text_style::title);
}

}  // namespace

void show_progress_view(ViewContext& view) {
    header(view);
    gap(14.0f);
    const ProgressSummary& summary = view.app.progress_summary();
    ImGui::BeginChild("##progress", ImVec2(0.0f, 0.0f));
    headline(view.labels, summary);
    gap(18.0f);
    charts(view.labels, summary, view.app.practice.today());
    ImGui::EndChild();
}

}  // namespace tavorin
