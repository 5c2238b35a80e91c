// The report context of a run: columns of the chunk's loan table, lists and
// spectra of the assumption set, assumption and algorithm result leaves.

#include <algorithm>

#include "config/assumptions.h"
#include "core/data_container.h"
#include "results/algo_country_base_super.h"
#include "results/expression_builder.h"
#include "results/report_leaves.h"
#include "results/result_catalog.h"
#include "results/result_functor_algo_method.h"
#include "results/result_functor_assumption.h"

namespace {

bool Knows(const std::vector<std::string>& sortedNames, const std::string& name) {
    return std::binary_search(sortedNames.begin(), sortedNames.end(), name);
}

// "its own getters are getUK_* and getUKIo*" (a * for any end of the
// name), or "it has no getters of its own".
std::string OwnGettersText(const std::vector<std::string>& own) {
    if (own.empty()) return "it has no getters of its own";
    std::string text = "its own getters are ";
    for (std::size_t i = 0; i < own.size(); ++i)
        text += (i == 0 ? "" : i + 1 == own.size() ? " and " : ", ") + own[i];
    return text;
}

class RunReportContext : public ReportContext {
public:
    RunReportContext(DataContainer* dataContainer, Assumptions* assumptions, AlgoCountryBaseSuper* algorithm)
        : dataContainer_(dataContainer), assumptions_(assumptions), algorithm_(algorithm) {}

    int StressScenarioCount() override { return assumptions_ == nullptr ? 0 : assumptions_->stressScenarioCount_; }
    std::vector<int> ScenariosRun() override {
        return assumptions_ == nullptr ? std::vector<int>() : assumptions_->scenariosRun_;
    }
    std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& column) override {
        DataFieldBase* field = dataContainer_ == nullptr ? nullptr : dataContainer_->GetField(column);
        if (field == nullptr) return nullptr;
        return std::make_unique<ResultFunctorVarField>(field);
    }
    // A name that names nothing is refused, never read as another: a list or
    // spectrum of Lists, a name some form of the assumption and getter
    // leaves reads.
    std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string& name) override {
        SpectrumClass* spectrum = assumptions_ == nullptr ? nullptr : assumptions_->FindSpectrum(name);
        if (spectrum == nullptr) return nullptr;
        return std::make_unique<ResultFunctorSpectrumClass>(spectrum);
    }
    std::unique_ptr<ResultFunctorBase> MakeList(const std::string& name) override {
        LookupList* list = assumptions_ == nullptr ? nullptr : assumptions_->FindLookupList(name);
        if (list == nullptr) return nullptr;
        return std::make_unique<ResultFunctorLookupList>(list);
    }
    std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string& name) override {
        if (assumptions_ == nullptr || !Knows(ResultFunctorAssumption::AllNames(), name)) return nullptr;
        return std::make_unique<ResultFunctorAssumption>(assumptions_, name);
    }
    std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string& name) override {
        if (algorithm_ == nullptr || !Knows(ResultFunctorAlgoMethod::AllNames(), name)) return nullptr;
        // Another model's getter: the model that runs answers it with 0 or
        // an empty text, which the report would write as its figure.
        const auto& own = algorithm_->ownGetters_;
        if (own && !ResultFunctorAlgoMethod::AnsweredByEveryModel(name) &&
            !ResultFunctorAlgoMethod::IsOneOf(*own, name))
            throw ReportArgumentError("getter of another model " + name,
                                      "AlgoMethod " + name + " is a getter of another model: the model that runs " +
                                          "answers it with 0, or an empty text; " + OwnGettersText(*own));
        return std::make_unique<ResultFunctorAlgoMethod>(algorithm_, name);
    }

private:
    DataContainer* dataContainer_;
    Assumptions* assumptions_;
    AlgoCountryBaseSuper* algorithm_;
};

}  // namespace

std::unique_ptr<ReportContext> MakeRunReportContext(DataContainer* dataContainer, Assumptions* assumptions,
                                                    AlgoCountryBaseSuper* algorithm) {
    return std::make_unique<RunReportContext>(dataContainer, assumptions, algorithm);
}

ResultCatalog::ResultCatalog(DataContainer* dataContainer, Assumptions* assumptions, AlgoCountryBaseSuper* algorithm)
    : ResultCatalog(MakeRunReportContext(dataContainer, assumptions, algorithm)) {}
