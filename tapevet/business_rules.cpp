/*
 * Reads business rules from the configuration and evaluates them against tape rows.
 * ReadBusinessRules creates each rule from its code, hands it to the engine, adds and checks its
 * fields, and then sets its parameters through links to the rule's members. Once all are read, the
 * engine's results are sized and each rule must report itself configured. Evaluate answers 0 for a
 * row that passes and the rule's severity for one that is flagged. Field positions are looked up
 * on the first evaluation, so the fields must be complete by then.
 */
#include "tapevet/business_rules.h"

#include <charconv>
#include <limits>
#include <map>
#include <stdexcept>

#include "config/model_vocabulary.h"
#include "config/value_reading.h"
#include "tapevet/configuration_texts.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_values.h"
#include "core/checked_read.h"
#include "tapevet/text_numbers.h"

// Writes a converted value straight into the rule member that was bound under this name. An
// unknown name or another datatype is skipped without a message, so ReadParameter checks both
// beforehand and reports them.
void BaseBusinessRule::RegisterParameter(const std::string& name, EDatatype datatype, const std::string& value) {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return;
    Parameter& p = *it->second;
    // This test must come before the casts below: the datatype is what tells which member type the
    // link holds.
    if (p.datatype != datatype) return;
    switch (datatype) {
        case EDatatype::Decimal:
            *static_cast<InternalLink<double>&>(p).member = static_cast<double>(StringToFloat(value));
            break;
        case EDatatype::Integer:
            *static_cast<InternalLink<int>&>(p).member = Stoi(value);
            break;
        // A date is kept as a day number in a double, so it shares the link type of a decimal.
        case EDatatype::Date:
            *static_cast<InternalLink<double>&>(p).member = static_cast<double>(DateToDayNumber(value));
            break;
        case EDatatype::Text:
            *static_cast<InternalLink<std::string>&>(p).member = value;
            break;
        default:
            throw std::runtime_error("RegisterParameter unknown EDatatype");
    }
}

// An empty answer also serves as the test for whether the rule has such a parameter.
std::optional<EDatatype> BaseBusinessRule::ParameterDatatype(const std::string& name) const {
    const auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second->datatype;
}

// By default a rule accepts its fields whatever their types; a rule with demands overrides this.
std::optional<BaseBusinessRule::Unfit> BaseBusinessRule::CannotCheck(const std::vector<EDatatype>&) const {
    return std::nullopt;
}

std::vector<std::string> BaseBusinessRule::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, parameter] : parameters_) names.push_back(name);
    return names;
}

// Looks the field codes up once and keeps the positions for later rows. All rows must therefore
// share one layout, and a field added after the first call would not be seen.
const std::vector<int>& BaseBusinessRule::FieldSlots(const RowValues& row) {
    if (!resolved_) {
        for (const auto& code : fields_) slots_.push_back(row.IndexOf(code));
        resolved_ = true;
    }
    return slots_;
}

BRFieldsMissing::BRFieldsMissing(Severity severity) : BaseBusinessRule("BRFieldsMissing", severity) {
    Bind("MaxMissing", EDatatype::Integer, &MaxMissing);
}

bool BRFieldsMissing::IsConfigured() const {
    // The limit must stay below the number of fields, or the count could not exceed it: with 3
    // fields, 0 to 2 are accepted, while 3 would let even an entirely empty row pass.
    return !Fields().empty() && MaxMissing >= 0 && MaxMissing < static_cast<int>(Fields().size());
}

// Compares each field with those before it and reports the later of the pair: for A, B, A the
// answer points at index 2. The types play no part.
std::optional<BaseBusinessRule::Unfit> BRFieldsMissing::CannotCheck(const std::vector<EDatatype>&) const {
    const std::vector<std::string>& fields = Fields();
    for (std::size_t i = 1; i < fields.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fields[i] == fields[j])
                return Unfit{i, "names a field of the rule again: its empty value would count twice against "
                                "MaxMissing, so that the rule would flag rows with fewer empty fields than it allows"};
    return std::nullopt;
}

int BRFieldsMissing::Evaluate(const RowValues& row, int&) {
    int missing = 0;
    for (const int slot : FieldSlots(row)) {
        // A field without a position in the row is passed over, not counted as empty.
        if (slot < 0 || !row.At(slot).empty()) continue;
        // Stops as soon as the limit is passed: with MaxMissing 1, the second empty field decides
        // the row.
        if (++missing > MaxMissing) return static_cast<int>(GetSeverity());
    }
    return 0;
}

