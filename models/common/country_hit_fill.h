#pragma once
// The base hits and hit tables that a country fills from values of its own,
// each named as the base entry followed by the country's suffix
// (aUnderwriterHitIRL fills aUnderwriterHit): one hit per class, the same in
// every rating scenario. The model names the base entries it fills, in the
// order it fills them; what differs between the models is the suffix, the
// entries and which name a short vector's failure gives.

#include <initializer_list>
#include <string_view>

class Assumptions;

namespace country_hit_fill {

// Which name the MatrixIndex text of a country vector that holds fewer
// entries than its base table has rows gives.
enum class ShortVectorNames { kCountryVector, kBaseTable };

// Every cell of each base vector of `vectors` takes the country's value
// "<name><suffix>"; every cell of row i of each base table of `tables` takes
// entry i of the country's vector "<name><suffix>", vectors first. A name
// the base does not bind as a vector (or table), or a country name the set
// does not bind as a value (or vector), is a std::logic_error.
void Fill(Assumptions& set, std::string_view suffix, std::initializer_list<std::string_view> vectors,
          std::initializer_list<std::string_view> tables, ShortVectorNames names);

}  // namespace country_hit_fill
