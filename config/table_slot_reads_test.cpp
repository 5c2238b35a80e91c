// The ungiven slots of a run: as the steps' readers declare a table's
// dimensions, and for a table none declares, whatever the model's list says
// of it.

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "config/assumption_list.h"
#include "config/testing/assumptions_test_support.h"

namespace table_slot_reads_test {
namespace {

class Set : public assumptions_test::RecordingAssumptions {
public:
    const AssumptionList& ModelAssumptionList() const override {
        // Descriptions that once decided how a table is read: a scenario's
        // value, a band, a loan's code.
        static const AssumptionList list({
            {"aDefaultScen", "IDX1 occupancy (iOccupancy)", WhenAbsent::kEndsRun},
            {"aDefaultScenBTL", "IDX1 occupancy (iOccupancy)", WhenAbsent::kEndsRun},
            {"aDefaultScenSub", "IDX1 scenario value", WhenAbsent::kEndsRun},
        });
        return list;
    }
};

using Read = GivenTableSlots::Read;

// Slots 1 and 2 given, slot 0, which the sizing adds, not.
void SizeAndGiveOneAndTwo(Set& set, std::vector<double>& table, const std::string& name) {
    table.assign(3, 0.0);
    set.TableSlotsGiven().SizedVector(&table, name);
    for (const int slot : {1, 2}) {
        table[static_cast<std::size_t>(slot)] = 0.5;
        set.TableSlotsGiven().Given(&table, slot, 0, 0);
    }
}

std::vector<int> SlotsOf(const std::unordered_map<const void*, std::vector<int>>& ungiven, const void* table) {
    const auto found = ungiven.find(table);
    if (found == ungiven.end()) return {};
    std::vector<int> slots = found->second;
    std::sort(slots.begin(), slots.end());
    return slots;
}

TEST(TableSlotReads, ATableIsReadAsItsReadersDeclareItAndOneNoneDeclaresWithSlotZeroUnsaid) {
    Set set;
    SizeAndGiveOneAndTwo(set, set.aDefaultScen, "aDefaultScen");
    SizeAndGiveOneAndTwo(set, set.aDefaultScenBTL, "aDefaultScenBTL");
    SizeAndGiveOneAndTwo(set, set.aDefaultScenSub, "aDefaultScenSub");
    // The readers declare aDefaultScenSub read by a loan's code, and
    // aDefaultScenBTL by the run; none declares aDefaultScen.
    const Assumptions::DeclaredRead declared = [](const std::string& table, int) -> std::optional<Read> {
        if (table == "aDefaultScenSub") return Read::kByCellCode;
        if (table == "aDefaultScenBTL") return Read::kByRun;
        return std::nullopt;
    };
    GivenTableSlots::CellCodeSlotsZero cellCodes;
    const auto ungiven = set.UngivenTableSlots(declared, &cellCodes);
    // A code's slot 0 is published with its table, for its reader to say
    // (or refuse, for an item of ID 0), though its list calls its index a
    // scenario's value.
    EXPECT_EQ(SlotsOf(ungiven, &set.aDefaultScenSub), (std::vector<int>{0}));
    ASSERT_EQ(cellCodes.size(), 1u);
    EXPECT_EQ(cellCodes.begin()->first, &set.aDefaultScenSub);
    EXPECT_EQ(cellCodes.begin()->second.table, "aDefaultScenSub");
    // Read by the run, or declared by none: slot 0 is read as it always
    // was, unsaid, though the list calls the index a loan's code.
    EXPECT_TRUE(SlotsOf(ungiven, &set.aDefaultScenBTL).empty());
    EXPECT_TRUE(SlotsOf(ungiven, &set.aDefaultScen).empty());
    // Without declarations every table is read so.
    cellCodes.clear();
    const auto undeclared = set.UngivenTableSlots({}, &cellCodes);
    EXPECT_TRUE(undeclared.empty());
    EXPECT_TRUE(cellCodes.empty());
}

}  // namespace
}  // namespace table_slot_reads_test
