/*
 * Counts noted places but keeps only the smallest few, in increasing order, with their values if
 * any came. Merging passes the other side's kept places through Add, so the smallest of both sides
 * remain. The two note types merge member by member, and their lists index by index.
 */
#include "core/row_read_notes.h"

#include <utility>

void RowPlaces::Add(std::int64_t place, std::string_view value) {
    ++count_;
    // A place equal to the largest kept one is dropped too, but still counted.
    if (kept_ == kKept && place >= places_[kKept - 1]) return;
    // Values get storage only once a non-empty one is kept; places kept earlier then have empty
    // ones.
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
    if (withValues) values_[at].assign(value);
}

void RowPlaces::Merge(const RowPlaces& other) {
    const long long count = count_ + other.count_;
    for (std::size_t k = 0; k < other.kept_; ++k) Add(other.places_[k], other.Value(k));
    // Add counted only the places the other side had kept, so the sum taken beforehand replaces
    // its count.
    count_ = count;
}

namespace {

// Merges the other's notes of each column (or field) into the same one's.
void MergeEach(std::vector<RowPlaces>& notes, const std::vector<RowPlaces>& other) {
    // Grows to the longer list, so that every index of the other side has a counterpart.
    if (notes.size() < other.size()) notes.resize(other.size());
    for (std::size_t k = 0; k < other.size(); ++k) notes[k].Merge(other[k]);
}

}  // namespace

void RowReadNotes::Merge(const RowReadNotes& other) {
    if (other.widestLine > widestLine) widestLine = other.widestLine;
    shortLines.Merge(other.shortLines);
    longLines.Merge(other.longLines);
    headerLines.Merge(other.headerLines);
    bomLines.Merge(other.bomLines);
    unclosedQuoteLines.Merge(other.unclosedQuoteLines);
    MergeEach(emptyListCells, other.emptyListCells);
    MergeEach(cellsNotReadWhole, other.cellsNotReadWhole);
}

void OverrideReadNotes::Merge(const OverrideReadNotes& other) {
    MergeEach(emptyFields, other.emptyFields);
    MergeEach(fieldsNotReadWhole, other.fieldsNotReadWhole);
    headerLines.Merge(other.headerLines);
    blankLines.Merge(other.blankLines);
    carriageReturnLines.Merge(other.carriageReturnLines);
    unclosedQuoteLines.Merge(other.unclosedQuoteLines);
}
