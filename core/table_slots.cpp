#include "core/table_slots.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace {

using Ungiven = std::unordered_map<const void*, std::vector<int>>;

// The slots that `given` leaves out of `size` slots, when the Cells gave
// every one but the slot the sizing adds and the `extra` slots past the
// element's; none otherwise (a table the model fills its own way), and
// none of a dimension no Cell gave at all. Slot 0 only with `fromZero`:
// elsewhere it is where a loan without a code reads.
std::vector<int> LeftOut(const std::set<int>& given, std::size_t size, int extra, bool fromZero) {
    const std::size_t room = 1 + static_cast<std::size_t>(std::max(extra, 0));
    if (given.empty() || size < given.size() + 1 || size > given.size() + room) return {};
    std::vector<int> slots;
    for (std::size_t k = fromZero ? 0 : 1; k < size; ++k)
        if (given.count(static_cast<int>(k)) == 0) slots.push_back(static_cast<int>(k));
    return slots;
}

// Whether a number is 0, or every number a vector holds.
template <class T>
bool AllZero(const T& value) {
    if constexpr (std::is_arithmetic_v<T>) {
        return value == T{};
    } else {
        for (const auto& item : value)
            if (!AllZero(item)) return false;
        return true;
    }
}

// The vectors of `table` that hold its entries along dimension `depth`
// (0: the table itself, 1: its rows, 2: the rows of its rows).
template <class Vector, class Visit>
void AtDepth(const Vector& table, int depth, Visit&& visit) {
    if (depth == 0) {
        visit(table);
        return;
    }
    if constexpr (!std::is_arithmetic_v<typename Vector::value_type>)
        for (const auto& inner : table) AtDepth(inner, depth - 1, visit);
}

// Whether every entry of `slot` along dimension `depth` is still 0.
template <class Vector>
bool SlotIsZero(const Vector& table, int depth, int slot) {
    bool zero = true;
    AtDepth(table, depth, [&](const auto& vector) {
        zero = zero && static_cast<std::size_t>(slot) < vector.size() &&
               AllZero(vector[static_cast<std::size_t>(slot)]);
    });
    return zero;
}

// The size of dimension `depth` of `table`: that of its first vector there
// (the sizing gives every row of a dimension one size).
template <class Vector>
std::size_t SizeAt(const Vector& table, int depth) {
    std::size_t size = 0;
    bool first = true;
    AtDepth(table, depth, [&](const auto& vector) {
        if (first) size = vector.size();
        else if (vector.size() != size) size = 0;
        first = false;
    });
    return first ? 0 : size;
}

template <class Vector, class ByCode>
void Publish(const Vector& table, const std::string& name, int dimensions, const std::array<std::set<int>, 3>& given,
             int extraColumns, ByCode&& byCode, Ungiven& ungiven, GivenTableSlots::CellCodeSlotsZero* cellCodes) {
    for (int depth = 0; depth < dimensions; ++depth) {
        const GivenTableSlots::Read read = byCode(depth);
        if (read == GivenTableSlots::Read::kByRun) continue;
        const int extra = depth == 1 ? extraColumns : 0;
        const bool cellCode = read == GivenTableSlots::Read::kByCellCode;
        const bool fromZero = cellCode || read == GivenTableSlots::Read::kByItemIdFromZero;
        for (const int slot : LeftOut(given[static_cast<std::size_t>(depth)], SizeAt(table, depth), extra, fromZero)) {
            if (!SlotIsZero(table, depth, slot)) continue;
            AtDepth(table, depth, [&](const auto& vector) {
                ungiven[&vector].push_back(slot);
                if (slot == 0 && cellCode && cellCodes != nullptr) (*cellCodes)[&vector] = {name, depth};
            });
        }
    }
}

}  // namespace

void GivenTableSlots::Given(const void* table, int idx1, int idx2, int idx3) {
    const auto it = tables_.find(table);
    if (it == tables_.end()) return;
    Tracked& tracked = it->second;
    tracked.given[0].insert(idx1);
    if (tracked.shape == Shape::kTable || tracked.shape == Shape::kCube) tracked.given[1].insert(idx2);
    if (tracked.shape == Shape::kCube) tracked.given[2].insert(idx3);
}

