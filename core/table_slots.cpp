#include "core/table_slots.h"

#include <type_traits>
#include <utility>

namespace {

using Ungiven = std::unordered_map<const void*, int>;

// The one slot from 1 on that `given` leaves out of `size` slots, when the
// Cells gave every other one; -1 otherwise.
int LeftOut(const std::set<int>& given, std::size_t size) {
    if (size < 2 || given.size() + 1 != size) return -1;
    int slot = -1;
    for (std::size_t k = 0; k < size; ++k) {
        if (given.count(static_cast<int>(k)) != 0) continue;
        if (slot >= 0) return -1;
        slot = static_cast<int>(k);
    }
    return slot >= 1 ? slot : -1;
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
void Publish(const Vector& table, int dimensions, const std::array<std::set<int>, 3>& given, ByCode&& byCode,
             Ungiven& ungiven) {
    for (int depth = 0; depth < dimensions; ++depth) {
        if (!byCode(depth)) continue;
        const int slot = LeftOut(given[static_cast<std::size_t>(depth)], SizeAt(table, depth));
        if (slot < 0 || !SlotIsZero(table, depth, slot)) continue;
        AtDepth(table, depth, [&](const auto& vector) { ungiven[&vector] = slot; });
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

std::unordered_map<const void*, int> GivenTableSlots::UngivenSlots(const ReadByCode& byCode) const {
    Ungiven ungiven;
    for (const auto& entry : tables_) {
        const void* address = entry.first;
        const Tracked& tracked = entry.second;
        const auto taken = [&](int dimension) { return !byCode || byCode(tracked.name, dimension); };
        switch (tracked.shape) {
            case Shape::kVector:
                Publish(*static_cast<const std::vector<double>*>(address), 1, tracked.given, taken, ungiven);
                break;
            case Shape::kIntVector:
                Publish(*static_cast<const std::vector<int>*>(address), 1, tracked.given, taken, ungiven);
                break;
            case Shape::kTable:
                Publish(*static_cast<const std::vector<std::vector<double>>*>(address), 2, tracked.given, taken,
                        ungiven);
                break;
            case Shape::kCube:
                Publish(*static_cast<const std::vector<std::vector<std::vector<double>>>*>(address), 3,
                        tracked.given, taken, ungiven);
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
        if (place.vector == vector) return place.slot == index;
        if (place.vector == nullptr) return false;
    }
}
}  // namespace detail

RunTableSlots::RunTableSlots(std::unordered_map<const void*, int> ungiven) {
    // At least eight times as many places as vectors, and 64: the place of
    // a vector not published is empty but for one in eight or fewer.
    unsigned bits = 6;
    while ((std::size_t{1} << bits) < 8 * ungiven.size()) ++bits;
    published_.places.assign(std::size_t{1} << bits, Published::Slot{});
    published_.shift = 64 - bits;
    const std::size_t last = published_.places.size() - 1;
    for (const auto& [vector, slot] : ungiven) {
        std::size_t at = published_.Home(vector);
        while (published_.places[at].vector != nullptr) at = (at + 1) & last;
        published_.places[at] = {vector, slot};
        if (slot < 64)
            published_.small |= std::uint64_t{1} << slot;
        else
            published_.large = true;
    }
    detail::published.store(ungiven.empty() ? nullptr : &published_, std::memory_order_release);
}

RunTableSlots::~RunTableSlots() { detail::published.store(nullptr, std::memory_order_release); }

}  // namespace table_slots
