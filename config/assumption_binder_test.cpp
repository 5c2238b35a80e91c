/*
 * Exercises a binder that ties assumption names to the members of a set: it stores single values,
 * sizes and fills tables, and finds, describes and lists what is bound. ProbeSet supplies the
 * members, and two helpers hand out const binders with static lifetime, so what a test changes
 * lives in its own set. Tables go through two steps: Size takes the shape from an element's cells,
 * then SetCell stores into slots that must already exist. Names are matched by entry name, or, for
 * entries with a variant suffix hook, by stem plus the suffix the set holds at the time of the
 * call.
 */
#include "config/assumption_binder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <unordered_map>
#include <utility>

#include "config/testing/assumptions_test_support.h"

namespace {

using namespace assumptions_test;

// A set with one member of every kind, bound by a binder of its own.
class ProbeSet : public Assumptions {
public:
    // Both overrides do nothing, so whatever a test finds in the set was put there by the test or
    // the binder.
    std::string GetMissingAssumptions() override { return std::string(); }
    void SetDerivedAssumptions() override {}
    using Assumptions::ChooseAssumptionList;

    // Starts at -1 so that a refused value shows: the member is still -1 afterwards, where 0 could
    // pass for a stored number.
    double rate = -1;
    int count = -1;
    Date start;
    int region = -1;
    bool flag = false;
    bool strictFlag = false;
    // One type under different entry options: `hits` carries the hooks, `whole` drops fractions,
    // and `standardText` words its refusals as a plain vector subscript failure does.
    std::vector<double> hits, wide, whole, standardText;
    std::vector<int> ints, ratings;
    std::vector<std::string> labels;
    // Both are sized from the same element in the tests; `padded` gets one more column than
    // `table` through its entry's extraColumns.
    Matrix2D table, padded;
    Matrix3D cube;
    std::vector<SpectrumClass> bands;
    // Not owned: BindSpectrum points it at a spectrum the caller keeps, which must outlive every
    // read through it. It is null until then, and the binder's options decide how Find reports
    // that.
    SpectrumClass* buckets = nullptr;
    std::string note = "kept";
    // Kept in step with a cell of `hits` by its hook.
    double mirrored = 0;
    // Counts runs of the afterSize hook, which only the entry for `hits` has.
    int sizedTimes = 0;
    // The suffix of the set's product variant, and the members of its stems.
    std::string suffix;
    // The second is bound under the stem "coefficient_dq", which itself begins with the first
    // one's stem. The pair shows that a longer stem is not taken for the shorter one with
    // something after it.
    double coefficient = 0, coefficientDq = 0;
    std::vector<double> curve;
    std::vector<std::string> types;
    Matrix2D stresses;
};

using Binder = AssumptionBinder<ProbeSet>;

// Picks one of three ready binders over the same entries; the options passed in are not forwarded
// as such. Only refuseOtherShapes and keepVectorValues are looked at, the first winning when both
// are set. The references stay good for the whole run because the binders are static.
const Binder& ProbeBinder(BinderOptions options = {}) {
    // The hook runs after the store, so it reads the new value. The test on the index also guards
    // the read: a cell just stored at index 2 means `hits` has at least three slots.
    static constexpr Binder::Hooks kMirror{.afterCell = [](ProbeSet& set, int idx1) {
                                               if (idx1 == 2) set.mirrored = set.hits[2];
                                           },
                                           .afterSize = [](ProbeSet& set) { ++set.sizedTimes; }};
    // Rating cells hold item names, and this names the list that turns them into numbers.
    static constexpr Binder::Hooks kRatings{.cellList = "lstRatings"};
// __VA_OPT__ puts in the comma only when hooks or options follow, so B(Decimal, rate) becomes
// LUMO_BIND(ProbeSet, Decimal, rate) with no stray argument at the end.
#define B(kind, member, ...) LUMO_BIND(ProbeSet, kind, member __VA_OPT__(, ) __VA_ARGS__)
    // Static because an initializer_list only refers to its array: the array lives as long as the
    // list object, and so stays valid for all three binders built from it.
    static const std::initializer_list<Binder::Entry> entries = {
        B(Decimal, rate), B(Integer, count), B(DateValue, start), B(List, region), B(Boolean, flag),
        B(Boolean, strictFlag, {.upperCaseTrueOnly = true}), B(Vector, hits, kMirror),
        B(Vector, whole, {.wholeNumbers = true}), B(Vector, standardText, {.subscriptText = true}),
        B(IntVector, ints), B(RatingVector, ratings, kRatings), B(TextVector, labels), B(Table, table),
        B(Table, padded, {.extraColumns = 1}), B(Cube, cube), B(SpectrumTable, bands), B(Spectrum, buckets),
        B(ReadOnly, note), Binder::Hooked("zipMap")};
#undef B
    static const Binder plain(entries);
    static const Binder strict(entries, {.refuseOtherShapes = true});
    // Two options travel together here: a caller asking for keepVectorValues also gets unbound
    // spectra read as none.
    static const Binder keeping(entries, {.keepVectorValues = true, .unboundSpectrumReadsAsNone = true});
    if (options.refuseOtherShapes) return strict;
    if (options.keepVectorValues) return keeping;
    return plain;
}

// Stems bound under the suffix of the set's variant beside a plain name, as
// a set serving several product variants binds them.
const Binder& VariantBinder() {
    // The suffix is read from the set at each call, so changing it renames the stems without a new
    // binder. The view points into the set's own string and goes stale once that string is
    // changed.
    static constexpr Binder::Hooks kStem{.variantSuffix = [](const ProbeSet& set) -> std::string_view {
        return set.suffix;
    }};
    // The two coefficients are bound without the macro because the macro takes the name from the
    // member, and "coefficient_dq" is not how coefficientDq is spelt.
    static const Binder binder(
        {LUMO_BIND(ProbeSet, Decimal, rate), Binder::Decimal("coefficient", &ProbeSet::coefficient, kStem),
         Binder::Decimal("coefficient_dq", &ProbeSet::coefficientDq, kStem),
         LUMO_BIND(ProbeSet, Vector, curve, kStem), LUMO_BIND(ProbeSet, TextVector, types, kStem),
         LUMO_BIND(ProbeSet, Table, stresses, kStem)},
        {.keepVectorValues = true, .keepTextVectorValues = true});
    return binder;
}

// A value as the base setter hands it on: a LIST value takes the list of its
// list code, else the one recorded for the name.
bool SetValue(ProbeSet& set, const std::string& name, int code, const std::string& text,
              const std::string& listCode = "") {
    // The lookup is passed as a callable, which leaves it to the binder whether and when a list is
    // chosen. The capture by reference is fine as long as the binder calls it before returning.
    return ProbeBinder().SetValue(set, name, code, text, [&] { return set.ChooseAssumptionList(name, listCode); });
}

// A table element with cells at the given (IDX1, IDX2, IDX3) positions.
std::string TableXml(const std::vector<std::vector<int>>& cells) {
    // Positions may have fewer than three indexes, and the missing ones get no element: {1, 2}
    // gives a cell with an IDX1 of 1, an IDX2 of 2 and no IDX3. The value is 0 throughout, since
    // sizing goes by the indexes.
    std::string xml = "<Assumption>";
    for (const auto& indexes : cells) {
        xml += "<Cell>";
        // The element names count from 1 while d counts from 0, hence d + 1 in both the opening
        // and the closing name.
        for (std::size_t d = 0; d < indexes.size(); ++d)
            xml += "<IDX" + std::to_string(d + 1) + ">" + std::to_string(indexes[d]) + "</IDX" +
                   std::to_string(d + 1) + ">";
        xml += "<Value>0</Value></Cell>";
    }
    return xml + "</Assumption>";
}

// Runs the call and returns the message of the expected exception, or an empty string when nothing
// is thrown, so one comparison checks both that it threw and what it said. An exception of another
// type is not caught here and fails the test. Results of the call are discarded.
template <class Exception>
std::string ThrownText(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& error) {
        return error.what();
    }
    return "";
}

