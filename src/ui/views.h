#pragma once
// The views, drawn from inside the frame update.
#include "app/app.h"
#include "app/audio.h"
#include "app/shell.h"
#include "ui/colors.h"
#include "ui/controls.h"
#include "ui/images.h"
#include "ui/scoped.h"
#include "ui/text_layout.h"
#include "ui/theme.h"

namespace tavorin {

struct ViewContext {
    TavorinApp& app;
    const Labels& labels;
    Shell& shell;
    Audio& audio;

    // What a button hands the learner action it does, as its key does.
    ActionContext action_context() const { return {app, shell, audio, shell.frame_clock()}; }
};

void show_side_panel(ViewContext& view);
void show_main_area(ViewContext& view);
void show_fullscreen(ViewContext& view);
// The form of a card of the learner's, in place of the card.
void show_card_form(ViewContext& view);
// The Progress view: the learner's practice in figures and charts, in place of the card.
void show_progress_view(ViewContext& view);

// The card of one expression, drawn into a region of `size` at the cursor.
void show_card(ViewContext& view, ImVec2 size, const Expression& expression, const LevelColor& color);
// The card centred in the space left: at most `max_width` wide, leaving `reserved_below` for the buttons.
void show_centered_card(ViewContext& view, float max_width, float reserved_below, const Expression& expression,
                        const LevelColor& color);
// Heading, field and counter of the note of the expression keyed by `key`.
void notes_editor(ViewContext& view, const std::string& key);
// Typing the answer: on the recall prompt the field and its accent buttons; on the answer side the typed answer
// under the card's, letter by letter, and what it was.
void typed_answer_field(ViewContext& view, float available);
void typed_answer_comparison(ViewContext& view, float available);
// Previous / shuffle / next, in a row of width at most `row_width`.
void navigation_buttons(ViewContext& view, float row_width, float gap_width, float height);
// While practising, under the card: "Show answer", or once the card is turned "Not yet" and "Know it" with, under
// each, when it would bring the card back (in a line of `answer_interval_height` below the row).
void practice_buttons(ViewContext& view, float row_width, float gap_width, float height);
inline constexpr float answer_interval_height = 22.0f;

}  // namespace tavorin
