#pragma once
// TavorinApp: the one record that holds the whole state of the running program.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/comments.h"
#include "core/data.h"
#include "core/files.h"
#include "core/labels.h"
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
};

struct TavorinApp {
    explicit TavorinApp(AppSources sources);

    std::vector<Expression> expressions;
    // Positions in `expressions` of the cards the user steps through.
    std::vector<std::size_t> filtered;
    std::vector<Level> active_levels;
    std::string search_text;
    std::optional<Settings> saved_settings;
    std::optional<std::string> selected_category;
    std::optional<std::string> export_status;
    Notes notes;
    std::size_t current_index = 0;
    double last_advance_time = 0.0;
    std::size_t shown_index = 0;
    double card_shown_time = 0.0;
    double note_edit_time = 0.0;
    float auto_scroll_interval = 10.0f;
    float swipe_distance = 0.0f;
    bool show_transcription = true;
    bool show_translation = true;
    UILanguage ui_language = UILanguage::English;
    bool fullscreen = false;
    bool auto_scroll = false;

    DataDir data_dir;
    NotesStore notes_store;

    void apply_filter();
    void toggle_level(Level level);
    void select_next();
    void select_previous();
    void shuffle_filtered();

    // The entry shown at `current_index`; only valid while `filtered` is not empty.
    const Expression& current_expression() const { return expressions[filtered[current_index]]; }

    Settings settings_snapshot() const;
    // Writes settings.json when the snapshot differs from the last one written (or none was).
    void write_settings_if_changed();
    // Stores (or removes, when only white space) the note of an expression and saves all notes; `now` is the
    // frame clock, from which the notes are flushed to the disk once they have been still for a moment.
    void set_note(const std::string& key, std::string text, double now);
    void export_notes(const Labels& labels);

private:
    std::vector<SearchKey> search_keys_;
    std::mt19937_64* rng_;
    std::function<std::chrono::system_clock::time_point()> system_clock_;
    FileWriter writer_;
};

}  // namespace tavorin