// A value is stored only if its data type code is that of the entry; otherwise SetValue returns
// false and the member keeps its start value. Numbers are read as far as they go, so "0.25x" gives
// 0.25 and " 12 months" gives 12. A BOOLEAN text that is not recognised still counts as bound and
// reads as false.
TEST(AssumptionBinder, SetsValuesOfTheirOwnKindOnly) {
    struct Case {
        std::string name;
        int code;
        std::string text;
        bool bound;
        // Reads the member as a double whatever its type, so that one table of cases covers
        // numbers, dates, flags and vector sizes.
        std::function<double(const ProbeSet&)> read;
        double expected;
    };
    const std::vector<Case> cases = {
        {"rate", 0, "0.25x", true, [](const ProbeSet& s) { return s.rate; }, 0.25},
        {"rate", 1, "7", false, [](const ProbeSet& s) { return s.rate; }, -1},
        {"count", 1, " 12 months", true, [](const ProbeSet& s) { return s.count; }, 12},
        {"count", 0, "12", false, [](const ProbeSet& s) { return s.count; }, -1},
        // 5 January 2020 is day 2458854.
        {"start", 2, "2020-01-05", true, [](const ProbeSet& s) { return s.start.GetDayNumber(); }, 2458854},
        {"flag", 5, "True", true, [](const ProbeSet& s) { return s.flag; }, 1},
        {"flag", 5, "yes", true, [](const ProbeSet& s) { return s.flag; }, 0},
        {"strictFlag", 5, "True", true, [](const ProbeSet& s) { return s.strictFlag; }, 0},
        {"strictFlag", 5, "TRUE", true, [](const ProbeSet& s) { return s.strictFlag; }, 1},
        {"hits", 0, "3", false, [](const ProbeSet& s) { return static_cast<double>(s.hits.size()); }, 0},
        {"unknown", 0, "3", false, [](const ProbeSet& s) { return s.rate; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " code " + std::to_string(c.code) + " text " + c.text);
        // A new set for each case, so that the expected -1 or 0 of a refused value cannot be left
        // over from an earlier one.
        ProbeSet set;
        EXPECT_EQ(SetValue(set, c.name, c.code, c.text), c.bound);
        EXPECT_DOUBLE_EQ(c.read(set), c.expected);
    }
}

TEST(AssumptionBinder, ListValueTakesTheItemOfTheChosenListOrIsRefusedWithoutLists) {
    Fragments xml;
    ProbeSet set;
    // With no list to choose from, a LIST value is an error rather than an unbound name: the call
    // throws instead of returning false.
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { SetValue(set, "region", 4, "North"); }),
              "ASSUMPTION Loading,Assumption:: region");
    // "North" is in both lists with different numbers, 3 and 5, so the stored value tells which
    // list was used.
    set.AddLookupList(xml.Parse(ListXml("lstA", {{"North", 3}, {"South", 8}})));
    set.AddLookupList(xml.Parse(ListXml("lstB", {{"North", 5}})));
    EXPECT_TRUE(SetValue(set, "region", 4, "South"));
    EXPECT_EQ(set.region, 8);
    // The list code overrides the list that answered before: "North" becomes 5 from lstB, not 3
    // from lstA.
    EXPECT_TRUE(SetValue(set, "region", 4, "North", "lstB"));
    EXPECT_EQ(set.region, 5);
    // The list given last is kept for the name.
    EXPECT_TRUE(SetValue(set, "region", 4, "North"));
    EXPECT_EQ(set.region, 5);
}