std::unordered_map<const void*, std::vector<int>> GivenTableSlots::UngivenSlots(const ReadByCode& byCode,
                                                                               CellCodeSlotsZero* cellCodes) const {
    Ungiven ungiven;
    for (const auto& entry : tables_) {
        const void* address = entry.first;
        const Tracked& tracked = entry.second;
        const auto taken = [&](int dimension) { return byCode ? byCode(tracked.name, dimension) : Read::kByCode; };
        const auto publish = [&](const auto& table, int dimensions, int extraColumns) {
            Publish(table, tracked.name, dimensions, tracked.given, extraColumns, taken, ungiven, cellCodes);
        };
        switch (tracked.shape) {
            case Shape::kVector:
                publish(*static_cast<const std::vector<double>*>(address), 1, 0);
                break;
            case Shape::kIntVector:
                publish(*static_cast<const std::vector<int>*>(address), 1, 0);
                break;
            case Shape::kTable:
                publish(*static_cast<const std::vector<std::vector<double>>*>(address), 2, tracked.extraColumns);
                break;
            case Shape::kCube:
                publish(*static_cast<const std::vector<std::vector<std::vector<double>>>*>(address), 3, 0);
                break;
        }
    }
    return ungiven;
}

namespace table_slots {

namespace detail {
bool IsUngivenIn(const Published& published, const void* vector, int index) {
    const std::size_t last = published.places.size() - 1;
    for (std::size_t at = published.Home(vector);; at = (at + 1) & last) {
        const Published::Slot& place = published.places[at];
        if (place.vector == vector) return Has(published, place, index);
        if (place.vector == nullptr) return false;
    }
}

bool HasLargeSlot(const Published& published, const Published::Slot& place, int index) {
    const auto from = published.largeSlots.begin() + place.largeFrom;
    return std::find(from, from + place.largeCount, index) != from + place.largeCount;
}
}  // namespace detail

RunTableSlots::RunTableSlots(const std::unordered_map<const void*, std::vector<int>>& ungiven,
                             ReadsAsBefore readsAsBefore) {
    published_.readsAsBefore = std::move(readsAsBefore);
    // At least eight times as many places as vectors, and 64: the place of
    // a vector not published is empty but for one in eight or fewer.
    unsigned bits = 6;
    while ((std::size_t{1} << bits) < 8 * ungiven.size()) ++bits;
    published_.places.assign(std::size_t{1} << bits, Published::Slot{});
    published_.shift = 64 - bits;
    const std::size_t last = published_.places.size() - 1;
    bool any = false;
    for (const auto& [vector, slots] : ungiven) {
        if (slots.empty()) continue;
        any = true;
        std::size_t at = published_.Home(vector);
        while (published_.places[at].vector != nullptr) at = (at + 1) & last;
        Published::Slot place{vector};
        place.largeFrom = static_cast<std::uint32_t>(published_.largeSlots.size());
        for (const int slot : slots) {
            if (slot < 0) continue;
            if (slot < 64) {
                place.small |= std::uint64_t{1} << slot;
                published_.small |= std::uint64_t{1} << slot;
            } else {
                published_.largeSlots.push_back(slot);
                ++place.largeCount;
                published_.large = true;
            }
        }
        published_.places[at] = place;
    }
    detail::published.store(any ? &published_ : nullptr, std::memory_order_release);
}

RunTableSlots::~RunTableSlots() { detail::published.store(nullptr, std::memory_order_release); }

bool ReadsSlotAsBefore(const void* vector, std::size_t size, int index, int row) {
    if (index != 0 || size == 0) return false;
    const Published* published = detail::published.load(std::memory_order_acquire);
    return published != nullptr && published->readsAsBefore && published->readsAsBefore(vector, row);
}

}  // namespace table_slots
