// Every model's list of the assumptions it reads (config/assumption_list.h)
// against what the model binds: each listed name is one the model's set
// binds, each name the set binds for the configuration is listed (read or
// not), and a table says how it is indexed while a value does not. And
// against the fragments of the shared steps: an assumption a shared step
// reads is described once, by the step's fragment, in every list.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "engine/country_registry.h"

namespace {

struct ModelSet {
    int code;
    std::unique_ptr<Assumptions> set;
};

// One set per model class, by the lowest model code that makes it.
std::vector<ModelSet> EveryModel() {
    std::vector<ModelSet> models;
    std::set<std::string> seen;
    for (int code = 0; code < 255; ++code) {
        const CountryClasses* classes = country_registry::Find(code);
        if (classes == nullptr || !classes->makeAssumptions) continue;
        std::unique_ptr<Assumptions> set = classes->makeAssumptions();
        const Assumptions& made = *set;
        if (!seen.insert(typeid(made).name()).second) continue;
        models.push_back({code, std::move(set)});
    }
    return models;
}

TEST(AssumptionLists, EveryModelHasOne) {
    const std::vector<ModelSet> models = EveryModel();
    ASSERT_GE(models.size(), 17u);
    for (const ModelSet& model : models)
        EXPECT_FALSE(model.set->ModelAssumptionList().Empty()) << "model code " << model.code << " lists nothing";
}

TEST(AssumptionLists, ListEveryNameTheModelBindsAndNoOther) {
    for (const ModelSet& model : EveryModel()) {
        const Assumptions& set = *model.set;
        const AssumptionList& list = set.ModelAssumptionList();
        if (list.Empty()) continue;
        SCOPED_TRACE("model code " + std::to_string(model.code));
        for (const AssumptionListEntry& entry : list.Entries()) {
            const auto bound = set.DescribeAssumption(std::string(entry.name));
            ASSERT_TRUE(bound.has_value()) << entry.name << " is listed but not bound";
            const bool table = bound->table || (!entry.datatype.empty() && entry.datatype.find("MAP") == 0);
            EXPECT_TRUE(!bound->datatype.empty() || !entry.datatype.empty()) << entry.name << ": no Datatype";
            EXPECT_EQ(table, !entry.indexes.empty()) << entry.name << ": a table says how it is indexed, a value not";
        }
        // The names of the model's own binding stand in its list.
        set.ForEachUnsetAssumption([](const std::string&) { return false; },
                                   [&](const std::string& name, const std::string&) {
                                       const auto bound = set.DescribeAssumption(name);
                                       EXPECT_TRUE(list.Find(name) != nullptr || (bound && list.Find(bound->name)))
                                           << name << " is bound but not listed";
                                   });
    }
}

// ---- One home for each shared entry ----

struct NamedList {
    std::string model;
    const AssumptionList* list;
};

// Where an entry of a model's own describes an assumption that a shared
// step reads, which that step's fragment describes: the finding names both,
// unless the model says that it reads the name otherwise (ReadOtherwise) or
// lists it as read by no step.
std::vector<std::string> SharedEntriesDescribedAgain(const std::vector<NamedList>& lists) {
    std::map<std::string, std::set<std::string>, std::less<>> steps;  // name -> the steps describing it
    for (const NamedList& named : lists)
        for (const AssumptionFragment* fragment : named.list->Fragments())
            for (const AssumptionListEntry& entry : fragment->Entries())
                steps[std::string(entry.name)].insert(std::string(fragment->Step()));
    std::vector<std::string> findings;
    for (const NamedList& named : lists) {
        const AssumptionList& list = *named.list;
        for (std::size_t i = 0; i < list.Entries().size(); ++i) {
            const AssumptionListEntry& entry = list.Entries()[i];
            const AssumptionList::Origin& origin = list.OriginOf(i);
            if (origin.shared != nullptr || origin.readOtherwise || entry.absent == WhenAbsent::kNotRead) continue;
            const auto shared = steps.find(entry.name);
            if (shared == steps.end()) continue;
            findings.push_back(named.model + " describes " + std::string(entry.name) + ", which " +
                               *shared->second.begin() + " reads and describes");
        }
    }
    return findings;
}

TEST(AssumptionLists, AnAssumptionASharedStepReadsIsDescribedOnce) {
    std::vector<ModelSet> models = EveryModel();
    std::vector<NamedList> lists;
    for (const ModelSet& model : models)
        lists.push_back({"model code " + std::to_string(model.code), &model.set->ModelAssumptionList()});
    for (const std::string& finding : SharedEntriesDescribedAgain(lists)) ADD_FAILURE() << finding;
}

const AssumptionFragment& HitStep() {
    static const AssumptionFragment fragment("Base::CalcHit", {{"aHit", "IDX1 scenario value", WhenAbsent::kEndsRun}});
    return fragment;
}

TEST(AssumptionLists, AModelThatDescribesASharedStepsAssumptionAgainIsFound) {
    const AssumptionList splicing({HitStep()});
    const AssumptionList copying({{"aHit", "IDX1 scenario value", WhenAbsent::kEndsRun, "copied"}});
    const AssumptionList ownStep({ReadOtherwise{{"aHit", "IDX1 region", WhenAbsent::kEndsRun, "its own step"}}});
    const AssumptionList unread({{"aHit", "IDX1 scenario value", WhenAbsent::kNotRead}});
    EXPECT_EQ(SharedEntriesDescribedAgain({{"A", &splicing}, {"B", &copying}, {"C", &ownStep}, {"D", &unread}}),
              (std::vector<std::string>{"B describes aHit, which Base::CalcHit reads and describes"}));
    // Within one list a second description does not get as far.
    EXPECT_THROW(AssumptionList({HitStep(), {"aHit", "IDX1 scenario value", WhenAbsent::kEndsRun}}), std::logic_error);
}

}  // namespace
