/*
 * Lets a test compare the exact sequence of calls a family driver makes. Chunk owns the
 * assumptions, the recording algorithm, the manager and one Trace; the algorithm and the report
 * append to that same vector, so the order of steps relative to report hooks shows as well. The
 * step overrides put a line of text in place of the family's calculation. Run and Prepare clear
 * the trace, call the manager and return a copy of what was recorded. The data container has to be
 * set before a group key is asked for, because keys are read from its columns.
 */
#pragma once
// Test doubles for the family drivers: algorithms of the three families that
// record every operation the driver calls (name and arguments), a report
// that records its hooks into the same trace, and a chunk of a test model
// whose rows carry "iBorr_id", "iProperty_id", "iLoanId" and an inclusion
// "flag".

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/codes.h"
#include "core/data_container.h"
#include "engine/algo_manager.h"
#include "engine/run_test_support.h"
#include "families/common/algo_family_ltm.h"
#include "families/common/algo_family_pipeline.h"
#include "results/result_algo.h"
#include "results/result_catalog.h"

namespace familytest {

using Trace = std::vector<std::string>;

// A group of rows 3 and 5 gives "[3,5]" and an empty group "[]"; the comma goes in front of each
// row but the first.
inline std::string Rows(const LoanGroup& group) {
    std::string text = "[";
    for (std::size_t i = 0; i < group.size(); ++i) text += (i ? "," : "") + std::to_string(group[i]);
    return text + "]";
}
inline std::string Flag(bool value) { return value ? "true" : "false"; }

// What the three families share: keys from the input columns, the first
// pass and the scenario start.
template <class Base>
class Recording : public Base {
public:
    // Keeps a reference to the trace, so the trace must outlive the algorithm.
    Recording(Assumptions& assumptions, Trace& trace) : Base(&assumptions, nullptr), trace_(trace) {}

    // DTI and borrower keys come from the same column, so both groupings split the loans alike.
    std::string GetDTIGroupKey(int row) override { return Text(keyColumn_, row); }
    std::string GetBorrowerGroupKey(int row) override { return Text(keyColumn_, row); }
    // The property key is the borrower key with the property text appended, so a property shared
    // by borrowers "A" and "B" falls into two groups. With no property column the borrower key
    // stands alone.
    std::string GetPropertyGroupKey(int row) override {
        return propertyColumn_.empty() ? Text(keyColumn_, row) : Text(keyColumn_, row) + Text(propertyColumn_, row);
    }
    void CheckRequiredAssumptions() override { Add("CheckRequiredAssumptions"); }
    // Group steps put the row list straight after the name, as in "PrepareBorrowerGroup[0,1]".
    void PrepareBorrowerGroup(const LoanGroup& g) override { Add("PrepareBorrowerGroup" + Rows(g)); }
    void PreparePropertyGroup(const LoanGroup& g) override { Add("PreparePropertyGroup" + Rows(g)); }
    void PrepareLoan(int row) override { Add("PrepareLoan", row); }
    void CalcGeoConcentration() override { Add("CalcGeoConcentration"); }
    void PrepareScenario(bool first) override { Add("PrepareScenario(" + Flag(first) + ")"); }

    // A step whose trace text is this throws std::runtime_error "CALC,boom".
    std::string throwAt;

protected:
    // Records before it throws, so the failing step is still in the trace. The comparison is with
    // the whole text, arguments included: "PrepareLoan(2)" fails at row 2 and leaves the other
    // rows alone. Nothing locks the vector, so a test chunk needs few enough rows for the group
    // loops to stay on the calling thread.
    void Add(const std::string& text) {
        trace_.push_back(text);
        if (text == throwAt) throw std::runtime_error("CALC,boom");
    }
    // Row steps end in the one-argument Add, which is what lets throwAt pick out a single row.
    void Add(const std::string& step, int row) { Add(step + "(" + std::to_string(row) + ")"); }
    // Protected rather than private because RecordingLTM replaces both names in its constructor.
    std::string keyColumn_ = "iBorr_id";
    std::string propertyColumn_ = "iProperty_id";

private:
    // A column the container lacks gives an empty text instead of a failure. The container pointer
    // itself is not checked.
    std::string Text(const std::string& column, int row) const {
        const DataFieldBase* field = this->GetDataContainer()->GetInputField(column);
        return field ? field->GetText(row) : std::string();
    }
    Trace& trace_;
};

// Both the EDW and the UKP algorithm: `Family` is AlgoFamilyEDW or
// AlgoFamilyUKP.
template <class Family>
class RecordingPipeline : public Recording<Family> {
public:
    using Recording<Family>::Recording;
    using Recording<Family>::Add;

