/*
 * Checks that the exit question and the list header for a single bottle use "bouteille" in the
 * singular.
 */
#include "cellar/movements.h"

#include <gtest/gtest.h>

TEST(Movements, OneBottleQuestionHasNoPlural)
{
    EXPECT_EQ(movements::exitQuestion(1), QStringLiteral("Confirmez-vous la sortie de 1 bouteille ?"));
    EXPECT_EQ(movements::exitHeader(1), QStringLiteral("  DETAIL DES BOUTEILLES EN CAVE (TOTAL : 1 bouteille à sortir)"));
}
