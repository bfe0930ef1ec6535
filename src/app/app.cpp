/*
 * Builds the program's state from its files and keeps settings, deck, practice and notes in step
 * as the learner acts. Choices with side effects go through setters, which also renew today's list
 * or the typing field's claim to the keyboard. An answer goes to practice first and then moves the
 * deck. Settings are written when their snapshot differs from the last one, notes at every
 * accepted edit, and failed saves of notes and answers are retried by the frame clock.
 */
#include "app/app.h"

#include <algorithm>

#include "app/deadlines.h"
#include "core/text.h"

namespace tavorin {
namespace {

// The previous run's choices as start-up takes them: its dead writers' temporaries cleared first, an empty
// level list read as every level, the interval brought into its range and to its steps.
SettingsFile settings_at_start(const DataDir& dir) {
    remove_stale_temporaries(dir);
    SettingsFile file = read_settings_file(dir);
    Settings& settings = file.settings;
    if (settings.active_levels.empty()) settings.active_levels.assign(all_levels.begin(), all_levels.end());
    settings.auto_scroll_interval = normalized_interval(settings.auto_scroll_interval);
    return file;
}

// A file that could not be saved is tried again once the delay has passed since its last try; the first frame that
// finds it unsaved counts as a try (an answer's save knows no clock).
template <typename Save>
void retry_when_due(std::optional<double>& tried, bool unsaved, double now, Save save) {
    // With no clock yet, a failure seen at 10.0 only sets `tried` to 10.0; save() first runs at
    // 10.0 + save_retry_delay, and if it fails the wait starts again from there. Once saved by any
    // route the clock is dropped, so a later failure gets its full wait.
    if (!unsaved) return tried.reset();
    if (tried && now - *tried < save_retry_delay) return;
    if (tried && save()) return tried.reset();
    tried = now;
}

const std::vector<Expression>& loaded_cards(OwnCardsStore& store) {
    store.load();
    return store.cards();
}

}  // namespace

// std::move here is only a cast: the private constructor takes a reference, so `sources.data_dir`
// is still whole when settings_at_start reads it, whichever argument is evaluated first. Taking
// AppSources by value there would break this.
TavorinApp::TavorinApp(AppSources sources) : TavorinApp(std::move(sources), settings_at_start(sources.data_dir)) {}

// Members are initialised in the order app.h declares them, whatever this list says. The stores
// need `data_dir`, the deck needs `own_cards` and `settings`, and the writer and clock are moved
// from only after `own_cards` and `practice` have been given them.
TavorinApp::TavorinApp(AppSources&& sources, SettingsFile start)
    : data_dir(std::move(sources.data_dir)),
      notes_store(data_dir, sources.note_writer, sources.note_save_diagnosis),
      own_cards(data_dir, sources.writer, sources.note_save_diagnosis),
      settings(std::move(start.settings)),
      deck(load_expressions(sources.collection_text), loaded_cards(own_cards), settings.active_levels,
           sources.rng ? *sources.rng : thread_rng()),
      notes(notes_store.load()),
      practice(data_dir, sources.writer, sources.system_clock),
      recall_hints(load_recall_hints(sources.recall_hints_text).value_or(RecallHints{})),
      system_clock_(std::move(sources.system_clock)),
      writer_(std::move(sources.writer)),
      rejected_settings_(std::move(start.rejected_text)) {
    // The saved position belongs to the ordinary list, so it is restored before practice narrows
    // the deck. The shown card is noted last, once the list is final.
    deck.restore_position(settings.index);
    if (settings.practice) set_practice(true);
    offer_typing_keyboard();
    note_shown_card();
}

Settings TavorinApp::settings_snapshot() const {
    Settings snapshot = settings;
    snapshot.index = deck.ordinary_index();
    return snapshot;
}

void TavorinApp::write_settings_if_changed() {
    // `saved_settings_` starts empty and so differs from any snapshot: the first call always
    // writes. The position is part of the comparison, so moving to another card is enough for a
    // new write.
    Settings snapshot = settings_snapshot();
    if (saved_settings_ == snapshot) return;
    // A file that was there but could not be read is kept before it is replaced, once.
    if (rejected_settings_ && keep_rejected_settings(data_dir, *rejected_settings_, writer_)) rejected_settings_.reset();
    // A failed write is not retried until a choice changes again.
    write_settings(data_dir, snapshot, writer_);
    saved_settings_ = std::move(snapshot);
}

bool TavorinApp::set_note(const std::string& key, std::string text, double now) {
    const auto stored = notes.find(key);
    if (!note_edit_allowed(stored == notes.end() ? std::string_view() : std::string_view(stored->second), text)) {
        return false;
    }
    // White space alone removes the entry, so no blank note stays in the map.
    if (trim_white_space(text).empty()) {
        notes.erase(key);
    } else {
        notes.insert_or_assign(key, std::move(text));
    }
    if (notes_store.save(notes)) {
        session_state.notes_tried_time.reset();
    } else {
        session_state.notes_tried_time = now;
    }
    // A failed save still counts as an accepted edit: the text is in `notes`, and true tells the
    // caller only that it was not refused.
    session_state.note_edit_time = now;
    return true;
}

void TavorinApp::note_text_refused(double now) { session_state.note_refused_time = now; }

bool TavorinApp::note_limit_shown(double now) const {
    const std::optional<double> refused = session_state.note_refused_time;
    return refused && now - *refused < note_limit_shown_seconds;
}

// Each file has its own clock, so notes that keep failing do not delay the answers.
void TavorinApp::retry_saves(double now) {
    retry_when_due(session_state.notes_tried_time, notes_store.unsaved(), now, [this] { return notes_store.retry(); });
    retry_when_due(session_state.progress_tried_time, practice.unsaved(), now, [this] { return practice.retry_save(); });
}

// These calls bypass retry_when_due, since at exit there is no later frame to wait for.
void TavorinApp::save_before_exit() {
    notes_store.flush();
    practice.retry_save();
}

void TavorinApp::export_notes(const Labels& labels) {
    // No status leaves the previous export's message standing.
    std::optional<std::string> status =
        export_notes_markdown({data_dir, deck.expressions(), notes, labels, system_clock_()}, writer_);
    if (status) session_state.export_status = std::move(status);
}

void TavorinApp::set_fullscreen(Shell& shell, bool on) {
    session_state.fullscreen = on;
    shell.set_fullscreen(on);
}

// Turning practice on while it is already on takes today's list anew, which set_practice_direction
// relies on. The answers are loaded before the list is chosen from them. The function given to the
// deck reads the direction when it runs, and its `this` stays valid because the class cannot be
// copied or moved.
void TavorinApp::set_practice(bool on) {
    settings.practice = on;
    if (!on) return deck.end_narrowing();
    practice.load();
    deck.narrow([this](const std::vector<std::size_t>& matching) {
        return practice.todays_cards(deck.expressions(), matching, settings.practice_direction);
    });
}

void TavorinApp::set_practice_direction(PracticeDirection direction) {
    // Choosing the direction already set must not restart today's list.
    if (settings.practice_direction == direction) return;
    settings.practice_direction = direction;
    if (practising()) set_practice(true);
    offer_typing_keyboard();
}

// The position alone is not enough: when an answer takes away the card at position 0, the next one
// may stand at 0 too. An empty deck counts as empty Spanish, here and in note_shown_card, so it
// does not look like a change on every frame.
bool TavorinApp::shown_card_changed() const {
    const std::string_view spanish = deck.empty() ? std::string_view() : deck.current_expression().spanish;
    return deck.current_index() != session_state.shown_index || deck.list_version() != session_state.shown_list_version ||
           spanish != session_state.shown_spanish;
}

void TavorinApp::note_shown_card() {
    session_state.shown_index = deck.current_index();
    session_state.shown_list_version = deck.list_version();
    session_state.shown_spanish = deck.empty() ? std::string() : deck.current_expression().spanish;
}

// False only on an unturned English to Spanish prompt.
bool TavorinApp::spanish_shown() const {
    return !shows_prompt_only() || settings.practice_direction == PracticeDirection::spanish_to_english;
}

void TavorinApp::answer(Answer given) {
    if (!practising() || !session_state.card_turned || deck.empty()) return;
    // The study day is brought up to date before recording, so the answer counts for the day it is
    // given. A card shown at 03:59 and answered at 04:01 falls in the new day: the list is then
    // taken anew instead of stepping on in yesterday's.
    const bool new_day = practice.follow_the_clock();
    const std::optional<AnswerCheck>& check = session_state.answer_check;
    practice.record(deck.current_expression(), settings.practice_direction, given,
                    check ? std::optional(check->verdict) : std::nullopt);
    if (new_day) {
        deck.narrow_again();
    } else {
        deck.answer_current(given);
    }
}

std::string_view TavorinApp::notes_file_notice(const Labels& labels) const {
    if (!notes_store.damaged()) return {};
    return notes_store.damaged_copy_kept() ? labels.notes_damaged : labels.notes_damaged_not_copied;
}

void TavorinApp::set_auto_scroll(bool on, std::optional<double> restart_at) {
    settings.auto_scroll = on;
    if (on && restart_at) session_state.last_advance_time = *restart_at;
}

void TavorinApp::set_interval(float seconds) {
    settings.*interval_choice.field = normalized_interval(seconds);
}

// The typing field is offered last because types_the_answer() reads switches that may just have
// changed; turning one off withdraws the offer in the same way.
void TavorinApp::set_switch(bool Settings::*field, bool on) {
    if (field == &Settings::practice) {
        set_practice(on);
    } else if (field == &Settings::auto_scroll) {
        set_auto_scroll(on);
    } else {
        settings.*field = on;
    }
    offer_typing_keyboard();
}

void TavorinApp::offer_typing_keyboard() { session_state.typed_answer_wants_keyboard = types_the_answer(); }

bool TavorinApp::types_the_answer() const {
    return settings.type_answer && practising() && !settings.auto_scroll &&
           settings.practice_direction == PracticeDirection::english_to_spanish;
}

void TavorinApp::check_typed_answer() {
    if (!types_the_answer() || deck.empty()) return;
    const std::string& right = deck.current_expression().spanish;
    const std::vector<std::string_view> others = same_meaning(recall_hints, right);
    // The namespace is needed: the member of the same name hides the free function.
    session_state.answer_check = tavorin::check_typed_answer(session_state.typed_answer, right, others);
}

std::optional<Answer> TavorinApp::suggested_answer() const {
    if (!session_state.card_turned || !session_state.answer_check) return std::nullopt;
    return session_state.answer_check->suggested;
}

// Only a preview: nothing is recorded. A card without progress in this direction is passed as
// nullopt, and an empty deck gives 0.
int TavorinApp::interval_if_answered(Answer given) const {
    if (deck.empty()) return 0;
    const CardProgress* before = practice.progress().find(deck.current_expression().spanish, settings.practice_direction);
    return interval_after(before ? std::optional(*before) : std::nullopt, given, practice.today());
}

// Meant for a list already found empty. If cards still pass the filter while practising, it is
// today's list that has run out; otherwise the search text decides, and a search of only spaces
// counts as none.
TavorinApp::EmptyList TavorinApp::empty_list() const {
    if (practising() && !deck.filtered().empty()) return EmptyList::day_done;
    return trim_white_space(deck.search_text()).empty() ? EmptyList::no_cards : EmptyList::no_matches;
}

void TavorinApp::more_new_cards() {
    if (!practising()) return;
    practice.add_new_cards(settings.practice_direction);
    deck.narrow_again();
}

DayDone TavorinApp::day_done() {
    const PracticeDirection direction = settings.practice_direction;
    const PracticeCounts& counts = practice.counts(deck, direction);
    // Study day and calendar day are both given because they differ between midnight and 04:00: at
    // 02:00 the calendar has moved on and the study day has not. The last figure is 0 once no
    // unseen card is left.
    return {practice.next_day(deck, direction), practice.today(), calendar_day_now(system_clock_()),
            counts.unseen > 0 ? new_cards_per_day + practice.more_new(direction) : 0};
}

void TavorinApp::practise_ahead() {
    // The list is taken anew only if the next day brought cards.
    if (practising() && practice.take_in_next_day(deck, settings.practice_direction)) deck.narrow_again();
}

void TavorinApp::follow_the_study_day() {
    if (practising() && practice.follow_the_clock()) deck.narrow_again();
}

}  // namespace tavorin
