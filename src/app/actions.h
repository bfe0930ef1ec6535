#pragma once
// The learner's actions that have a key: one table, read by the frame update, the buttons that do the same, the
// keyboard hint and the tests. A new action is its row, its operation and its test; the key map of the window
// system (platform/keyboard.cpp) names the key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavorin {

class TavorinApp;
class Shell;
struct Audio;

enum class AppKey : std::uint8_t { Escape, Left, Right, S, R, Space, Up, Down, V, ShiftV, Enter, count };
inline constexpr std::size_t app_key_count = static_cast<std::size_t>(AppKey::count);

// The feature whose part of the keyboard hint names the key; none: the hint's first part, or no hint at all.
enum class KeyFeature : std::uint8_t { none, read_aloud, say_it_back, practice };

struct ActionContext {
    TavorinApp& app;
    Shell& shell;
    Audio& audio;
    double now;
};

struct LearnerAction {
    AppKey key;
    std::string_view name;  // what it does
    void (*run)(const ActionContext& context);
    bool blocked_by_text_field;  // while a text field has the keyboard, the key is the field's
    KeyFeature feature;
};

// One row for each key, in the order of AppKey.
extern const std::array<LearnerAction, app_key_count> learner_actions;

inline const LearnerAction& action_of(AppKey key) { return learner_actions[static_cast<std::size_t>(key)]; }
// Runs the action of the key, as its key or a button does.
inline void perform(AppKey key, const ActionContext& context) { action_of(key).run(context); }

}  // namespace tavorin
