#include "engine/loan_reads.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/assumption_list.h"
#include "config/name_findings.h"
#include "core/data_container.h"
#include "core/spectrum.h"
#include "core/table_slots.h"
#include "core/testing/loan_table_test_support.h"
#include "engine/fof_hit_failure.h"
#include "engine/loan_read_findings.h"
#include "engine/loan_reads_declared.h"
#include "engine/table_read_detail.h"

namespace loan_reads_test {
namespace {

// The configuration's data type codes of the columns.
constexpr int kIntegerColumn = 1, kTextColumn = 3, kListColumn = 4;

// The list of a model of these tests alone, whose readers follow.
const AssumptionList& TestList() {
    static const AssumptionList list({
        {"aHit", "IDX1 occupancy (iOccupancy), IDX2 scenario value", WhenAbsent::kEndsRun},
        {"aRegionHit", "IDX1 region (iRegion)", WhenAbsent::kEndsRun},
        {"aBandHit", "IDX1 band of the value", WhenAbsent::kEndsRun},
        {"aFloored", "IDX1 purpose (iPurpose)", WhenAbsent::kEndsRun},
        {"aProvince", "IDX1 province", WhenAbsent::kEndsRun},
    });
    return list;
}
// Another model's list: the readers of TestList are none of its.
const AssumptionList& OtherList() {
    static const AssumptionList list({{"aHit", "IDX1 code", WhenAbsent::kEndsRun}});
    return list;
}

// The list of the model of the list-by-code readers.
const AssumptionList& RegionList() {
    static const AssumptionList list({{"aRegionFactor", "IDX1 region (iRegion)", WhenAbsent::kEndsRun}});
    return list;
}

namespace reads {
using namespace loan_read;
constexpr Scope kOwn = &TestList;
const SlotRead kHit{kOwn, "aHit", {ByCode("iOccupancy"), ByScenario()}};
const SlotRead kRegionHit{kOwn, "aRegionHit", {ByCode("iRegion")}};
const SlotRead kBandHit{kOwn, "aBandHit", {ByBand("value")}};
const SlotRead kFloored{kOwn, "aFloored", {ByCode("iPurpose")}, {.zeroIsNeutral = true}};
const SlotRead kProvince{kOwn, "aProvince", {ByCode("cProvince")}, {.wording = Wording::kSubscript}};
const Through kProvinceThrough{kOwn, "cProvince", "iProvince"};
// A jumbo region the model derives by its read of aRegionHit.
const SlotRead kJRegion{kOwn, "aJRegion", {ByCode("cJRegion")}};
const Through kJRegionThrough{kOwn, "cJRegion", "aRegionHit"};
// Hits of a table of another name: by the province a calculated code holds,
// and by the jumbo region read from the region's table.
const Through kProvinceHitThrough{kOwn, "cProvinceHit", "aProvince"};
const Through kJRegionHitThrough{kOwn, "cJRegionHit", "aJRegion"};
const ItemRead kPostcode{kOwn, "lstPostcode", "iPostcode", Miss::kFallBack, "it is read as province 1"};
const ItemRead kStrictPostcode{kOwn, "lstPostcode", "iPostcode", Miss::kRefuse, ", the loan's area"};
const KeyRead kStates{kOwn, "aMapStates", "iState", Miss::kRefuse, ", the loan's index region"};
const WordRead kWord{kOwn, "iGuarantor", "Credit Logement|"};
const WordRead kWords{kOwn, "iGuarantor", "*CL|Credit Logement|"};
const NeededList kAreas{kOwn, "lstAreas"};
// Readers of a list by a code, of a model of their own (so that TestList's
// page lines stay those its test expects).
const ItemRead kRegionName{&RegionList, "lstRegions", "iRegion", Miss::kFallBack, "it is read as the first region"};
const ItemRead kStrictRegionName{&RegionList, "lstRegions", "iRegion", Miss::kRefuse, ", the loan's region"};
const KeyRead kStatesOrTexas{&RegionList, "aMapStates", "iState", Miss::kFallBack, "it is read as TX"};
}  // namespace reads

class ModelAssumptions : public loantabletest::TestAssumptions {
public:
    const AssumptionList& ModelAssumptionList() const override { return TestList(); }
};

// A model whose LTV band is derived from two tape columns, the balance and
// the valuation, read by a table of LTV bands and a hit by the same band.
const AssumptionList& BandList() {
    static const AssumptionList list({{"aLtvTable", "IDX1 LTV band (lstLtvClass)", WhenAbsent::kEndsRun},
                                      {"aLtvHit", "IDX1 LTV band (lstLtvClass)", WhenAbsent::kEndsRun}});
    return list;
}
namespace band_reads {
using namespace loan_read;
constexpr Scope kOwn = &BandList;
const SlotRead kLtvTable{kOwn, "aLtvTable", {ByBand("cLtvBand")}};
const SlotRead kLtvHit{kOwn, "aLtvHit", {ByBand("cLtvBand")}};
const Through kLtvOfBalance{kOwn, "cLtvBand", "iBalance"};
const Through kLtvOfValuation{kOwn, "cLtvBand", "iValuation"};
}  // namespace band_reads
class BandAssumptions : public loantabletest::TestAssumptions {
public:
    const AssumptionList& ModelAssumptionList() const override { return BandList(); }
};

// A model whose own step sets the shared employment hit from the shared
// step's table, by a column of its own.
const AssumptionList& OwnEmploymentList() {
    static const AssumptionList list({{"aEmploymentTypeHit", "IDX1 region (iRegion)", WhenAbsent::kEndsRun}});
    return list;
}
namespace own_employment_reads {
const loan_read::SlotRead kEmploymentTypeHit{
    &OwnEmploymentList, "aEmploymentTypeHit", {loan_read::ByCode("iRegion"), loan_read::ByScenario()}};
}  // namespace own_employment_reads
class OwnEmploymentAssumptions : public loantabletest::TestAssumptions {
public:
    const AssumptionList& ModelAssumptionList() const override { return OwnEmploymentList(); }
};

// A table of three loans: a LIST column of occupancies whose list gives
// "Rented" the ID 0, an INTEGER region and province, a TEXT postcode.
class LoanReadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        occupancies_ = assumptions_.AddList(
            loantabletest::MakeList("lstOccupancy", {{"Owner", 1, ""}, {"Holiday", 2, ""}, {"Rented", 0, ""}}));
        postcodes_ = assumptions_.AddList(loantabletest::MakeList("lstPostcode", {{"75", 3, ""}, {"69", 4, ""}}));
        loantabletest::Define(loans_, kIntegerColumn, "rowNumber");
        loantabletest::Define(loans_, kListColumn, "iOccupancy", "", "lstOccupancy");
        loantabletest::Define(loans_, kIntegerColumn, "iRegion");
        loantabletest::Define(loans_, kIntegerColumn, "iProvince");
        loantabletest::Define(loans_, kTextColumn, "iPostcode");
        loans_.AllocateColumnStorage();
        // Tape rows 11 to 13: Owner in region 0 with a postcode padded; an
        // empty occupancy and region; Rented (ID 0) in region 2.
        loans_.ParseDataRow("11,Owner,0,0, 75\n", 0);
        loans_.ParseDataRow("12,,,5,99\n", 1);
        loans_.ParseDataRow("13,Rented,2,3,69\n", 2);
        findings_.Start(assumptions_, true);
        findings_.SetLoans(loans_);
        // Tables numbered from 1: slot 0 is given by no Cell.
        hit_ = {{0, 0}, {1.1, 1.2}, {2.1, 2.2}};
        region_ = {0, 1.5, 2.5};
        slots_.SizedTable(&hit_, "aHit");
        slots_.SizedVector(&region_, "aRegionHit");
        for (int i = 1; i <= 2; ++i) {
            slots_.Given(&hit_, i, 0, 0);
            slots_.Given(&hit_, i, 1, 0);
            slots_.Given(&region_, i, 0, 0);
        }
    }
    const DataFieldBase& Column(const std::string& name) const { return *loans_.GetInputField(name); }
    std::unordered_map<const void*, std::vector<int>> Ungiven() const {
        const loan_read::DeclaredTables declared(TestList());
        return slots_.UngivenSlots([&declared](const std::string& table, int dimension) {
            return declared.ReadOf(table, dimension).value_or(GivenTableSlots::Read::kByCode);
        });
    }

