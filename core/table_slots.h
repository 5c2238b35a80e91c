#pragma once
// The slots of the assumption tables that no Cell of the configuration
// gives. A table is sized by the number of indexes its Cells give plus one,
// so one slot of each dimension has no Cell: slot 0 of a table numbered
// from 1; in a table numbered from 0, the slot past its last index (or an
// index left out between); and the columns a model's table holds beyond
// its element's. A loan whose code falls on such a slot reads a figure the
// configuration never gave: the run refuses it as it refuses the slot after
// it. A dimension by scenario is the run's, not a loan's, and is left as it
// reads.
//
// Slot 0 of a table numbered from 1 is where a loan without a code reads
// (an empty cell, band 0 of a band below the first the Cells give): it
// reads 0 as it always has. A loan whose cells give the code 0 reads it
// too, and the run says so (ReadsSlotAsBefore's hook); where the dimension is
// read by the ID of a list's item and an item of that list has ID 0, slot 0
// is a loan's code like any other, refused whatever the cell.
//
// The configuration reader notes each table it sizes and the indexes its
// Cells give (GivenTableSlots); the run publishes the slots none gave for
// the steps' table reads (RunTableSlots) while it runs the pool.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The tables a configuration sized, by the address of the table object,
// and the indexes of each dimension their Cells gave.
class GivenTableSlots {
public:
    // The table `name` at `table` was sized afresh: no Cell has given an
    // index yet.
    void SizedVector(const std::vector<double>* table, std::string name) {
        Start(table, Shape::kVector, std::move(name));
    }
    void SizedIntVector(const std::vector<int>* table, std::string name) {
        Start(table, Shape::kIntVector, std::move(name));
    }
    // `extraColumns`: the columns each row holds beyond its element's,
    // which no Cell gives either.
    void SizedTable(const std::vector<std::vector<double>>* table, std::string name, int extraColumns = 0) {
        Start(table, Shape::kTable, std::move(name), extraColumns);
    }
    void SizedCube(const std::vector<std::vector<std::vector<double>>>* table, std::string name) {
        Start(table, Shape::kCube, std::move(name));
    }
    // A table the model sizes or fills its own way: its slots are not told apart.
    void Forget(const void* table) { tables_.erase(table); }

    // A Cell stored at these indexes of the table at `table` (a table not
    // noted as sized is left alone).
    void Given(const void* table, int idx1, int idx2, int idx3);

    // How a dimension (0 for IDX1) of a table is read: by the run alone (a
    // scenario's value), by a loan's band (or a code slot 0 of which is
    // where an empty cell reads), by the ID of a loan's item of a list that
    // has an item of ID 0, or by a code a loan's cells give: slot 0 is then
    // read as before, and said where the cells are not empty.
    enum class Read { kByRun, kByCode, kByItemIdFromZero, kByCellCode };
    using ReadByCode = std::function<Read(const std::string& name, int dimension)>;
    // Of the vectors whose slot 0 is a cell's code (kByCellCode) that no
    // Cell gives: the table's name and the dimension the vector holds.
    struct CellCodeDimension {
        std::string table;
        int dimension = 0;
    };
    using CellCodeSlotsZero = std::unordered_map<const void*, CellCodeDimension>;

    // The slots that no Cell gave, ascending, by the address of the vector
    // that holds them (a table, or a row or layer of it): of each dimension
    // whose Cells gave every slot but the one its sizing adds (and the
    // extra columns), and only those whose every entry is still 0 (a model
    // that fills a slot gives it); slot 0 only of a dimension read by an
    // item's ID from 0 or by a cell's code, and those of the latter in
    // `cellCodes` too. Of the dimensions `byCode` does not read by the run
    // (every one, by code, without it).
    std::unordered_map<const void*, std::vector<int>> UngivenSlots(const ReadByCode& byCode = {},
                                                                   CellCodeSlotsZero* cellCodes = nullptr) const;

private:
    enum class Shape { kVector, kIntVector, kTable, kCube };
    struct Tracked {
        Shape shape;
        std::string name;
        std::array<std::set<int>, 3> given;
        int extraColumns = 0;
    };
    void Start(const void* table, Shape shape, std::string name, int extraColumns = 0) {
        tables_[table] = Tracked{shape, std::move(name), {}, extraColumns};
    }

