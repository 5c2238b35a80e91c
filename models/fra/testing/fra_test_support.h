/*
 * Builds a ready-to-run French model in one object. Free functions write assumptions and spectra
 * as XML text; the Chunk constructor parses that text into the assumption set, defines the input
 * columns, creates the calculated ones and hands the table to the algorithm. A test then fills a
 * row with LoanOne or LoanTwo, changes single cells through Cell if it needs to, and calls Prepare
 * and then Frequency for that row. Set, table and algorithm are public members, so a test can read
 * results or run further steps directly.
 */
#pragma once
// A small French chunk for the unit tests: a French assumption set loaded
// from configuration elements (spectra, lists and assumptions as the
// configuration gives them), a French loan table with every column the
// French and default steps read, and the algorithm bound to both.
//
// The set is the one of the end-to-end fixture (tests/fixtures/fra), in
// rating scenario 1: run date 2020-01-01; regions Paris (post codes below
// 69000), Rhone (69000 to 69999) and Autre; index column 2 of the French
// table ("2.3" 1.05, "2.5" 1.18) and column 1 of the Paris table ("1.3" 1.1,
// "1.5" 1.3); date bands 3 for 2018 and 5 from 2020; default table [3][2]
// 0.04 times 2.5; arrears frequencies 0.2, 0.35, 0.5, 0.8; jumbo percentiles
// 0.9, 1.05, 1.1, 1.2.

#include "config/testing/config_fragment.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/testing/loan_table_test_support.h"
#include "core/xml_dom.h"
#include "models/fra/algo_fra.h"

namespace fratest {

// Data type codes of the field definitions.
constexpr int kDecimal = 0;
// These codes are for input definitions and differ from the TypeCode values of calculated columns,
// where Decimal is 3, Integer 5 and Text 8.
constexpr int kInteger = 1;
constexpr int kDate = 2;
constexpr int kText = 3;

using assumptions_test::SpectrumXml;

// Assumption elements.
inline std::string Scalar(const std::string& code, const std::string& type, const std::string& value) {
    // Texts go into the element as they stand, so one with an XML special character has to be
    // passed in escaped form.
    return "<Assumption><Code>" + code + "</Code><Datatype>" + type + "</Datatype><Value>" + value +
           "</Value></Assumption>";
}
inline std::string Vector(const std::string& code, const std::vector<std::pair<int, std::string>>& cells) {
    // A cell is written with the index from its pair, not with its place in the list; the fixture
    // counts from 1.
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>";
    for (const auto& [index, value] : cells)
        xml += "<Cell><IDX1>" + std::to_string(index) + "</IDX1><Value>" + value + "</Value></Cell>";
    return xml + "</Matrix1D></Assumption>";
}
struct Cell2 {
    int i, j;
    std::string value;
};
inline std::string Table(const std::string& code, const std::vector<Cell2>& cells) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>";
    for (const Cell2& c : cells)
        xml += "<Cell><IDX1>" + std::to_string(c.i) + "</IDX1><IDX2>" + std::to_string(c.j) + "</IDX2><Value>" +
               c.value + "</Value></Cell>";
    return xml + "</Matrix2D></Assumption>";
}
struct Key2 {
    // Keys are text even where they look like numbers. In aIndexTable the first is the index
    // column and the second the date band: "2" and "5" give 1.18.
    std::string key1, key2, value;
};
inline std::string Map(const std::string& code, const std::vector<Key2>& entries) {
    std::string xml = "<Assumption><Code>" + code + "</Code><Datatype>MAP2D</Datatype><Map2D>";
    for (const Key2& e : entries)
        xml += "<KeyValue><Key1>" + e.key1 + "</Key1><Key2>" + e.key2 + "</Key2><Value>" + e.value +
               "</Value></KeyValue>";
    return xml + "</Map2D></Assumption>";
}
inline std::string Jumbo() {
    return "<Assumption><Code>aJumboHits3DFRA</Code><Datatype>MATRIX3D</Datatype><Matrix3D><Cell><IDX1>1</IDX1>"
           "<IDX2>1</IDX2><IDX3>1</IDX3><Value>7</Value></Cell></Matrix3D></Assumption>";
}

