/*
 * Passes whenever the scenario test program builds and starts.
 */
#include <gtest/gtest.h>
TEST(ScenarioSmoke, Builds) { SUCCEED(); }
