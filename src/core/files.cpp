/*
 * Replaces files whole by writing a temporary file beside the target and swapping it in, and picks
 * the folder the program keeps its data in. Temporary names carry the process id and a counter;
 * the cleanup reads that id back to tell leftovers from files still being written, so the code
 * that builds a name and the code that parses it must change together. The test for a writable
 * folder goes through the same temporaries. Failures come back as false or an empty value.
 */
#include "core/files.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include "core/os_files.h"

namespace tavorin {

namespace fs = std::filesystem;

namespace {

// The file that tests whether a folder can be written, created and removed at once.
constexpr std::string_view write_probe_name = "write-probe";

// Writes the text into a fresh file next to the target; gives its path, or nothing when none could be written.
std::optional<fs::path> write_temporary(const fs::path& target, std::string_view text, os::Flush flush) {
    // Shared by all threads, so two writes in one process never try the same name, while the
    // process id keeps processes apart. For comments.json in process 4312 the first name is
    // ".comments.json.tmp.4312.0" if no other file was written before.
    static std::atomic<unsigned> counter{0};
    std::string prefix = ".";
    prefix += utf8_name(target);
    prefix += ".tmp." + std::to_string(os::current_process()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target;
        candidate.replace_filename(path_from_utf8(prefix + std::to_string(counter.fetch_add(1))));
        switch (os::write_new_file(candidate, text, target, flush)) {
            case os::NewFile::written: return candidate;
            // A leftover with this name is not touched; the loop moves on to the next number, up
            // to 100 times.
            case os::NewFile::name_taken: continue;
            case os::NewFile::failed: return std::nullopt;
        }
    }
    return std::nullopt;
}

// A symlinked file (say, into a synced folder) is replaced at its destination, not turned into a plain file.
fs::path resolved_target(const fs::path& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        // A link whose destination does not exist fails here, and the link's own path is used
        // instead.
        fs::path real = fs::canonical(path, ec);
        if (!ec) return real;
    }
    return path;
}

// A stored file (or its backup, or the write probe), matched as the table names it.
bool written_through_temporaries(std::string_view target) {
    if (target == write_probe_name) return true;
    return std::any_of(stored_files.begin(), stored_files.end(), [target](const StoredFile& file) {
        if (!file.through_temporary) return false;
        const std::size_t star = file.name.find('*');
        if (star != std::string_view::npos) {
            const std::string_view before = file.name.substr(0, star);
            const std::string_view after = file.name.substr(star + 1);
            // Without the length test the two halves could overlap: "aba" starts with "ab" and
            // ends with "ba", yet does not match "ab*ba".
            return target.size() >= before.size() + after.size() && target.starts_with(before) &&
                   target.ends_with(after);
        }
        // The 4 is the length of ".bak", so nothing may stand between the stored name and the
        // ending.
        return target == file.name || (file.backup == Backup::when_unreadable && target.size() == file.name.size() + 4 &&
                                       target.starts_with(file.name) && target.ends_with(".bak"));
    });
}

// ".<file>.tmp.<pid>.<n>" for the files this program writes: the pid that wrote it, if it is one.
std::optional<os::ProcessId> temporary_owner(const std::string& name) {
    // The name is cut at the last ".tmp.". In ".comments.json.tmp.4312.7" the target is
    // "comments.json" and the rest "4312.7", which gives owner 4312. The target must be a name
    // this program writes, so other programs' temporary files stay out of the cleanup.
    const std::size_t tmp = name.rfind(".tmp.");
    if (name.empty() || name[0] != '.' || tmp == std::string::npos) return std::nullopt;
    const std::string target = name.substr(1, tmp - 1);
    if (!written_through_temporaries(target)) return std::nullopt;
    const std::string rest = name.substr(tmp + 5);
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(std::string_view(rest).substr(0, dot)) || !digits(std::string_view(rest).substr(dot + 1))) {
        return std::nullopt;
    }
    // Nine digits fit even a 32-bit unsigned long, so std::stoul cannot throw on what is left.
    if (dot > 9) return std::nullopt;
    return static_cast<os::ProcessId>(std::stoul(rest.substr(0, dot)));
}

}  // namespace

std::string utf8_name(const fs::path& path) {
    const std::u8string name = path.filename().u8string();
    return {name.begin(), name.end()};
}

