#pragma once
// What the reading of the configuration hands the result document: the
// document it read, kept for the run, and per field and business rule the
// very elements it took them from. The result document fills these elements
// with what the data pass found of them; it parses nothing again, walks no
// section and pairs nothing by position, so a text read as meant however it
// was written (a Code inside a Code, a switch inside its rule, a FieldRef
// that is its Code) has its findings where it was read.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "config/config_document.h"
#include "config/config_element.h"
#include "config/config_findings.h"
#include "tapevet/field_types.h"

class FieldResult;
class TransformationRule;

// A check of a field: its element under ValidationError or
// ValidationWarning, and what it reports under.
struct CheckElement {
    ConfigElement element;
    Severity severity;
    FindingKind kind;
};

// A transformation rule switched on, and the element that switched it on.
struct TransformationElement {
    ConfigElement element;
    const TransformationRule* rule;
};

// A field as read: where its counts are kept, its Datatype (the one read,
// which shows the values not of the type), its rules and checks in the
// order read: the k-th check is the field rule's k-th rule, whose findings
// its element holds.
struct FieldElements {
    const FieldResult* result = nullptr;
    ConfigElement datatype;
    std::vector<TransformationElement> transformations;
    std::vector<CheckElement> checks;
};

// A business rule's element, and the rule's place among the counts of its
// severity (TapeEngine::BusinessCounts).
struct BusinessRuleElement {
    ConfigElement element;
    Severity severity;
    std::size_t index;
};

// The configuration document as read, alive for the run: its findings, the
// document, and the sections whose results are the run's rather than a
// field's or a rule's (the counts of General, the faults of whole rows).
struct ReadConfiguration {
    CollectedFindings findings;
    std::optional<ConfigDocument> document;
    ConfigElement root;
    // No element when the document has no General: the result document
    // then gets one.
    ConfigElement general;
    ConfigElement fields;
};