// Each dimension gets one slot more than it has distinct indexes, so a table numbered from 0 and
// one numbered from 1 both fit.
TEST(AssumptionBinder, SizesTablesFromTheDistinctIndexesOfTheirElement) {
    Fragments xml;
    ProbeSet set;
    // Distinct indexes here are {0, 1} for IDX1, {0, 1, 2} for IDX2 and {0, 1} for IDX3. Adding
    // one to each count gives a vector of 3, a table of 3 by 4 and a cube of 3 by 4 by 3; `padded`
    // has a fifth column.
    const auto twoByThree = xml.Parse(TableXml({{0, 0, 0}, {1, 2, 1}, {1, 1, 1}}));
    EXPECT_TRUE(ProbeBinder().Size(set, "hits", 6, twoByThree));
    EXPECT_EQ(set.hits, std::vector<double>(3, 0.0));
    // The afterSize hook ran once for the single sizing of `hits`.
    EXPECT_EQ(set.sizedTimes, 1);
    EXPECT_TRUE(ProbeBinder().Size(set, "ints", 6, twoByThree));
    EXPECT_EQ(set.ints.size(), 3u);
    EXPECT_TRUE(ProbeBinder().Size(set, "labels", 6, twoByThree));
    EXPECT_EQ(set.labels.size(), 3u);
    EXPECT_TRUE(ProbeBinder().Size(set, "table", 7, twoByThree));
    EXPECT_EQ(set.table, MakeMatrix2D(3, 4));
    EXPECT_TRUE(ProbeBinder().Size(set, "padded", 7, twoByThree));
    EXPECT_EQ(set.padded, MakeMatrix2D(3, 5));
    EXPECT_TRUE(ProbeBinder().Size(set, "cube", 8, twoByThree));
    EXPECT_EQ(set.cube, Matrix3D(3, MakeMatrix2D(4, 3)));
    // Cells per first index: two at 1, one at 0, none at 2.
    EXPECT_TRUE(ProbeBinder().Size(set, "bands", 9, twoByThree));
    // Stops the test here on a wrong size, as the next lines index the spectra directly.
    ASSERT_EQ(set.bands.size(), 3u);
    EXPECT_EQ(set.bands[0].GetNumberOfBounds(), 1);
    EXPECT_EQ(set.bands[1].GetNumberOfBounds(), 2);
    EXPECT_EQ(set.bands[2].GetNumberOfBounds(), 0);
    // A rating vector is sized whatever the code; other tables only under their own.
    EXPECT_TRUE(ProbeBinder().Size(set, "ratings", 7, twoByThree));
    EXPECT_EQ(set.ratings.size(), 3u);
    EXPECT_FALSE(ProbeBinder().Size(set, "table", 6, twoByThree));
    EXPECT_FALSE(ProbeBinder().Size(set, "rate", 0, twoByThree));
    EXPECT_FALSE(ProbeBinder().Size(set, "unknown", 6, twoByThree));
}

