/*
 * Compares the joined text character for character, from one table of cases.
 */
#include "core/path_join.h"

#include <gtest/gtest.h>

namespace {

TEST(PathJoin, AbsoluteNamesStandAsTheyAre) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    // The last two rows fix the empty inputs: the slash is added even when the folder or the name
    // is empty.
    const Case cases[] = {
        {".", "tape.csv", "./tape.csv"},
        {".", "/data/tape.csv", "/data/tape.csv"},
        {"/runs/x", "out/AAA.csv", "/runs/x/out/AAA.csv"},
        {"/runs/x", "/abs/AAA.csv", "/abs/AAA.csv"},
        {"", "tape.csv", "/tape.csv"},
        {".", "", "./"},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinConfiguredPath(c.folder, c.name), c.joined) << c.folder << " " << c.name;
}

}  // namespace
