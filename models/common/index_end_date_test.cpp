/*
 * Runs DeriveIndexEndDate on four orders of start, end and limit and compares the end date it
 * leaves in the set.
 */
#include "models/common/index_end_date.h"

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/testing/loan_table_test_support.h"

namespace {

TEST(IndexEndDate, LiesBetweenTheStartAndTheLimit) {
    loantabletest::TestAssumptions set;
    struct Case {
        const char* start;
        const char* end;
        const char* limit;
        const char* expected;
    } cases[] = {
        {"2000-01-01", "2030-01-01", "2020-06-30", "2020-06-30"},  // moved back to the limit
        {"2000-01-01", "2019-03-31", "2020-06-30", "2019-03-31"},  // kept
        {"2010-01-01", "2005-01-01", "2020-06-30", "2010-01-01"},  // before the start
        {"2010-01-01", "2019-01-01", "2005-06-30", "2010-01-01"},  // a limit before the start
    };
    // One set serves all cases and the call overwrites aIndexEndDate, so each round sets all three
    // dates anew.
    for (const Case& c : cases) {
        set.aIndexStartDate = Date(c.start);
        set.aIndexEndDate = Date(c.end);
        set.aIndexEndDateLimit = Date(c.limit);
        DeriveIndexEndDate(set);
        EXPECT_EQ(set.aIndexEndDate.GetDayNumber(), Date(c.expected).GetDayNumber()) << c.end;
        // Year and day are checked besides the day number, to see that the calendar parts follow a
        // date set by its number.
        EXPECT_EQ(set.aIndexEndDate.GetYear(), Date(c.expected).GetYear());
        EXPECT_EQ(set.aIndexEndDate.GetDay(), Date(c.expected).GetDay());
    }
}

}  // namespace