// Sizes two sets that start with the same values, one through the plain binder and one through the
// keeping binder, so any difference comes from the option. Three distinct indexes give four slots:
// the plain binder zeroes them all, the keeping one retains 7 and 8 and zeroes the rest.
TEST(AssumptionBinder, ResizingKeepsOrClearsWhatTheSetHolds) {
    Fragments xml;
    const auto two = xml.Parse(TableXml({{0}, {1}}));
    const auto three = xml.Parse(TableXml({{0}, {1}, {2}}));
    ProbeSet fresh, keeping;
    for (ProbeSet* set : {&fresh, &keeping}) set->hits = {7.0, 8.0};
    ProbeBinder().Size(fresh, "hits", 6, three);
    ProbeBinder({.keepVectorValues = true}).Size(keeping, "hits", 6, three);
    EXPECT_EQ(fresh.hits, (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(keeping.hits, (std::vector<double>{7.0, 8.0, 0.0, 0.0}));
    // A spectrum table holds one spectrum per first index and one more; a
    // table sized again (defined again) starts afresh, as the other tables
    // do: a second definition of the same cells is the same table, not one
    // whose spectra the first definition's bands fill up.
    ProbeBinder().Size(fresh, "bands", 9, two);
    ProbeBinder().Size(fresh, "bands", 9, two);
    EXPECT_EQ(fresh.bands.size(), 3u);
    ProbeBinder().Size(fresh, "bands", 9, three);
    EXPECT_EQ(fresh.bands.size(), 4u);
}

// The slots a table's Cells leave out are noted for the run's reads: those
// of the tables the binder sizes, not those whose slots the set fills its
// own way (columns beyond the element's, values a vector held before).
TEST(AssumptionBinder, NotesTheSlotsNoCellOfASizedTableGives) {
    Fragments xml;
    const auto rows = xml.Parse(TableXml({{0, 1}, {1, 1}, {2, 1}}));
    // Fills rows 0 to 2 in column 1, the very positions of the element above. A vector uses only
    // the first index, so the same calls serve both shapes.
    const auto cells = [](const Binder& binder, ProbeSet& set, const std::string& name, int code) {
        for (int i = 0; i <= 2; ++i) binder.SetCell(set, name, code, "1.5", i, 1, 0);
    };
    ProbeSet set;
    for (const std::string name : {"hits", "table", "padded"}) {
        // Sizing and filling must use the code of the table's shape: 6 for the vector, 7 for the
        // two-dimensional tables.
        const int code = name == "hits" ? 6 : 7;
        ASSERT_TRUE(ProbeBinder().Size(set, name, code, rows));
        cells(ProbeBinder(), set, name, code);
    }
    // Rows 0 to 2 given, row 3 not; column 1 given, column 0 not told, and
    // the column a padded table adds not given.
    std::unordered_map<const void*, std::vector<int>> ungiven{{&set.hits, {3}}, {&set.table, {3}}, {&set.padded, {3}}};
    // Keys are addresses: the outer vector stands for its rows, each row for its columns. One
    // distinct IDX2 makes two columns and the padding a third, so column 2 is ungiven in every
    // row, row 3 included. The addresses hold only while the tables are not sized again.
    for (const auto& row : set.padded) ungiven[&row] = {2};
    EXPECT_EQ(set.TableSlotsGiven().UngivenSlots(), ungiven);

    // Sizing keeps the values: a fresh vector is noted, one the set had
    // filled is the set's own.
    ProbeSet fresh, filled;
    // After sizing, this vector has four slots and the cells fill the first three, so slot 3 is
    // left out just as in the fresh one. Only the values held beforehand make the difference.
    filled.hits = {7.0, 8.0};
    for (ProbeSet* keeping : {&fresh, &filled}) {
        ProbeBinder({.keepVectorValues = true}).Size(*keeping, "hits", 6, rows);
        cells(ProbeBinder({.keepVectorValues = true}), *keeping, "hits", 6);
    }
    EXPECT_EQ(fresh.TableSlotsGiven().UngivenSlots().size(), 1u);
    EXPECT_TRUE(filled.TableSlotsGiven().UngivenSlots().empty());
}

// Tables are given their sizes by hand here, which fixes the bounds exactly: an index equal to the
// size is the first one refused.
TEST(AssumptionBinder, StoresCellsAndRefusesThoseOutsideTheTable) {
    Fragments xml;
    ProbeSet set;
    // "Weak" is in this list too, with another number and added first. The rating must still come
    // out as 9, from the list its entry names.
    set.AddLookupList(xml.Parse(ListXml("lstOther", {{"Weak", 1}})));
    set.AddLookupList(xml.Parse(ListXml("lstRatings", {{"Strong", 4}, {"Weak", 9}})));
    set.hits.assign(3, 0.0);
    set.whole.assign(2, 0.0);
    set.standardText.assign(1, 0.0);
    set.ints.assign(2, 0);
    set.ratings.assign(2, 0);
    set.labels.assign(2, "");
    set.table = MakeMatrix2D(2, 2);
    set.cube = Matrix3D(2, MakeMatrix2D(2, 2));
    const Binder& binder = ProbeBinder();
    EXPECT_TRUE(binder.SetCell(set, "hits", 6, "0.5", 2, 0, 0));
    EXPECT_EQ(set.hits[2], 0.5);
    // The hook copied the cell, as its first index was 2.
    EXPECT_EQ(set.mirrored, 0.5);
    // A whole-number vector drops the fraction instead of rounding, so 2.9 is stored as 2.
    EXPECT_TRUE(binder.SetCell(set, "whole", 6, "2.9", 1, 0, 0));
    EXPECT_EQ(set.whole[1], 2.0);
    // Truncation is towards zero: -3.7 becomes -3, where rounding down would give -4.
    EXPECT_TRUE(binder.SetCell(set, "ints", 6, "-3.7", 1, 0, 0));
    EXPECT_EQ(set.ints[1], -3);
    EXPECT_TRUE(binder.SetCell(set, "ratings", 6, "Weak", 1, 0, 0));
    EXPECT_EQ(set.ratings[1], 9);
    EXPECT_TRUE(binder.SetCell(set, "labels", 6, "Ile de France", 0, 0, 0));
    EXPECT_EQ(set.labels[0], "Ile de France");
    EXPECT_TRUE(binder.SetCell(set, "table", 7, "1.5", 1, 1, 0));
    EXPECT_EQ(set.table[1][1], 1.5);
    EXPECT_TRUE(binder.SetCell(set, "cube", 8, "2.5", 1, 0, 1));
    EXPECT_EQ(set.cube[1][0][1], 2.5);

    // The message carries the table's name and the indexes as passed. Vectors and tables show two
    // of them, even though a vector ignores the second, so indexes -1 and 4 read as [-1][4]; a
    // cube shows all three.
    struct Refused {
        std::string name;
        int code, idx1, idx2, idx3;
        std::string text;
    };
    const std::vector<Refused> refused = {
        {"hits", 6, 3, 0, 0, "ASSUMPTION MatrixIndex,Assumption: hits [3][0]"},
        {"hits", 6, -1, 4, 0, "ASSUMPTION MatrixIndex,Assumption: hits [-1][4]"},
        {"standardText", 6, 1, 0, 0, "invalid vector<T> subscript"},
        {"table", 7, 1, 2, 0, "ASSUMPTION MatrixIndex,Assumption: table [1][2]"},
        {"table", 7, 2, 0, 0, "ASSUMPTION MatrixIndex,Assumption: table [2][0]"},
        {"cube", 8, 0, 0, 2, "ASSUMPTION MatrixIndex,Assumption: cube [0][0][2]"},
        {"ratings", 6, 2, 0, 0, "ASSUMPTION MatrixIndex,Assumption: ratings [2][0]"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        // The same text "1" goes to each table. For `ratings` it is no item of the list, yet the
        // index is what the refusal reports.
        EXPECT_EQ(ThrownText<std::out_of_range>([&] { binder.SetCell(set, r.name, r.code, "1", r.idx1, r.idx2, r.idx3); }),
                  r.text);
    }
}

// By default a cell whose code does not fit the bound member is left alone and reported as not
// bound. With refuseOtherShapes it throws instead, but only for names that have a member behind
// them.
TEST(AssumptionBinder, CellsUnderAnotherCodeAreIgnoredOrRefused) {
    ProbeSet set;
    set.hits.assign(3, 0.0);
    EXPECT_FALSE(ProbeBinder().SetCell(set, "hits", 7, "1", 0, 0, 0));
    EXPECT_FALSE(ProbeBinder().SetCell(set, "rate", 6, "1", 0, 0, 0));
    EXPECT_FALSE(ProbeBinder().SetCell(set, "unknown", 6, "1", 0, 0, 0));
    // None of the ignored calls wrote anything.
    EXPECT_EQ(set.hits, std::vector<double>(3, 0.0));
    const Binder& strict = ProbeBinder({.refuseOtherShapes = true});
    EXPECT_EQ(ThrownText<std::runtime_error>([&] { strict.SetCell(set, "hits", 7, "1", 0, 0, 0); }),
              "cell of another shape");
    // Names the set does not bind stay none of its business, and so do the
    // names its hooks take.
    EXPECT_FALSE(strict.SetCell(set, "unknown", 7, "1", 0, 0, 0));
    EXPECT_FALSE(strict.SetCell(set, "zipMap", 7, "1", 0, 0, 0));
    EXPECT_FALSE(strict.SetValue(set, "zipMap", 0, "1", [] { return nullptr; }));
    // A hooked name has no member to point at, so Find answers as it does for an unknown name.
    EXPECT_EQ(strict.Find(set, "zipMap"), std::nullopt);
}

// Sizing fixes how many bands each spectrum may take, and each stored cell uses one up. Cells
// beyond that are refused instead of growing the spectrum.
TEST(AssumptionBinder, SpectrumCellsFillOnlyTheBandsTheSizingReserved) {
    ProbeSet set;
    // One spectrum with room for one band, as sizing would leave it for a single cell.
    set.bands.emplace_back(1);
    const Binder& binder = ProbeBinder();
    EXPECT_FALSE(binder.SetSpectrumCell(set, "bands", 6, "0.9", 0, "0"));
    EXPECT_TRUE(binder.SetSpectrumCell(set, "bands", 9, "0.9", 0, "0"));
    EXPECT_EQ(set.bands[0].BandCount(), 1);
    // The band would be number 1 in a spectrum reserved for one, hence [0][1] in the text.
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { binder.SetSpectrumCell(set, "bands", 9, "0.8", 0, "10"); }),
              "ASSUMPTION MatrixIndex,Assumption: bands [0][1]");
    // There is no spectrum 1 at all, so the refusal gives that index with band 0.
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { binder.SetSpectrumCell(set, "bands", 9, "0.8", 1, "10"); }),
              "ASSUMPTION MatrixIndex,Assumption: bands [1][0]");
}

