#include "app/app.h"

#include <algorithm>

#include "core/text.h"

namespace tavorin {

TavorinApp::TavorinApp(AppSources sources)
    : expressions(load_expressions(sources.collection_text)),
      data_dir(std::move(sources.data_dir)),
      notes_store(data_dir, sources.note_writer),
      search_keys_(build_search_keys(expressions)),
      rng_(sources.rng ? sources.rng : &thread_rng()),
      system_clock_(std::move(sources.system_clock)),
      writer_(std::move(sources.writer)) {
    remove_stale_temporaries(data_dir);
    const Settings settings = read_settings(data_dir);
    ui_language = settings.ui_language;
    show_transcription = settings.show_transcription;
    show_translation = settings.show_translation;
    active_levels = settings.active_levels;
    if (active_levels.empty()) active_levels.assign(all_levels.begin(), all_levels.end());
    auto_scroll = settings.auto_scroll;
    auto_scroll_interval = std::clamp(settings.auto_scroll_interval, min_interval, max_interval);
    notes = notes_store.load();

    apply_filter();
    const std::size_t last = filtered.empty() ? 0 : filtered.size() - 1;
    current_index = static_cast<std::size_t>(std::min<std::uint64_t>(settings.index, last));
    shown_index = current_index;
}

void TavorinApp::apply_filter() {
    filtered = filter_expressions({expressions, search_keys_, active_levels, selected_category, search_text});
    current_index = 0;
}

void TavorinApp::toggle_level(Level level) {
    if (tavorin::toggle_level(active_levels, level)) apply_filter();
}

void TavorinApp::select_next() {
    current_index = next_index(current_index, filtered.size());
}

void TavorinApp::select_previous() {
    current_index = previous_index(current_index, filtered.size());
}

void TavorinApp::shuffle_filtered() {
    shuffle_positions(filtered, *rng_);
    current_index = 0;
}

Settings TavorinApp::settings_snapshot() const {
    return Settings{ui_language,  show_transcription,   show_translation, active_levels,
                    auto_scroll,  auto_scroll_interval, current_index};
}

void TavorinApp::write_settings_if_changed() {
    Settings snapshot = settings_snapshot();
    if (saved_settings == snapshot) return;
    // A failed write is not retried until a choice changes again.
    write_settings(data_dir, snapshot, writer_);
    saved_settings = std::move(snapshot);
}

void TavorinApp::set_note(const std::string& key, std::string text, double now) {
    if (trim_white_space(text).empty()) {
        notes.erase(key);
    } else {
        notes.insert_or_assign(key, std::move(text));
    }
    notes_store.save(notes);
    note_edit_time = now;
}

void TavorinApp::export_notes(const Labels& labels) {
    std::optional<std::string> status =
        export_notes_markdown({data_dir, expressions, notes, labels, system_clock_()}, writer_);
    if (status) export_status = std::move(status);
}

}  // namespace tavorin
