#pragma once
// The one table from model code to the classes of a country model: its
// assumption set, run state, algorithm and loan table. A country model or a
// template family adds itself with one CountryRegistration object in its own
// library; the run driver never names a country class.
//
// The families that drive a chunk with a manager of their own register that
// driver once (FamilyDriverRegistration); the run driver asks the drivers in
// their order whether the algorithm belongs to their family.

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/step_reads.h"

class Assumptions;
class AlgoState;
class AlgoCountryBaseSuper;
class AlgoManager;
class DataContainer;

// Set up of a country: what the run driver and the chunk manager create by
// model code.
struct CountryClasses {
    std::function<std::unique_ptr<Assumptions>()> makeAssumptions;
    // Empty for the countries without a run state: the run driver then keeps
    // the run state it holds.
    std::function<std::unique_ptr<AlgoState>()> makeAlgoState;
    // Built from the new assumption set and, where the country has one, the
    // new run state (null otherwise).
    std::function<std::unique_ptr<AlgoCountryBaseSuper>(Assumptions&, AlgoState*)> makeAlgorithm;
    std::function<std::unique_ptr<DataContainer>(Assumptions*, int rowCount)> makeDataContainer;
    // The files the model writes besides the result CSVs and the deal result
    // XML, named from its settings, for the whole pool (an empty group name)
    // or one logical group: the run checks them against its inputs and its
    // other outputs before it writes anything. Empty for a model that writes
    // none.
    std::function<std::vector<std::string>(const Assumptions&, const std::string& logicalGroup)> ownOutputFiles{};
    // What the model's steps read of Lists and of its tables by scenario
    // whatever the loans hold, checked before the first loan
    // (engine/step_reads_check.h). Empty for a model that declares none.
    std::function<StepReads()> requiredReads{};
    // The number of scenario values, from 0, that the model's per-scenario
    // figures hold (0: a model without them). A larger value ends the run
    // with the model's own text when its scenario starts; the check of the
    // tables by scenario leaves it to that.
    int scenarioValuesWithFigures = 0;
    // The getters of pool figures that the model answers (a report's
    // AlgoMethod), each a name or a beginning of names followed by "*". A
    // report that reads another model's getter, which this model would
    // answer with 0 or an empty text, is refused before the first loan.
    // None: a model without getters of its own.
    std::vector<std::string> ownGetters{};
    // True when the steps that the pipeline runs loan after loan or group
    // after group (PrepareLoan, CalcGroupSumMthlyIntPmt,
    // CalcPropertyGroupCLTV, the recovery steps, CheckLoanEligibility,
    // CalcLoanAmortisation) read and write only the rows of their own group
    // and reach shared figures only through the program lock, OrderedPoolSum
    // or BlockPoolSum; when the grouping keys and IncludeLoan/ExcludeLoan
    // read and write only their own row; when the result getters that the
    // reports call may run on several threads at once; and when
    // CalcDealResults and WriteScenarioResults leave the loan table as it
    // is. The pipeline then runs those steps, the filing of the rows and the
    // reports' end-of-row calculations on all threads, and builds the result
    // rows of a scenario beside those calculations.
    bool groupStepsRunInParallel = false;
    // True when a row that the model's own checks exclude after the row was
    // filed (they set its cLoanCount to 0) is to be in no report figure: the
    // reports' end-of-row calculations then leave it out.
    bool reportsLeaveOutRowsItsChecksExclude = false;

    // What a model asks of the run beyond the common pipeline, by name.
    // The whole tape is read as one chunk: a tape of more loans than the
    // chunk size stops the run.
    bool readsTapeAsOneChunk = false;
    // One data file a run: a configuration with a second one stops the run.
    bool readsOneDataFile = false;
    // Configured first, the model runs the pre-loan steps over every filed
    // row, excluded ones too, and again over the included borrowers when the
    // configuration's filters ask for the pre-loan filter.
    bool runsPreLoansOverEveryRowFirst = false;
};

// A model's own check that ends a run with a text of its own throws a heap
// object of a class derived from this one, by pointer; the program logs its
// Message() as the run's error and deletes it.
class ModelRunStop : public std::exception {
public:
    const char* what() const noexcept override = 0;
    virtual std::string Message() const { return what(); }
};

// The run cannot set up a model code that has no registered classes.
// With the Country's Code text, a Code that names no model says so.
class ModelNotAvailable : public std::runtime_error {
public:
    explicit ModelNotAvailable(int modelCode, const std::string& codeText = {})
        : std::runtime_error("model code " + std::to_string(modelCode) + " is not available" +
                             (modelCode == 255 && !codeText.empty()
                                  ? " (the Country's <Code>" + codeText +
                                        "</Code> names no model: Codes are written in capitals, such as UK, IRL, NED)"
                                  : std::string())) {}
};

namespace country_registry {

// Enters the classes of a model code. Of two entries for one code the one
// with the higher priority stays (a test build may stand in for a model);
// with equal priorities the first stays.
void Register(int modelCode, CountryClasses classes, int priority = 0);
// Removes the entry of a code (tests).
void Unregister(int modelCode);
// The classes of a model code; null when none are registered.
const CountryClasses* Find(int modelCode);
// One named need of a model code's registration (a member of
// CountryClasses, such as &CountryClasses::readsOneDataFile); false for a
// code without classes.
bool Needs(int modelCode, bool CountryClasses::*need);

// A chunk manager of a template family, for algorithms of that family.
struct FamilyDriver {
    std::function<bool(AlgoCountryBaseSuper&)> matches;
    std::function<std::shared_ptr<AlgoManager>(Assumptions*, AlgoCountryBaseSuper*, int rowCount, int modelCode)>
        make;
};
// Families are asked in ascending order (EDW 0, UKP 1, LTM 2).
void RegisterFamilyDriver(int order, FamilyDriver driver);
void UnregisterFamilyDriver(int order);

// The first family driver, in order, that claims the algorithm; null when
// none does.
const FamilyDriver* FindFamilyDriver(AlgoCountryBaseSuper& algorithm);

// The chunk manager for the algorithm: the first family driver that claims
// it, else a plain AlgoManager (defined with AlgoManager).
std::shared_ptr<AlgoManager> MakeRunManager(Assumptions* assumptions, AlgoCountryBaseSuper* algorithm,
                                            int rowCount, int modelCode);

}  // namespace country_registry

// Registers at start-up, from a model's own library.
struct CountryRegistration {
    CountryRegistration(int modelCode, CountryClasses classes, int priority = 0) {
        country_registry::Register(modelCode, std::move(classes), priority);
    }
};

struct FamilyDriverRegistration {
    FamilyDriverRegistration(int order, country_registry::FamilyDriver driver) {
        country_registry::RegisterFamilyDriver(order, std::move(driver));
    }
};