// Find gives an optional holding a variant of const pointers. An empty optional means the name is
// not bound, which differs from a bound spectrum whose pointer is null. std::get throws on another
// alternative, so these reads check the member's kind as well as its address.
TEST(AssumptionBinder, FindsMembersByNameAndBindsSpectraByCode) {
    Fragments xml;
    ProbeSet set;
    EXPECT_EQ(ProbeBinder().Find(set, "unknown"), std::nullopt);
    EXPECT_EQ(std::get<const double*>(*ProbeBinder().Find(set, "rate")), &set.rate);
    EXPECT_EQ(std::get<const std::string*>(*ProbeBinder().Find(set, "note")), &set.note);
    EXPECT_EQ(std::get<const Matrix3D*>(*ProbeBinder().Find(set, "cube")), &set.cube);
    // An unbound spectrum reads as a null spectrum, or as none.
    EXPECT_EQ(std::get<const SpectrumClass*>(*ProbeBinder().Find(set, "buckets")), nullptr);
    // Asking for keepVectorValues is what selects the binder that also reads unbound spectra as
    // none.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*ProbeBinder({.keepVectorValues = true}).Find(set, "buckets")));

    SpectrumClass buckets(xml.Parse(SpectrumXml("buckets", {{0, 1}, {50, 2}})));
    SpectrumClass other(xml.Parse(SpectrumXml("other", {{0, 1}})));
    // The spectrum is matched by its own code against the bound names; "other" fits none, so
    // `buckets` stays null.
    EXPECT_FALSE(ProbeBinder().BindSpectrum(set, &other));
    EXPECT_TRUE(ProbeBinder().BindSpectrum(set, &buckets));
    EXPECT_EQ(set.buckets, &buckets);
    EXPECT_EQ(std::get<const SpectrumClass*>(*ProbeBinder().Find(set, "buckets")), &buckets);
}

