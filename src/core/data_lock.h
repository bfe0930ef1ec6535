#pragma once
// One Tavorin per data folder: the copy that uses a folder holds the system's lock on its file `tavorin.lock`, so
// that a second copy never rewrites the notes and answers of the first from its own memory.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files.h"
#include "core/os_files.h"

namespace tavorin {

// Kept in the data folder for good: it holds the process id of the copy that last took the lock, and a copy that
// ended (killed too) leaves it behind for the next to take over.
inline constexpr std::string_view lock_file_name = "tavorin.lock";

class DataFolderLock {
public:
    enum class State {
        ours,         // this process holds the folder
        elsewhere,    // another running process holds it
        unavailable,  // no folder, or no lock file can be made or opened there (a read-only folder without one):
                      // nothing stands in the way, and nothing is held
    };

    // Takes the lock of the folder without waiting, before anything of the folder is read or written.
    static DataFolderLock take(const DataDir& dir);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    ~DataFolderLock();  // lets go of the lock

    State state() const { return state_; }
    // The process that holds the lock elsewhere, as its lock file names it; absent when the file names none (its
    // holder could not write there, or has only just taken it).
    std::optional<os::ProcessId> holder() const { return holder_; }

private:
    DataFolderLock(State state, os::LockHandle handle, std::optional<os::ProcessId> holder)
        : state_(state), handle_(handle), holder_(holder) {}

    State state_;
    os::LockHandle handle_;
    std::optional<os::ProcessId> holder_;
};

// The one line a second start gives before it ends.
std::string already_running_message(const std::filesystem::path& folder);

}  // namespace tavorin
