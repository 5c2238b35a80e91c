#pragma once
// Test doubles for the assumption tests: a concrete set that records what
// reaches its country hooks, and XML fragments parsed through the shared parser.

#include "config/testing/config_fragment.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "config/assumptions.h"
#include "config/config_element.h"
#include "core/xml_dom.h"

namespace assumptions_test {

// Parses XML texts and keeps their documents alive for the test.
class Fragments {
public:
    config_test::Fragment Parse(const std::string& xml) {
        return parser_.ParseMemory("<?xml version=\"1.0\"?>" + xml, "fragment")->getDocumentElement();
    }
    // The fragment as the readers take it, read by the shape at `shapePath`
    // ("" for a whole document; "Country/Lists/List" for a List).
    ConfigElement Read(const std::string& xml, std::string_view shapePath = "", std::string place = {}) {
        return ConfigElement::Fragment(Parse(xml), shapePath, std::move(place));
    }

private:
    xmldom::SafeParser parser_;
};

// A "List" element with items name=ID pairs, e.g. {{"AB1", 1}}.
inline std::string ListXml(const std::string& code, const std::vector<std::pair<std::string, int>>& items) {
    std::string xml = "<List><Code>" + code + "</Code><Items>";
    for (const auto& [name, id] : items) {
        xml += "<Item><Name>" + name + "</Name><ID>" + std::to_string(id) + "</ID></Item>";
    }
    return xml + "</Items></List>";
}

// A "Spectrum" element of inclusive lower bounds and IDs.
inline std::string SpectrumXml(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
    std::string xml = "<Spectrum><Code>" + code + "</Code><Items>";
    for (const auto& [bound, id] : bands) {
        xml += "<Item><Name>b" + std::to_string(id) + "</Name><ID>" + std::to_string(id) +
               "</ID><MinInclusive>" + std::to_string(bound) + "</MinInclusive></Item>";
    }
    return xml + "</Items></Spectrum>";
}

// One call of a country hook, flattened to text.
struct HookCall {
    std::string hook;
    std::string name;
    int code;
    std::string args;
    bool operator==(const HookCall&) const = default;
};

struct LargeRow {
    std::string name;
    int code;
    int cellCode;
    LargeAssumptionValue value;
    std::string key1;
    std::string key2;
};

class RecordingAssumptions : public Assumptions {
public:
    std::string GetMissingAssumptions() override { return std::string(); }
    void SetDerivedAssumptions() override {}

    void SetCountryValueAssumption(const std::string& name, int code, const std::string& value,
                                   const std::string& listCode) override {
        calls.push_back({"value", name, code, value + "|" + listCode});
    }
    void SizeCountryMatrix(const std::string& name, int code, const TableRead&) override {
        calls.push_back({"size", name, code, ""});
    }
    void SetCountryMatrixCell(const std::string& name, int code, const std::string& value, int idx1, int idx2,
                              int idx3) override {
        calls.push_back({"cell", name, code,
                         value + "|" + std::to_string(idx1) + "|" + std::to_string(idx2) + "|" +
                             std::to_string(idx3)});
    }
    void SetCountrySpectrumCell(const std::string& name, int code, const std::string& value, int index,
                                const std::string& lowerBound) override {
        calls.push_back({"band", name, code, value + "|" + std::to_string(index) + "|" + lowerBound});
    }
    void SetCountryMapCell(const std::string& name, int code, int cellCode, const std::string& value,
                           const std::string& key1, const std::string& key2) override {
        calls.push_back({"map", name, code, std::to_string(cellCode) + "|" + value + "|" + key1 + "|" + key2});
    }
    void SetCountrySpectrum(const SpectrumDefinition&) override { calls.push_back({"spectrum", "", 0, ""}); }
    void SetLookupList(LookupList* list) override { calls.push_back({"list", list->GetCode(), 0, ""}); }
    void SetCountryLargeAssumptionRow(const std::string& name, const int& code, const int& cellCode,
                                      const LargeAssumptionValue& value, const std::string& key1,
                                      const std::string& key2) override {
        rows.push_back({name, code, cellCode, value, key1, key2});
    }

    // Calls of one hook only.
    std::vector<HookCall> CallsOf(const std::string& hook) const {
        std::vector<HookCall> selected;
        for (const HookCall& call : calls) {
            if (call.hook == hook) selected.push_back(call);
        }
        return selected;
    }

    // Protected registries, for the tests' eyes.
    using Assumptions::assumptionListIndex_;
    using Assumptions::cachedLargeAssumptions_;
    using Assumptions::externalTableRow_;
    using Assumptions::largeAssumptions_;
    using Assumptions::lookupListIndexByCode_;
    using Assumptions::spectrumIndexByCode_;

    std::vector<HookCall> calls;
    std::vector<LargeRow> rows;
};

// A fresh folder under the temporary directory, removed with the object; its
// name carries the process id, since the tests of one file run in parallel.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("lumo_assumptions_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& content) const {
        std::ofstream(path_ / name, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

}  // namespace assumptions_test
