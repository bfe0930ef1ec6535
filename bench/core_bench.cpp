// Start-up parsing, a search keystroke, category counts, note saving and the history's appends, at the shipped size
// and beyond.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "app/app.h"
#include "core/history.h"
#include "core/notes.h"
#include "core/progress_summary.h"
#include "core/data.h"
#include "core/labels.h"
#include "core/own_cards.h"
#include "support/temp_dir.h"
#include "synthetic.h"

namespace tavorin::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t shipped_size = 587;

void sizes(benchmark::internal::Benchmark* b) {
    for (const std::int64_t size : {std::int64_t{shipped_size}, std::int64_t{10'000}, std::int64_t{100'000}}) {
        b->Arg(size);
    }
}

void BM_LoadExpressions(benchmark::State& state) {
    const std::string& text = collection_of(static_cast<std::size_t>(state.range(0)));
    std::size_t loaded = 0;
    for (auto _ : state) {
        const std::vector<Expression> expressions = load_expressions(text);
        loaded = expressions.size();
        benchmark::DoNotOptimize(expressions.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = static_cast<double>(loaded);
    state.counters["per_entry"] = benchmark::Counter(static_cast<double>(state.iterations() * loaded),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadExpressions)->Apply(sizes)->Unit(benchmark::kMillisecond);

// What the record does beyond parsing before the first frame: search keys, settings, notes, first filter.
void BM_AppStartup(benchmark::State& state) {
    const std::string& text = collection_of(static_cast<std::size_t>(state.range(0)));
    std::mt19937_64 rng(1);
    for (auto _ : state) {
        TavorinApp app(AppSources{text, std::nullopt, &rng});
        benchmark::DoNotOptimize(app.deck.shown_cards().data());
    }
}
BENCHMARK(BM_AppStartup)->Apply(sizes)->Unit(benchmark::kMillisecond);

// The record's start with the shipped collection and a cards.json of the learner's in its data folder.
void BM_AppStartupOwnCards(benchmark::State& state) {
    const testing::TempDir folder;
    const auto own_cards = static_cast<std::size_t>(state.range(0));
    if (own_cards > 0) folder.write("cards.json", own_cards_of(own_cards));
    std::mt19937_64 rng(1);
    for (auto _ : state) {
        TavorinApp app(AppSources{shipped_collection(), folder.path(), &rng});
        if (app.deck.own_card_count() != own_cards) return state.SkipWithError("cards.json not read whole");
        benchmark::DoNotOptimize(app.deck.shown_cards().data());
    }
}
BENCHMARK(BM_AppStartupOwnCards)->Arg(0)->Arg(20'000)->Unit(benchmark::kMillisecond);

// What the learner waits for after "Save" on a new card: the form read, cards.json written whole (temporary
// file, fsync, rename), the deck rebuilt and the card shown. Wall time, in the temporary folder (disk).
void BM_SaveOwnCard(benchmark::State& state) {
    const testing::TempDir folder;
    const auto own_cards = static_cast<std::size_t>(state.range(0));
    if (own_cards > 0) folder.write("cards.json", own_cards_of(own_cards));
    std::mt19937_64 rng(1);
    TavorinApp app(AppSources{shipped_collection(), folder.path(), &rng});
    std::size_t made = 0;
    for (auto _ : state) {
        const std::string number = std::to_string(++made);
        app.open_card_form();
        app.card_form.set_field(CardField::spanish, "Tarjeta nueva " + number);
        app.card_form.set_field(CardField::english, "New card " + number);
        app.card_form.set_field(CardField::example_spanish_1, "Es la tarjeta " + number + ".");
        app.card_form.set_field(CardField::example_english_1, "It is card " + number + ".");
        app.save_card_form();
        if (app.card_form.is_open()) return state.SkipWithError("the card was not saved");
    }
    state.counters["own_cards"] = static_cast<double>(own_cards);
}
BENCHMARK(BM_SaveOwnCard)->Arg(0)->Arg(20'000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The pieces of the start and of a save with many cards: cards.json read, cards.json written as text (the
// store's add writes the whole file), and the deck rebuilt with the cards (after every change).
void BM_OwnCardsParse(benchmark::State& state) {
    const std::string text = own_cards_of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parse_own_cards(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_OwnCardsParse)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_OwnCardsText(benchmark::State& state) {
    const std::optional<OwnCardsFile> file = parse_own_cards(own_cards_of(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(own_cards_text(*file));
}
BENCHMARK(BM_OwnCardsText)->Arg(20'000)->Unit(benchmark::kMillisecond);

// The deck as start-up builds it, the learner's cards after the collection: search keys, counts, the filter.
void BM_DeckWithOwnCards(benchmark::State& state) {
    const std::optional<OwnCardsFile> file = parse_own_cards(own_cards_of(static_cast<std::size_t>(state.range(0))));
    const std::vector<Expression> collection = load_expressions(shipped_collection());
    std::mt19937_64 rng(1);
    std::vector<Level> levels(all_levels.begin(), all_levels.end());
    for (auto _ : state) {
        const Deck deck(collection, file->cards, levels, rng);
        benchmark::DoNotOptimize(deck.size());
    }
}
BENCHMARK(BM_DeckWithOwnCards)->Arg(20'000)->Unit(benchmark::kMillisecond);

// One keystroke in the search field: the record refilters the whole collection with the new text.
constexpr std::string_view keystrokes[] = {"h", "ho", "hol", "hola", "zzqx"};

void BM_SearchKeystroke(benchmark::State& state) {
    const std::string& text = collection_of(static_cast<std::size_t>(state.range(0)));
    const std::string_view query = keystrokes[state.range(1)];
    std::mt19937_64 rng(1);
    TavorinApp app(AppSources{text, std::nullopt, &rng});
    for (auto _ : state) {
        app.deck.set_search_text(query);
        benchmark::DoNotOptimize(app.deck.shown_cards().data());
    }
    state.SetLabel("\"" + std::string(query) + "\"");
    state.counters["matches"] = static_cast<double>(app.deck.size());
}
BENCHMARK(BM_SearchKeystroke)
    ->ArgsProduct({{shipped_size, 10'000, 100'000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMicrosecond);

// Recounted every frame while the collection holds B1 or B2 entries (the side panel's category selector).
void BM_CategoryCounts(benchmark::State& state) {
    const std::vector<Expression> expressions =
        load_expressions(collection_of(static_cast<std::size_t>(state.range(0))));
    const std::vector<Level> active(all_levels.begin(), all_levels.end());
    std::size_t categories = 0;
    for (auto _ : state) {
        const std::vector<CategoryCount> counts = category_counts(expressions, active);
        categories = counts.size();
        benchmark::DoNotOptimize(counts.data());
    }
    state.counters["categories"] = static_cast<double>(categories);
}
BENCHMARK(BM_CategoryCounts)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Only the text of the file.
void BM_CommentsText(benchmark::State& state) {
    const Notes notes = notes_of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(comments_text(notes));
}
BENCHMARK(BM_CommentsText)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A whole save, as one edit of a note costs: text, temporary file, fsync, rename, folder fsync.
// Second argument: 0 = the temporary folder (disk), 1 = /dev/shm (memory, where fsync costs nothing).
void BM_NotesSave(benchmark::State& state) {
    const Notes notes = notes_of(static_cast<std::size_t>(state.range(0)));
    const testing::TempDir folder(state.range(1) == 1 ? fs::path("/dev/shm") : fs::temp_directory_path());
    NotesStore store(DataDir(folder.path()));
    for (auto _ : state) {
        if (!store.save(notes)) state.SkipWithError("save failed");
    }
    state.SetLabel(state.range(1) == 1 ? "memory" : "disk");
    state.counters["bytes"] = static_cast<double>(comments_text(notes).size());
}
BENCHMARK(BM_NotesSave)->ArgsProduct({{100, 1000}, {0, 1}})->UseRealTime()->Unit(benchmark::kMicrosecond);

// The Progress view's figures, worked out when the view opens: `range(0)` answers over two years to 5,000 cards,
// all in the direction shown (the most the pass can meet).
void BM_ProgressSummary(benchmark::State& state) {
    const StudyDay today = std::chrono::sys_days(std::chrono::year(2026) / 3 / 11);
    constexpr std::size_t card_count = 5'000;
    constexpr std::int64_t span_days = 730;
    const auto answers = static_cast<std::size_t>(state.range(0));
    std::mt19937_64 rng(1);
    std::vector<HistoryEntry> history(answers);
    for (std::size_t i = 0; i < answers; ++i) {
        const auto ago = span_days - static_cast<std::int64_t>(i) * span_days / static_cast<std::int64_t>(answers);
        history[i] = {.day = today - std::chrono::days(ago), .spanish = "card " + std::to_string(rng() % card_count),
                      .answer = rng() % 5 == 0 ? Answer::not_yet : Answer::know_it,
                      .interval_days = static_cast<std::uint32_t>(rng() % 40)};
    }
    std::vector<CardState> cards(card_count);
    for (CardState& card : cards) {
        card = {.due = today + std::chrono::days(rng() % 60), .stability = static_cast<double>(rng() % 200), .learned = true};
    }
    for (auto _ : state) {
        const ProgressSummary summary = progress_summary(
            {.history = history, .direction = PracticeDirection::spanish_to_english, .today = today, .cards = cards});
        benchmark::DoNotOptimize(summary.learned.data());
    }
}
BENCHMARK(BM_ProgressSummary)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
// The history's appends. First argument: the answers already in history.jsonl; second: 0 = the temporary folder
// (disk: write, fsync), 1 = /dev/shm (memory, where fsync costs nothing).
struct HistoryFolder {
    explicit HistoryFolder(benchmark::State& state)
        : folder(state.range(1) == 1 ? fs::path("/dev/shm") : fs::temp_directory_path()) {
        std::string text;
        for (std::int64_t i = 0; i < state.range(0); ++i) text += history_line(answer(i));
        testing::put_file(folder / "history.jsonl", text);
        state.SetLabel(state.range(1) == 1 ? "memory" : "disk");
    }
    static HistoryEntry answer(std::int64_t i) {
        return {1799144130 + i, StudyDay{std::chrono::days{20823}}, "Expresi\xC3\xB3n " + std::to_string(i % 587),
                PracticeDirection::spanish_to_english, i % 3 ? Answer::know_it : Answer::not_yet, 2};
    }

    testing::TempDir folder;
};

// One answer, as Practice::record gives it: its line appended to the file and flushed.
void BM_HistoryAppend(benchmark::State& state) {
    HistoryFolder history(state);
    HistoryStore store(DataDir(history.folder.path()));
    store.load();
    const HistoryEntry answer = HistoryFolder::answer(7);
    for (auto _ : state) {
        if (!store.append(answer)) state.SkipWithError("append failed");
    }
}
BENCHMARK(BM_HistoryAppend)->ArgsProduct({{0, 100'000}, {0, 1}})->UseRealTime()->Unit(benchmark::kMicrosecond);

// The baseline: the same line appended and flushed by the file function alone, without the store.
void BM_HistoryAppendBaseline(benchmark::State& state) {
    HistoryFolder history(state);
    const std::string line = history_line(HistoryFolder::answer(7));
    for (auto _ : state) {
        if (!append_to_file(history.folder / "history.jsonl", line)) state.SkipWithError("append failed");
    }
}
BENCHMARK(BM_HistoryAppendBaseline)->ArgsProduct({{0, 100'000}, {0, 1}})->UseRealTime()->Unit(benchmark::kMicrosecond);

// What practice pays once, when it first needs the history: reading it whole.
void BM_HistoryLoad(benchmark::State& state) {
    HistoryFolder history(state);
    for (auto _ : state) {
        HistoryStore store(DataDir(history.folder.path()));
        store.load();
        benchmark::DoNotOptimize(store.entries().data());
    }
}
BENCHMARK(BM_HistoryLoad)->ArgsProduct({{100'000}, {1}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorin::bench
