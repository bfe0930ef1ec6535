/*
 * Words the figures of a progress summary without changing them, choosing the label by the count
 * or by whether there is anything to report. Shares and band edges are rounded to whole numbers
 * only here, at the moment they become text.
 */
#include "core/progress_text.h"

#include <cmath>

namespace tavorin {
namespace {

// Halves round away from zero: a share of 0.125 reads as 13.
std::string percent(double share) { return std::to_string(std::lround(share * 100.0)); }

std::string days(double edge) { return std::to_string(std::lround(edge)); }

}  // namespace

std::string answers_text(const Labels& labels, std::size_t count) {
    if (count == 1) return std::string(labels.one_answer);
    return fill_in(labels.answers, {std::to_string(count)});
}

std::string answers_today_text(const Labels& labels, std::size_t count) {
    return fill_in(labels.answers_today, {answers_text(labels, count)});
}

std::string streak_text(const Labels& labels, std::size_t days) {
    if (days == 1) return std::string(labels.one_day_in_a_row);
    return fill_in(labels.days_in_a_row, {std::to_string(days)});
}

std::string day_answers_text(const Labels& labels, StudyDay day, std::size_t count) {
    return day_text(day) + ": " + answers_text(labels, count);
}

std::string retention_text(const Labels& labels, const Retention& retention) {
    const std::string over = std::to_string(retention_days);
    const std::optional<double> share = retention_share(retention);
    // No share means no answers to due cards, which is worded differently from a share of 0 %.
    if (!share) return fill_in(labels.retention_none, {over});
    return fill_in(labels.retention, {over, percent(*share), percent(aimed_retention)});
}

std::string typed_share_text(const Labels& labels, const TypedAnswers& typed) {
    if (typed.answers == 0) return {};
    // Divides by the typed count, so the zero case must have returned already. Each share is
    // rounded by itself: 1 and 7 of 8 read as 13 and 88.
    const auto share = [&typed](std::size_t part) { return percent(static_cast<double>(part) / static_cast<double>(typed.answers)); };
    return fill_in(labels.typed_share, {std::to_string(retention_days), share(typed.exact), share(typed.accents)});
}

std::string band_text(std::size_t band) {
    const auto& edges = stability_band_edges;
    if (band == 0) return "< " + days(edges.front()) + " d";
    // There is one band more than there are edges. This return also keeps the last line from
    // reading past the final edge; band 1 lies between edges 0 and 1.
    if (band >= edges.size()) return days(edges.back()) + "+ d";
    return days(edges[band - 1]) + "\u2013" + days(edges[band]) + " d";
}

}  // namespace tavorin
