/*
 * Claims a data folder for this process through a lock file and reports who holds it otherwise.
 * The lock file's text carries the process id, which is read back only when the lock is held
 * elsewhere. The returned object owns the handle: moving it hands the lock on, and destroying it
 * releases the lock, so it has to live as long as the folder is in use.
 */
#include "core/data_lock.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace tavorin {

namespace {

// "<digits>\n", as `take` writes it; anything else (a file being rewritten, one made by hand) names nobody.
std::optional<os::ProcessId> holder_named_in(const std::filesystem::path& file) {
    const std::optional<std::string> text = read_whole_file(file);
    // At most 12 characters means at most 11 digits, so the sum below cannot overflow 64 bits.
    // "4312\n" gives 4312, while a file with no line break at its end gives nothing.
    if (!text || text->size() < 2 || text->size() > 12 || text->back() != '\n') return std::nullopt;
    std::uint64_t id = 0;
    for (const char c : std::string_view(*text).substr(0, text->size() - 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + static_cast<unsigned>(c - '0');
    }
    // Checked before the cast, which would otherwise cut a large number down to some other
    // process's id.
    if (id > std::numeric_limits<os::ProcessId>::max()) return std::nullopt;
    return static_cast<os::ProcessId>(id);
}

}  // namespace

DataFolderLock DataFolderLock::take(const DataDir& dir) {
    const std::optional<std::filesystem::path> file = data_file(dir, lock_file_name);
    if (!file) return {State::unavailable, -1, std::nullopt};
    const os::FileLock lock = os::lock_file(*file, std::to_string(os::current_process()) + "\n");
    switch (lock.outcome) {
        case os::LockOutcome::taken: return {State::ours, lock.handle, std::nullopt};
        case os::LockOutcome::held_elsewhere: return {State::elsewhere, -1, holder_named_in(*file)};
        case os::LockOutcome::failed: break;
    }
    return {State::unavailable, -1, std::nullopt};
}

// Leaves -1 in the source, so that its destructor does not release the lock that now belongs here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : state_(other.state_), handle_(std::exchange(other.handle_, -1)), holder_(other.holder_) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    // Assigning an object to itself would otherwise unlock the very handle it is meant to keep.
    if (this != &other) {
        os::unlock_file(handle_);
        state_ = other.state_;
        handle_ = std::exchange(other.handle_, -1);
        holder_ = other.holder_;
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    os::unlock_file(handle_);
}

std::string already_running_message(const std::filesystem::path& folder) {
    return "Tavorin is already running with this data folder (" + utf8_path(folder) +
           "): use its window, or close it before starting Tavorin again";
}

}  // namespace tavorin
