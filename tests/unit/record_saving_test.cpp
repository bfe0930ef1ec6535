// The record over a disk that is full or a folder that cannot be written: notes and practice's answers that could
// not be saved stay in memory, are tried again on a deadline every few seconds and at exit, and nothing is asked of
// the clock once they are saved; and the notes' limit, which never lets a note grow past it nor cuts one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "app/deadlines.h"
#include "support/temp_dir.h"

namespace tavorin::testing {
namespace {

namespace fs = std::filesystem;

const std::string two_cards = R"({"expressions": [
  {"spanish": "Hola", "transcription": "'ola", "english": "Hello", "level": "A1", "category": "Saludos",
   "examples": [["Hola, ¿cómo estás?", "Hello, how are you?"]]},
  {"spanish": "Adiós", "transcription": "a'thjos", "english": "Goodbye", "level": "A1", "category": "Despedidas",
   "examples": [["Adiós, hasta mañana.", "Goodbye, see you tomorrow."]]}
]})";

// A disk that refuses every write until the test makes room on it.
struct Disk {
    bool full = true;
    int writes = 0;

    FileWriter writer(FileWriter room) {
        return [this, room = std::move(room)](const fs::path& path, std::string_view text) {
            ++writes;
            return !full && room(path, text);
        };
    }
};

struct Record {
    TempDir dir;
    Disk disk;
    std::unique_ptr<TavorinApp> app;

    // Over a data folder holding `comments` as comments.json, when given.
    explicit Record(SaveProblem problem = SaveProblem::disk_full, std::string_view comments = {}) {
        if (!comments.empty()) dir.write("comments.json", comments);
        AppSources sources;
        sources.collection_text = two_cards;
        sources.data_dir = dir.path();
        sources.writer = disk.writer(write_file_atomic);
        sources.note_writer = disk.writer(write_file_unflushed);
        sources.note_save_diagnosis = [problem](const fs::path&, std::size_t) { return problem; };
        app = std::make_unique<TavorinApp>(std::move(sources));
    }

    // Answers the shown card in practice, and lets the next card count as shown, as the frame that follows does.
    void answer() {
        app->set_practice(true);
        app->session_state.card_turned = true;
        app->answer(Answer::know_it);
        app->note_shown_card();
    }
};

TEST(RecordSaving, ANoteThatCouldNotBeSavedIsTriedAgainOnItsDeadlineUntilItIs) {
    Record r;
    TavorinApp& app = *r.app;
    ASSERT_TRUE(app.set_note("Hola", "nota", 10.0));
    EXPECT_EQ(app.notes.at("Hola"), "nota") << "kept in memory";
    EXPECT_EQ(app.notes_store.problem(), SaveProblem::disk_full);
    const double first_try = first_clock_reaching(10.0, save_retry_delay);
    EXPECT_EQ(record_deadline(app, 10.0), first_try) << "the only wake-up asked for";

    const int writes = r.disk.writes;
    app.retry_saves(std::nextafter(first_try, 0.0));
    EXPECT_EQ(r.disk.writes, writes) << "not before its time";
    app.retry_saves(first_try);
    EXPECT_EQ(r.disk.writes, writes + 1);
    EXPECT_TRUE(app.notes_store.unsaved());
    const double second_try = first_clock_reaching(first_try, save_retry_delay);
    EXPECT_EQ(record_deadline(app, first_try), second_try);

    r.disk.full = false;
    app.retry_saves(second_try);
    EXPECT_EQ(r.dir.read("comments.json"), comments_text({{"Hola", "nota"}}));
    EXPECT_EQ(app.notes_store.problem(), std::nullopt);
    app.notes_store.flush();
    EXPECT_EQ(record_deadline(app, second_try), std::nullopt) << "asleep once saved";
}

