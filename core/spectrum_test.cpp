/*
 * Checks the band search of SpectrumClass at and around its bounds, and what the two ways of
 * building a spectrum leave in its lists. Most tests write items as XML text, which the fixture
 * reads into a definition and hands to the constructor; the others size a spectrum and fill it
 * with AddBand. The last test writes a spectrum to a temporary file and compares it byte for byte.
 */
#include "core/spectrum.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <iomanip>
#include <filesystem>
#include <fstream>

#include "core/testing/definition_xml.h"

namespace {

namespace fs = std::filesystem;

// The bound's tag is a parameter because it alone makes the bound inclusive or exclusive.
std::string Item(const std::string& name, const std::string& id, const std::string& boundTag,
                 const std::string& bound) {
    return "<Item><Name>" + name + "</Name><ID>" + id + "</ID><" + boundTag + ">" + bound + "</" + boundTag +
           "></Item>";
}

class Spectra : public ::testing::Test {
protected:
    SpectrumClass FromXml(const std::string& items) {
        return SpectrumClass(
            definition_xml::Spectrum("<Spectrum><Code>lstS</Code><Items>" + items + "</Items></Spectrum>"));
    }
    // The null item goes in front of the bands, since a value that reaches no bound gets entry 0.
    SpectrumClass ThreeBands(const std::string& tag, const std::string& nullItem = "") {
        return FromXml(nullItem + Item("Low", "1", tag, "0") + Item("Mid", "2", tag, "50") +
                       Item("High", "3", tag, "80"));
    }
    xmldom::SafeParser parser_;
};

TEST_F(Spectra, InclusiveBoundsWithTheTolerance) {
    const SpectrumClass s = ThreeBands("MinInclusive");
    EXPECT_EQ(s.GetCode(), "lstS");
    EXPECT_TRUE(s.IsInclusive());
    // Near 50 the doubles lie about 7.1e-15 apart, so nextafter(50, 0) is within the tolerance of
    // 1e-14 and already counts as 50. 49.9999999999999 is 1e-13 short and stays in band 1. Without
    // a null band, -5 falls to the first band too.
    const std::pair<double, double> cases[] = {
        {49.99, 1}, {49.9999999999999, 1}, {std::nextafter(50.0, 0.0), 2}, {50, 2}, {79.9, 2},
        {80, 3},    {1000, 3},             {-5, 1},                         {0, 1},  {-1e-15, 1},
    };
    for (const auto& [value, id] : cases) EXPECT_EQ(s.GetBandID(value), id) << std::setprecision(17) << value;
    EXPECT_EQ(s.GetBandName(60), "Mid");
    EXPECT_EQ(s.GetBandName(-5), "Low");
    EXPECT_EQ(s.GetBandIDInt(85), 3);
}

TEST_F(Spectra, ExclusiveBoundsWithTheTolerance) {
    const SpectrumClass s = ThreeBands("MinExclusive");
    EXPECT_FALSE(s.IsInclusive());
    // The tolerance works the other way here: a value must exceed the bound by more than it. The
    // next double above 50 does not, so it stays in band 1, while 50.0000001 moves on to band 2.
    const std::pair<double, double> cases[] = {
        {50, 1}, {std::nextafter(50.0, 100.0), 1}, {50.0000001, 2}, {80, 2}, {80.5, 3}, {-5, 1}, {0, 1}, {0.1, 1},
    };
    for (const auto& [value, id] : cases) EXPECT_EQ(s.GetBandID(value), id) << std::setprecision(17) << value;
}

TEST_F(Spectra, NullBandComesFirst) {
    const SpectrumClass s =
        ThreeBands("MinInclusive", "<Item><Name>Null</Name><ID>0</ID><IsNull>TRUE</IsNull></Item>");
    EXPECT_TRUE(s.HasNullBand());
    EXPECT_EQ(s.NullBandID(), 0);
    // The null band adds an ID and a name but no bound, so four entries stand against three
    // bounds.
    EXPECT_EQ(s.GetNumberOfBounds(), 3);
    // The count of bounds reached is now the entry itself: -5 reaches none and gets entry 0, 10
    // reaches one and gets entry 1, and 95 reaches three and gets entry 3.
    const std::pair<double, double> cases[] = {{-5, 0}, {10, 1}, {60, 2}, {95, 3}};
    for (const auto& [value, id] : cases) EXPECT_EQ(s.GetBandID(value), id) << value;
    EXPECT_EQ(s.GetBandName(-5), "Null");
    EXPECT_EQ(s.GetBandName(95), "High");

    // "IsNull" other than "TRUE" makes no null band.
    const SpectrumClass notNull = FromXml("<Item><ID>7</ID><IsNull>true</IsNull></Item>");
    EXPECT_FALSE(notNull.HasNullBand());
}

TEST_F(Spectra, BoundsBetweenZeroAndOne) {
    const SpectrumClass s =
        FromXml(Item("a", "1", "MinInclusive", "0") + Item("b", "2", "MinInclusive", "0.5") +
                Item("c", "3", "MinInclusive", "0.8"));
    // 0.49999999999999 is about one tolerance below 0.5 and still reaches it; 0.4999999999998 is
    // 2e-13 below and does not.
    const std::pair<double, double> cases[] = {{0.5, 2}, {0.49999999999999, 2}, {0.4999999999998, 1}, {-1, 1}, {5, 3}};
    for (const auto& [value, id] : cases) EXPECT_EQ(s.GetBandID(value), id) << std::setprecision(17) << value;
}

TEST_F(Spectra, SizedSpectrumFilledBandByBand) {
    SpectrumClass s(3);
    EXPECT_EQ(s.BandCount(), 0);
    s.AddBand("", "1");
    s.AddBand("0.6", "2");
    s.AddBand("0.8", "3");
    EXPECT_EQ(s.BandCount(), 3);
    EXPECT_TRUE(s.IsInclusive());
    EXPECT_EQ(s.GetLowerBound(0), -9999999.0);
    EXPECT_EQ(s.GetLowerBound(2), 0.8);
    // -1e8 lies below even the bound of the open band, -9999999, yet gets ID 1, because a value
    // that reaches no bound takes the first entry.
    const std::pair<double, double> cases[] = {{-1e8, 1}, {0.59, 1}, {0.6, 2}, {0.9, 3}};
    for (const auto& [value, id] : cases) {
        EXPECT_EQ(s.GetBandID(value), id) << value;
        EXPECT_EQ(s.GetBandName(value), "") << value;
    }
    try {
        s.GetLowerBound(3);
        // Reached only if the call above returns; without it, a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }

    SpectrumClass fraction(1);
    fraction.AddBand("0", "2.9");
    // AddBand keeps the fraction of an ID, where building from a definition reads it as a whole
    // number. Only GetBandIDInt cuts 2.9 down to 2.
    EXPECT_EQ(fraction.GetBandID(1), 2.9);
    EXPECT_EQ(fraction.GetBandIDInt(1), 2);

    SpectrumClass vast(1);
    vast.AddBand("0", "1e300");
    EXPECT_EQ(vast.GetBandIDInt(1), INT_MIN);  // never an undefined conversion

    SpectrumClass small(1);  // more bands than made for grow all vectors in step
    small.AddBand("0", "1");
    small.AddBand("10", "2");
    EXPECT_EQ(small.GetNumberOfBounds(), 2);
    EXPECT_EQ(small.Names().size(), 2u);
    // 11 reaches both bounds, so the answer comes from the entry that was appended past the
    // prepared room.
    EXPECT_EQ(small.GetBandID(11), 2);
}

TEST_F(Spectra, EachItemIsReadWholeAndABandWithoutItsIdOrBoundIsLeftOut) {
    // Mid without its ID would give High's ID to Mid's band, and Top
    // without its bound would shift the IDs the other way; left out, the
    // others keep their own, and a value of Mid's range falls in Low's band.
    const SpectrumClass s = FromXml(Item("Low", "1", "MinInclusive", "0") +
                                    "<Item><Name>Mid</Name><MinInclusive>50</MinInclusive></Item>" +
                                    Item("High", "3", "MinInclusive", "80") + "<Item><Name>Top</Name><ID>4</ID></Item>");
    // Mid and Top must be missing from all three lists alike; if one list kept an entry, the
    // positions after it would no longer match.
    EXPECT_EQ(s.LowerBounds(), (std::vector<double>{0, 80}));
    EXPECT_EQ(s.IDs(), (std::vector<double>{1, 3}));
    EXPECT_EQ(s.Names(), (std::vector<std::string>{"Low", "High"}));
    // 60 reaches only the bound 0, since 80 is the next one left, and so gets the first entry.
    EXPECT_EQ(s.GetBandID(60), 1);
    EXPECT_EQ(s.GetBandID(90), 3);
    // The null item's own ID, wherever its IsNull stands; a band without a
    // name has the empty one; white space and comments around a text go.
    const SpectrumClass n = FromXml("<Item><Name>Null</Name><IsNull> TRUE </IsNull><ID>9</ID></Item>"
                                    "<Item><ID>1</ID><MinInclusive><!-- 5 -->0\n</MinInclusive></Item>");
    EXPECT_TRUE(n.HasNullBand());
    EXPECT_EQ(n.NullBandID(), 9);
    EXPECT_EQ(n.Names(), (std::vector<std::string>{"Null", ""}));
    EXPECT_EQ(n.LowerBounds(), std::vector<double>{0});
    // -1 reaches no bound and takes entry 0, which is the null item's.
    EXPECT_EQ(n.GetBandID(-1), 9);
}

TEST_F(Spectra, NoBandsAnswerZero) {
    // With no entries the search gives position -1, which each look-up must turn into 0 or the
    // empty name instead of indexing an empty list.
    const SpectrumClass none(0);
    EXPECT_EQ(none.GetBandID(5), 0);
    EXPECT_EQ(none.GetBandIDInt(5), 0);
    EXPECT_EQ(none.GetBandName(5), "");
    const SpectrumClass empty = FromXml("");
    EXPECT_EQ(empty.GetBandID(-3), 0);
    EXPECT_EQ(empty.GetNumberOfBounds(), 0);
    // IDs without bounds: every value gets the first entry.
    const SpectrumClass idsOnly = FromXml("<Item><Name>n</Name><ID>4</ID></Item>");
    EXPECT_EQ(idsOnly.GetBandID(100), 4);
}

TEST_F(Spectra, CopiesKeepEverything) {
    // Joins a null band with exclusive bounds, so that neither flag has its default value and a
    // copy that dropped one would differ.
    const SpectrumClass s =
        ThreeBands("MinExclusive", "<Item><Name>Null</Name><ID>9</ID><IsNull>TRUE</IsNull></Item>");
    const SpectrumClass copy(s);
    EXPECT_EQ(copy.GetCode(), "lstS");
    EXPECT_EQ(copy.NullBandID(), 9);
    EXPECT_EQ(copy.GetBandID(-1), 9);
    // 60 reaches the bounds 0 and 50, which is entry 2 of the IDs 9, 1, 2, 3. Had the copy lost
    // the null-band flag, entry 1 would answer with ID 1.
    EXPECT_EQ(copy.GetBandID(60), 2);
    EXPECT_EQ(copy.LowerBounds(), s.LowerBounds());
}

TEST_F(Spectra, BinaryForm) {
    // The process ID in the directory's name keeps test runs going on at the same time apart.
    const auto dir = fs::temp_directory_path() / ("spectrum_test_" + std::to_string(::getpid()));
    SpectrumClass s(1);
    s.AddBand("1.5", "2");
    std::string name;
    {
        rmbs::global::OutputSerialisedStream out(50, (dir / "stem").string());
        // The name is taken while the stream exists; the scope then ends the stream before the
        // file is read back.
        name = out.getFileName(0, 0);
        s.serialise(out);
    }
    std::ifstream in(name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Numbers are little-endian and each list starts with its count of four bytes. The length is
    // passed explicitly because the text holds zero bytes, at the first of which a plain C string
    // would end.
    const std::string expected(
        "\x01\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\xF8\x3F"  // bounds: 1.5
        "\x01\x00\x00\x00" "\x00\x00"                          // names: one empty text
        "\x01\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\x00\x40"  // IDs: 2.0
        "\x00"                                                 // no null band
        "\x00\x00\x00\x00\x00\x00\x00\x00"                     // null-band ID 0.0
        "\x01"                                                 // inclusive
        "\x01\x00\x00\x00",                                    // band count
        12 + 6 + 12 + 1 + 8 + 1 + 4);
    EXPECT_EQ(bytes, expected);
    // EXPECT_EQ lets the test go on after a mismatch, so the directory is removed in that case
    // too.
    fs::remove_all(dir);
}

}  // namespace
