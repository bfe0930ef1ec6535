/*
 * Builds small decks with a fixed random seed and compares their level and category counts with
 * the cards put in, before and after a level is switched off.
 */
#include "app/deck.h"

#include <gtest/gtest.h>

namespace tavorin {
namespace {

Expression card(std::string spanish, Level level, std::string category) {
    Expression expression;
    expression.spanish = std::move(spanish);
    expression.level = level;
    expression.category = std::move(category);
    return expression;
}

// The side panel's counts come from the deck, kept current as the levels change rather than counted per frame.
TEST(Deck, CountsAreKeptCurrentAsTheLevelsChange) {
    std::vector<Level> active{all_levels.begin(), all_levels.end()};
    std::mt19937_64 rng(1);
    const Deck deck_without_upper_levels({card("Hola", Level::A1, "Saludos")}, active, rng);
    EXPECT_FALSE(deck_without_upper_levels.has_upper_levels());

    Deck deck({card("Hola", Level::A1, "Saludos"), card("Adiós", Level::A1, "Despedidas"),
               card("El contrato", Level::B2, "Trabajo"), card("La nómina", Level::B2, "Trabajo")},
              active, rng);
    EXPECT_EQ(deck.level_count(Level::A1), 2u);
    EXPECT_EQ(deck.level_count(Level::A2), 0u);
    EXPECT_EQ(deck.level_count(Level::B2), 2u);
    EXPECT_TRUE(deck.has_upper_levels());
    // Despedidas comes before Saludos although its card is added second, so the expected order is
    // by name and not by insertion.
    EXPECT_EQ(deck.category_counts(), (std::vector<CategoryCount>{{"Despedidas", 1}, {"Saludos", 1}, {"Trabajo", 2}}));
    // Every level starts active, so this toggle switches A1 off. Its two categories vanish from
    // the list instead of staying at 0.
    deck.toggle_level(Level::A1);
    EXPECT_EQ(deck.category_counts(), (std::vector<CategoryCount>{{"Trabajo", 2}}));
    EXPECT_EQ(deck.level_count(Level::A1), 2u) << "the level counts are of the whole collection";
}

}  // namespace
}  // namespace tavorin
