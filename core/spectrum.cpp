/*
 * Finds the band of a number by scanning the lower bounds in order and turning the count of bounds
 * reached into a position in the parallel ID and name lists. Bands come either from a definition,
 * where a null band may add an entry without a bound, or from AddBand, which fills prepared room
 * in call order. The look-ups share EntryOf, which relies on ascending bounds and on a null entry
 * standing first.
 */
#include "core/spectrum.h"

#include <climits>

#include "core/checked_read.h"
#include "core/int_text.h"

namespace {
// GetBandName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;
}

SpectrumClass::SpectrumClass(const SpectrumDefinition& definition) : code_(definition.code) {
    bool hasBounds = false;
    // Needs a pass of its own: an item without a bound is refused even when the first bound comes
    // after it.
    for (const SpectrumItem& item : definition.items) hasBounds = hasBounds || item.bound.has_value();
    for (const SpectrumItem& item : definition.items) {
        if (!item.Taken(hasBounds)) continue;
        names_.push_back(item.name.value_or(std::string()));
        ids_.push_back(static_cast<double>(AtolLike(*item.id)));
        if (item.bound) {
            lowerBounds_.push_back(AtofLike(*item.bound));
            // One flag serves the whole spectrum, so the last bound taken decides it.
            inclusive_ = !item.exclusive;
        }
        if (item.isNull) {
            hasNullBand_ = true;
            nullBandId_ = ids_.back();
        }
    }
}

// bandCount_ stays 0 here, so AddBand overwrites the prepared entries from the front.
SpectrumClass::SpectrumClass(int bands)
    : lowerBounds_(static_cast<std::size_t>(bands > 0 ? bands : 0), 0.0),
      names_(lowerBounds_.size()),
      ids_(lowerBounds_.size(), 0.0) {}

void SpectrumClass::AddBand(const std::string& lowerBoundText, const std::string& idText) {
    inclusive_ = true;
    const double bound = lowerBoundText.empty() ? kOpenLowerBound : AtofLike(lowerBoundText);
    const double id = AtofLike(idText);
    const auto position = static_cast<std::size_t>(bandCount_);
    if (position < lowerBounds_.size()) {
        lowerBounds_[position] = bound;
        ids_[position] = id;
    } else {
        // More bands than the spectrum was made for: grow all three in step.
        lowerBounds_.push_back(bound);
        ids_.push_back(id);
        names_.emplace_back();
    }
    ++bandCount_;
}

int SpectrumClass::EntryOf(double value, std::size_t size) const {
    if (size == 0) return -1;
    const std::size_t n = lowerBounds_.size();
    std::size_t i = 0;
    // i ends as the number of bounds reached. With bounds 0, 50 and 80, a value of 60 gives i = 2:
    // entry 1, or entry 2 when a null band holds entry 0. A NaN value fails either comparison and
    // so passes every bound.
    if (inclusive_) {
        while (i < n && !(lowerBounds_[i] > value + kTolerance)) ++i;
    } else {
        while (i < n && !(lowerBounds_[i] + kTolerance >= value)) ++i;
    }
    std::size_t entry;
    if (i == 0)
        entry = 0;
    else if (!hasNullBand_)
        entry = i - 1;
    else
        entry = i < size ? i : i - 1;
    return entry < size ? static_cast<int>(entry) : static_cast<int>(size - 1);
}

double SpectrumClass::GetBandID(double value) const {
    const int entry = EntryOf(value, ids_.size());
    return entry < 0 ? 0.0 : ids_[static_cast<std::size_t>(entry)];
}

int SpectrumClass::GetBandIDInt(double value) const {
    // The negated range test below also turns a NaN ID into INT_MIN; an ID in range is truncated
    // toward zero.
    const double id = GetBandID(value);
    // An ID that no int holds is never converted (x86 gives INT_MIN there).
    if (!(id > -2147483649.0 && id < 2147483648.0)) return INT_MIN;
    return static_cast<int>(id);
}

const std::string& SpectrumClass::GetBandName(double value) const {
    const int entry = EntryOf(value, names_.size());
    return entry < 0 ? kEmpty : names_[static_cast<std::size_t>(entry)];
}

double SpectrumClass::GetLowerBound(int position) const {
    return CheckedAt(lowerBounds_, static_cast<std::size_t>(position));
}

void SpectrumClass::serialise(rmbs::global::OutputSerialisedStream& stream) const {
    using namespace rmbs::global;
    writeVectorDouble(stream, lowerBounds_);
    writeVectorString(stream, names_);
    writeVectorDouble(stream, ids_);
    writeFlag(stream, hasNullBand_);
    writeDouble(stream, nullBandId_);
    writeFlag(stream, inclusive_);
    writeInt32(stream, bandCount_);
}