// The French and default assumptions of the fixture in scenario 1 (scenario
// 2 mirrors it where a table needs a column for it).
inline std::vector<std::string> FixtureAssumptions() {
    // Some vectors are indexed by rating scenario: aRatingScenarioMultiple gives 2.5 in scenario 1
    // and 2.0 in scenario 2. Others are not; aMVDTableRegion runs over the regions. In
    // aFFoFLoansInArrears the first index is the scenario, so scenario 1 reads 0.2, 0.35, 0.5 and
    // 0.8.
    std::vector<std::string> out = {
        Scalar("aDateRun", "DATE", "2020-01-01"),
        Scalar("aIndexStartDate", "DATE", "2010-01-01"),
        Scalar("aIndexCreditAppreciation", "DECIMAL", "0.5"),
        Scalar("aIndexCreditDepreciation", "DECIMAL", "1.0"),
        Scalar("aEURIBOR", "DECIMAL", "0.003"),
        Scalar("aIndexingPropertyValueSystem", "BOOLEAN", "TRUE"),
        Scalar("aMVDbyDistrictParis", "BOOLEAN", "FALSE"),
        Scalar("aForeclCost1", "DECIMAL", "5000"),
        Scalar("aForeclCost2", "DECIMAL", "0.05"),
        Scalar("aUnderWritingServicingQualityHit", "DECIMAL", "1.05"),
        Scalar("aUnderWritingCautions", "DECIMAL", "1.2"),
        Scalar("aEmployeeHit", "DECIMAL", "0.95"),
        Scalar("aSelfEmployeeHit", "DECIMAL", "1.15"),
        Scalar("aCivilServantHit", "DECIMAL", "0.85"),
        Scalar("aUnemployedHit", "DECIMAL", "1.5"),
        Scalar("aForeignResidentHit", "DECIMAL", "1.3"),
        Scalar("aNocappedFloatersHit", "DECIMAL", "1.1"),
        Scalar("aIOHit", "DECIMAL", "1.1"),
        Scalar("aPaymentQuarterlyHit", "DECIMAL", "1.02"),
        Scalar("aPaymentSemiAnnualHit", "DECIMAL", "1.04"),
        Scalar("aPaymentAnnualHit", "DECIMAL", "1.06"),
        Scalar("aFreeInterestRatesHit", "DECIMAL", "1.01"),
        Scalar("aFirstLienMortgageHit", "DECIMAL", "0.98"),
        Scalar("aSecondLienMortgageHit", "DECIMAL", "1.4"),
        Scalar("aInsuranceGuaranteeHit", "DECIMAL", "0.9"),
        Scalar("aFirstHomeHit", "DECIMAL", "0.9"),
        Scalar("aSecondHomeHit", "DECIMAL", "1.2"),
        Scalar("aInvestmentPropHit", "DECIMAL", "1.25"),
        Vector("aMVDTableRegion", {{1, "Paris"}, {2, "Rhone"}, {3, "Autre"}}),
        Vector("aNumberIndexTable", {{1, "1"}, {2, "2"}, {3, "3"}}),
        Vector("aNumberIndexTableParis", {{1, "1"}}),
        Vector("aJumboOffset", {{1, "2"}, {2, "3"}}),
        Vector("aRatingScenarioMultiple", {{1, "2.5"}, {2, "2.0"}}),
        Vector("aCreditGivenToCL", {{1, "0.35"}, {2, "0.5"}}),
        Vector("aUnsecuredPortion", {{1, "0.4"}, {2, "0.4"}}),
        Vector("aUnsecuredRecovery", {{1, "0.6"}, {2, "0.6"}}),
        Vector("aCautionsForeclosurePeriodPercent", {{1, "0.1"}, {2, "0.1"}}),
        Vector("aCautionsForeclosurePeriod", {{1, "12"}, {2, "12"}}),
        Vector("aDelayForAccruedInterest", {{1, "18"}, {2, "18"}}),
        Table("aMVDTable", {{1, 1, "0.3"}, {1, 2, "0.2"}, {2, 1, "0.35"}, {2, 2, "0.25"}, {3, 1, "0.4"},
                            {3, 2, "0.3"}}),
        Table("aFFoFLoansInArrears", {{1, 1, "0.2"}, {1, 2, "0.35"}, {1, 3, "0.5"}, {1, 4, "0.8"},
                                      {2, 1, "0.1"}, {2, 2, "0.2"}, {2, 3, "0.3"}, {2, 4, "0.4"}}),
        Map("aIndexTable", {{"2", "1", "0.9"}, {"2", "3", "1.05"}, {"2", "5", "1.18"}}),
        Map("aIndexTableParisCorseDomTom", {{"1", "5", "1.3"}, {"1", "3", "1.1"}}),
    };
    // The default table: [3][2] is 0.04, its neighbours differ.
    std::vector<Cell2> defaults;
    // The value rises by 0.01 per loan-to-value class and by 0.005 per debt-to-income class:
    // [3][2] is 0.03 + 0 + 0.01 = 0.04, while [2][2] is 0.03, [4][2] 0.05, [3][1] 0.035 and [3][3]
    // 0.045. A look-up that is one class off in either index therefore changes the result.
    for (int oltv = 1; oltv <= 4; ++oltv)
        for (int dti = 1; dti <= 3; ++dti)
            defaults.push_back({oltv, dti, std::to_string(0.01 * oltv + 0.005 * (dti - 2) + 0.01)});
    out.push_back(Table("aDefaultTable", defaults));
    // Percentiles of scenarios 1 to 6; scenario 2 lower.
    std::vector<Cell2> percentiles;
    for (int s = 1; s <= 6; ++s) {
        const char* const ranks[4] = {"0.9", "1.05", "1.1", "1.2"};
        const char* const lower[4] = {"0.95", "1.0", "1.05", "1.1"};
        // Scenario 2 gets its own figures, so that reading the wrong one of the two scenarios
        // shows: rank 3 is 1.1 in scenario 1 and 1.05 in scenario 2. Ranks count from 1 and the
        // arrays from 0, hence rank - 1.
        for (int rank = 1; rank <= 4; ++rank) percentiles.push_back({s, rank, (s == 2 ? lower : ranks)[rank - 1]});
    }
    out.push_back(Table("aRatingScenarioPercentile", percentiles));
    out.push_back(Jumbo());
    return out;
}