BRGermanRTM::BRGermanRTM(Severity severity) : BaseBusinessRule("BRGermanRTM", severity) {
    Bind("CutOffDate", EDatatype::Date, &CutOffDate);
    Bind("MaxYearRTM", EDatatype::Integer, &MaxYearRTM);
}

// Zero is a valid limit, but a negative year count or cut-off leaves the rule unconfigured.
bool BRGermanRTM::IsConfigured() const { return Fields().size() == 1 && MaxYearRTM > -1 && CutOffDate >= 0; }

std::optional<BaseBusinessRule::Unfit> BRGermanRTM::CannotCheck(const std::vector<EDatatype>& types) const {
    // Without any field there is no type to judge here; IsConfigured refuses that case later.
    if (types.empty() || types[0] == EDatatype::Date) return std::nullopt;
    return Unfit{0, "is " + ADatatype(types[0]) +
                        " field: BRGermanRTM reads a date (a DATE field): the rule would check nothing"};
}

int BRGermanRTM::Evaluate(const RowValues& row, int&) {
    const auto& slots = FieldSlots(row);
    // A missing position is an error here and not a pass, unlike in the other rules.
    if (slots.empty() || slots[0] < 0) throw std::runtime_error("BRGermanRTM internal problem");
    const double day = DateToDayNumber(row.At(slots[0]));
    // Flags a date that lies at least MaxYearRTM years of 365.25 days after the cut-off. For 10
    // years the limit is 3652.5 days, so 3652 days pass and 3653 are flagged. An exact match is
    // flagged too: with 0 years, the cut-off day itself.
    if (MaxYearRTM * 365.25 > day - CutOffDate) return 0;
    return static_cast<int>(GetSeverity());
}

BRMaxRatio::BRMaxRatio(Severity severity) : BaseBusinessRule("BRMaxRatio", severity) {
    Bind("MaxRatio", EDatatype::Decimal, &MaxRatio);
}

bool BRMaxRatio::IsConfigured() const { return Fields().size() == 2 && MaxRatio >= 0; }

// Checks the types first and then looks for a repeated field. The index returned is the position
// in the rule's field list, which the caller uses to point at the matching FieldRef.
std::optional<BaseBusinessRule::Unfit> BRMaxRatio::CannotCheck(const std::vector<EDatatype>& types) const {
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] != EDatatype::Decimal && types[i] != EDatatype::Integer)
            return Unfit{i, "is " + ADatatype(types[i]) +
                                " field: BRMaxRatio divides numbers (DECIMAL or INTEGER fields): the rule would check "
                                "nothing"};
    if (Fields().size() == 2 && Fields()[0] == Fields()[1])
        return Unfit{1, "is the rule's first field again: a field divided by itself is 1 on every row, so the rule "
                        "would flag every row or none"};
    return std::nullopt;
}

// Divides the first field by the second and flags a ratio strictly above MaxRatio. With 0.8 as the
// limit, 90 over 100 is flagged, while 50 over 100 passes.
int BRMaxRatio::Evaluate(const RowValues& row, int&) {
    const auto& slots = FieldSlots(row);
    if (slots.size() != 2 || slots[0] < 0 || slots[1] < 0) return 0;
    double part = 0;
    double whole = 0;
    // A row passes when either text is no number or the divisor is not positive. Written as
    // !(whole > 0), the test also catches a NaN, which whole <= 0 would let through.
    if (!ParseDecimal(row.At(slots[0]), part) || !ParseDecimal(row.At(slots[1]), whole) || !(whole > 0)) return 0;
    return part / whole > MaxRatio ? static_cast<int>(GetSeverity()) : 0;
}

// Answers null for an unknown code, which the caller must test. A rule added here also belongs in
// kCodes in ReadBusinessRules, the list used when an unknown code is refused.
std::shared_ptr<BaseBusinessRule> BusinessRuleCatalog(const std::string& code, Severity severity) {
    if (code == "BRFieldsMissing") return std::make_shared<BRFieldsMissing>(severity);
    if (code == "BRGermanRTM") return std::make_shared<BRGermanRTM>(severity);
    if (code == "BRMaxRatio") return std::make_shared<BRMaxRatio>(severity);
    return nullptr;
}

