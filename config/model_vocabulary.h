#pragma once
// The texts a model reads in a vocabulary of its own: the items of a list it
// looks a text of an assumption up in (a region, a rating, a scenario), or
// the few words its steps compare a text with (a repayment profile, a
// foreclosure type, the Country's Sector). A text outside the vocabulary is
// named as the configuration's other values not read as written are
// (config/name_findings.h): where it stands, what it says, the texts the
// model knows and what the run takes instead. The run keeps the figures of
// the text as it reads it; a model refuses the text itself where no figure
// can be right.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Assumptions;
class LookupList;

namespace model_vocabulary {

// "A, B and C": the texts as a finding shows them, "the empty text" for an
// empty one.
std::string Listed(const std::vector<std::string>& texts);

// The text of `known` that `text` differs from only in letter case; none
// when `text` is one of them or differs otherwise.
std::optional<std::string> SameButCase(std::string_view text, const std::vector<std::string>& known);

// Whether `text` spells `word` otherwise: the same letters and digits in
// another letter case, or with blanks, hyphens or other marks between them
// ("Btl", "B.T.L.", "buy-to-let" for the words "BTL" and "BUYTOLET"), but
// not `word` itself.
bool SpellsOtherwise(std::string_view text, std::string_view word);

// What a finding calls a text: "<tag>text</tag>", or the text between
// double quotes for an empty `tag` (a field of a file), shown as
// value_reading::Shown shows it.
std::string Subject(std::string_view tag, std::string_view text);

// "<Subject> is none of <known>: <readAs>", then " (<X> differs only in
// letter case)" when it does from a known text X.
std::string UnknownText(std::string_view tag, std::string_view text, const std::vector<std::string>& known,
                        std::string_view readAs);

// "<Subject> is not read as <word>, which it spells otherwise: <readAs>",
// for a text that SpellsOtherwise `word`, the one text of its element a
// model reads.
std::string OtherSpelling(std::string_view tag, std::string_view text, std::string_view word,
                          std::string_view readAs);

// "<Subject> names no item of <list>: <readAs>", then " (the item X
// differs only in letter case)" when it does from an item X.
std::string UnknownItem(std::string_view tag, std::string_view text, const LookupList& list, std::string_view readAs);

// "it has no item <item>, which the model reads: <readAs>", then " (the
// item X differs only in letter case)" when it does from an item X: for a
// text the model looks up in a list of the configuration itself.
std::string MissingItem(const LookupList& list, std::string_view item, std::string_view readAs);

// Where a list of the Country stands: "Country UK, Lists/List lstRegionIndex".
std::string ListPlace(const Assumptions& set, const LookupList& list);

// Where the set applied the assumption `name` last: the place of its
// element ("Country GER, Model/Assumptions/ModelAssumptions/AssumptionGroup,
// assumption aX"); "assumption aX" when the set has applied none of that
// name (a set loaded by a test).
std::string AssumptionPlace(const Assumptions& set, std::string_view name);

// The place of a Cell of that assumption, as the table's own findings name
// it: "<AssumptionPlace>, Cell [2]".
std::string CellPlace(const Assumptions& set, std::string_view name, int idx1);

// The number of the Assumption element the set applied last (0 for none):
// a model that reads an element's entries itself tells one element from
// the next by it.
int LastElement(const Assumptions& set);

// Keeps `place` + ": " + `text` as a value not read as written
// (name_findings::AddValue), each text once.
void Name(std::string_view function, int line, const std::string& place, const std::string& text);

}  // namespace model_vocabulary
