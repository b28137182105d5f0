/*
 * Checks that a seven-digit number gets commas between thousands groups.
 */
#include <gtest/gtest.h>

#include "core/combinator/engine.hpp"

TEST(FormatWithCommas, GroupsThousands) { EXPECT_EQ(kalvo::format_with_commas(1234567), "1,234,567"); }
