/*
 * Gives ConfigFindings its two sinks: one passes each finding with its source place to
 * name_findings by kind, the other keeps kinds and texts in a vector.
 */
#include "config/config_findings.h"

#include <algorithm>

#include "config/name_findings.h"

namespace {

class NameFindingsSink : public ConfigFindings {
public:
    void Add(Kind kind, std::string_view function, int line, std::string text) override {
        if (kind == Kind::kValue)
            name_findings::AddValue(function, line, std::move(text));
        else
            name_findings::Add(function, line, std::move(text));
    }
};

}  // namespace

ConfigFindings& RunFindings() {
    static NameFindingsSink sink;
    return sink;
}

void CollectedFindings::Add(Kind kind, std::string_view, int, std::string text) {
    // Only the text is compared, so an equal text is dropped even when its kind differs.
    const bool kept = std::any_of(findings_.begin(), findings_.end(),
                                  [&text](const Finding& finding) { return finding.text == text; });
    if (!kept) findings_.push_back({kind, std::move(text)});
}
