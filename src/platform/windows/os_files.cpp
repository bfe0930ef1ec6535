#include "core/os_files.h"

#include <windows.h>

#include <ctime>
#include <limits>
#include <vector>

namespace tavorin::os {

namespace fs = std::filesystem;

namespace {

// Closes the handle when the scope ends.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Both values mean failure: OpenProcess returns null, CreateFileW returns
    // INVALID_HANDLE_VALUE.
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes early so that the caller learns of an error the destructor would swallow. Clearing
    // the handle keeps the destructor from closing it twice.
    bool close() {
        const bool ok = ::CloseHandle(handle_) != 0;
        handle_ = nullptr;
        return ok;
    }

private:
    HANDLE handle_;
};

bool write_all(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        // WriteFile takes a 32-bit count, so long text goes in pieces of at most 1 GiB: 2.5 GiB
        // takes writes of 1, 1 and 0.5. The loop advances by what was really written.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, text.data(), chunk, &written, nullptr)) return false;
        text.remove_prefix(written);
    }
    return true;
}

}  // namespace

ProcessId current_process() {
    return ::GetCurrentProcessId();
}

bool process_may_run(ProcessId id) {
    const Handle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
    // Any other error, such as access denied, leaves the process possibly alive, so the answer is
    // true.
    if (!process.valid()) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // no such process
    // An ended process can still be opened while someone holds a handle to it. Its handle is then
    // signalled, so only a timeout of this zero wait means it is running.
    return ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

fs::path executable_path() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A path that does not fit is cut and the length equals the buffer size, so only a shorter
        // length is complete. The buffer doubles from 260 up to 33280 before giving up.
        if (length < buffer.size()) return fs::path(std::wstring(buffer.data(), length));
        if (buffer.size() >= 32768) return {};  // longer than any Windows path
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::string> read_file(const fs::path& path) {
    // Full sharing lets others write, rename or delete the file while it is being read.
    const Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
        // A successful read of zero bytes is the end of the file. An empty file thus gives an
        // empty string, while an error midway discards what was read.
        if (got == 0) break;
        text.append(buffer, got);
    }
    return text;
}

NewFile write_new_file(const fs::path& path, std::string_view text, const fs::path&, Flush flush) {
    // CREATE_NEW so that a leftover of another process is never reused.
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::name_taken : NewFile::failed;
    }
    bool ok = write_all(file.get(), text);
    ok = ok && (flush == Flush::later || ::FlushFileBuffers(file.get()));
    // close() comes first in the expression so that it runs even after a failed write. The file
    // was opened without sharing, so the deletion below would fail while the handle is open.
    ok = file.close() && ok;
    if (ok) return NewFile::written;
    ::DeleteFileW(path.c_str());
    return NewFile::failed;
}

bool replace_file(const fs::path& from, const fs::path& to, Flush flush) {
    // Copying is not allowed by these flags, so a move to another volume fails.
    const DWORD through = flush == Flush::now ? MOVEFILE_WRITE_THROUGH : 0;
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | through) != 0;
}

// Flushing needs write access; the folder needs no flush of its own on Windows.
bool flush_to_disk(const fs::path& path) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const bool flushed = ::FlushFileBuffers(file.get()) != 0;
    return file.close() && flushed;
}

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end, whoever else has the file open.
bool append_file(const fs::path& path, std::string_view text) {
    Handle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const bool ok = write_all(file.get(), text) && ::FlushFileBuffers(file.get()) != 0;
    return file.close() && ok;
}

// LockFileEx's locks are mandatory for the bytes they cover: the lock covers one byte far beyond the text, so that
// a second start can still read which process holds it. The handle is not inherited by the programs this one starts.
namespace {
constexpr DWORD lock_offset_high = 0x4000;  // 2^46 bytes in
}

FileLock lock_file(const fs::path& path, std::string_view text) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    bool writable = true;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED) {
        writable = false;
        file = ::CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) return {};
    OVERLAPPED where{};
    where.OffsetHigh = lock_offset_high;
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        return {error == ERROR_LOCK_VIOLATION ? LockOutcome::held_elsewhere : LockOutcome::failed};
    }
    DWORD count = 0;
    if (writable && ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &count, nullptr) &&
        count == text.size()) {
        ::SetEndOfFile(file);
    }
    return {LockOutcome::taken, reinterpret_cast<LockHandle>(file)};
}

void unlock_file(LockHandle handle) {
    if (handle != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::optional<LocalTime> local_time(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    if (::localtime_s(&local, &seconds) != 0) return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    return LocalTime{local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_hour)};
}

// The folder itself, not its parent: a folder may be a volume of its own. (MinGW's std::filesystem::space turns a
// full disk's 0 into "unknown".)
std::optional<std::uintmax_t> available_space(const std::filesystem::path& folder) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

}  // namespace tavorin::os
