#pragma once
// What the file functions need from the operating system; the build picks one implementation per system
// (src/platform/posix, src/platform/windows).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Creates `path`, which must not exist yet, writes the text and flushes it to the disk. The new file takes
// the permissions of `like` where the system has such and `like` exists. A failed write leaves no file.
NewFile write_new_file(const std::filesystem::path& path, std::string_view text, const std::filesystem::path& like);

// Puts `from` in the place of `to` in one step, replacing it, and makes the change reach the disk.
bool replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tavorin::os