    ModelAssumptions assumptions_;
    LookupList* occupancies_ = nullptr;
    LookupList* postcodes_ = nullptr;
    DataContainer loans_{&assumptions_, 3};
    LoanReadFindings findings_;
    GivenTableSlots slots_;
    std::vector<std::vector<double>> hit_;
    std::vector<double> region_;
};

// Inside the table the entry is read; outside it, the failure names the
// table and the loan, says which dimension it was and keeps the loan's cell
// for the run's text, which names the cell.
TEST_F(LoanReadsTest, ATableReadOutsideItsTableFailsNamingTheDimensionAndTheLoansCell) {
    const LoanReadFindings::Publish published(findings_);
    EXPECT_EQ(reads::kHit(hit_, loan_read::Fixed(2), loan_read::Scenario(1), 0), 2.2);
    try {
        reads::kHit(hit_, loan_read::Code(Column("iRegion"), 2), loan_read::Scenario(9), 2);
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_STREQ(failure.what(), "ASSUMPTION,aHit,Loan: 2");
        EXPECT_EQ(failure.Which().dimension, 1);
        EXPECT_TRUE(failure.Which().scenario);
        EXPECT_EQ(table_read_detail::Text(failure, loans_, assumptions_),
                  ": IDX2 9 of aHit is past its last slot, 1; IDX2 is the scenario value of the scenario being run");
    }
    try {
        reads::kRegionHit(region_, loan_read::Code(Column("iRegion"), 2), 2);
        reads::kRegionHit(region_, loan_read::Code(7, Column("iRegion")), 2);
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(failure.Which().dimension, 0);
        EXPECT_EQ(
            table_read_detail::Text(failure, loans_, assumptions_),
            ": IDX1 7 of aRegionHit is past its last slot, 2; the loan's IDX1 is its region (iRegion): iRegion 2");
    }
    // A variant's table names itself with the suffix; the model's runtime
    // wording where declared.
    const std::vector<double> provinces{0, 1};
    try {
        reads::kProvince(provinces, loan_read::Code(4), 1, "_P");
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_STREQ(failure.what(), "invalid vector<T> subscript,assumption aProvince_P,Loan: 1");
        EXPECT_EQ(failure.Table(), "aProvince_P");
    }
}

