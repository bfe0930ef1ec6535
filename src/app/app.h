#pragma once
// TavorinApp: the one record that holds the whole state of the running program.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/card_form.h"
#include "app/deck.h"
#include "app/practice.h"
#include "app/shell.h"
#include "core/notes.h"
#include "core/answer_check.h"
#include "core/files.h"
#include "core/labels.h"
#include "core/own_cards.h"
#include "core/recall_hints.h"
#include "core/settings.h"

namespace tavorin {

// What the record is built from; tests build one in a temporary folder with a seeded generator.
struct AppSources {
    std::string_view collection_text;
    DataDir data_dir;
    std::mt19937_64* rng = nullptr;  // the thread's generator when absent
    std::function<std::chrono::system_clock::time_point()> system_clock = [] {
        return std::chrono::system_clock::now();
    };
    FileWriter writer = write_file_atomic;
    // Notes are rewritten at every keystroke: the frame update flushes them once the typing pauses.
    FileWriter note_writer = write_file_unflushed;
    // Why a note could not be saved, told from the folder after the failure.
    SaveDiagnosis note_save_diagnosis = save_problem;
    // What recall prompts show under the English, by card (assets/recall_hints.json); none when empty.
    std::string_view recall_hints_text;
};

// What passes with the session and is never saved: the view shown, the clocks of the fade-in and of the
// automatic advance, the swipe in progress, the last export's message.
struct SessionState {
    bool fullscreen = false;
    float swipe_distance = 0.0f;
    // The card for which `card_shown_time` was taken: its position, and the card there (a search or an answer
    // may put another card at the same position).
    std::size_t shown_index = 0;
    std::string shown_spanish;
    double card_shown_time = 0.0;
    double last_advance_time = 0.0;
    // A text field has the keyboard: the automatic step waits, so typing never spills onto the next card.
    bool advance_held = false;
    // The automatic presentation's step (or turn) is due and waits for speech or a recording, which ask for
    // their own frames meanwhile.
    bool step_waits_for_sound = false;
    bool turn_waits_for_sound = false;
    double note_edit_time = 0.0;
    // The clock at which the notes field last refused text past the limit: its counter says so for a moment.
    std::optional<double> note_refused_time;
    // The clocks of the last tries of the notes and of practice's answers that could not be saved; the next try
    // comes a few seconds later.
    std::optional<double> notes_tried_time;
    std::optional<double> progress_tried_time;
    std::optional<std::string> export_status;
    // While practising: the shown card shows its answer side too.
    bool card_turned = false;
    // The Spanish typed on the recall prompt, and once the card is turned how it compares with the card's.
    std::string typed_answer;
    std::optional<AnswerCheck> answer_check;
    // A new prompt gives the typing field the keyboard, until it has it.
    bool typed_answer_wants_keyboard = false;
    // The learner asked to delete the shown card of theirs: the card asks once.
    bool asks_to_delete = false;
    // Why the last delete of a card could not be saved.
    std::optional<SaveProblem> cards_problem;
    // The deck's list version for which `shown_index` was taken: an answer may put another card at the position.
    std::uint64_t shown_list_version = 0;
    // The Progress view in place of the card, and the direction it shows: its own, not practice's, which it
    // starts from when first shown.
    bool progress_shown = false;
    std::optional<PracticeDirection> progress_direction;
};

class TavorinApp {
public:
    explicit TavorinApp(AppSources sources);
    TavorinApp(const TavorinApp&) = delete;
    TavorinApp& operator=(const TavorinApp&) = delete;

    DataDir data_dir;
    NotesStore notes_store;
    OwnCardsStore own_cards;
    // The persisted choices as read at start and changed by the controls; the position they are saved with
    // is the deck's (`settings_snapshot`).
    Settings settings;
    Deck deck;
    SessionState session_state;
    CardForm card_form;
    Notes notes;
    Practice practice;
    RecallHints recall_hints;

    // The choices as settings.json should hold them now.
    Settings settings_snapshot() const;
    // Writes settings.json when the snapshot differs from the last one written (or none was).
    void write_settings_if_changed();
    // Stores (or removes, when only white space) the note of an expression and saves all notes; `now` is the
    // frame clock, from which the notes are flushed to the disk once they have been still for a moment. A text
    // that would take the note past the limit is refused (`note_edit_allowed`): false, and the note stays.
    // Notes that could not be saved stay here and are tried again (`retry_saves`).
    bool set_note(const std::string& key, std::string text, double now);
    // The notes field refused text that did not fit within the limit; `note_limit_shown` says so for a moment.
    void note_text_refused(double now);
    bool note_limit_shown(double now) const;
    // The notes and practice's answers that could not be saved, tried again every few seconds.
    void retry_saves(double now);
    // At exit, the last try: what could not be saved is tried once more and the notes reach the disk.
    void save_before_exit();
    void export_notes(const Labels& labels);

    // Say it back works only with read-aloud on: the model voice is half of the comparison.
    bool says_it_back() const { return settings.read_aloud && settings.say_it_back; }

    // The fullscreen view: its button, its exit button and Escape.
    void set_fullscreen(Shell& shell, bool on);