// To store a value, the name must be a stem followed by exactly the suffix the set holds. With
// "_NP", "coefficient_dq_NP" leaves "coefficient_dq", which matches its own entry and not
// "coefficient". Entries without the suffix hook, such as `rate`, bind under their plain name in
// any variant and under no suffixed one.
TEST(AssumptionBinder, StemsBindOnlyUnderTheSuffixOfTheSetsVariant) {
    struct Case {
        std::string suffix, name;
        int code;
        bool bound;
        double coefficient, coefficientDq, rate;
    };
    const std::vector<Case> cases = {
        {"_P", "coefficient_P", 0, true, 4.5, 0, -1},
        {"_NP", "coefficient_NP", 0, true, 4.5, 0, -1},
        {"_AltA", "coefficient_AltA", 0, true, 4.5, 0, -1},
        // Another variant's name, the bare stem, or no variant yet: nothing.
        {"_P", "coefficient_NP", 0, false, 0, 0, -1},
        {"_NP", "coefficient_AltA", 0, false, 0, 0, -1},
        {"_P", "coefficient", 0, false, 0, 0, -1},
        {"", "coefficient_P", 0, false, 0, 0, -1},
        {"", "coefficient", 0, false, 0, 0, -1},
        // A longer stem keeps its own name.
        {"_NP", "coefficient_dq_NP", 0, true, 0, 4.5, -1},
        // The stem's kind still decides the data type code.
        {"_P", "coefficient_P", 1, false, 0, 0, -1},
        // Unknown stems, the suffix alone, and a plain name with the suffix.
        {"_P", "unknown_P", 0, false, 0, 0, -1},
        {"_P", "_P", 0, false, 0, 0, -1},
        {"_P", "rate_P", 0, false, 0, 0, -1},
        {"_P", "rate", 0, true, 0, 0, 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant '" + c.suffix + "' name " + c.name);
        ProbeSet set;
        set.suffix = c.suffix;
        EXPECT_EQ(VariantBinder().SetValue(set, c.name, c.code, "4.5", [] { return nullptr; }), c.bound);
        // All three members are compared in each case, so a value stored under the wrong stem is
        // noticed too.
        EXPECT_EQ(set.coefficient, c.coefficient);
        EXPECT_EQ(set.coefficientDq, c.coefficientDq);
        EXPECT_EQ(set.rate, c.rate);
    }
}

TEST(AssumptionBinder, StemTablesAreSizedAndFilledUnderTheVariantsName) {
    Fragments xml;
    // Three distinct first indexes and two second ones make a vector of 4 and a table of 4 by 3.
    // So [3][1] is inside `stresses`, while [1][3] and the vector's index 4 are not.
    const auto three = xml.Parse(TableXml({{0, 0}, {1, 1}, {2, 0}}));
    const Binder& binder = VariantBinder();
    ProbeSet set;
    set.suffix = "_NP";
    // Another variant's tables are neither sized nor filled.
    EXPECT_FALSE(binder.Size(set, "curve_P", 6, three));
    EXPECT_FALSE(binder.SetCell(set, "curve_P", 6, "1", 0, 0, 0));
    EXPECT_FALSE(binder.Size(set, "curve", 6, three));
    EXPECT_TRUE(set.curve.empty());

    // The suffixed name must be used for both steps; the stem is resolved again on each call.
    EXPECT_TRUE(binder.Size(set, "curve_NP", 6, three));
    EXPECT_TRUE(binder.SetCell(set, "curve_NP", 6, "0.25", 2, 0, 0));
    EXPECT_EQ(set.curve, (std::vector<double>{0.0, 0.0, 0.25, 0.0}));
    EXPECT_TRUE(binder.Size(set, "stresses_NP", 7, three));
    EXPECT_TRUE(binder.SetCell(set, "stresses_NP", 7, "0.5", 3, 1, 0));
    EXPECT_EQ(set.stresses[3][1], 0.5);
    // Texts kept when the vector is sized again.
    set.types = {"J", "N"};
    EXPECT_TRUE(binder.Size(set, "types_NP", 6, three));
    EXPECT_EQ(set.types, (std::vector<std::string>{"J", "N", "", ""}));
    // Refusals name the table as configured.
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { binder.SetCell(set, "curve_NP", 6, "1", 4, 0, 0); }),
              "ASSUMPTION MatrixIndex,Assumption: curve_NP [4][0]");
    EXPECT_EQ(ThrownText<std::out_of_range>([&] { binder.SetCell(set, "stresses_NP", 7, "1", 1, 3, 0); }),
              "ASSUMPTION MatrixIndex,Assumption: stresses_NP [1][3]");
}

// Find is wider than SetValue: it also answers for the bare stem, whatever the variant and even
// without one. A suffixed name still has to carry the set's own suffix.
TEST(AssumptionBinder, FindAnswersForAStemAndTheNameOfTheVariant) {
    struct Case {
        std::string suffix, name;
        // Null marks a name that must not be found. The pointers lead into the one set shared by
        // all cases, whose members stay in place while its suffix changes.
        const double* member;
    };
    ProbeSet set;
    const std::vector<Case> cases = {
        {"_P", "coefficient", &set.coefficient},     {"", "coefficient", &set.coefficient},
        {"_P", "coefficient_P", &set.coefficient},   {"_AltA", "coefficient_AltA", &set.coefficient},
        {"_P", "coefficient_dq_P", &set.coefficientDq}, {"_P", "coefficient_NP", nullptr},
        {"", "coefficient_P", nullptr},              {"_P", "rate", &set.rate},
        {"_P", "rate_P", nullptr},                   {"_P", "unknown_P", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant '" + c.suffix + "' name " + c.name);
        set.suffix = c.suffix;
        const auto found = VariantBinder().Find(set, c.name);
        if (c.member == nullptr) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            // Guards the dereference below, which is undefined on an empty optional.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(std::get<const double*>(*found), c.member);
        }
    }
    set.suffix = "_NP";
    EXPECT_EQ(std::get<const Matrix2D*>(*VariantBinder().Find(set, "stresses_NP")), &set.stresses);
}

// The result is empty when the suffix does not match, when nothing stands before it, or when there
// is no suffix. "aIntercept_NP" does not end in "_P": its last two characters are "NP".
TEST(AssumptionBinder, CutsAVariantSuffixOffOnlyAfterAStem) {
    EXPECT_EQ(VariantStem("aIntercept_NP", "_NP"), "aIntercept");
    EXPECT_EQ(VariantStem("aIntercept_NP", "_P"), "");
    EXPECT_EQ(VariantStem("_P", "_P"), "");
    EXPECT_EQ(VariantStem("aIntercept", ""), "");
}