// Slot 0 of a table numbered from 1, which no Cell gives: a loan whose cell
// is empty reads it unsaid; a written code 0 reads it too and is said once
// per table, dimension and column, however often read; an item of ID 0 of
// the loan's list has no slot, and the run ends naming it; a read whose 0
// is the step's figure of no effect, or a band, says nothing.
TEST_F(LoanReadsTest, SlotZeroIsSaidForAWrittenCodeRefusedForAnItemOfIdZeroAndUnsaidElse) {
    const table_slots::RunTableSlots run(Ungiven());
    const LoanReadFindings::Publish published(findings_);
    const DataFieldBase& region = Column("iRegion");
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(reads::kRegionHit(region_, loan_read::Code(region, 0), 0), 0.0);
        EXPECT_EQ(reads::kRegionHit(region_, loan_read::Code(region, 1), 1), 0.0);
    }
    // The same loan through another table, the same cell derived: once.
    EXPECT_EQ(reads::kHit(hit_, loan_read::Derived(0, region), loan_read::Scenario(0), 0), 0.0);
    EXPECT_EQ(reads::kBandHit(region_, loan_read::Band(0.4), 0), 0.0);
    EXPECT_EQ(reads::kFloored(region_, loan_read::Code(region, 0), 0), 0.0);
    EXPECT_EQ(findings_.SlotZeroNoted(),
              (std::vector<std::pair<std::string, long long>>{
                  {"IDX1 0 of aRegionHit is a slot no Cell gives; the loan's IDX1 is its region (iRegion)", 1}}));
    const DataFieldBase& occupancy = Column("iOccupancy");
    EXPECT_EQ(reads::kHit(hit_, loan_read::Code(occupancy, 1), loan_read::Scenario(0), 1), 0.0);
    try {
        reads::kHit(hit_, loan_read::Code(occupancy, 2), loan_read::Scenario(0), 2);
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, loans_, assumptions_),
                  ": IDX1 0 of aHit is a slot no Cell gives; the loan's IDX1 is its occupancy (iOccupancy): "
                  "iOccupancy ID 0 (Rented)");
    }
    EXPECT_EQ(findings_.SlotZeroNoted().size(), 1u);
}

