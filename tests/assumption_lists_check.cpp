// Every model's list of the assumptions it reads (config/assumption_list.h)
// against what the model binds: each listed name is one the model's set
// binds, each name the set binds for the configuration is listed (read or
// not), and a table says how it is indexed while a value does not.

#include <gtest/gtest.h>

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
        if (!seen.insert(typeid(*set).name()).second) continue;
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

}  // namespace
