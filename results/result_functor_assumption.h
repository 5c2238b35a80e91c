#pragma once
// A report argument of kind "Assumption": an assumption value of the run's
// assumption set read by its name. Members are found through the set's
// virtual read by name, so country and family sets answer for their own
// members; each typed form has its own list of names and answers 0 or the
// empty text for a name it does not list, for a member the set does not hold
// and for an entry outside its vector or table.
//
// Run-time values the models expose under report names of their own are read
// the same way: "aTPCProviderLowerRating" (rating code, and its text),
// "aSensitivityGenworthOrig" / "aSensitivityQbeOrig" (rating codes),
// "aCustomText1" to "aCustomText3", "aTimeStamp", "aLoanType" (int, 1 prime),
// the insurer credit table as "aMortInsurerRatingAAACredit" and the
// scenario-multiplier tables as "aScenarioMultiplier" / "aGeoScenarioMultiplier".

#include "results/result_functor_base.h"

#include <string>
#include <vector>

class Assumptions;

// Which form a name table belongs to.
enum class AssumptionGetter { Whole, Row, At, At2D, Text, TextAt };

class ResultFunctorAssumption : public ResultFunctorBase {
public:
    ResultFunctorAssumption(Assumptions* assumptions, std::string name);

    double GetResultAt2D(int i, int j) override;
    double CalcDatarow(int row) override;
    double GetResult() override;
    double GetResultAt(int index) override;
    std::string GetTextResult() override;
    std::string GetTextResultAt(int index) override;

    const std::string& Name() const { return name_; }
    // The names a form understands, sorted (tape-field defaults and
    // "valByOmission_" names of the text form included).
    static std::vector<std::string> Names(AssumptionGetter getter);
    // The names some form understands, sorted: an Assumption of none names
    // nothing.
    static const std::vector<std::string>& AllNames();

private:
    double Whole(bool perRow);
    Assumptions* assumptions_;
    std::string name_;
};
