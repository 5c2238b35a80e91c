// A small country model for the end-to-end tests of the run, registered under
// the model code of "SVI" in a test build of lumorun only. It fills one
// calculated column per scenario, keys borrowers and properties by their
// columns, groups loans logically by "propRegion1", adds a pool figure from a
// parallel loop, fails on a negative balance, refuses the scenario of value 2
// ("AA" in the fixtures' configuration, which runs it only when a test
// switches it on) and holds the run at a loan of the region "PAUSE".

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "results/algo_country_base_super.h"
#include "engine/algo_state.h"
#include "engine/country_registry.h"
#include "core/parallel_groups.h"

namespace {

class RunTestAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return {}; }
    void SetDerivedAssumptions() override {}
};

class RunTestAlgorithm : public AlgoCountryBaseSuper {
public:
    RunTestAlgorithm(Assumptions& assumptions, AlgoState* state) : AlgoCountryBaseSuper(&assumptions, state) {}

    void SetCountryDataContainer(DataContainer*) override {}
    void serialiseInputFields(rmbs::global::OutputSerialisedStream& out) override {
        dataContainer_->serialiseInputFields(out);
    }
    void deserialiseInputFields(rmbs::global::InputSerialisedStream& in) override {
        dataContainer_->deserialiseInputFields(in);
    }
    void IncludeLoan(int row) override { dataContainer_->cLoanCount->StoreNumber(row, 1); }
    void ExcludeLoan(int row) override { dataContainer_->cLoanCount->StoreNumber(row, 0); }
    std::string GetDTIGroupKey(int row) override { return Text(dataContainer_->borrowerID, row); }
    std::string GetBorrowerGroupKey(int row) override { return Text(dataContainer_->borrowerID, row); }
    std::string GetPropertyGroupKey(int row) override { return Text(dataContainer_->propertyID, row); }
    std::string GetLogicalGroupKey(int row) override { return Text(dataContainer_->propRegion1, row); }

    // The running pool figure starts again for each logical group.
    void ResetState() override { poolBalance_ = 0.0; }

    void CalcLoanPre(int row) override {
        OrderedPoolSum::Add(poolBalance_, dataContainer_->loanBalCurr->GetNumber(row) / 3.0);
    }
    void CalcBaseFoF(int row) override {
        if (assumptions_->aScenario == 0 && Text(dataContainer_->propRegion1, row) == "PAUSE") PauseRun();
        if (assumptions_->aScenario == 2) throw std::runtime_error("SVI model: scenario 2 is not available");
        const double balance = dataContainer_->loanBalCurr->GetNumber(row);
        if (balance < 0) throw std::runtime_error("CALC,negative balance,Loan: " + std::to_string(row));
        dataContainer_->cBaseFoFWithArrears->StoreNumber(row, balance * (assumptions_->aScenario + 1) / 1000.0);
        // The running pool figure, whose digits show the order of its additions.
        dataContainer_->cRTM->StoreNumber(row, poolBalance_);
    }

private:
    // A loan of the region "PAUSE" holds the run in its first scenario, so
    // that a test can stop it, or run another beside it, at a known point:
    // the run creates "paused" in its working folder and goes on once "go"
    // exists there.
    static void PauseRun() {
        std::ofstream("paused") << ::getpid() << "\n";
        while (!std::filesystem::exists("go")) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    static std::string Text(const DataFieldBase* column, int row) { return column ? column->GetText(row) : ""; }
    double poolBalance_ = 0.0;
};

CountryClasses RunTestClasses() {
    return CountryClasses{[] { return std::make_unique<RunTestAssumptions>(); },
                   [] { return std::make_unique<AlgoState>(); },
                   [](Assumptions& a, AlgoState* s) -> std::unique_ptr<AlgoCountryBaseSuper> {
                       return std::make_unique<RunTestAlgorithm>(a, s);
                   },
                   [](Assumptions* a, int rows) { return std::make_unique<DataContainer>(a, rows); }};
}

// "AUS" stands in for the Australian model with what it asks of the run.
CountryClasses RunTestAustraliaClasses() {
    CountryClasses classes = RunTestClasses();
    classes.readsTapeAsOneChunk = true;
    classes.readsOneDataFile = true;
    classes.runsPreLoansOverEveryRowFirst = true;
    return classes;
}

// "SVI", and "AUS" for the Australian limits of the run driver.
const CountryRegistration kRunTestCountry(38, RunTestClasses(), 1000);
const CountryRegistration kRunTestAustralia(12, RunTestAustraliaClasses(), 1000);

}  // namespace