std::string utf8_path(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path path_from_utf8(std::string_view text) {
    // Goes through char8_t because a path built from plain char is read in the platform's native
    // encoding, which on Windows need not be UTF-8.
    return fs::path(std::u8string(text.begin(), text.end()));
}

void remove_stale_temporaries(const DataDir& dir) {
    if (!dir) return;
    // Start-up goes on whatever the folder holds: every step reports errors as values, none throws.
    std::error_code ec;
    for (fs::directory_iterator entry(*dir, ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::optional<os::ProcessId> owner = temporary_owner(utf8_name(entry->path()));
        // Keeps files of this process and of any that may still run, as those could be in the
        // middle of a write. If a dead writer's id has been reused, its file merely stays until a
        // later start.
        if (!owner || *owner == os::current_process() || os::process_may_run(*owner)) continue;
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
    }
}

DataDir base_dir() {
    const fs::path exe = os::executable_path();
    if (exe.empty()) return std::nullopt;
    fs::path folder = exe.parent_path();
    if (folder.empty()) return std::nullopt;
    return folder;
}

namespace {

bool replace_atomically(const fs::path& path, std::string_view text, os::Flush flush) {
    // Resolved before the temporary is made, so the temporary lies beside the real file and not
    // beside the link.
    const fs::path target = resolved_target(path);
    const std::optional<fs::path> temporary = write_temporary(target, text, flush);
    if (!temporary) return false;
    if (os::replace_file(*temporary, target, flush)) return true;
    std::error_code ec;
    // The temporary would otherwise stay behind after a failed replacement. The result is false
    // whether or not the removal works.
    fs::remove(*temporary, ec);
    return false;
}

class SystemFolderProbe final : public FolderProbe {
public:
    DataDir executable_folder() const override { return base_dir(); }

    DataDir per_user_folder() const override {
        fs::path folder = os::per_user_data_folder();
        if (folder.empty()) return std::nullopt;
        return folder;
    }

    bool create_folder(const fs::path& folder) const override {
        std::error_code ec;
        fs::create_directories(folder, ec);
        return !ec;
    }

    bool can_write(const fs::path& folder) const override {
        // Tests by doing, since permission bits alone do not tell whether a write will succeed.
        // The probe is empty and short-lived, so it need not reach the disk.
        const std::optional<fs::path> probe = write_temporary(folder / write_probe_name, "", os::Flush::later);
        if (!probe) return false;
        std::error_code ec;
        // True only if the probe was really deleted; a folder that allows creating but not
        // deleting counts as not writable.
        return fs::remove(*probe, ec);
    }
};

}  // namespace

DataDir choose_data_dir(const FolderProbe& probe) {
    const DataDir own = probe.executable_folder();
    if (own && probe.can_write(*own)) return own;
    const DataDir per_user = probe.per_user_folder();
    // The folder is created before it is probed, because the probe needs it to exist. This branch
    // runs only when the program's own folder is absent or not writable.
    if (per_user && probe.create_folder(*per_user) && probe.can_write(*per_user)) return per_user;
    // Falls back to the program's own folder even though it cannot be written, so files there can
    // still be read; with no such folder the result is empty.
    return own;
}

DataDir data_dir_at_startup() {
    return choose_data_dir(SystemFolderProbe());
}

fs::path backup_path(const fs::path& path) {
    fs::path backup = path;
    // Appends to the full name, giving "comments.json.bak"; replace_extension would drop the
    // ".json".
    backup += ".bak";
    return backup;
}

std::optional<fs::path> data_file(const DataDir& dir, std::string_view name) {
    if (!dir) return std::nullopt;
    return *dir / name;
}

std::optional<std::string> read_whole_file(const fs::path& path) {
    return os::read_file(path);
}

bool write_file_atomic(const fs::path& path, std::string_view text) {
    return replace_atomically(path, text, os::Flush::now);
}

bool write_file_unflushed(const fs::path& path, std::string_view text) {
    // Still replaces the file as a whole; only the wait for the disk is put off, and flush_to_disk
    // can make up for it later.
    return replace_atomically(path, text, os::Flush::later);
}

bool flush_to_disk(const fs::path& path) {
    // Resolves links just as the replacement does, so the flush reaches the file that was really
    // written.
    return os::flush_to_disk(resolved_target(path));
}

bool append_to_file(const fs::path& path, std::string_view text) {
    // Adds to the file in place, with no temporary and no swap.
    return os::append_file(path, text);
}

}  // namespace tavorin