inline std::vector<std::string> FixtureSpectra() {
    // Each pair is a lower bound and the class that starts there, the bound included. Post code
    // 69003 lies between 69000 and 70000 and gets class 2; 2018-03-15, as 20180315, falls in date
    // class 3 and the run date, 20200101, in class 5.
    return {
        SpectrumXml("lstRegionIndexKeyClass", {{0, 1}, {69000, 2}, {70000, 3}}),
        SpectrumXml("lstRegionIndexKeyMVDClass", {{0, 1}, {69000, 2}, {70000, 3}}),
        SpectrumXml("lstPostCodeParisCorseDomTomClass", {{0, 1}}),
        SpectrumXml("lstDateIndexClass",
                    {{0, 1}, {20150101, 2}, {20180101, 3}, {20190101, 4}, {20200101, 5}}),
        SpectrumXml("lstPostCodeJumboClass", {{0, 1}, {60000, 2}}),
        SpectrumXml("lstFrenchJumboAndMiniFactorClass",
                    {{0, 1}, {25000, 2}, {50000, 3}, {75000, 4}, {100000, 5}, {150000, 6}, {200000, 7},
                     {250000, 8}, {275000, 9}, {285000, 10}, {290000, 11}, {295000, 12}, {300000, 13}}),
        SpectrumXml("lstOLTVClass", {{0, 1}, {0.6, 2}, {0.8, 3}, {0.9, 4}}),
        SpectrumXml("lstDTIClass", {{0, 1}, {0.3, 2}, {0.5, 3}}),
    };
}

