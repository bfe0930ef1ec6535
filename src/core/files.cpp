#include "core/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

namespace tavorin {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Creates a fresh file next to the target; O_EXCL so a leftover of another process is never reused.
int create_temporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate.replace_filename("." + target.filename().string() + ".tmp." + std::to_string(::getpid()) + "." +
                                   std::to_string(counter.fetch_add(1)));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) return -1;
    }
    return -1;
}

// A symlinked file (say, into a synced folder) is replaced at its destination, not turned into a plain file.
fs::path resolved_target(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path real = fs::canonical(path, ec);
        if (!ec) return real;
    }
    return path;
}

void sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// ".<file>.tmp.<pid>.<n>" for the files this program writes: the pid that wrote it, if it is one.
std::optional<pid_t> temporary_owner(const std::string& name) {
    const std::size_t tmp = name.rfind(".tmp.");
    if (name.empty() || name[0] != '.' || tmp == std::string::npos) return std::nullopt;
    const std::string target = name.substr(1, tmp - 1);
    const bool ours = target == "settings.json" || target == "comments.json" || target == "comments.json.bak" ||
                      (target.rfind("notes_export_", 0) == 0 && target.ends_with(".md"));
    if (!ours) return std::nullopt;
    const std::string rest = name.substr(tmp + 5);
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(std::string_view(rest).substr(0, dot)) || !digits(std::string_view(rest).substr(dot + 1))) {
        return std::nullopt;
    }
    if (dot > 9) return std::nullopt;
    return static_cast<pid_t>(std::stol(rest.substr(0, dot)));
}

}  // namespace

void remove_stale_temporaries(const DataDir& dir) {
    if (!dir) return;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(*dir, ec)) {
        const std::optional<pid_t> owner = temporary_owner(entry.path().filename().string());
        if (!owner || *owner == ::getpid()) continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;  // its writer may still be at work
        std::error_code ignored;
        fs::remove(entry.path(), ignored);
    }
}

DataDir base_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    fs::path folder = exe.parent_path();
    if (folder.empty()) return std::nullopt;
    return folder;
}

std::optional<std::string> read_whole_file(const fs::path& path) {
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
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

bool write_file_atomic(const fs::path& path, std::string_view text) {
    const fs::path target = resolved_target(path);
    fs::path temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) return false;

    // Keep the mode of the file being replaced, as writing in place would.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    bool ok = write_all(fd, text);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temporary, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temporary, ec);
        return false;
    }
    sync_folder(target.parent_path());
    return true;
}

}  // namespace tavorin