    // The plain name Add is found here because of the using-declaration above; without it the
    // compiler would not search a base class that depends on a template parameter.
    void PrepareLoanData(int row) override { Add("PrepareLoanData", row); }
    void CalcApplLoanInterestRate(int row) override { Add("CalcApplLoanInterestRate", row); }
    // With a group and a flag the flag follows the bracket directly, as in
    // "CalcBorrowerFields_B[0,2]true".
    void CalcBorrowerFields_B(const LoanGroup& g, bool first) override {
        Add("CalcBorrowerFields_B" + Rows(g) + Flag(first));
    }
    void CalcPropertyFields_BP(const LoanGroup& g, bool first) override {
        Add("CalcPropertyFields_BP" + Rows(g) + Flag(first));
    }
    void CalcOLTVAndDTI_B(int row) override { Add("CalcOLTVAndDTI_B", row); }
    void CalcPropValueIndexed_BP(int row) override { Add("CalcPropValueIndexed_BP", row); }
    void CalcCLTVIndexedIO(int row) override { Add("CalcCLTVIndexedIO", row); }
    void CalcGeoConcentrationAdj(bool first) override { Add("CalcGeoConcentrationAdj(" + Flag(first) + ")"); }
    void CalcBaseFoF_B(int row) override { Add("CalcBaseFoF_B", row); }
    void CalcBaseFofLenderAdj_B(int row) override { Add("CalcBaseFofLenderAdj_B", row); }
    void CalcBorrowerHits(int row) override { Add("CalcBorrowerHits", row); }
    void CalcLoanHits(int row) override { Add("CalcLoanHits", row); }
    void CalcRestructuringArrangmentHit(int row) override { Add("CalcRestructuringArrangmentHit", row); }
    void CalcOtherHits(int row) override { Add("CalcOtherHits", row); }
    void CalcFoFAdjperLoan_B(int row) override { Add("CalcFoFAdjperLoan_B", row); }
    void CalcLoanFF_B(int row) override { Add("CalcLoanFF_B", row); }
    void CalcJumboFactor_BP(int row) override { Add("CalcJumboFactor_BP", row); }
    void CalcMVD_BP(int row) override { Add("CalcMVD_BP", row); }
    void CalcNetProceeds_BP(int row) override { Add("CalcNetProceeds_BP", row); }
    void CalcCLTVIndexed_B(const LoanGroup& g) override { Add("CalcCLTVIndexed_B" + Rows(g)); }
    void FillYearlyResults() override { Add("FillYearlyResults"); }
    void CalcPariPassuNetProceeds_BP(const LoanGroup& g, bool first) override {
        Add("CalcPariPassuNetProceeds_BP" + Rows(g) + Flag(first));
    }
    void ReservedPipelineStep() override { Add("ReservedPipelineStep"); }
    // Arguments are recorded in the order of the signature: row 3 gives "CalcFinalRR_B(3,true)"
    // here but "AccumulatePoolResults(true,3)" below, where the flag comes first.
    void CalcFinalRR_B(int row, bool first) override {
        Add("CalcFinalRR_B(" + std::to_string(row) + "," + Flag(first) + ")");
    }
    void AddFloatingBalance(int row) override { Add("AddFloatingBalance", row); }
    void AccumulatePoolResults(bool first, int row) override {
        Add("AccumulatePoolResults(" + Flag(first) + "," + std::to_string(row) + ")");
    }
    void CalcFinalScenarioResults(int value, bool last) override { Final("CalcFinalScenarioResults", value, last); }
    void CalcIOMaturityConcentration(int value, bool last) override {
        Final("CalcIOMaturityConcentration", value, last);
    }
    void CalcScenarioWAFF(bool first) override { Add("CalcScenarioWAFF(" + Flag(first) + ")"); }
    void CalcAmortisationProfile(bool first) override { Add("CalcAmortisationProfile(" + Flag(first) + ")"); }
    void CalcPortfolioAdjFactor(int value, bool last) override { Final("CalcPortfolioAdjFactor", value, last); }
    // The scale is left unread and unchanged; the trace shows that the step was called, not for
    // which scale.
    void InterpolateScenarioScale(std::vector<double>&) override { Add("InterpolateScenarioScale"); }
    void CopyScenarioScale(std::vector<double>&) override { Add("CopyScenarioScale"); }

private:
    // Shared text of the final pool steps, for example "CalcFinalScenarioResults(7,true)" for
    // value 7 in the last data file.
    void Final(const char* step, int value, bool last) {
        Add(std::string(step) + "(" + std::to_string(value) + "," + Flag(last) + ")");
    }
};

// Groups by loan: borrower, property and DTI keys are all the loan's "iLoanId", so loans with
// distinct ids each form their own group. Add needs no using-declaration, since the base is a
// concrete class.
class RecordingLTM : public Recording<AlgoFamilyLTM> {
public:
    // The names are set in the body because they are members of the base, which an initialiser
    // list here cannot reach.
    RecordingLTM(Assumptions& assumptions, Trace& trace) : Recording<AlgoFamilyLTM>(assumptions, trace) {
        keyColumn_ = "iLoanId";
        propertyColumn_.clear();
    }