    // Practice: the switch and the direction each begin today's list at its first card; off, the ordinary
    // list comes back as it was.
    void set_practice(bool on);
    void set_practice_direction(PracticeDirection direction);
    bool practising() const { return deck.narrowed(); }
    // While practising, a card not yet turned shows only its prompt: the Spanish, or in recall the English.
    bool shows_prompt_only() const { return practising() && !session_state.card_turned; }
    // The answer side of practice shows the answer, whatever the viewer's switch.
    bool translation_shown() const { return settings.show_translation || practising(); }
    // Whether the deck now shows another card than the one last noted as shown, and noting it.
    bool shown_card_changed() const;
    void note_shown_card();
    // What the side panel says of a comments.json that could not be read at start, until a note replaces it.
    std::string_view notes_file_notice(const Labels& labels) const;
    // The automatic advance on or off; `restart_at` (the presentation's Play) counts its interval anew from then,
    // while the side panel's switch leaves the clock as it is.
    void set_auto_scroll(bool on, std::optional<double> restart_at = std::nullopt);
    // Its interval, brought to the slider's steps.
    void set_interval(float seconds);
    // A persisted switch from its control, with what turning it takes along (practice, the automatic advance).
    void set_switch(bool Settings::*field, bool on);
    // Why the list shows no card: today's practice is done, a search matches nothing, or no card passes the filter.
    enum class EmptyList : std::uint8_t { day_done, no_matches, no_cards };
    EmptyList empty_list() const;
    // The automatic advance waits while a text field has the keyboard.
    bool advance_paused_for_typing() const { return settings.auto_scroll && session_state.advance_held; }
    // The frame in which the shown card became the shown card.
    bool card_just_shown(double now) const { return session_state.card_shown_time == now; }
    bool spanish_shown() const;
    // The line under the shown card's English on a recall prompt that tells it from cards of the same meaning:
    // the collection's hint, or for a card of the learner's the first letter and word count of its Spanish.
    std::string recall_hint() const;
    // "Know it" and "Not yet", once the card is turned: saved, and on to the next card of today's list.
    void answer(Answer answer);
    // "Type the answer": on the recall prompt the learner types the Spanish (not in the automatic advance, which
    // stays hands-free); turning the card compares it with the card's, which suggests an answer (Enter takes it).
    bool types_the_answer() const;
    // A new prompt, or typing turned on: the field takes the keyboard.
    void offer_typing_keyboard();
    void check_typed_answer();
    std::optional<Answer> suggested_answer() const;
    // The days after which an answer to the shown card would bring it back (0: later today), under its button.
    int interval_if_answered(Answer answer) const;
    // "Practise ahead": the cards of the next day that brings any join today's list.
    void practise_ahead();
    // "10 more new cards": that many unseen cards join today's list, beyond the day's limit.
    void more_new_cards();
    // What the finished list of today says (all_done_text).
    DayDone day_done();
    // Past 04:00 a new study day begins: today's list is taken anew.
    void follow_the_study_day();

    // The learner's own cards (app/own_cards.cpp). "Add card" opens the form with the level and category of the
    // last card made; "Edit" opens it on the shown card of the learner's.
    void open_card_form();
    void edit_shown_card();
    // "Save" and Enter: the card is saved and shown, or the form says why not and keeps what was typed. An edited
    // Spanish text takes the card's note and answers along.
    void save_card_form();
    // Escape and "Cancel": the form closes, asking first when something was typed; while it asks, they take the
    // question back. "Discard" closes it.
    void cancel_card_form();
    void discard_card_form();
    // The form in place of the card, in the normal view: no key or swipe reaches the cards meanwhile.
    bool card_form_shown() const;
    // "Show it", beside "This card already exists": the form closes on that card, shown whatever the filter.
    void show_existing_card();
    // "Delete" asks once; the card goes, its note and answers stay in their files for its return.
    void ask_to_delete_shown_card(bool asks);
    void delete_shown_card();
    bool shown_card_is_own() const;
    // The form or the Progress view stands in place of the card: no key, swipe or automatic step reaches it.
    bool cards_covered() const { return card_form_shown() || progress_shown(); }

    // The Progress view (app/progress.cpp): "Progress" in the side panel shows it, "Back" and Escape leave it. It
    // reads the practice files if practice has not yet.
    void set_progress_shown(bool shown);
    // In the normal view; the fullscreen view shows the cards over it.
    bool progress_shown() const { return session_state.progress_shown && !session_state.fullscreen; }
    PracticeDirection progress_direction() const;
    void set_progress_direction(PracticeDirection direction);
    // Its figures for its direction, following the study day; computed again only when they would change.
    const ProgressSummary& progress_summary();

    // What the side panel says of a cards.json that could not be read at start, until a card replaces it.
    // A delete that could not be saved says why, until a change of the cards is saved.
    std::string own_cards_notice(const Labels& labels) const;

private:
    TavorinApp(AppSources&& sources, SettingsFile start);

    std::optional<Settings> saved_settings_;
    std::function<std::chrono::system_clock::time_point()> system_clock_;
    FileWriter writer_;
    // The text of a settings.json that could not be read, until it is kept as settings.json.bak.
    void carry_note_and_answers(const std::string& from, const std::string& to);

    std::optional<std::string> rejected_settings_;
    // The level and category the next new card starts with: those of the last one made.
    Level next_card_level_ = Level::A1;
    std::string next_card_category_{own_cards_category};
};

}  // namespace tavorin
