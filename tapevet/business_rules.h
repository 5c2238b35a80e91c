#pragma once
// Row-level checks over several fields, configured with named, typed
// parameters under "BusinessValidationErrors" and "BusinessValidationWarnings".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/config_element.h"
#include "tapevet/field_types.h"

class TapeEngine;

class BaseBusinessRule {
public:
    // A named parameter bound to a member of the rule.
    class Parameter {
    public:
        explicit Parameter(EDatatype datatype) : datatype(datatype) {}
        virtual ~Parameter() = default;
        EDatatype datatype;
    };
    template <typename T>
    class InternalLink : public Parameter {
    public:
        InternalLink(EDatatype datatype, T* member) : Parameter(datatype), member(member) {}
        T* member;
    };

    BaseBusinessRule(std::string code, Severity severity) : code_(std::move(code)), severity_(severity) {}
    virtual ~BaseBusinessRule() = default;
    // Whether the rule's fields and parameters are complete.
    virtual bool IsConfigured() const = 0;
    // Why the rule cannot check its fields, of `types` (in the order
    // listed): the place of the field in the list and the reason, which the
    // reading refuses; none when it can.
    struct Unfit {
        std::size_t field;
        std::string why;
    };
    virtual std::optional<Unfit> CannotCheck(const std::vector<EDatatype>& types) const;
    // The rule's severity when it fires on the row, 0 otherwise. `unused` is
    // the row engine's kind variable, which no rule reads.
    virtual int Evaluate(const RowValues& row, int& unused) = 0;
    virtual Severity GetSeverity() const { return severity_; }
    // Finds the listed fields in the row's layout; runs once, before rows are
    // checked on several threads.
    void Prepare(const RowValues& row) { FieldSlots(row); }

    // Sets a parameter from the configuration; unknown names and type
    // mismatches are ignored (the rule then is not configured).
    void RegisterParameter(const std::string& name, EDatatype datatype, const std::string& value);
    // The data type of the parameter `name`; none for a name the rule does
    // not read.
    std::optional<EDatatype> ParameterDatatype(const std::string& name) const;
    // The names of the rule's parameters.
    std::vector<std::string> ParameterNames() const;
    void AddField(const std::string& code) { fields_.push_back(code); }
    const std::vector<std::string>& Fields() const { return fields_; }
    const std::string& Code() const { return code_; }

protected:
    template <typename T>
    void Bind(const std::string& name, EDatatype datatype, T* member) {
        parameters_[name] = std::make_shared<InternalLink<T>>(datatype, member);
    }
    // Row positions of the listed fields (-1 for codes that are no field).
    const std::vector<int>& FieldSlots(const RowValues& row);

private:
    std::string code_;
    Severity severity_;
    std::vector<std::string> fields_;
    std::map<std::string, std::shared_ptr<Parameter>> parameters_;
    std::vector<int> slots_;
    bool resolved_ = false;
};

// Fires when more than MaxMissing of the listed fields are empty.
class BRFieldsMissing : public BaseBusinessRule {
public:
    explicit BRFieldsMissing(Severity severity);
    bool IsConfigured() const override;
    // Each field once: a field named twice would count its empty value twice.
    std::optional<Unfit> CannotCheck(const std::vector<EDatatype>& types) const override;
    int Evaluate(const RowValues& row, int& unused) override;
    int MaxMissing = -1;
};

// Fires when the listed date lies MaxYearRTM years (of 365.25 days) or more
// after CutOffDate.
class BRGermanRTM : public BaseBusinessRule {
public:
    explicit BRGermanRTM(Severity severity);
    bool IsConfigured() const override;
    // Its field must be a DATE field.
    std::optional<Unfit> CannotCheck(const std::vector<EDatatype>& types) const override;
    int Evaluate(const RowValues& row, int& unused) override;
    double CutOffDate = -1.0;
    int MaxYearRTM = -1;
};

// Fires when the first listed field divided by the second is above
// MaxRatio: an original LTV (balance over value) that no loan can have. Both
// cells must be decimals as a DECIMAL field reads them, the second above 0;
// otherwise the field checks speak, not this rule.
class BRMaxRatio : public BaseBusinessRule {
public:
    explicit BRMaxRatio(Severity severity);
    bool IsConfigured() const override;
    // Two fields of numbers (DECIMAL or INTEGER), not one field twice.
    std::optional<Unfit> CannotCheck(const std::vector<EDatatype>& types) const override;
    int Evaluate(const RowValues& row, int& unused) override;
    double MaxRatio = -1.0;
};

// "BRFieldsMissing", "BRGermanRTM" or "BRMaxRatio" (exact case); null for
// anything else.
std::shared_ptr<BaseBusinessRule> BusinessRuleCatalog(const std::string& code, Severity severity);

// Reads one business section into the engine: every child element is one
// rule, whatever its tag, its parts found by their tags (an element with
// neither Code, fields nor parameters is no rule: named). Refused, as a rule
// that would fire on every row or never: a rule without Code or of a Code
// the catalogue does not know, a FieldRef that names no field or a field the
// rule cannot check, a parameter of another data type than the rule's or
// whose value is no number or date, a rule left without its fields or
// parameters. A parameter the rule does not read, a value not read whole,
// and a parameter given more than once (the last is read) are named.
void ReadBusinessRules(const ConfigElement& section, Severity severity, TapeEngine& engine);