// A table of bands: the run tells apart the slots of tables of numbers
// only, so the step says slot 0 it finds without bands, as any table's:
// once for a written code, not for an empty cell, nothing for another
// slot; an item of ID 0 of the loan's list ends the run naming it.
TEST_F(LoanReadsTest, SlotZeroOfATableOfBandsTheStepFindsEmptyIsSaidAsAnyTablesSlotZero) {
    const LoanReadFindings::Publish published(findings_);
    const std::vector<SpectrumClass> bands(3, SpectrumClass(0));
    const DataFieldBase& region = Column("iRegion");
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < 3; ++row) reads::kRegionHit.EmptySlotZero(bands, loan_read::Code(region, row), row);
    EXPECT_EQ(findings_.SlotZeroNoted(),
              (std::vector<std::pair<std::string, long long>>{
                  {"IDX1 0 of aRegionHit is a slot no Cell gives; the loan's IDX1 is its region (iRegion)", 1}}));
    try {
        reads::kHit.EmptySlotZero(bands, loan_read::Code(Column("iOccupancy"), 2), 2);
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, loans_, assumptions_),
                  ": IDX1 0 of aHit is a slot no Cell gives; the loan's IDX1 is its occupancy (iOccupancy): "
                  "iOccupancy ID 0 (Rented)");
    }
}

// A code a calculated column holds is the loan's where the model names the
// tape column it comes from (a Through): said with that column, unsaid
// where that cell is empty; one no Through names is its own cell.
TEST_F(LoanReadsTest, ACalculatedCodeIsTheTapeColumnsItsModelNames) {
    DataFieldInteger& province = *loans_.AddCalculatedFieldInteger(false, "cProvince", "0");
    const DataFieldInteger& unnamed = *loans_.AddCalculatedFieldInteger(false, "cUnnamed", "0");
    loans_.AllocateColumnStorage();
    std::vector<double> provinces{0, 1.5};
    slots_.SizedVector(&provinces, "aProvince");
    slots_.Given(&provinces, 1, 0, 0);
    const table_slots::RunTableSlots run(Ungiven());
    const LoanReadFindings::Publish published(findings_);
    findings_.Start(assumptions_, true);
    findings_.SetLoans(loans_);
    EXPECT_EQ(findings_.Sources(province), (std::vector<const DataFieldBase*>{&Column("iProvince")}));
    // A calculated column no Through names is the cell read, whatever the
    // model's list says of the table's index.
    EXPECT_EQ(findings_.Sources(unnamed), (std::vector<const DataFieldBase*>{&unnamed}));
    // Rows 0 and 1: provinces 0 and 5 of the tape, both read as province 0.
    for (int row : {0, 1}) EXPECT_EQ(reads::kProvince(provinces, loan_read::Code(province, row), row), 0.0);
    EXPECT_EQ(findings_.SlotZeroNoted(),
              (std::vector<std::pair<std::string, long long>>{
                  {"IDX1 0 of aProvince is a slot no Cell gives; the loan's IDX1 is its province, read from its "
                   "iProvince",
                   2}}));
}