struct Chunk {
    explicit Chunk(int rows = 1, bool withRegionList = true) : table(&set, rows), algo(&set) {
        for (const std::string& spectrum : FixtureSpectra()) set.SetSpectrum(Parse(spectrum));
        // Passing false gives a set without lstRegionIndex, for a test of the case where that list
        // is absent. The list repeats the names and numbers of aMVDTableRegion.
        if (withRegionList)
            set.AddLookupList(Parse(assumptions_test::ListXml("lstRegionIndex", {{"Paris", 1}, {"Rhone", 2},
                                                                               {"Autre", 3}})));
        for (const std::string& assumption : FixtureAssumptions()) set.LoadAssumption(Parse(assumption), false);
        // Selects scenario 1 in the scenario tables, so the multiple in use is 2.5 and not 2.0.
        set.aScenario = 1;
        // French columns that are only carried through, such as loanPTZ or loanDateOrigT, are not
        // defined, so their members stay null; a test that touches one has to define it first.
        // borrResident and loanIRMargin appear once, under the French columns, and serve the base
        // members too.
        const std::pair<int, const char*> columns[] = {
            // base columns
            {kText, "loanID"}, {kText, "borrowerID"}, {kText, "propertyID"}, {kDate, "loanDateOrig"},
            {kDate, "loanMaturityDate"}, {kInteger, "loanTermOrig"}, {kInteger, "loanTermMaturity"},
            {kDecimal, "loanBalOrig"}, {kDecimal, "loanBalCurr"}, {kDecimal, "loanBalOrigAdj"},
            {kDecimal, "loanBalCurrAdj"}, {kDecimal, "loanPriorChargeAmt"}, {kDecimal, "loanAssoLoanBalOrig"},
            {kDecimal, "loanAssoLoanBalCurr"}, {kInteger, "loanPayFreq"}, {kDecimal, "loanPayInstallment"},
            {kInteger, "loanPurposeType"}, {kInteger, "loanIRType"}, {kInteger, "loanOriginator"},
            {kInteger, "loanDenominationCurrency"}, {kDecimal, "loanArrsMonths"}, {kDecimal, "loanArrsBalance"},
            {kDecimal, "loanOLTV"}, {kDecimal, "loanCLTV"}, {kInteger, "loanSecurityType"},
            {kInteger, "loanProductType"}, {kDecimal, "propValueOrig"}, {kDecimal, "propValueLatest"},
            {kDecimal, "propAVMValue"}, {kDate, "propAVMValuationDate"}, {kInteger, "propPurposeType"},
            {kText, "borrPostCode"}, {kDecimal, "borrDTI"}, {kDecimal, "borrPrimaryGrossIncome"},
            {kDecimal, "borrSecondaryGrossIncome"}, {kDecimal, "guarGrossIncome"},
            // French columns
            {kDecimal, "loanIRFixed"}, {kText, "loanGuarantorID"}, {kInteger, "loanRTM"},
            {kInteger, "borrResident"}, {kDecimal, "loanIRMargin"}, {kInteger, "loanIsCapped"},
            {kInteger, "loanNonAmortising"}, {kInteger, "borrProfile"}, {kDecimal, "specificFFIncrease"},
            {kDecimal, "specificRecHaircut"}, {kDecimal, "loanPariPassu"}, {kDecimal, "lienPriorAmounts"},
        };
        for (const auto& [code, name] : columns) loantabletest::Define(table, code, name);
        // The input columns are in place before the calculated ones are created, and the algorithm
        // gets the table last, when its column members are set.
        table.CreateCalculatedFields(0);
        algo.SetDataContainer(&table);
    }

    config_test::Fragment Parse(const std::string& xml) { return fragments.Parse(xml); }
    // Sets an input cell from its tape text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }

