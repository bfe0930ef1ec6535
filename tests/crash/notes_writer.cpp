// Saves notes in a loop, as the notes editor does on every keystroke, until it is killed.
// Usage: crash_notes_writer <folder> [in-place]. It continues from the generation found in <folder>/comments.json
// and reports on standard output "saving <g>" before and "saved <g>" after each save.
#include <cstdio>
#include <string>
#include <string_view>

#include "kill.h"
#include "notes.h"

int main(int argc, char** argv) {
    const bool in_place = argc == 3 && std::string_view(argv[2]) == "in-place";
    if (argc != 2 && !in_place) {
        std::fputs("usage: crash_notes_writer <folder> [in-place]\n", stderr);
        return 2;
    }
    const tavorin::DataDir folder = std::filesystem::path(argv[1]);
    tavorin::NotesStore store = in_place ? tavorin::NotesStore(folder, tavorin::crash::write_in_place) : tavorin::NotesStore(folder);
    const auto loaded = tavorin::crash::generation_of(store.load());
    // An unreadable file restarts at 1; the parent sees that as a lost file.
    std::uint64_t generation = loaded ? *loaded : 0;
    for (;;) {
        ++generation;
        const tavorin::Notes notes = tavorin::crash::notes_of(generation);
        tavorin::crash::report("saving", generation);
        if (!store.save(notes)) return 1;
        tavorin::crash::report("saved", generation);
    }
}