// A code a calculated column holds that the model derives by a table's
// read (a Through naming the table) is no tape cell's: that read said its
// slot 0, so a second read by it says nothing, and its refusal names the
// calculated cell.
TEST_F(LoanReadsTest, ACalculatedCodeATablesReadDerivesIsNotSaidAgain) {
    DataFieldInteger& region = *loans_.AddCalculatedFieldInteger(false, "cJRegion", "0");
    loans_.AllocateColumnStorage();
    std::vector<double> regions{0, 1.5};
    slots_.SizedVector(&regions, "aJRegion");
    slots_.Given(&regions, 1, 0, 0);
    const table_slots::RunTableSlots run(Ungiven());
    const LoanReadFindings::Publish published(findings_);
    findings_.Start(assumptions_, true);
    findings_.SetLoans(loans_);
    EXPECT_TRUE(findings_.Sources(region).empty());
    for (int row : {0, 1}) EXPECT_EQ(reads::kJRegion(regions, loan_read::Code(region, row), row), 0.0);
    EXPECT_TRUE(findings_.SlotZeroNoted().empty());
    region.SetInt(2, 4);
    try {
        reads::kJRegion(regions, loan_read::Code(region, 2), 2);
        ADD_FAILURE();
    } catch (const TableReadFailure& failure) {
        EXPECT_EQ(table_read_detail::Text(failure, loans_, assumptions_),
                  ": IDX1 4 of aJRegion is past its last slot, 1; the loan's IDX1 is read from cJRegion 4");
    }
}

// A band of a value the model derives from two tape columns, each named by
// a Through: both are the loan's cells, in the order declared, and a read
// past the table names both with their values (an empty one as empty); a
// hit product of 0 by such a band names no entry at them.
TEST(LoanReadsBand, ABandOfTwoTapeColumnsNamesBothInARefusal) {
    const BandAssumptions assumptions;
    DataContainer loans(&assumptions, 2);
    loantabletest::Define(loans, kIntegerColumn, "rowNumber");
    loantabletest::Define(loans, kIntegerColumn, "iValuation");
    loantabletest::Define(loans, kIntegerColumn, "iBalance");
    DataFieldInteger& band = *loans.AddCalculatedFieldInteger(false, "cLtvBand", "0");
    loans.AllocateColumnStorage();
    // Tape row 21: 950 lent on a valuation of 1000 (LTV 95 %, band 3 of a
    // table of bands 1 and 2); row 22: 400 lent, no valuation (band 3 too,
    // as the step's rule may make it).
    loans.ParseDataRow("21,1000,950\n", 0);
    loans.ParseDataRow("22,,400\n", 1);
    band.SetInt(0, 3);
    band.SetInt(1, 3);
    LoanReadFindings findings;
    findings.Start(assumptions, true);
    findings.SetLoans(loans);
    const LoanReadFindings::Publish published(findings);
    // Declared balance first: named first, though the tape has it last.
    EXPECT_EQ(findings.Sources(band),
              (std::vector<const DataFieldBase*>{loans.GetInputField("iBalance"), loans.GetInputField("iValuation")}));
    const std::vector<double> table{0, 0.01, 0.02};
    const struct {
        int row;
        const char* cells;
    } cases[] = {{0, "iBalance 950, iValuation 1000"}, {1, "iBalance 400, iValuation empty"}};
    for (const auto& c : cases) {
        try {
            band_reads::kLtvTable(table, loan_read::Band(band.GetInt(c.row), &band), c.row);
            ADD_FAILURE() << c.row;
        } catch (const TableReadFailure& failure) {
            EXPECT_EQ(table_read_detail::Text(failure, loans, assumptions),
                      std::string(": IDX1 3 of aLtvTable is past its last slot, 2; the loan's IDX1 is its LTV band "
                                  "(lstLtvClass): ") +
                          c.cells);
        }
    }
    // A band below the first: slot 0, never said.
    EXPECT_EQ(band_reads::kLtvTable(table, loan_read::Band(0, &band), 0), 0.0);
    EXPECT_TRUE(findings.SlotZeroNoted().empty());
    // The page lists what each tape column leads to.
    EXPECT_EQ(loan_read::LeadsTo(BandList()), (std::vector<std::string>{"iBalance\ttable\taLtvHit IDX1\tband",
                                                                        "iBalance\ttable\taLtvTable IDX1\tband",
                                                                        "iValuation\ttable\taLtvHit IDX1\tband",
                                                                        "iValuation\ttable\taLtvTable IDX1\tband"}));
    EXPECT_EQ(fof_hit_failure::Text(loans, assumptions, 0, 0, {{"cLtvHit", 0}}, {"cLtvHit"}),
              "CALC,cFoFHitTotal<=0,Loan: 0: the hit product is 0, the factors of 0 or less or no number: cLtvHit 0");
}

