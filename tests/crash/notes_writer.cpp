// Saves notes in a loop, as the notes editor does on every keystroke, until it is killed.
// Usage: crash_notes_writer <folder> [in-place]. It continues from the generation found in <folder>/comments.json
// and reports on standard output "saving <g>" before and "saved <g>" after each save.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "notes.h"

namespace {

// Unbuffered, so what the parent reads after the kill is all that happened.
void report(std::string_view what, std::uint64_t generation) {
    const std::string line = std::string(what) + " " + std::to_string(generation) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) _exit(3);
}

// Truncates and rewrites the file itself: the unsafe way, for checking that the test notices it.
bool write_in_place(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    const bool in_place = argc == 3 && std::string_view(argv[2]) == "in-place";
    if (argc != 2 && !in_place) {
        std::fputs("usage: crash_notes_writer <folder> [in-place]\n", stderr);
        return 2;
    }
    const tavorin::DataDir folder = std::filesystem::path(argv[1]);
    tavorin::NotesStore store = in_place ? tavorin::NotesStore(folder, write_in_place) : tavorin::NotesStore(folder);
    const auto loaded = tavorin::crash::generation_of(store.load());
    // An unreadable file restarts at 1; the parent sees that as a lost file.
    std::uint64_t generation = loaded ? *loaded : 0;
    for (;;) {
        ++generation;
        const tavorin::Notes notes = tavorin::crash::notes_of(generation);
        report("saving", generation);
        if (!store.save(notes)) return 1;
        report("saved", generation);
    }
}
