/*
 * Holds the date functions to day numbers worked out beforehand, to std::chrono and to each other.
 * Conversion in both directions is tested first, because later tables take expected values from
 * DayNumberFromYMD instead of writing out the number. The text readers, the formatting and the
 * Date class follow, down to the bytes Date leaves in a stream. In the expected columns 0 mostly
 * means that a text or a value is no date. The tests keep no state between them, so they can run
 * in any order.
 */
#include "core/dates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/serialised_stream.h"

namespace {

// The rows of kWorked fill these fields by position, so their order must stay year, month, day,
// day number.
struct Ymd {
    int year, month, day, dayNumber;
};

// Worked values, including both sides of the 1582 switch and of year 0.
const Ymd kWorked[] = {
    {2000, 1, 1, 2451545}, {2020, 1, 5, 2458854}, {1582, 10, 4, 2299160}, {1582, 10, 15, 2299161},
    {1, 1, 1, 1721424},    {-1, 12, 31, 1721423}, {-4713, 1, 1, 0},       {2020, 2, 29, 2458909},
    {2021, 1, 1, 2459216}, {1900, 3, 1, 2415080}, {1500, 2, 29, 2268992},
};

TEST(Dates, DayNumbersBothWays) {
    for (const auto& c : kWorked) {
        // The row for 1 January -4713 has day number 0, which is also the answer for no date, so
        // only taking it apart tells anything.
        if (c.dayNumber != 0) {
            EXPECT_EQ(DayNumberFromYMD(c.year, c.month, c.day), c.dayNumber) << c.year;
        }
        int y, m, d;
        DayNumberToYMD(c.dayNumber, y, m, d);
        EXPECT_EQ(y, c.year) << c.dayNumber;
        EXPECT_EQ(m, c.month) << c.dayNumber;
        EXPECT_EQ(d, c.day) << c.dayNumber;
        EXPECT_EQ(YearOfDayNumber(c.dayNumber), c.year);
        EXPECT_EQ(MonthOfDayNumber(c.dayNumber), c.month);
        EXPECT_EQ(DayOfDayNumber(c.dayNumber), c.day);
        // Whole-number division groups the months by three: month 3 gives 2 / 3 + 1 = 1, month 4
        // gives 3 / 3 + 1 = 2 and month 12 gives 11 / 3 + 1 = 4.
        EXPECT_EQ(QuarterOfDayNumber(c.dayNumber), (c.month - 1) / 3 + 1);
    }
}

TEST(Dates, GregorianDayNumbersAgreeWithTheStandardCalendar) {
    using namespace std::chrono;
    // The Unix epoch is day number 2440588.
    for (int j = 2299161; j < 2600000; j += 97) {
        // sys_days counts from 1970-1-1, hence the shift by 2440588. The loop starts at 2299161,
        // 15 October 1582, because chrono carries the Gregorian rules back before the switch and
        // would disagree with the Julian dates there.
        const year_month_day ymd{sys_days{days{j - 2440588}}};
        int y, m, d;
        DayNumberToYMD(j, y, m, d);
        ASSERT_EQ(y, int(ymd.year())) << j;
        ASSERT_EQ(m, int(unsigned(ymd.month()))) << j;
        ASSERT_EQ(d, int(unsigned(ymd.day()))) << j;
    }
}

// Takes one day number in seven, across the missing year 0 and the ten days dropped in October
// 1582. ASSERT ends the test at the first mismatch, which keeps a broken formula from printing a
// failure for each later step.
TEST(Dates, EveryDayNumberRoundTrips) {
    for (int j = 1; j < 2600000; j += 7) {
        int y, m, d;
        DayNumberToYMD(j, y, m, d);
        ASSERT_EQ(DayNumberFromYMD(y, m, d), j) << y << "-" << m << "-" << d;
    }
}

// The rolled months are compared with the plain date they stand for, so the test holds no numbers
// of its own. For month 0 of 2020 the result is 2458818, where 1 December 2019 is 2458819.
TEST(Dates, MonthsOutsideTheYearRollOver) {
    EXPECT_EQ(DayNumberFromYMD(2020, 13, 1), DayNumberFromYMD(2021, 1, 1));
    EXPECT_EQ(DayNumberFromYMD(2020, 14, 5), DayNumberFromYMD(2021, 2, 5));
    // Month 0 runs through the same formula, which lands one day before
    // December of the year before.
    EXPECT_EQ(DayNumberFromYMD(2020, 0, 1), DayNumberFromYMD(2019, 12, 1) - 1);
}

// The month a date text gives, as read: one outside 1 to 12 reads a day
// of another month all the same, for the reader to tell.
TEST(Dates, ParseDateSaysTheMonthAsWritten) {
    // Here day is the expected day number, not the day of the month; 0 marks a text that is no
    // date.
    const struct {
        const char* text;
        int month;
        int day;
    } cases[] = {
        {"2018-13-27", 13, DayNumberFromYMD(2019, 1, 27)},
        {"2018-14-03", 14, DayNumberFromYMD(2019, 2, 3)},
        {"2009-00-15", 0, DayNumberFromYMD(2009, 0, 15)},
        {"2018-12-27", 12, DayNumberFromYMD(2018, 12, 27)},
        {"2018-02-30", 2, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a month that ParseDate leaves unset shows up as a failure.
        int month = -1;
        EXPECT_EQ(ParseDate(c.text, month), c.day) << c.text;
        EXPECT_EQ(ParseDate(c.text), c.day) << c.text;
        // The month is compared only for texts that are dates; what it holds after 2018-02-30 is
        // left open.
        if (c.day != 0) {
            EXPECT_EQ(month, c.month) << c.text;
        }
    }
}

// Up to 1582 each fourth year is a leap year, so 1300 and 1500 are. After that a century year must
// divide by 400: 1600 and 2000 do, while 1700, 1800, 1900 and 2100 do not.
TEST(Dates, LeapYearsJulianThenGregorian) {
    const std::pair<int, bool> cases[] = {{1500, true},  {1600, true},  {1700, false}, {1800, false},
                                          {1900, false}, {2000, true},  {2019, false}, {2020, true},
                                          {2100, false}, {1300, true}};
    for (const auto& [year, leap] : cases) EXPECT_EQ(IsLeapYear(year), leap) << year;
}

TEST(Dates, ValidDaysOfMonth) {
    EXPECT_TRUE(IsValidDayOfMonth(2020, 2, 29));
    EXPECT_FALSE(IsValidDayOfMonth(2019, 2, 29));
    EXPECT_FALSE(IsValidDayOfMonth(2020, 4, 31));
    EXPECT_TRUE(IsValidDayOfMonth(2020, 12, 31));
    EXPECT_FALSE(IsValidDayOfMonth(2020, 1, 0));
    EXPECT_TRUE(IsValidDayOfMonth(2020, 13, 31));  // the month is not checked
    EXPECT_TRUE(IsValidDayOfMonth(2020, 0, 31));
}

// The odd rows follow from scanf: %d skips blanks and takes a sign, so " 2020- 1- 5" reads, but
// the "-" of the format matches only itself, so "2020 -01-05" stops at the blank. A tab after the
// day is refused, as only a blank may follow. 2020-13-01 rolls over to 1 January 2021, 2459216.
TEST(Dates, ParseDateAcceptsOnlyValidDaysWithNothingButABlankAfter) {
    const std::pair<const char*, int> cases[] = {
        {"2020-02-29", 2458909},       {"2019-02-29", 0},       {"2020-1-5", 2458854},  {"2020-01-05", 2458854},
        {"2020-01-05 12:00", 2458854}, {"2020-01-05X", 0},      {"05/01/2020", 0},      {"", 0},
        {"2020-13-01", 2459216},       {" 2020- 1- 5", 2458854}, {"+2020-+01-05", 2458854}, {"2020-01", 0},
        {"2020", 0},                   {"2020-01-05\t", 0},     {"2020 -01-05", 0},     {"2021-2-29", 0},
        {"2020-02-29x", 0},            {"abc", 0},              {"2020-00-05", DayNumberFromYMD(2020, 0, 5)},
        {"5000000-1-1", DayNumberFromYMD(5000000, 1, 1)}, {"99999999999-1-1", 0}, {"-5000001-1-1", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDate(text), expected) << '"' << text << '"';
}

// Texts and values outside the calendar are no dates: nothing is
// computed from them (an int overflow once turned "2016-2147483647-30" into
// a date far in the future, and a loan's terms with it).
TEST(Dates, ValuesOutsideTheCalendarRangeAreNoDates) {
    // The row -4713-1-2 gives 1, the lowest day number that can be told from no date.
    const std::pair<const char*, int> texts[] = {
        {"2016-2147483647-30", 0}, {"50000000-2-1", 0},   {"2147483647-2-29", 0}, {"-2147483648-2-28", 0},
        {"2020-15-01", 0},         {"2020--1-05", 0},     {"2020-99-1", 0},       {"5000001-1-1", 0},
        {"2020-14-05", DayNumberFromYMD(2021, 2, 5)},     {"-4713-1-2", 1},
        // Before day number 0 the day numbers do not take apart again.
        {"-5000000-1-1", 0},       {"-4714-12-31", 0},    {"-4713-0-5", 0},
    };
    for (const auto& [text, expected] : texts) EXPECT_EQ(ParseDate(text), expected) << '"' << text << '"';
    // Both texts have the eight characters asked for; the first fails on month 15, the second on
    // its "-".
    EXPECT_EQ(ParseDateYYYYMMDD("20201505"), 0);
    EXPECT_EQ(ParseDateYYYYMMDD("2020-105"), 0);

    // Each row breaks a limit of the year, month or day, except the last two, whose dates lie
    // before day number 0 although the year is a small enough number.
    const int outside[][3] = {{2147483647, 1, 1}, {-2147483647, 3, 1}, {5000001, 1, 1}, {2020, 15, 1},
                              {2020, -1, 1},      {2020, 1, 32},       {2020, 1, 0},     {2020, 2147483647, 30},
                              {-4714, 12, 31},    {-5000000, 1, 1}};
    for (const auto& [y, m, d] : outside) EXPECT_EQ(DayNumberFromYMD(y, m, d), 0) << y << "-" << m << "-" << d;
    EXPECT_FALSE(IsLeapYear(2147483647));
    EXPECT_FALSE(IsValidDayOfMonth(2147483647, 2, 29));
    EXPECT_TRUE(IsValidDayOfMonth(2147483647, 1, 31));  // the day alone is checked

    // Day numbers outside the calendar are taken apart as day number 0.
    for (const int j : {2147483647, 2147000000, -2147483647 - 1, -2000000000, -1, -1304874444}) {
        int y = 1, m = 1, d = 1;
        DayNumberToYMD(j, y, m, d);
        EXPECT_EQ(y, -4713) << j;
        EXPECT_EQ(m, 1) << j;
        EXPECT_EQ(d, 1) << j;
        EXPECT_EQ(FormatDate(j), "-4713-1-1") << j;
    }
    // The ends of the range still round-trip.
    int y, m, d;
    // 31 December 5000000 is the highest day number there is; one more is already taken apart as
    // day number 0, as checked below.
    DayNumberToYMD(DayNumberFromYMD(5000000, 12, 31), y, m, d);
    EXPECT_EQ(y, 5000000);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    // A month that rolls over past the last year would give a day that does
    // not read back: 5000000-14-3 is 5000001-2-3, and that year is no year.
    for (const char* text : {"5000000-14-3", "5000000-13-1", "5000000-12-32"}) EXPECT_EQ(ParseDate(text), 0) << text;
    EXPECT_EQ(DayNumberFromYMD(5000000, 14, 31), 0);
    EXPECT_EQ(FormatDate(DayNumberFromYMD(5000000, 12, 31) + 1), "-4713-1-1");
    // The same rollover is fine a year earlier, because 3 February 5000000 still lies inside the
    // calendar.
    EXPECT_EQ(ParseDate("4999999-14-3"), DayNumberFromYMD(5000000, 2, 3));
}

// Seven or ten digits are refused, and so is 30 February. Month 13 rolls over here too: 20201305
// is 5 January 2021, which is 2459216 + 4 = 2459220.
TEST(Dates, ParseDateYYYYMMDD) {
    const std::pair<const char*, int> cases[] = {
        {"20200105", 2458854}, {"2020015", 0}, {"20200230", 0}, {"20201305", 2459220}, {"2020010500", 0}, {"", 0},
        {"abcdefgh", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseDateYYYYMMDD(text), expected) << '"' << text << '"';
}

// FormatDate pads nothing while FormatYearMonth pads the month to two digits. Day number 0 has no
// text of its own: it prints as the first day of the calendar, so a caller must test for "no date"
// before formatting.
TEST(Dates, Formatting) {
    EXPECT_EQ(FormatDate(2458854), "2020-1-5");
    EXPECT_EQ(FormatYearMonth(2458854), "202001");
    EXPECT_EQ(FormatYearMonth(DayNumberFromYMD(2020, 12, 31)), "202012");
    EXPECT_EQ(FormatDate(0), "-4713-1-1");
    EXPECT_EQ(FormatDate(1721423), "-1-12-31");
}

// GetDay returns a stored member while month, year and quarter are worked out from the day number
// at each call, so the day is what shows whether the members were brought up to date.
TEST(Dates, DateObject) {
    const Date bad("2020-01-05X");
    EXPECT_EQ(bad.GetDayNumber(), 0);
    EXPECT_EQ(bad.GetYear(), -4713);
    EXPECT_EQ(bad.GetMonth(), 1);
    EXPECT_EQ(bad.GetDay(), 1);
    EXPECT_EQ(Date("2021-2-29").GetDayNumber(), 0);

    const Date leap("2020-2-29");
    EXPECT_EQ(leap.GetDayNumber(), 2458909);
    EXPECT_EQ(leap.GetDay(), 29);
    EXPECT_EQ(leap.GetMonth(), 2);
    EXPECT_EQ(leap.GetYear(), 2020);
    EXPECT_EQ(leap.GetQuarter(), 1);

    Date d;
    EXPECT_EQ(d.GetDayNumber(), 0);
    // A default Date has had nothing computed, so its stored day is still 0, whereas a Date made
    // from a bad text has day 1. Both have day number 0.
    EXPECT_EQ(d.GetDay(), 0);
    d.SetDayNumber(DayNumberFromYMD(2019, 11, 30));
    EXPECT_EQ(d.GetDay(), 30);
    EXPECT_EQ(d.GetMonth(), 11);
    EXPECT_EQ(d.GetYear(), 2019);
    EXPECT_EQ(d.GetQuarter(), 4);
}

TEST(Dates, SerialisesFourLittleEndianInts) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const auto dir = fs::temp_directory_path() / ("dates_test_" + std::to_string(::getpid()));
    const std::string base = (dir / "stem").string();
    {
        // The inner block ends the writer's life before the file is opened for reading.
        // getFileName(0, 0) comes before the write and goes with the "_0_0" in the name read
        // below.
        rmbs::global::OutputSerialisedStream out(50, base);
        out.getFileName(0, 0);
        Date("2020-1-5").serialise(out);
    }
    std::ifstream in(base + "_0_0.lumobin", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 2458854 = 0x002584E6, then 5, 1, 2020 = 0x7E4.
    const std::string expected("\xE6\x84\x25\x00\x05\x00\x00\x00\x01\x00\x00\x00\xE4\x07\x00\x00", 16);
    // The length 16, four ints of four bytes, has to be given with the literal: without it the
    // string would end at the first zero byte, after three characters.
    EXPECT_EQ(bytes, expected);

    // The reader gets the same stem and the same two numbers as the writer, and is opened before
    // Date takes its four ints in the order they were written.
    rmbs::global::InputSerialisedStream reader(base);
    reader.getFileName(0, 0);
    ASSERT_TRUE(reader.open());
    Date back;
    back.deserialise(reader);
    EXPECT_EQ(back.GetDayNumber(), 2458854);
    EXPECT_EQ(back.GetDay(), 5);
    reader.close();
    fs::remove_all(dir);
}

TEST(ReadDateText, TellsAPlainDateFromOneReadOtherwise) {
    struct Case {
        const char* text;
        DateTextReading::Form form;
        int dayNumber;
        int month;
    };
    // Digits without separators are no date here, although ParseDateYYYYMMDD reads them. A blank
    // after the day makes kMore, but a "T" or a line feed makes the whole text no date.
    const Case cases[] = {
        {"2020-01-05", DateTextReading::kPlain, 2458854, 1},
        {"2020-1-5", DateTextReading::kPlain, 2458854, 1},
        // The day numbers the Part's formula gives for the months it rolls over.
        {"2020-13-01", DateTextReading::kMonthRolled, 2459216, 13},
        {"2020-00-31", DateTextReading::kMonthRolled, DayNumberFromYMD(2020, 0, 31), 0},
        {"2020-01-05 12:00", DateTextReading::kMore, 2458854, 1},
        {"+2020-01-05", DateTextReading::kMore, 2458854, 1},
        {"2020-01- 5", DateTextReading::kMore, 2458854, 1},
        {"2020-02-30", DateTextReading::kNoDate, 0, 0},
        {"05/01/2020", DateTextReading::kNoDate, 0, 0},
        {"20200105", DateTextReading::kNoDate, 0, 0},
        {"2020-01-05T00:00:00", DateTextReading::kNoDate, 0, 0},
        {"2020-01-05\n", DateTextReading::kNoDate, 0, 0},
        {"", DateTextReading::kNoDate, 0, 0},
    };
    for (const Case& c : cases) {
        const DateTextReading reading = ReadDateText(c.text);
        EXPECT_EQ(reading.form, c.form) << c.text;
        EXPECT_EQ(reading.dayNumber, c.dayNumber) << c.text;
        // The month of a text that is no date is not compared; the 0 in those rows only fills the
        // column.
        if (c.form != DateTextReading::kNoDate) {
            EXPECT_EQ(reading.month, c.month) << c.text;
        }
        // The day number is always the one Date reads.
        EXPECT_EQ(reading.dayNumber, Date(c.text).GetDayNumber()) << c.text;
    }
}

}  // namespace