// A hit product of 0 whose factor a model's own step takes from a table (of
// the hit's name, or the one a Through of the hit names) names the loan's
// tape cells its reader declares: the code columns, not the scenario's
// dimension nor a band of a calculated figure, and a calculated code by the
// cells its declarations lead back to.
TEST_F(LoanReadsTest, AHitProductOfZeroNamesTheCellsTheReaderOfTheHitsTableDeclares) {
    const struct {
        const char* hit;
        int row;
        const char* source;
    } cases[] = {
        {"cRegionHit", 1, ", the entry of aRegionHit at iRegion empty"},
        {"cHit", 0, ", the entry of aHit at iOccupancy ID 1 (Owner)"},
        {"cBandHit", 0, ""},
        {"cUnreadHit", 0, ""},
        // A Through names the hit's table; its calculated code leads back
        // to the tape cell its own Through names, or through the table
        // whose read derived it (aJRegion by cJRegion, from aRegionHit by
        // iRegion).
        {"cProvinceHit", 2, ", the entry of aProvince at iProvince 3"},
        {"cJRegionHit", 2, ", the entry of aJRegion at iRegion 2"},
        {"cJRegionHit", 1, ", the entry of aJRegion at iRegion empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fof_hit_failure::Text(loans_, assumptions_, c.row, 0, {{c.hit, 0}}, {c.hit}),
                  "CALC,cFoFHitTotal<=0,Loan: " + std::to_string(c.row) +
                      ": the hit product is 0, the factors of 0 or less or no number: " + c.hit + " 0" + c.source)
            << c.hit;
    }
    // The shared employment hit, set by the model's own step: its reader of
    // the shared step's table names the cell (the test's model splices no
    // shared step).
    const OwnEmploymentAssumptions own;
    EXPECT_EQ(fof_hit_failure::Text(loans_, own, 2, 0, {{"cEmploymentHit", 0}}, {"cEmploymentHit"}),
              "CALC,cFoFHitTotal<=0,Loan: 2: the hit product is 0, the factors of 0 or less or no number: "
              "cEmploymentHit 0, the entry of aEmploymentTypeHit at iRegion 2");
}

