#pragma once
// What the file functions need from the operating system; the build picks one implementation per system
// (src/platform/posix, src/platform/windows).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/study_day.h"

namespace tavorin::os {

using ProcessId = unsigned long;

ProcessId current_process();

// False only when no process with this id runs any more.
bool process_may_run(ProcessId id);

// The path of the running executable; empty when it cannot be obtained.
std::filesystem::path executable_path();

// The learner's own folder for this program's data, which may not exist yet; empty when the system names none.
std::filesystem::path per_user_data_folder();

// The whole file, or nothing when it cannot be read (a folder cannot).
std::optional<std::string> read_file(const std::filesystem::path& path);

enum class NewFile { written, name_taken, failed };

// Whether a write waits until its data has reached the disk.
enum class Flush { now, later };

// Creates `path`, which must not exist yet, and writes the text, flushed to the disk with Flush::now. The new
// file takes the permissions of `like` where the system has such and `like` exists. A failed write leaves no file.
NewFile write_new_file(const std::filesystem::path& path, std::string_view text, const std::filesystem::path& like,
                       Flush flush);

// Puts `from` in the place of `to` in one step, replacing it; with Flush::now the change reaches the disk
// before it returns.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to, Flush flush);

// Makes a file written with Flush::later, and its entry in its folder, reach the disk.
bool flush_to_disk(const std::filesystem::path& path);

// Adds the text at the end of the file, creating it when missing, and waits until it has reached the disk (a new
// file's folder entry too). Nothing before the old end is touched. On failure part of the text may be there.
bool append_file(const std::filesystem::path& path, std::string_view text);

// An open file on which this process holds the system's exclusive lock. The system lets go of the lock when the
// handle is closed or the process ends, however it ends (killed included), so no lock outlives its holder.
using LockHandle = std::intptr_t;

enum class LockOutcome { taken, held_elsewhere, failed };

struct FileLock {
    LockOutcome outcome = LockOutcome::failed;
    LockHandle handle = -1;  // only when taken
};

// Opens `path`, creating it when missing, and takes its lock without waiting: `held_elsewhere` while another open
// handle holds it (another process, or another take in this one). A file that exists with nobody holding it is
// taken as it is. Where the file cannot be opened for writing (a read-only folder) an existing one is locked
// for reading; otherwise the taken file is rewritten to hold `text`. Never removes the file.
FileLock lock_file(const std::filesystem::path& path, std::string_view text);

// Closes a handle of a taken lock, and so lets go of the lock.
void unlock_file(LockHandle handle);

// The bytes a writer may still put on the disk that holds the folder; nothing when the system cannot tell.
std::optional<std::uintmax_t> available_space(const std::filesystem::path& folder);
// The local date and hour of a moment, daylight saving included; nothing when the system cannot tell.
std::optional<LocalTime> local_time(std::chrono::system_clock::time_point moment);

}  // namespace tavorin::os
