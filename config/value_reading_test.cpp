/*
 * Pins the exact wording of the findings, together with the figure each one reports. A table of
 * texts runs through Slip, so the choice of check is tested along with the checks themselves. Two
 * smaller tests cover how a text is escaped for a one-line finding and what an empty text stands
 * for. The comparisons are on whole strings, so a change of wording in the functions needs the
 * same change here.
 */
#include "config/value_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using value_reading::Reading;

// One row of the table: the text is handed to Slip under the given reading, and the result must
// equal slip exactly.
struct Case {
    Reading reading;
    std::string text;
    // What a finding says after the element; empty: the text reads whole.
    std::string slip;
};

// The rows sit at the edges of each check. "1e999" is well formed but too large, so it is reported
// as infinite and not as badly written. "-2147483648" is the lowest int and reads whole, while
// "2147483648" is one above the highest and is reported with the limit it is cut to. The same text
// can also appear under two readings: "61 000" is a slip as a number and none as plain text.
TEST(ValueReading, SaysWhatAReaderTakesForATextItDoesNotReadWhole) {
    const std::vector<Case> cases = {
        // Numbers: C's atof reads the leading number; only a text it reads
        // to its end, finite, reads whole.
        {Reading::kNumber, "0.25", ""},
        {Reading::kNumber, "-1.5e-3", ""},
        {Reading::kNumber, "+2", ""},
        {Reading::kNumber, ".5", ""},
        {Reading::kNumber, "0,25", "is not wholly a number: it is read as 0"},
        {Reading::kNumber, "12,570", "is not wholly a number: it is read as 12"},
        {Reading::kNumber, "61 000", "is not wholly a number: it is read as 61"},
        {Reading::kNumber, "0.5%", "is not wholly a number: it is read as 0.5"},
        {Reading::kNumber, "0x10", "is not wholly a number: it is read as 0"},
        {Reading::kNumber, "\u22120.25", "is not a number: it is read as 0"},
        {Reading::kNumber, "abc", "is not a number: it is read as 0"},
        {Reading::kNumber, "NaN", "is not a finite number: it is read as nan"},
        {Reading::kNumber, "inf", "is not a finite number: it is read as inf"},
        {Reading::kNumber, "-Infinity", "is not a finite number: it is read as -inf"},
        {Reading::kNumber, "1e999", "is not a finite number: it is read as inf"},
        {Reading::kNumber, "", ""},
        // Whole numbers: C's atoi reads the leading digits.
        {Reading::kWholeNumber, "12", ""},
        {Reading::kWholeNumber, "-3", ""},
        {Reading::kWholeNumber, "-2147483648", ""},
        {Reading::kWholeNumber, "2.5", "is not a whole number: it is read as 2"},
        {Reading::kWholeNumber, "1e3", "is not a whole number: it is read as 1"},
        {Reading::kWholeNumber, "x", "is not a whole number: it is read as 0"},
        {Reading::kWholeNumber, "-", "is not a whole number: it is read as 0"},
        {Reading::kWholeNumber, "2147483648", "is beyond the whole numbers the run holds: it is read as 2147483647"},
        // Dates: year-month-day, the month 1 to 12.
        {Reading::kDate, "2024-06-30", ""},
        {Reading::kDate, "2024-6-3", ""},
        {Reading::kDate, "2024-06-31", "is not a date (year-month-day): it is read as no date (day number 0)"},
        {Reading::kDate, "30/06/2024", "is not a date (year-month-day): it is read as no date (day number 0)"},
        {Reading::kDate, "20240630", "is not a date (year-month-day): it is read as no date (day number 0)"},
        {Reading::kDate, "2024-06-30T00:00:00", "is not a date (year-month-day): it is read as no date (day number 0)"},
        {Reading::kDate, "2024-13-30", "has no month 13: it is read as 2025-1-30"},
        {Reading::kDate, "2024-14-01", "has no month 14: it is read as 2025-2-1"},
        {Reading::kDate, "2024-00-30", "has no month 0: it is read as 2023-12-29"},
        {Reading::kDate, "2024-06-30 12:00", "is not a plain year-month-day: it is read as 2024-6-30"},
        {Reading::kDate, "2024- 6-30", "is not a plain year-month-day: it is read as 2024-6-30"},
        {Reading::kDate, "+2024-06-30", "is not a plain year-month-day: it is read as 2024-6-30"},
        // Left to their readers.
        {Reading::kListItem, "Sub-prime ", ""},
        {Reading::kSwitch, "yes", ""},
        {Reading::kText, "61 000", ""},
        {Reading::kOwn, "0,25", ""},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it. The text is
    // the only label printed, so for a text listed twice the expected words show which row failed.
    for (const Case& c : cases) EXPECT_EQ(value_reading::Slip(c.reading, c.text), c.slip) << c.text;
}

TEST(ValueReading, AFindingShowsTheTextOnOneLine) {
    // Covers both kinds of escape: the line end and the tab have short names, while byte 1 falls
    // to the hexadecimal form with two digits.
    EXPECT_EQ(value_reading::Element("Value", "61\n000\t\x01"), "<Value>61\\n000\\t\\x01</Value>");
    // The text is not normalised as a number, so the finding quotes "2.0" as it was written.
    EXPECT_EQ(value_reading::Element("IDX1", "2.0"), "<IDX1>2.0</IDX1>");
    // The space before the carriage return stays, since 0x20 is the first value that is not
    // escaped.
    EXPECT_EQ(value_reading::Shown("Sub-prime \r"), "Sub-prime \\r");
}

TEST(ValueReading, AnEmptyTextReadsAsItsReadersNothing) {
    EXPECT_EQ(value_reading::EmptyReadsAs(Reading::kNumber), "0");
    EXPECT_EQ(value_reading::EmptyReadsAs(Reading::kWholeNumber), "0");
    EXPECT_EQ(value_reading::EmptyReadsAs(Reading::kDate), "no date (day number 0)");
    EXPECT_EQ(value_reading::EmptyReadsAs(Reading::kSwitch), "FALSE");
    // Empty here means that the reader of the list supplies the wording itself, not that the item
    // reads as an empty name.
    EXPECT_EQ(value_reading::EmptyReadsAs(Reading::kListItem), "");
}

}  // namespace
