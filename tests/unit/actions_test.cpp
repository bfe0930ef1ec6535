#include "app/actions.h"

#include <gtest/gtest.h>

#include <set>

namespace tavorin {
namespace {

// Every key has its row, in the order of AppKey, with an action; keys of the same feature share its hint.
TEST(LearnerActions, EveryKeyHasOneRowAndEveryRowAKey) {
    std::set<AppKey> keys;
    for (std::size_t i = 0; i < learner_actions.size(); ++i) {
        const LearnerAction& action = learner_actions[i];
        SCOPED_TRACE(std::string(action.name));
        EXPECT_EQ(static_cast<std::size_t>(action.key), i) << "the row of another key";
        EXPECT_NE(action.run, nullptr);
        EXPECT_FALSE(action.name.empty());
        keys.insert(action.key);
    }
    EXPECT_EQ(keys.size(), app_key_count);
    EXPECT_FALSE(action_of(AppKey::Escape).blocked_by_text_field) << "Escape leaves a field too";
    EXPECT_EQ(action_of(AppKey::ShiftV).feature, action_of(AppKey::V).feature);
}

}  // namespace
}  // namespace tavorin
