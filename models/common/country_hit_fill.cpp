/*
 * Copies a country's own hit values over the base hit vectors and tables of the same assumption
 * set. For each base name the target is found through the base binder and the source through the
 * set's own lookup of the name with the suffix; FillVector and FillMatrixRows then write the
 * cells. Entries are handled in the order given, so a fault in a later one leaves the earlier ones
 * filled.
 */
#include "models/common/country_hit_fill.h"

#include <stdexcept>
#include <string>
#include <variant>

#include "config/assumption_names.h"
#include "config/assumptions.h"

namespace country_hit_fill {

namespace {

// The base member of `name` as the kind `Member` (a member pointer of the set).
template <class Member>
Member BaseMember(std::string_view name) {
    const auto* entry = assumption_names::Binder().Lookup(name);
    // An unknown name and a member of another kind end the same way, so the std::get below cannot
    // meet the wrong alternative.
    if (entry == nullptr || !std::holds_alternative<Member>(entry->member))
        throw std::logic_error("no base hit to fill: " + std::string(name));
    return std::get<Member>(entry->member);
}

// The country's own member "<name><suffix>", of the type `T`.
template <class T>
const T& CountryMember(const Assumptions& set, std::string_view name, std::string_view suffix) {
    const std::string own = std::string(name).append(suffix);
    const AssumptionMember found = set.FindAssumption(own);
    if (!std::holds_alternative<const T*>(found)) throw std::logic_error("no country hit to fill from: " + own);
    return *std::get<const T*>(found);
}

}  // namespace

void Fill(Assumptions& set, std::string_view suffix, std::initializer_list<std::string_view> vectors,
          std::initializer_list<std::string_view> tables, ShortVectorNames names) {
    for (const std::string_view name : vectors)
        set.FillVector(CountryMember<double>(set, name, suffix),
                       set.*BaseMember<std::vector<double> Assumptions::*>(name));
    for (const std::string_view name : tables) {
        // This name serves the failure text only: with suffix IRL, aUnderwriterHit is reported as
        // aUnderwriterHitIRL or as aUnderwriterHit.
        const std::string failureName =
            names == ShortVectorNames::kCountryVector ? std::string(name).append(suffix) : std::string(name);
        set.FillMatrixRows(CountryMember<std::vector<double>>(set, name, suffix),
                           set.*BaseMember<Matrix2D Assumptions::*>(name), failureName);
    }
}

}  // namespace country_hit_fill