namespace {

// The value of a parameter as the rule reads it, by the one number and date
// rule; a text that is no number or date, a number that is not finite and
// one beyond what the parameter takes are refused. What RegisterParameter
// converts is the number read, written so that its conversion reads it
// whole (2e1 is 20, not 2).
std::string ParameterValue(const ConfigElement& value, EDatatype datatype) {
    NumberRule rule;
    rule.noNumber = "the rule would compare with none";
    rule.notANumber = "the rule would check nothing";
    // Both number forms share this lower bound; the highest value and the form are set per
    // datatype below.
    rule.lowest = 0;
    rule.belowLowest = "the rule would flag every row";
    rule.aboveHighest = "the rule would check nothing";
    switch (datatype) {
        case EDatatype::Integer: {
            rule.form = NumberForm::kWhole;
            rule.highest = std::numeric_limits<int>::max();
            rule.values = "the whole numbers the parameter takes (0 to " +
                          std::to_string(std::numeric_limits<int>::max()) + ")";
            // The bounds in the rule keep the number within int, so the cast cannot overflow.
            return std::to_string(static_cast<int>(ReadConfigNumber(value, rule)));
        }
        case EDatatype::Decimal: {
            rule.form = NumberForm::kSingle;
            rule.highest = std::numeric_limits<float>::max();
            rule.values = "the numbers the parameter takes (0 to the largest of single precision)";
            const auto number = static_cast<float>(ReadConfigNumber(value, rule));
            char text[32];
            // Without a format, to_chars writes the shortest text that reads back as the same
            // float, so 0.1 stays 0.1 and gains no stray digits. It adds no terminating zero, so
            // the string is built from the end pointer.
            const auto written = std::to_chars(text, text + sizeof text, number);
            return std::string(text, written.ptr);
        }
        // ReadDate is called for its check alone; the original text goes on and RegisterParameter
        // converts it.
        case EDatatype::Date: ReadDate(value); return value.Text();
        default: return value.Text();
    }
}

// Reads a rule's parameters: a parameter given more than once (by its Code)
// is read once, the last, and named.
void ReadParameters(const ConfigElement& parameters, BaseBusinessRule& rule);

// Checks one parameter and stores it in the rule. A code the rule does not know is noted and
// ignored, whereas a missing or different datatype is refused, because RegisterParameter would
// drop such a value silently and leave the member as it was.
void ReadParameter(const ConfigElement& parameter, BaseBusinessRule& rule) {
    const ConfigElement code = parameter.Child("Code");
    const std::optional<EDatatype> expected = rule.ParameterDatatype(code.Text());
    if (!expected) {
        const std::string readAs = "the parameter is no parameter of " + rule.Code() + ", it is ignored";
        parameter.Note(ConfigFindings::Kind::kName, "ReadParameter", __LINE__,
                       parameter.Place() + ": " +
                           model_vocabulary::UnknownText("Code", code.Text(), rule.ParameterNames(), readAs));
        return;
    }
    const ConfigElement datatype = parameter.Child("Datatype");
    if (!datatype)
        RefuseElement(parameter, "the parameter " + code.Text() + " has no Datatype: the rule would not read it");
    const EDatatype given = ReadDatatype(datatype, "the rule would not read the parameter");
    // The given type must match exactly: an Integer given for the Decimal MaxRatio is refused, not
    // converted.
    if (given != *expected)
        RefuseElement(datatype, "the parameter " + code.Text() + " of " + rule.Code() + " is " +
                                    DatatypeWord(*expected) + ", not " + DatatypeWord(given) +
                                    ": the rule would not read it");
    const ConfigElement value = parameter.Child("Value");
    rule.RegisterParameter(code.Text(), given, ParameterValue(value, given));
}

// Works in two passes: the first counts each known code and remembers its last element, the second
// reads the parameters in document order and skips all but that last one.
void ReadParameters(const ConfigElement& parameters, BaseBusinessRule& rule) {
    const std::vector<ConfigElement> given = parameters.Children("Parameter");
    std::map<std::string, int> toCome;
    std::map<std::string, ConfigElement> last;
    for (const ConfigElement& parameter : given) {
        const std::string code = parameter.ChildText("Code");
        // Codes the rule does not know are left out of the count, so repeats of them are not
        // reported as such.
        if (!rule.ParameterDatatype(code)) continue;
        ++toCome[code];
        last[code] = parameter;
    }
    for (const auto& [code, count] : toCome)
        if (count > 1) {
            const ConfigElement value = last[code].Child("Value");
            // Points at the last Value or, if the parameter has none, at the parameter itself.
            parameters.NameLastRead("Parameters " + code, count, value ? value : last[code]);
        }
    for (const ConfigElement& parameter : given) {
        const std::string code = parameter.ChildText("Code");
        // The count falls with each occurrence, and the parameter is read when it reaches 0: of
        // three MaxRatio entries, the first leaves 2, the second 1, and the third is read. An
        // unknown code does not touch the count, so every occurrence reaches ReadParameter and is
        // noted there.
        if (rule.ParameterDatatype(code) && --toCome[code] > 0) continue;
        ReadParameter(parameter, rule);
    }
}

// Refuses a field the rule cannot check (CannotCheck).
void CheckFieldTypes(const ConfigElement& description, const BaseBusinessRule& rule, const TapeEngine& engine) {
    std::vector<EDatatype> types;
    // The result is used without a null test, so the codes must have gone through
    // CheckFieldReference first. types[i] belongs to the rule's field i.
    for (const std::string& code : rule.Fields()) types.push_back(engine.FindResult(code)->Field()->Datatype());
    const auto unfit = rule.CannotCheck(types);
    if (!unfit) return;
    // The index fits the FieldRef list because the caller adds one field per FieldRef, in the same
    // order.
    RefuseText(description.Child("Fields").Children("FieldRef")[unfit->field], unfit->why);
}

}  // namespace

