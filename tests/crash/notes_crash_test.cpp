// Kills a process that saves notes in a loop (SIGKILL, at random moments), many times over the same folder,
// and checks after every kill that comments.json is a complete, valid file holding exactly the notes of the
// save in progress or of the one before it, and that each killed run leaves at most one temporary file behind.
// Usage: crash_notes_test <crash_notes_writer> <rounds> [seed] [writer option]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/files.h"
#include "kill.h"
#include "notes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace tavorin;

namespace {

std::vector<std::string> temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "comments.json") names.push_back(name);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    auto args = crash::arguments(argc, argv, "crash_notes_test <crash_notes_writer> <rounds> [seed] [writer option]");
    if (!args) return 2;
    const std::string& writer = args->writer;
    const std::string& option = args->option;
    const int rounds = args->rounds;
    std::mt19937& rng = args->rng;

    const testing::TempDir temp_dir;
    const fs::path& folder = temp_dir.path();
    const fs::path file = folder / "comments.json";
    // The user's notes before the first run: generation 0.
    if (!write_file_atomic(file, comments_text(crash::notes_of(0)))) return 2;

    // The first few milliseconds are start-up and loading; the rest are saves back to back.
    std::uniform_int_distribution<int> delay_us(0, 40000);
    std::uint64_t known = 0;  // generation on disk after the previous round
    std::size_t total_saves = 0;
    int interrupted = 0;
    std::size_t temporaries_before = 0;
    for (int round = 1; round <= rounds; ++round) {
        const auto run = crash::run_and_kill(writer, folder, option, std::chrono::microseconds(delay_us(rng)));
        if (!run) {
            crash::fail(round, "the writer could not be run and killed");
            break;
        }
        total_saves += run->saves;

        const auto text = read_whole_file(file);
        if (!text) {
            crash::fail(round, "comments.json is missing or unreadable");
            break;
        }
        const auto notes = parse_comments(*text);
        if (!notes) {
            crash::fail(round, "comments.json is not a valid notes file (" + std::to_string(text->size()) + " bytes)");
            break;
        }
        const auto generation = crash::generation_of(*notes);
        // Old notes: the last save that finished (or what the round started from); new: the one cut short.
        const std::uint64_t old_generation = run->completed ? run->completed : known;
        const std::uint64_t new_generation = run->started;
        if (!generation || (*generation != old_generation && *generation != new_generation)) {
            crash::fail(round, "comments.json holds generation " + (generation ? std::to_string(*generation) : "?") +
                            ", expected " + std::to_string(old_generation) + " or " + std::to_string(new_generation));
            break;
        }
        if (*notes != crash::notes_of(*generation)) {
            crash::fail(round, "comments.json mixes notes of different saves");
            break;
        }
        if (run->started > run->completed) ++interrupted;
        known = *generation;

        // A kill during a save can leave that save's temporary file; nothing else may appear.
        const auto left = temporaries(folder);
        for (const auto& name : left) {
            if (!name.starts_with(".comments.json.tmp.")) crash::fail(round, "unexpected file " + name);
        }
        if (left.size() > temporaries_before + 1) {
            crash::fail(round, "one kill left " + std::to_string(left.size() - temporaries_before) + " temporary files");
            break;
        }
        temporaries_before = left.size();
    }

    const auto left = temporaries(folder);
    std::printf("%d rounds, %zu completed saves, %d kills landed inside a save, %zu temporary files left behind\n",
                rounds, total_saves, interrupted, left.size());
    return crash::failures ? 1 : 0;
}
