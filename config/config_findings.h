#pragma once
// Where the one accessor (config/config_element.h) and the list reader
// (config/list_reading.h) keep what they find in a document as they read it:
// an element or attribute no reader reads, a leaf written twice, a switch text
// that misleads, a list item not read as written.
//
// Each program keeps them its own way: Lumorun in name_findings
// (RunFindings), another program in a sink of its own, to write them in its
// own words and places.

#include <string>
#include <string_view>
#include <vector>

class ConfigFindings {
public:
    enum class Kind {
        // A name that takes no effect: an element or attribute that no reader
        // reads, a switch text that reads as FALSE without saying so.
        kName,
        // A value not read as written: a leaf given twice, a list item that
        // is left out or given twice.
        kValue,
    };

    virtual ~ConfigFindings() = default;
    // Keeps one finding. `function` and `line` are the source place of the
    // code that found it. A finding of the same text may come again from
    // another ask of the same element: keep it once.
    virtual void Add(Kind kind, std::string_view function, int line, std::string text) = 0;
};

// The findings of Lumorun's documents: name_findings keeps them
// (config/name_findings.h), each text once.
ConfigFindings& RunFindings();

// Keeps every finding in memory, each text once, in the order first found
// (for a document read on one thread).
class CollectedFindings : public ConfigFindings {
public:
    struct Finding {
        Kind kind;
        std::string text;
    };

    void Add(Kind kind, std::string_view function, int line, std::string text) override;
    const std::vector<Finding>& Findings() const { return findings_; }

private:
    std::vector<Finding> findings_;
};