// Reads all rules of one severity from a section. Remarks are noted and skipped, while anything
// meant as a rule but not usable is refused. The configured check waits until every rule has been
// read.
void ReadBusinessRules(const ConfigElement& section, Severity severity, TapeEngine& engine) {
    static const std::vector<std::string> kCodes = {"BRFieldsMissing", "BRGermanRTM", "BRMaxRatio"};
    // Fields are checked against the engine's own list, so it must be filled before the rules are
    // read.
    const std::vector<std::string>& fields = engine.ConfigurationOrder();
    std::vector<std::pair<ConfigElement, std::shared_ptr<BaseBusinessRule>>> read;
    for (const ConfigElement& description : section.Children()) {
        // An element of a text alone is a remark: no rule.
        if (!description.HoldsElements() && !description.Text().empty()) {
            description.Note(ConfigFindings::Kind::kName, "ReadBusinessRules", __LINE__,
                             description.Place() + ": the text " + value_reading::Shown(description.Text()) +
                                 " is not read: it holds no Code, fields or parameters: it is no rule, it is ignored");
            continue;
        }
        const ConfigElement code = description.Child("Code");
        if (code.Text().empty()) {
            // An element with neither Code, fields nor parameters is no rule
            // (a remark); one with them was meant as a rule. The text of a
            // remark that holds elements too the accessor has named already,
            // as a text no section reads: one slip, one finding.
            if (!code && !description.Has("Fields") && !description.Has("ValueParameters")) {
                if (description.Text().empty())
                    description.Note(ConfigFindings::Kind::kName, "ReadBusinessRules", __LINE__,
                                     description.Place() +
                                         ": it holds no Code, fields or parameters: it is no rule, it is ignored");
                continue;
            }
            RefuseElement(description, "the rule has no Code: it would check nothing");
        }
        auto rule = BusinessRuleCatalog(code.Text(), severity);
        if (!rule)
            RefuseElement(description, model_vocabulary::UnknownText("Code", code.Text(), kCodes,
                                                                      "the rule would check nothing"));
        // The pointer is shared, so the fields and parameters set below go to the same object that
        // was handed to the engine.
        engine.AddBusinessRule(rule, description);
        read.emplace_back(description, rule);
        for (const ConfigElement& ref : description.Child("Fields").Children("FieldRef")) {
            CheckFieldReference(ref, fields, "the rule would read an empty value in its place on every row");
            rule->AddField(ref.Text());
        }
        // Runs once all fields are in, since a repeated field shows only when the list is
        // complete.
        CheckFieldTypes(description, *rule, engine);
        ReadParameters(description.Child("ValueParameters"), *rule);
    }
    // Sized after the loop, when every rule of this severity has been added.
    engine.SizeBusinessResults(severity);
    // A rule without its fields or parameters would fire on every row.
    for (const auto& [description, rule] : read)
        if (!rule->IsConfigured())
            RefuseElement(description, "the rule " + rule->Code() +
                                           " is not configured: fields or parameters missing or of the wrong type");
}
