#include "core/os_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace tavorin::os {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the text; the loop goes on with what is left.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void sync_folder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder. Failure is
    // not reported: callers treat this as a best effort.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

ProcessId current_process() {
    return static_cast<ProcessId>(::getpid());
}

bool process_may_run(ProcessId id) {
    // Signal 0 delivers nothing and only checks the target. An error other than ESRCH, such as
    // EPERM for another user's process, still means that the process may exist.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno != ESRCH;
}

fs::path executable_path() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

std::optional<std::string> read_file(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        // Zero is the end of the file, so an empty file gives an empty string, not none.
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

NewFile write_new_file(const fs::path& path, std::string_view text, const fs::path& like, Flush flush) {
    // O_EXCL so that a leftover of another process is never reused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST || errno == EINTR ? NewFile::name_taken : NewFile::failed;

    // Keep the mode of the file being replaced, as writing in place would.
    struct stat old {};
    // The mode passed to open is cut by the umask, so it is set again on the descriptor. The mask
    // strips the file type: 0100640 becomes 0640. When there is no regular file to copy from, the
    // mode from open stays.
    if (::stat(like.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    bool ok = write_all(fd, text);
    ok = ok && (flush == Flush::later || ::fsync(fd) == 0);
    // Close comes first in the condition so that it runs even after a failed write; its own error
    // counts too, as some file systems report a failed write only then.
    ok = (::close(fd) == 0) && ok;
    if (ok) return NewFile::written;
    ::unlink(path.c_str());
    return NewFile::failed;
}

bool replace_file(const fs::path& from, const fs::path& to, Flush flush) {
    // Rename swaps the name in one step but works only within one file system, so the new file
    // must be on the same one as its target.
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    // The new name is an entry in the folder, which syncing the file itself need not cover.
    if (flush == Flush::now) sync_folder(to.parent_path());
    return true;
}

bool flush_to_disk(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Only the file's own sync decides the result; the folder's is attempted either way.
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    sync_folder(path.parent_path());
    return ok;
}

bool append_file(const fs::path& path, std::string_view text) {
    // Created only when missing, so that the folder is flushed only for a new file.
    bool created = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        created = true;
    }
    if (fd < 0) return false;
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && created) sync_folder(path.parent_path());
    return ok;
}

// flock, not fcntl's record locks: a lock belongs to its open file, so a second open in the same process is
// refused too, and closing another descriptor of the file (a read of it) does not let go of it. O_CLOEXEC keeps
// it from the programs this one starts (the speech service), which would otherwise hold it after it ends.
FileLock lock_file(const fs::path& path, std::string_view text) {
    bool writable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return {held ? LockOutcome::held_elsewhere : LockOutcome::failed};
    }
    // Written over the old text, then the rest cut off: a reader meanwhile may see a mix, never a file emptied
    // first. Where the text cannot be written, the file names nobody and the lock holds all the same.
    if (writable && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
        static_cast<void>(::ftruncate(fd, static_cast<off_t>(text.size())) == 0);
    }
    return {LockOutcome::taken, fd};
}

void unlock_file(LockHandle handle) {
    if (handle >= 0) ::close(static_cast<int>(handle));
}

std::optional<LocalTime> local_time(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    ::tzset();  // localtime_r need not look at TZ again by itself
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    // The C fields count years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalTime{local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_hour)};
}

std::optional<std::uintmax_t> available_space(const std::filesystem::path& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
    return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
}

}  // namespace tavorin::os