    void PrepareLoanValues(int row) override { Add("PrepareLoanValues", row); }
    void CalcLTVAndPTI(int row) override { Add("CalcLTVAndPTI", row); }
    void CalcPropValueIndexed(int row) override { Add("CalcPropValueIndexed", row); }
    void CalcBasePd(int row) override { Add("CalcBasePd", row); }
    void CalcOriginatorHit(int row) override { Add("CalcOriginatorHit", row); }
    void CalcSegmentHits(int row) override { Add("CalcSegmentHits", row); }
    void CalcBasePdSSAdj(int row) override { Add("CalcBasePdSSAdj", row); }
    void CalcFinalPd(int row) override { Add("CalcFinalPd", row); }
    void CalcDistressedPropValue(int row) override { Add("CalcDistressedPropValue", row); }
    void CalcNetProceeds(int row) override { Add("CalcNetProceeds", row); }
    void CalcLgd(int row) override { Add("CalcLgd", row); }
    void AccumulateLoanLoss(bool first, int row) override {
        Add("AccumulateLoanLoss(" + Flag(first) + "," + std::to_string(row) + ")");
    }
    void CalcPoolResults(bool first) override { Add("CalcPoolResults(" + Flag(first) + ")"); }
    void FillScenarioScale(int value, bool last) override {
        Add("FillScenarioScale(" + std::to_string(value) + "," + Flag(last) + ")");
    }
};

// A report that records its hooks.
class RecordingReport : public ResultAlgo {
public:
    explicit RecordingReport(Trace& trace) : trace_(trace) {}
    // StartScenario tells the reports first, so in a pipeline run this entry stands before
    // "PrepareScenario".
    void SetScenario(int scenario) override { trace_.push_back("SetScenario(" + std::to_string(scenario) + ")"); }
    void EndScenario(int scenario) override { trace_.push_back("EndScenario(" + std::to_string(scenario) + ")"); }
    void NotifyEndDatarow(int row) override { trace_.push_back("NotifyEndDatarow(" + std::to_string(row) + ")"); }

private:
    Trace& trace_;
};

// A start-of-row report that includes the rows whose "flag" is not 0.
inline const char* const kFlagFilter =
    "<Reports><MainResults><Result><Code>rFlag</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype>"
    "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation><Code>f</Code><Trigger>StartDatarow</Trigger>"
    "<Operator>+</Operator><Args><Arg><Var>flag</Var></Arg><Arg><Val>0</Val></Arg></Args></Calculation>"
    "</Calculations></Result></MainResults></Reports>";

// A chunk of tape lines "iBorr_id,iProperty_id,iLoanId,flag" run by the
// driver `Manager` over the recording algorithm `Algo`, with the recording
// report last in the catalogue; the trace starts after the rows are filed.
template <class Manager, class Algo>
struct Chunk {
    // The registered test country and the manager must be given the same code, hence one constant
    // for both.
    static constexpr int kTestCode = 37;

    // A line holds the four values without a line end, such as "b1,p1,l1,1". `dataFiles` sets how
    // many input files the run claims to have: with 2, data file index 0 is not the last and index
    // 1 is.
    Chunk(const std::vector<std::string>& lines, int dataFiles = 1) {
        assumptions.dataFileInputs_.assign(static_cast<std::size_t>(dataFiles), "tape.csv");
        manager = std::make_unique<Manager>(&assumptions, &algo, static_cast<int>(lines.size()), kTestCode);
        // The fields are added in the order in which the values stand in a line, so the two must
        // change together.
        for (const char* name : {"iBorr_id", "iProperty_id", "iLoanId"})
            manager->AddInputField(DataTypeCode("TEXT"), name, "", "");
        manager->AddInputField(DataTypeCode("DECIMAL"), "flag", "", "");
        // Connects the algorithm to the columns its keys are read from; this has to precede the
        // filing of rows.
        algo.SetDataContainer(manager->GetDataContainer());
        manager->ReadReports(xml(kFlagFilter));
        // Added after the reports of the filter, because the hooks are called in catalogue order
        // and this report is meant to come last.
        manager->GetResultCatalog()->AddResultAlgo(std::make_unique<RecordingReport>(trace), "rRecording");
        for (const auto& line : lines) manager->AddDataRow(line + "\n");
        // Drops whatever was recorded during set-up.
        trace.clear();
    }
    // One scenario run of value `scenario`.
    Trace Run(int scenario, bool first, int dataFileIndex = 0) {
        // Keeps entries of an earlier call out of the result. When a step throws, nothing is
        // returned, but the member `trace` still holds the steps up to the failing one.
        trace.clear();
        // The drivers take the scenario from the assumptions, not from an argument, so it is set
        // before the run. It is independent of `first`: Run(7, false) reaches the final steps of
        // the pipeline.
        assumptions.aScenario = scenario;
        manager->Run(first, dataFileIndex);
        return trace;
    }
    Trace Prepare(int dataFileIndex = 0) {
        trace.clear();
        manager->PrepareLoans(dataFileIndex);
        return trace;
    }

    // Members are destroyed in reverse order, so the country stays registered until the manager
    // and the algorithm are gone.
    runtest::ScopedTestCountry country{kTestCode};
    runtest::TestAssumptions assumptions;
    Trace trace;
    // Must be declared after `assumptions` and `trace`, which its constructor takes.
    Algo algo{assumptions, trace};
    runtest::Xml xml;
    // Declared last and thus destroyed first, while the algorithm, assumptions and trace it was
    // built over still exist.
    std::unique_ptr<Manager> manager;
};

}  // namespace familytest