// A list look-up by a text: the item found; a text the list lacks reads the
// model's fall-back, said once per list and column, or ends the run naming
// the item, the one it matches only in case or blanks, and the loan's cell;
// a cell with blanks around it is said, its key read as taken.
TEST_F(LoanReadsTest, AnItemTheListLacksIsSaidOrRefusedAndAPaddedCellIsSaid) {
    const LoanReadFindings::Publish published(findings_);
    const DataFieldBase& postcode = Column("iPostcode");
    EXPECT_EQ(reads::kPostcode.IndexOf(*postcodes_, "69", postcode, 2, -1, "69"), 1);
    EXPECT_EQ(reads::kPostcode.ValueOf(*postcodes_, "69", postcode, 2, 1), 4);
    EXPECT_EQ(reads::kPostcode.ValueOf(*postcodes_, "99", postcode, 1, 1), 1);
    EXPECT_EQ(reads::kPostcode.ValueOf(*postcodes_, "99", postcode, 1, 1), 1);
    EXPECT_EQ(reads::kPostcode.IndexOf(*postcodes_, "75", postcode, 0, -1, " 75"), 0);
    EXPECT_EQ(findings_.MissedNoted(),
              (std::vector<std::pair<std::string, long long>>{
                  {"lstPostcode has no item the loan's iPostcode names: it is read as province 1", 1},
                  {"lstPostcode: the loan's iPostcode has blanks around it, and the step takes its item from the "
                   "text as written, blanks included",
                   1}}));
    try {
        reads::kStrictPostcode.IndexOf(*postcodes_, "75\xC2\xA0", postcode, 0, -1);
        ADD_FAILURE();
    } catch (const NamedReadFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "ASSUMPTION,lstPostcode,Loan: 0: lstPostcode has no item 75\xC2\xA0, the loan's area (the item "
                     "75 differs only in letter case or blanks): iPostcode  75");
    }
    const std::map<std::string, std::string> states{{"TX", "TX_SF"}};
    EXPECT_EQ(*reads::kStates.Find(states, std::string("TX"), postcode, 0), "TX_SF");
    try {
        reads::kStates.Find(states, std::string("PR"), postcode, 2);
        ADD_FAILURE();
    } catch (const NamedReadFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "ASSUMPTION,aMapStates,Loan: 2: aMapStates has no key PR, the loan's index region: iPostcode 69");
    }
}

// The count line counts loans: a loan two reads miss (a postcode the list
// lacks and a state the map lacks) is one loan, however often it is read.
TEST_F(LoanReadsTest, ALoanTwoReadsMissIsCountedOnce) {
    const LoanReadFindings::Publish published(findings_);
    name_findings::Clear();
    const DataFieldBase& postcode = Column("iPostcode");
    const std::map<std::string, std::string> states{{"TX", "TX_SF"}};
    for (int pass = 0; pass < 2; ++pass) {
        reads::kPostcode.ValueOf(*postcodes_, "99", postcode, 1, 1);
        EXPECT_EQ(reads::kStatesOrTexas.Find(states, std::string("PR"), postcode, 1), nullptr);
        reads::kPostcode.ValueOf(*postcodes_, "98", postcode, 2, 1);
    }
    EXPECT_EQ(findings_.MissedNoted().size(), 2u);
    findings_.Tell();
    // Rows 1 and 2: two loans, though the postcode finding alone has two
    // and the state finding one.
    EXPECT_EQ(name_findings::OtherSummaryLines(),
              std::vector<std::string>{"2 loans lead to an item or key a list or map of the configuration lacks, "
                                       "read as the model reads it then: run with -dlog true to list them"});
    name_findings::Clear();
}

// A code's item gives its name or its display text; a code no item carries
// is refused, or read as the first item's and said, as declared.
TEST_F(LoanReadsTest, AnItemOfACodeGivesItsNameOrDisplayTextAndACodeNoneCarriesIsRefusedOrSaid) {
    const LoanReadFindings::Publish published(findings_);
    const LookupList* regions = assumptions_.AddList(
        loantabletest::MakeList("lstRegions", {{"CA", 1, "California"}, {"TX", 2, "Texas"}}));
    const DataFieldBase& region = Column("iRegion");
    EXPECT_EQ(reads::kRegionName.NameOf(*regions, 2, region, 2), "TX");
    EXPECT_EQ(reads::kRegionName.DisplayNameOf(*regions, 2, region, 2), "Texas");
    EXPECT_TRUE(findings_.MissedNoted().empty());
    // Code 9: the list answers with its first item, and the run says so.
    EXPECT_EQ(reads::kRegionName.DisplayNameOf(*regions, 9, region, 2), "California");
    EXPECT_EQ(findings_.MissedNoted(),
              (std::vector<std::pair<std::string, long long>>{
                  {"lstRegions has no item of the ID the loan's iRegion gives: it is read as the first region", 1}}));
    try {
        reads::kStrictRegionName.DisplayNameOf(*regions, 9, region, 2);
        ADD_FAILURE();
    } catch (const NamedReadFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "ASSUMPTION,lstRegions,Loan: 2: lstRegions has no item of ID 9, the loan's region: iRegion 2");
    }
}

