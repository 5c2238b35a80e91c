#include "core/row_read_notes.h"

#include <utility>

void RowPlaces::Add(std::int64_t place, std::string value) {
    ++count_;
    if (kept_ == kKept && place >= places_[kKept - 1]) return;
    if (!value.empty() && values_.empty()) values_.resize(kKept);
    const bool withValues = !values_.empty();
    // Insertion into the few kept places, in increasing order; the largest
    // falls out when all are taken.
    std::size_t at = kept_ < kKept ? kept_++ : kKept - 1;
    while (at > 0 && places_[at - 1] > place) {
        places_[at] = places_[at - 1];
        if (withValues) values_[at] = std::move(values_[at - 1]);
        --at;
    }
    places_[at] = place;
    if (withValues) values_[at] = std::move(value);
}

void RowPlaces::Merge(const RowPlaces& other) {
    const long long count = count_ + other.count_;
    for (std::size_t k = 0; k < other.kept_; ++k) Add(other.places_[k], other.Value(k));
    count_ = count;
}

void RowReadNotes::Merge(const RowReadNotes& other) {
    shortLines.Merge(other.shortLines);
    longLines.Merge(other.longLines);
    headerLines.Merge(other.headerLines);
    bomLines.Merge(other.bomLines);
    if (emptyListCells.size() < other.emptyListCells.size()) emptyListCells.resize(other.emptyListCells.size());
    for (std::size_t k = 0; k < other.emptyListCells.size(); ++k) emptyListCells[k].Merge(other.emptyListCells[k]);
}

void OverrideReadNotes::Merge(const OverrideReadNotes& other) {
    if (emptyFields.size() < other.emptyFields.size()) emptyFields.resize(other.emptyFields.size());
    for (std::size_t k = 0; k < other.emptyFields.size(); ++k) emptyFields[k].Merge(other.emptyFields[k]);
    headerLines.Merge(other.headerLines);
    blankLines.Merge(other.blankLines);
    carriageReturnLines.Merge(other.carriageReturnLines);
}