TEST(RecordSaving, ANoteTypedWhileTheDiskIsFullIsTriedAFewSecondsAfterTheLastKeystroke) {
    Record r(SaveProblem::folder_not_writable);
    TavorinApp& app = *r.app;
    ASSERT_TRUE(app.set_note("Hola", "n", 1.0));
    ASSERT_TRUE(app.set_note("Hola", "no", 4.0));
    EXPECT_EQ(app.notes_store.problem(), SaveProblem::folder_not_writable);
    EXPECT_EQ(record_deadline(app, 4.0), first_clock_reaching(4.0, save_retry_delay));
}

TEST(RecordSaving, AnAnswerThatCouldNotBeSavedIsTriedAgainOnTheSameKindOfDeadline) {
    Record r;
    TavorinApp& app = *r.app;
    r.answer();
    ASSERT_TRUE(app.practice.unsaved());
    EXPECT_EQ(app.practice.notice(), PracticeNotice::not_saved);
    app.retry_saves(3.0);  // the frame of the answer
    const double first_try = first_clock_reaching(3.0, save_retry_delay);
    EXPECT_EQ(record_deadline(app, 3.0), first_try);

    r.disk.full = false;
    app.retry_saves(std::nextafter(first_try, 0.0));
    EXPECT_FALSE(r.dir.exists("progress.json")) << "not before its time";
    app.retry_saves(first_try);
    const std::optional<Progress> saved = parse_progress(r.dir.read("progress.json"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->find("Hola", PracticeDirection::spanish_to_english));
    EXPECT_EQ(app.practice.notice(), PracticeNotice::none) << "the message is gone";
    EXPECT_EQ(record_deadline(app, first_try), std::nullopt) << "asleep once saved";
}

TEST(RecordSaving, AtExitWhatCouldNotBeSavedIsTriedOnceMore) {
    for (const bool room_again : {true, false}) {
        SCOPED_TRACE(room_again ? "room again" : "still full");
        Record r;
        TavorinApp& app = *r.app;
        ASSERT_TRUE(app.set_note("Hola", "nota", 1.0));
        r.answer();
        app.retry_saves(1.0);
        r.disk.full = !room_again;
        app.save_before_exit();  // well before the next try was due
        EXPECT_EQ(r.dir.exists("comments.json"), room_again);
        EXPECT_EQ(r.dir.exists("progress.json"), room_again);
        EXPECT_EQ(app.notes_store.unsaved(), !room_again);
        EXPECT_EQ(app.practice.unsaved(), !room_again);
        if (room_again) {
            EXPECT_EQ(r.dir.read("comments.json"), comments_text({{"Hola", "nota"}}));
            EXPECT_FALSE(app.notes_store.unflushed()) << "flushed to the disk";
        }
    }
}

// The field keeps within the limit by itself; the record refuses whatever would still take a note past it.
TEST(RecordSaving, ANoteIsNeverTakenPastTheLimitNorCut) {
    Record r(SaveProblem::disk_full, R"({"notes": {"Hola": ")" + std::string(2500, 'x') + "\"}}");
    r.disk.full = false;
    TavorinApp& app = *r.app;
    const struct {
        const char* name;
        const char* key;
        std::size_t length;
        bool taken;
        std::size_t stored;  // the note's length afterwards
    } steps[] = {
        {"a note from the file lengthened", "Hola", 2501, false, 2500},
        {"the same note shortened by one: not cut to the limit", "Hola", 2499, true, 2499},
        {"a new note past the limit", "Adiós", 2001, false, 0},
        {"a new note of the limit", "Adiós", 2000, true, 2000},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int writes = r.disk.writes;
        EXPECT_EQ(app.set_note(step.key, std::string(step.length, 'x'), 1.0), step.taken);
        EXPECT_EQ(r.disk.writes, writes + (step.taken ? 1 : 0)) << "a refused text is not saved";
        const auto note = app.notes.find(step.key);
        EXPECT_EQ(note == app.notes.end() ? 0u : note->second.size(), step.stored);
    }
    EXPECT_EQ(parse_comments(r.dir.read("comments.json")),
              (Notes{{"Hola", std::string(2499, 'x')}, {"Adiós", std::string(2000, 'x')}}));
}

}  // namespace
}  // namespace tavorin::testing
