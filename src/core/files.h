#pragma once
// The data directory and whole-file reads and writes.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavorin {

using DataDir = std::optional<std::filesystem::path>;

// The folder of the running executable; absent when its path cannot be obtained or has no parent.
DataDir base_dir();

// What choosing the data folder asks of the system; tests answer with a fake.
class FolderProbe {
public:
    virtual ~FolderProbe() = default;
    virtual DataDir executable_folder() const = 0;
    // The learner's own data folder for this program; absent when the system names none.
    virtual DataDir per_user_folder() const = 0;
    virtual bool create_folder(const std::filesystem::path& folder) const = 0;
    // Really creates and removes a file there: permission bits say too little (root, Windows).
    virtual bool can_write(const std::filesystem::path& folder) const = 0;
};

// The folder that settings, notes and exports are read from and written to, chosen once before anything is
// read: the executable's own folder when it can be written (a portable copy), otherwise the per-user folder,
// created when missing. When neither can be written it stays the executable's folder, as ever.
DataDir choose_data_dir(const FolderProbe& probe);

// The same choice made on the running system.
DataDir data_dir_at_startup();

// A file of the data folder by name; nothing when there is no data folder.
std::optional<std::filesystem::path> data_file(const DataDir& dir, std::string_view name);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes the whole text so that the target is either left as it was or fully replaced:
// a temporary file in the same folder is written, flushed and renamed over the target.
bool write_file_atomic(const std::filesystem::path& path, std::string_view text);

// The same replacement in one step, without waiting for the disk: for a file rewritten at every keystroke,
// whose writer calls `flush_to_disk` once the writing pauses.
bool write_file_unflushed(const std::filesystem::path& path, std::string_view text);

// Makes the last write of a file, and its folder entry, reach the disk; false when that failed.
bool flush_to_disk(const std::filesystem::path& path);

// Adds the text at the end of the file, creating it when missing, and waits until it has reached the disk; false
// when any of that failed, and then part of the text may be in the file. What was there before stays as it was.
bool append_to_file(const std::filesystem::path& path, std::string_view text);

// The files Tavorin keeps in its data folder, one row each: read by the start-up cleanup of temporaries and the
// test that the README, the manual page and README-windows.txt name every one. A new stored file is a row here.
enum class Backup : std::uint8_t {
    none,             // never copied
    when_unreadable,  // a file that cannot be read is kept as "<name>.bak" before it is replaced
};
struct StoredFile {
    std::string_view name;  // a pattern for the exports: "notes_export_*.md"
    std::string_view holds;
    std::string_view reader_and_writer;
    Backup backup;
    bool through_temporary;  // written whole through a temporary file, whose leftovers the start-up clears
};
inline constexpr std::array<StoredFile, 7> stored_files{{
    {"settings.json", "the learner's choices", "core/settings.cpp", Backup::when_unreadable, true},
    {"comments.json", "the notes", "core/notes.cpp", Backup::when_unreadable, true},
    {"progress.json", "what practice knows of each card", "core/progress_file.cpp", Backup::when_unreadable, true},
    {"cards.json", "the learner's own cards", "core/own_cards.cpp", Backup::when_unreadable, true},
    {"notes_export_*.md", "the notes exported, by UTC date", "core/notes.cpp (writer only)", Backup::none, true},
    {"history.jsonl", "every answer of practice, one line each", "core/history.cpp", Backup::none, false},
    {"tavorin.lock", "the lock of the running copy", "core/data_lock.cpp", Backup::none, false},
}};

// Where a file that cannot be read is kept before it is replaced (Backup::when_unreadable): "<name>.bak" beside it.
std::filesystem::path backup_path(const std::filesystem::path& path);

// Removes the temporary files that a write of this program left behind when it was killed midway
// (those of processes that no longer run), so they do not pile up beside the data. The folder's lock file
// (core/data_lock.h) is no leftover: it stays, for the next start to take over.
void remove_stale_temporaries(const DataDir& dir);

// Names and paths as UTF-8 text, and back: the same bytes on every system (a Windows path is wide).
std::string utf8_name(const std::filesystem::path& path);
std::string utf8_path(const std::filesystem::path& path);
std::filesystem::path path_from_utf8(std::string_view text);

// How the stores write files; tests inject failures through it.
using FileWriter = std::function<bool(const std::filesystem::path&, std::string_view)>;
// How a store adds to the end of a file, of the same shape.
using FileAppender = FileWriter;

}  // namespace tavorin
