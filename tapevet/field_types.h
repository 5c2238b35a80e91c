#pragma once
// The small vocabulary shared by Tapevet's field checks, business rules,
// transformation rules and result document.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Data type of a field or of a business-rule parameter, as coded in the
// configuration. NoType marks a business-rule parameter without "Datatype".
enum class EDatatype : int { Decimal = 0, Integer = 1, Date = 2, Text = 3, List = 4, Boolean = 5, NoType = 6 };

// "DECIMAL", "INTEGER", "DATE", "LIST", "BOOLEAN" (exact case); any other text is Text.
EDatatype ParseDatatype(std::string_view text);

enum class Severity : int { None = 0, Warning = 1, Error = 2 };
constexpr int kSeverityCount = 3;

// What a check found; the result document names most kinds after the
// configuration element that asked for the check.
using FindingKind = int;
namespace finding {
constexpr FindingKind Format = 0;                  // cell does not parse / list value unknown
constexpr FindingKind Empty = 1;                   // empty cell while its rules run
constexpr FindingKind Minimum = 2;                 // MinInclusive, MinExclusive
constexpr FindingKind Maximum = 3;                 // MaxInclusive, MaxExclusive
constexpr FindingKind FieldCount = 4;              // data line without text
constexpr FindingKind Unique = 5;                  // IsUnique
constexpr FindingKind GreaterThan = 6;             // IsGreaterThan
constexpr FindingKind GreaterEqualThan = 7;        // IsGreaterEqualThan
constexpr FindingKind IfNoEmptyOneFieldIsSet = 12;
constexpr FindingKind IfNoEmptyOneFieldIsNoSet = 13;
constexpr FindingKind IfEmptyOneFieldIsSet = 14;
constexpr FindingKind IfEmptyOneFieldIsNoSet = 15;
constexpr FindingKind Start = 16;                  // no finding yet
constexpr FindingKind IsIn = 17;
constexpr FindingKind Mandatory = 18;              // IsMandatory
constexpr FindingKind LessThan = 19;               // IsLessThan
constexpr FindingKind LessEqualThan = 20;          // IsLessEqualThan
constexpr int Count = 21;
}  // namespace finding

// The current row's cell texts, one per field of the engine, in the order in
// which the fields were defined. Rules look cells up by field code once and
// keep the position.
class RowValues {
public:
    // Creates one empty cell per code.
    void Define(const std::vector<std::string>& codes);
    // Position of a field code, -1 when the code is no field of this row.
    int IndexOf(const std::string& code) const;
    // The cell of a code, null when the code is no field of this row.
    const std::string* Find(const std::string& code) const;

    const std::string& At(int index) const { return values_[static_cast<size_t>(index)]; }
    std::string& At(int index) { return values_[static_cast<size_t>(index)]; }
    int Size() const { return static_cast<int>(values_.size()); }
    bool Defined() const { return defined_; }
    // Every cell becomes the empty text (capacity is kept).
    void Clear();

private:
    std::vector<std::string> values_;
    std::unordered_map<std::string, int> index_;
    bool defined_ = false;
};