    std::unordered_map<const void*, Tracked> tables_;
};

namespace table_slots {

// The ungiven slots of a run, by the address of the vector that holds
// them, and which slot numbers any of them has: many reads are of a number
// no ungiven slot has, and look nothing up. The others, in the per-loan
// steps' every read, look up the vector in a table of open addressing at
// most an eighth full: a multiplication and a compare, where the place is
// empty for almost every vector not published.
struct Published {
    struct Slot {
        const void* vector = nullptr;  // none: an empty place
        // Bit k: slot k (k < 64) is ungiven.
        std::uint64_t small = 0;
        // The ungiven slots of 64 and more: `largeCount` of `largeSlots`
        // from `largeFrom`.
        std::uint32_t largeFrom = 0;
        std::uint32_t largeCount = 0;
    };
    std::vector<Slot> places;  // a power of two of them
    // Whether the loan at a row reads slot 0 of a vector as it always has
    // (a code of its cells, said; or none); null: no loan does.
    std::function<bool(const void* vector, int row)> readsAsBefore;
    std::vector<int> largeSlots;
    unsigned shift = 63;       // 64 - log2 of their number
    // Bit k: some vector has slot k ungiven (k < 64); any slot of 64 or more.
    std::uint64_t small = 0;
    bool large = false;

    // The place a vector's look-up starts at.
    std::size_t Home(const void* vector) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(vector)) *
                                         0x9E3779B97F4A7C15ULL) >>
                                        shift);
    }
};

// The ungiven slots the steps of the pool being run refuse, published for
// the life of the object (none outside it).
class RunTableSlots {
public:
    // `readsAsBefore`: whether a loan reads slot 0 of a vector as it always
    // has, rather than being refused (null: never).
    using ReadsAsBefore = std::function<bool(const void* vector, int row)>;
    explicit RunTableSlots(const std::unordered_map<const void*, std::vector<int>>& ungiven,
                           ReadsAsBefore readsAsBefore = {});
    ~RunTableSlots();
    RunTableSlots(const RunTableSlots&) = delete;
    RunTableSlots& operator=(const RunTableSlots&) = delete;

private:
    Published published_;
};

namespace detail {
// The published slots; null while no pool runs, or when it has none.
inline std::atomic<const Published*> published{nullptr};
bool IsUngivenIn(const Published& published, const void* vector, int index);
bool HasLargeSlot(const Published& published, const Published::Slot& place, int index);
// Whether the place's vector has `index` ungiven.
[[gnu::always_inline]] inline bool Has(const Published& published, const Published::Slot& place, int index) {
    return index < 64 ? ((place.small >> index) & 1U) != 0 : HasLargeSlot(published, place, index);
}
}  // namespace detail

// Whether `index` of the vector at `vector` is a slot no Cell gave, of a
// table of the pool being run.
[[gnu::always_inline]] inline bool IsUngiven(const void* vector, int index) {
    const Published* published = detail::published.load(std::memory_order_acquire);
    if (published == nullptr || index < 0) return false;
    if (index < 64 ? ((published->small >> index) & 1U) == 0 : !published->large) return false;
    const Published::Slot& home = published->places[published->Home(vector)];
    if (home.vector == nullptr) return false;
    if (home.vector == vector) return detail::Has(*published, home, index);
    // Another vector in its place: the look-up goes on.
    return detail::IsUngivenIn(*published, vector, index);
}

// Whether the ungiven slot 0 of the vector at `vector` (of `size`
// entries) is read by the loan at `row` as it always has (RunTableSlots'
// `readsAsBefore`). Off the steps' path: only after IsUngiven.
[[gnu::cold]] bool ReadsSlotAsBefore(const void* vector, std::size_t size, int index, int row);

}  // namespace table_slots
