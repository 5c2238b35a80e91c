#pragma once
// Reports of the result catalogue. A ResultAlgo is a report for one scenario
// number: one tree per calculation, filed by trigger and by Code. Its
// subclass ResultAlgoSS is a report for all scenarios: one tree per
// calculation and scenario, so every scenario accumulates on its own. A
// report does not own its trees; the catalogue does.

#include "results/result_functor_base.h"

#include <map>
#include <string>
#include <vector>

class ResultAlgo {
public:
    ResultAlgo() = default;
    virtual ~ResultAlgo() = default;
    ResultAlgo(const ResultAlgo&) = delete;
    ResultAlgo& operator=(const ResultAlgo&) = delete;

    virtual void AddCalculation(ResultFunctorBase* calculation, const std::string& trigger, const std::string& code,
                                int scenario);
    // Evaluates the end-of-row calculations of an active report; any failure
    // becomes "RESULT ALGO NotifyEndDatarow, idxDatarow <row>".
    virtual void NotifyEndDatarow(int row);
    // Active in every run of the report's own scenario number and, when the
    // run does not run that scenario (SetScenariosRun), in the first
    // scenario run of the catalogue.
    virtual void SetScenario(int scenario);
    // The scenario Values the pool run runs. A report whose scenario is
    // among them sums that scenario's loans alone; one whose scenario is
    // not sums those of the run's first scenario. Without it (a catalogue
    // that is told no run), the report is active in the first scenario run
    // as well as in its own.
    void SetScenariosRun(const std::vector<int>& scenarios);
    virtual void EndScenario(int scenario);
    virtual void NotifyEndModel() {}
    virtual ResultFunctorBase* GetScenarioResultCalculation(int scenario);
    virtual ResultFunctorBase* GetResultCalculation();
    // The last calculation of that Code filed so far (for scenario
    // `scenario` in a report for all scenarios), whatever its trigger; null
    // when no calculation has it. Both classes find a Code alike.
    virtual ResultFunctorBase* FindScenarioCalculation(const std::string& code, int scenario);
    virtual ResultFunctorBase* FindCalculation(const std::string& code);
    virtual bool IsAllScenarios() const { return false; }
    // Takes over the end-of-row results of the same report of a chunk catalogue.
    virtual void MergeResults(ResultAlgo* other);
    // End-of-row calculation `index` (of scenario position `scenario` for a
    // report for all scenarios).
    virtual ResultFunctorBase* GetCalculation(int index, int scenario);

    bool HasStartDatarowCalculations() const { return !startDatarowCalcs_.empty(); }
    const std::vector<ResultFunctorBase*>& StartDatarowCalculations() const { return startDatarowCalcs_; }
    bool IsActive() const { return active_; }
    int Scenario() const { return scenario_; }

protected:
    std::map<std::string, ResultFunctorBase*> calculationsByName_;
    ResultFunctorBase* mainCalculation_ = nullptr;
    bool anyScenario_ = true;
    bool active_ = false;
    int scenario_ = 1;
    std::vector<ResultFunctorBase*> endDatarowCalcs_;
    std::vector<ResultFunctorBase*> endModelCalcs_;
    std::vector<ResultFunctorBase*> startDatarowCalcs_;
};

class ResultAlgoSS : public ResultAlgo {
public:
    explicit ResultAlgoSS(int scenarioCount) : scenarioCount_(scenarioCount) {}

    void AddCalculation(ResultFunctorBase* calculation, const std::string& trigger, const std::string& code,
                        int scenario) override;
    void NotifyEndDatarow(int row) override;
    void SetScenario(int scenario) override;
    void EndScenario(int) override {}
    ResultFunctorBase* GetScenarioResultCalculation(int scenario) override;
    ResultFunctorBase* GetResultCalculation() override;
    ResultFunctorBase* FindScenarioCalculation(const std::string& code, int scenario) override;
    ResultFunctorBase* FindCalculation(const std::string& code) override;
    bool IsAllScenarios() const override { return true; }
    void MergeResults(ResultAlgo* other) override;
    ResultFunctorBase* GetCalculation(int index, int scenario) override;

    int ScenarioCount() const { return scenarioCount_; }
    int CurrentPosition() const { return current_; }
    // Whether `scenario` (a stress scenario "Value") has a position here.
    bool HasScenario(int scenario) const { return scenario >= 1 && scenario <= scenarioCount_; }

private:
    static ResultFunctorBase* At(const std::vector<std::vector<ResultFunctorBase*>>& lists, int position,
                                 int index);
    // Per scenario position: the calculations by Code, and the end-of-row
    // ones in filing order.
    std::vector<std::map<std::string, ResultFunctorBase*>> byNameByScenario_;
    std::vector<std::vector<ResultFunctorBase*>> endDatarowByScenario_;
    std::vector<ResultFunctorBase*> mainByScenario_;
    int current_ = 0;
    int scenarioCount_;
    // False while the scenario being run has no position in this report.
    bool scenarioKnown_ = true;
};