    // The fixture's first loan: Lyon "69003", an AVM of 250000 of 2018-03-15,
    // 200000 lent of which 180000 is owed, 240 months to run, a fixed rate of
    // 1 %, interest only, a floating product without a cap, an employee
    // resident in France, a first home, 2 % specific increase of the
    // frequency and 5 % haircut of the recovery, 10000 of prior liens.
    void LoanOne(int row = 0) {
        DataContainerFRA& t = table;
        // Gives a text to each column the constructor defines, so a second call brings a changed
        // row back to this loan. The tape ratios rest on the value of 250000: 200000 / 250000 =
        // 0.8 and 180000 / 250000 = 0.72. In the spectra 0.8 is loan-to-value class 3 and a
        // debt-to-income ratio of 0.35 is class 2, which are the indices of default table cell
        // [3][2].
        const std::pair<DataFieldBase*, const char*> cells[] = {
            {t.loanID, "L1"}, {t.borrowerID, "B1"}, {t.propertyID, "P1"}, {t.loanDateOrig, "2015-01-01"},
            {t.loanMaturityDate, ""}, {t.loanTermOrig, ""}, {t.loanTermMaturity, ""}, {t.loanBalOrig, "200000"},
            {t.loanBalCurr, "180000"}, {t.loanBalOrigAdj, ""}, {t.loanBalCurrAdj, ""},
            {t.loanPriorChargeAmt, "0"}, {t.loanAssoLoanBalOrig, "0"}, {t.loanAssoLoanBalCurr, "0"},
            {t.loanPayFreq, "1"}, {t.loanPayInstallment, "1100"}, {t.loanPurposeType, "1"},
            {t.loanIRType, "1"}, {t.loanOriginator, "1"}, {t.loanDenominationCurrency, "1"},
            {t.loanArrsMonths, "0"}, {t.loanArrsBalance, "0"}, {t.loanOLTV, "0.8"}, {t.loanCLTV, "0.72"},
            {t.loanSecurityType, "1"}, {t.loanProductType, "2"}, {t.propValueOrig, "240000"},
            {t.propValueLatest, "250000"}, {t.propAVMValue, "250000"}, {t.propAVMValuationDate, "2018-03-15"},
            {t.propPurposeType, "1"}, {t.borrPostCode, "69003"}, {t.borrDTI, "0.35"},
            {t.borrPrimaryGrossIncome, "60000"}, {t.borrSecondaryGrossIncome, "0"}, {t.guarGrossIncome, "0"},
            {t.loanIRFixed, "0.01"}, {t.loanGuarantorID, ""}, {t.loanRTM, "240"}, {t.borrResident, "1"},
            {t.loanIRMargin, "0.005"}, {t.loanIsCapped, "2"}, {t.loanNonAmortising, "1"}, {t.borrProfile, "1"},
            {t.specificFFIncrease, "0.02"}, {t.specificRecHaircut, "0.05"}, {t.loanPariPassu, "0"},
            {t.lienPriorAmounts, "10000"},
        };
        for (const auto& [column, text] : cells) Cell(column, text, row);
    }
    // The second: the same loan backed by a mutual guarantee from "CL", at a
    // floating rate, 500 in arrears, in Corse-du-Sud ("2A004").
    void LoanTwo(int row = 0) {
        // Comes first because it writes the whole row; after the overrides it would undo them.
        LoanOne(row);
        DataContainerFRA& t = table;
        // Separate loan, borrower and property ids keep it apart from the first loan when both are
        // in one table. That takes a Chunk of two rows and row 1 here, as both methods write row 0
        // unless told otherwise. loanArrsMonths stays at 0, so the arrears show in the balance
        // alone.
        const std::pair<DataFieldBase*, const char*> cells[] = {
            {t.loanID, "L2"}, {t.borrowerID, "B2"}, {t.propertyID, "P2"}, {t.loanSecurityType, "3"},
            {t.loanGuarantorID, "CL"}, {t.loanIRFixed, ""}, {t.loanArrsBalance, "500"}, {t.borrPostCode, "2A004"},
        };
        for (const auto& [column, text] : cells) Cell(column, text, row);
    }

    // The loan steps of the phases, in their order, up to the frequency.
    void Prepare(int row = 0) {
        algo.CalcLoanPre(row);
        algo.CalcLoanTerm(row);
    }
    void Frequency(int row = 0) {
        // Meant to follow Prepare for the same row; with several loans both are called once per
        // row. The class step goes before the two frequency steps, since aDefaultTable is indexed
        // by debt-to-income class.
        algo.CalcDTIClass(row);
        algo.CalcFoFHitTotal(row);
        algo.CalcFoFAdjperLoan(row);
    }

    // Members are built in this order and destroyed in reverse. set stands before table and algo,
    // whose constructors receive its address, so it is complete when they run and outlives them;
    // fragments outlives the set that was loaded through it.
    assumptions_test::Fragments fragments;
    AssumptionsFRA set;
    DataContainerFRA table;
    AlgoFRA algo;
};

}  // namespace fratest
