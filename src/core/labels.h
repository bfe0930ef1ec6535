#pragma once
// Interface languages, their label sets, and category names.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"

namespace tavorin {

enum class UILanguage : std::uint8_t { Spanish, English };

// "Spanish" / "English", as stored in settings.json.
std::string_view ui_language_text(UILanguage language);
std::optional<UILanguage> parse_ui_language(std::string_view text);
// "Espanol" / "English", as the language selector shows them in both languages.
std::string_view ui_language_selector_name(UILanguage language);

struct Labels {
    std::string_view levels;
    std::string_view previous;
    std::string_view next;
    std::string_view shuffle;
    std::string_view transcription_label;
    std::string_view translation_label;
    std::string_view no_expressions;
    std::string_view app_title;
    std::string_view language;
    std::string_view fullscreen_label;
    std::string_view exit_fullscreen;
    std::string_view auto_scroll_label;
    std::string_view interval;
    std::string_view stop;
    std::string_view play;
    std::string_view examples_label;
    std::string_view keyboard_hint;
    std::string_view category_label;
    std::string_view all_categories;
    std::string_view search;
    std::string_view notes_label;
    std::string_view notes_placeholder;
    std::string_view no_matches;
    std::string_view export_notes;
    std::string_view export_done;  // two "{}" placeholders: count, then path
    std::string_view export_failed;
    std::string_view no_notes_yet;
    // comments.json could not be read at start: its copy kept, or not even that.
    std::string_view notes_damaged;
    std::string_view notes_damaged_not_copied;
    // Under the notes field while the notes could not be saved: "{}" is why, one of the two after it.
    std::string_view not_saved_yet;
    std::string_view disk_full;
    std::string_view folder_not_writable;
    std::string_view read_aloud_label;
    std::string_view slow_speech_label;
    std::string_view read_aloud_keys;  // joins the keyboard hint while read-aloud is on
    // What to do when no Spanish voice speaks: with Speech Dispatcher, when it is not installed, when it is but
    // does not start, and when it has no Spanish voice; with SAPI.
    std::string_view no_voice_speech_dispatcher;
    std::string_view speech_service_failed;
    std::string_view no_spanish_voice_speech_dispatcher;
    std::string_view no_voice_sapi;
    // While the speech service has not answered for a few seconds.
    std::string_view starting_speech_service;
    // Say it back: the switch; what to do without a microphone, per sound service; while the microphone has not
    // answered for a few seconds.
    std::string_view say_it_back_label;
    std::string_view no_microphone_pulseaudio;
    std::string_view no_microphone_winmm;
    std::string_view starting_microphone;
    std::string_view nothing_heard;  // a recording with nothing louder than the room
    std::string_view paused_while_typing;  // the automatic advance waits for a text field
    std::string_view say_it_back_keys;  // joins the keyboard hint while Say it back is on
    // Practice.
    std::string_view practice_label;
    std::string_view recognise_direction;
    std::string_view recall_direction;
    std::string_view practice_counts;  // four "{}": due, new, learned, total
    std::string_view progress_damaged;
    std::string_view progress_not_saved;
    std::string_view show_answer;
    std::string_view not_yet;
    std::string_view know_it;
    std::string_view all_done;
    std::string_view new_cards_done;    // "{}": the day's new cards, while unseen ones wait
    std::string_view more_new_cards;    // the button that brings them
    std::string_view next_later_today;  // "{}": the cards, due at 04:00 of this date
    std::string_view next_tomorrow;     // "{}": the cards
    std::string_view next_in_days;   // "{}": the days, then the cards
    std::string_view one_card;
    std::string_view cards;  // "{}": how many
    std::string_view practise_ahead;
    std::string_view practice_keys;
    // Typing the answer in recall: the switch, the field's hint.
    std::string_view type_answer_label;
    std::string_view type_the_spanish;
    // What the typed answer was: exact, right but for the accents, how many letters differ ("{}"), another card's
    // Spanish of the same meaning ("{}" that card's, then this card's).
    std::string_view typed_exact;
    std::string_view typed_accents;
    std::string_view typed_letter_differs;
    std::string_view typed_letters_differ;
    std::string_view typed_other_card;
    // Under an answer button, when the card would come back: later today, or "{}" weeks, months, years.
    std::string_view interval_today;
    std::string_view interval_weeks;
    std::string_view interval_months;
    std::string_view interval_years;
    // The learner's own cards: the side panel's button, the form, its refusals and questions, the card's buttons,
    // and what the side panel says of a cards.json that could not be read.
    std::string_view add_card;
    std::string_view new_card_heading;
    std::string_view edit_card_heading;
    std::string_view edit_card;
    std::string_view delete_card;
    std::string_view save_card;
    std::string_view cancel;
    std::string_view spanish_field;
    std::string_view english_field;
    std::string_view level_field;
    std::string_view example_spanish_hint;
    std::string_view example_english_hint;
    std::string_view spanish_empty;
    std::string_view english_empty;
    std::string_view example_half;  // "{}": the example's number
    std::string_view card_exists;
    std::string_view show_existing_card;
    std::string_view transcription_check;
    std::string_view discard_question;
    std::string_view discard;
    std::string_view keep_editing;
    std::string_view delete_question;
    std::string_view cards_damaged;
    std::string_view cards_damaged_not_copied;
    // The Progress view: its button and Back; today's answers ("{}": "12 answers", or the one); the days in a row;
    // the headings of the calendar ("{}": weeks), the learned line and the forecast ("{}": days) with its legend;
    // retention ("{}": days, the share and the aim, in per cent) or none yet; the stability bands' heading.
    std::string_view progress_label;
    std::string_view back;
    std::string_view answers_today;
    std::string_view answers;
    std::string_view one_answer;
    std::string_view days_in_a_row;
    std::string_view one_day_in_a_row;
    std::string_view calendar_heading;
    std::string_view learned_heading;
    std::string_view due_heading;
    std::string_view due_legend;
    std::string_view new_legend;
    std::string_view today;
    std::string_view retention;
    std::string_view retention_none;
    // The typed answers of the same days ("{}": days, the share exact, the share right but for the accents).
    std::string_view typed_share;
    std::string_view bands_heading;
    std::string_view no_answers_yet;
};

// The pattern with each "{}" replaced by the next value, in order.
std::string fill_in(std::string_view pattern, std::initializer_list<std::string_view> values);

// The features with keys of their own beyond the arrows and S, by whether each is on.
struct KeysInUse {
    bool read_aloud = false;
    bool say_it_back = false;
    bool practice = false;
};
// The keyboard hint, followed by the keys of each feature that is on: "Arrows: navigate · S: shuffle ·
// R: read aloud".
std::string keyboard_hint_text(const Labels& labels, const KeysInUse& in_use);

// A constant table per language; never allocates.
const Labels& labels_for(UILanguage language);

// English display name of a stored (Spanish) category name; the name itself when unknown.
std::string_view category_display_name(std::string_view stored_name);

// "Saludos (18)" in Spanish, "Saludos · Greetings (18)" in English.
std::string category_entry_text(const CategoryCount& category, UILanguage language);

}  // namespace tavorin