// The display text of the item a code the step derived from the loan's
// cell leads to; a code no item carries is refused as the read declares.
TEST_F(LoanReadsTest, TheDisplayTextOfAnItemByACodeIsReadOrTheCodeRefused) {
    const LoanReadFindings::Publish published(findings_);
    LookupList* regions = assumptions_.AddList(
        loantabletest::MakeList("lstRegionText", {{"North", 1, "NT"}, {"South", 2, ""}}));
    const DataFieldBase& region = Column("iRegion");
    EXPECT_EQ(reads::kStrictPostcode.DisplayNameOf(*regions, 1, region, 2), "NT");
    EXPECT_EQ(reads::kStrictPostcode.DisplayNameOf(*regions, 2, region, 2), "South");
    try {
        reads::kStrictPostcode.DisplayNameOf(*regions, 7, region, 2);
        ADD_FAILURE();
    } catch (const NamedReadFailure& failure) {
        EXPECT_STREQ(failure.what(),
                     "ASSUMPTION,lstRegionText,Loan: 2: lstRegionText has no item of ID 7, the loan's area: iRegion 2");
    }
}

// What a model's readers declare is its own: the tables' dimensions (a
// variant's under its stem), the words a column is compared with, merged,
// and what each column leads to; another model sees none of them.
TEST(LoanReadsDeclared, AModelsDeclarationsGiveItsSlotsWordsAndPageLines) {
    const loan_read::DeclaredTables declared(TestList());
    using Read = GivenTableSlots::Read;
    EXPECT_EQ(declared.ReadOf("aHit", 0), Read::kByCellCode);
    EXPECT_EQ(declared.ReadOf("aHit", 1), Read::kByRun);
    EXPECT_EQ(declared.ReadOf("aHit_P", 0), Read::kByCellCode);
    EXPECT_EQ(declared.ReadOf("aBandHit", 0), Read::kByCode);
    EXPECT_EQ(declared.ReadOf("aHit", 2), std::nullopt);
    EXPECT_EQ(declared.ReadOf("aOther", 0), std::nullopt);
    EXPECT_EQ(declared.ScenarioDimensions("aHit"), std::vector<int>{1});
    EXPECT_EQ(loan_read::DeclaredWords(TestList()).at("iGuarantor"), "*Credit Logement|CL|");
    const std::vector<std::string> leads = loan_read::LeadsTo(TestList());
    EXPECT_EQ(leads,
              (std::vector<std::string>{"cJRegion\ttable\taJRegion IDX1\tcode",
                                        "iGuarantor\tword\t*CL|Credit Logement|\t",
                                        "iGuarantor\tword\tCredit Logement|\t", "iOccupancy\ttable\taHit IDX1\tcode",
                                        "iPostcode\tlist\tlstPostcode\t", "iProvince\ttable\taProvince IDX1\tcode",
                                        "iPurpose\ttable\taFloored IDX1\tcode", "iRegion\ttable\taRegionHit IDX1\tcode",
                                        "iState\tmap\taMapStates\t", "value\ttable\taBandHit IDX1\tband"}));
    EXPECT_FALSE(loan_read::DeclaredTables(OtherList()).ReadOf("aHit", 0).has_value());
    EXPECT_TRUE(loan_read::LeadsTo(OtherList()).empty());
}

}  // namespace
}  // namespace loan_reads_test