// Takes weighs a name, a code and a shape and stores nothing. The answer is "taken" when all fit,
// "other type" when the name is bound but the code or shape is not its own, and "none" when no
// element can set the name. It is stricter than Size on ratings, which only count as taken under
// code 6.
TEST(AssumptionBinder, TellsHowItTakesAnAssumptionElement) {
    struct Case {
        std::string name;
        int code;
        // Whether the element holds cells rather than a single value; it must agree with the
        // entry's kind even when the code does.
        bool table;
        std::string value;
        // Stands for a set whose hooks accept read-only names. It changes the answer for `note`
        // but not for a spectrum or an unknown name.
        bool readOnlyTakes;
        AssumptionTaking::Kind kind;
        bool readsTrue;
        // The data type the entry expects, given also when the element has another one. It is
        // empty for hooked and read-only names and for those not taken.
        std::string boundType;
    };
    constexpr auto kTaken = AssumptionTaking::kTaken;
    constexpr auto kOther = AssumptionTaking::kOtherType;
    constexpr auto kNone = AssumptionTaking::kNone;
    const std::vector<Case> cases = {
        {"rate", 0, false, "0.5", false, kTaken, false, "DECIMAL"},
        // Another data type, or a table for a value: the binder stores nothing.
        {"rate", 1, false, "5", false, kOther, false, "DECIMAL"},
        {"rate", 0, true, "", false, kOther, false, "DECIMAL"},
        {"hits", 6, true, "", false, kTaken, false, "MATRIX1D"},
        {"hits", 6, false, "1", false, kOther, false, "MATRIX1D"},
        {"hits", 7, true, "", false, kOther, false, "MATRIX1D"},
        {"ratings", 6, true, "", false, kTaken, false, "MATRIX1D"},
        {"ratings", 7, true, "", false, kOther, false, "MATRIX1D"},
        {"cube", 8, true, "", false, kTaken, false, "MATRIX3D"},
        {"bands", 9, true, "", false, kTaken, false, "MATRIX1DSPECTRUM"},
        // A BOOLEAN text reads as its entry's rule has it.
        {"flag", 5, false, "True", false, kTaken, true, "BOOLEAN"},
        {"flag", 5, false, "yes", false, kTaken, false, "BOOLEAN"},
        {"strictFlag", 5, false, "True", false, kTaken, false, "BOOLEAN"},
        {"strictFlag", 5, false, "TRUE", false, kTaken, true, "BOOLEAN"},
        // A name the hooks take, under any data type.
        {"zipMap", 10, true, "", false, kTaken, false, ""},
        {"zipMap", 0, false, "1", false, kTaken, false, ""},
        // A read-only name is taken only by a set whose hooks take them.
        {"note", 3, false, "x", true, kTaken, false, ""},
        {"note", 3, false, "x", false, kNone, false, ""},
        // Spectra come from the lists, never from an assumption.
        {"buckets", 9, true, "", true, kNone, false, ""},
        {"unknown", 0, false, "1", true, kNone, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " code " + std::to_string(c.code) + (c.table ? " table" : " value"));
        ProbeSet set;
        const AssumptionTaking taking = ProbeBinder().Takes(set, c.name, c.code, c.table, c.value, c.readOnlyTakes);
        EXPECT_EQ(taking.kind, c.kind);
        EXPECT_EQ(taking.readsTrue, c.readsTrue);
        EXPECT_EQ(taking.boundType, c.boundType);
    }
}

// Unlike SetValue, Takes does not ask for the set's current suffix: a stem followed by "_" and
// more is enough. That is why "coefficients_P" fails, as an "s" follows the stem there.
TEST(AssumptionBinder, TakesTheNamesOfEveryVariantOfAStem) {
    struct Case {
        std::string suffix, name;
        AssumptionTaking::Kind kind;
    };
    const std::vector<Case> cases = {
        {"_P", "coefficient_P", AssumptionTaking::kTaken},
        // Bound when the set is of that variant: no slip of the configuration.
        {"_P", "coefficient_NP", AssumptionTaking::kTaken},
        {"", "coefficient_AltA", AssumptionTaking::kTaken},
        {"_P", "coefficient_dq_NP", AssumptionTaking::kTaken},
        // The bare stem, a stem run on without "_", a plain name with a suffix.
        {"_P", "coefficient", AssumptionTaking::kNone},
        {"_P", "coefficients_P", AssumptionTaking::kNone},
        {"_P", "rate_P", AssumptionTaking::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("variant '" + c.suffix + "' name " + c.name);
        ProbeSet set;
        set.suffix = c.suffix;
        // Code 0 with a single value fits the DECIMAL stems, so only the name can change the
        // answer.
        EXPECT_EQ(VariantBinder().Takes(set, c.name, 0, false, "1", true).kind, c.kind);
    }
}

TEST(AssumptionBinder, ListsTheNamesNotGivenWithTheValuesTheSetHolds) {
    ProbeSet set;
    set.rate = 0.25;
    set.start = Date("2020-01-05");
    set.whole.assign(3, 1.0);
    // The names left out of this set are the ones the binder should report, apart from the kinds
    // it skips by itself.
    const std::set<std::string> given = {"count", "hits", "ints", "ratings", "labels", "table", "cube", "bands"};
    std::vector<std::pair<std::string, std::string>> unset;
    // The first callback says whether a name was given; the second receives each remaining name
    // with its value in words. Names arrive in the order of the binder's entries, and the
    // comparison below relies on it.
    ProbeBinder().ForEachUnset(set, [&](const std::string& name) { return given.count(name) != 0; },
                               [&](const std::string& name, const std::string& value) {
                                   unset.emplace_back(name, value);
                               });
    // The spectrum, the read-only name and the hooks' name are left out.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"rate", "0.25"},
        {"start", "day number 2458854"},
        {"region", "the list value -1"},
        {"flag", "FALSE"},
        {"strictFlag", "FALSE"},
        {"whole", "a table of 3 entries as the model made it"},
        {"standardText", "an empty table"},
        {"padded", "an empty table"},
    };
    EXPECT_EQ(unset, expected);

    // A stem is named for the variant of the set, and left out without one.
    std::vector<std::string> stems;
    // Counts no name as given, so every name the binder can state for this set is reported.
    const auto none = [](const std::string&) { return false; };
    const auto keep = [&](const std::string& name, const std::string&) { stems.push_back(name); };
    VariantBinder().ForEachUnset(set, none, keep);
    // Without a suffix a stem has no full name to report, which leaves only the plain entry.
    EXPECT_EQ(stems, std::vector<std::string>{"rate"});
    stems.clear();
    set.suffix = "_NP";
    VariantBinder().ForEachUnset(set, none, keep);
    EXPECT_EQ(stems, (std::vector<std::string>{"rate", "coefficient_NP", "coefficient_dq_NP", "curve_NP", "types_NP",
                                               "stresses_NP"}));
}

TEST(AssumptionBinder, DescribesANameByItsDatatypeAndTheValueTheSetHolds) {
    ProbeSet set;
    set.rate = 0.25;
    // Two rows with three numbers between them: the description counts rows, so it says 2 entries.
    // The rows may differ in length.
    set.table = {{1.0, 2.0}, {3.0}};
    struct Case {
        std::string name;
        std::string datatype;
        bool table;
        std::string value;
    };
    const Case cases[] = {
        {"rate", "DECIMAL", false, "0.25"},
        {"count", "INTEGER", false, "-1"},
        {"region", "LIST", false, "the list value -1"},
        {"flag", "BOOLEAN", false, "FALSE"},
        {"hits", "MATRIX1D", true, "an empty table"},
        {"ratings", "MATRIX1D", true, "an empty table"},
        {"table", "MATRIX2D", true, "a table of 2 entries as the model made it"},
        {"cube", "MATRIX3D", true, "an empty table"},
        {"bands", "MATRIX1DSPECTRUM", true, "an empty table"},
        {"zipMap", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto described = ProbeBinder().Describe(set, c.name);
        // Describe returns nothing for a name no element can set, so the result is checked before
        // its fields are read. A hooked name does get a description, but with no data type and no
        // value, as there is no member to take them from.
        ASSERT_TRUE(described.has_value());
        EXPECT_EQ(described->name, c.name);
        EXPECT_EQ(described->datatype, c.datatype);
        EXPECT_EQ(described->table, c.table);
        EXPECT_EQ(described->value, c.value);
        EXPECT_FALSE(described->variantStem);
    }
    // No element sets a read-only name or a spectrum bound by code.
    EXPECT_FALSE(ProbeBinder().Describe(set, "note").has_value());
    EXPECT_FALSE(ProbeBinder().Describe(set, "buckets").has_value());
    EXPECT_FALSE(ProbeBinder().Describe(set, "unknown").has_value());

    // A stem is described under the name of the set's variant, or as a stem without one.
    const auto stem = VariantBinder().Describe(set, "curve");
    ASSERT_TRUE(stem.has_value());
    EXPECT_EQ(stem->name, "curve");
    EXPECT_TRUE(stem->variantStem);
    set.suffix = "_NP";
    // Once the set has a variant, the bare stem and the full name lead to the same description
    // under the full name.
    for (const std::string name : {"curve", "curve_NP"}) {
        const auto variant = VariantBinder().Describe(set, name);
        ASSERT_TRUE(variant.has_value()) << name;
        EXPECT_EQ(variant->name, "curve_NP");
        EXPECT_FALSE(variant->variantStem);
    }
}

// Finds a table by the address of a vector: the table itself, one of its rows, or a row deep
// inside a cube. Contents play no part, so an equal vector elsewhere gives an empty name, as do
// null and a member that is not a table.
TEST(AssumptionBinder, NamesTheTableThatHoldsAVectorReadPast) {
    ProbeSet set;
    set.table = {{1.0, 2.0}, {3.0}};
    set.cube = {{{1.0}, {2.0, 3.0}}};
    set.suffix = "_P";
    const std::vector<double> elsewhere(2, 0.0);
    struct Case {
        // Held as an untyped pointer because the tables have different element types and only the
        // address is compared.
        const void* vector;
        std::string name;
    };
    const Case cases[] = {
        {&set.hits, "hits"},          {&set.table, "table"},      {&set.table[1], "table"},
        {&set.cube, "cube"},          {&set.cube[0], "cube"},     {&set.cube[0][1], "cube"},
        {&set.labels, "labels"},      {&set.bands, "bands"},      {&elsewhere, ""},
        {nullptr, ""},                {&set.rate, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProbeBinder().TableHolding(set, c.vector), c.name) << c.name;
    // A stem is named with the set's suffix, "_P" here, so the name is the one used in the
    // configuration.
    EXPECT_EQ(VariantBinder().TableHolding(set, &set.curve), "curve_P");
    // A read past the table through the checked read carries the vector.
    try {
        // Row 1 holds a single number, so index 4 lies past its end and the checked read throws.
        CheckedAt(set.table[1], 4);
        FAIL() << "no failure";
    } catch (const VectorSubscriptError& failure) {
        EXPECT_STREQ(failure.what(), "invalid vector<T> subscript");
        // The failure carries the address of the row, not of the whole table. The lookup works
        // because the set has not been changed since and the row is still where it was.
        EXPECT_EQ(ProbeBinder().TableHolding(set, failure.Vector()), "table");
    }
}

// The clash is by name alone, even between entries of different kinds, and is raised when the
// binder is built. A shared static binder with a repeated name would thus throw on its first use.
TEST(AssumptionBinder, RefusesANameListedTwice) {
    EXPECT_THROW(Binder({LUMO_BIND(ProbeSet, Decimal, rate), LUMO_BIND(ProbeSet, ReadOnly, rate)}), std::logic_error);
}

}  // namespace
