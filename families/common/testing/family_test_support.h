#pragma once
// Test helpers of the template families: a deal (assumption set, run state
// and algorithm) filled from configuration fragments, and chunks of tape
// rows filed by the family's chunk manager. A family names its types, tape
// columns and defaults in a traits struct:
//
//   struct Traits {
//       using Assumptions = ...; using State = ...; using Algorithm = ...;
//       using Manager = ...; using Table = ...;
//       static constexpr int kModelCode = ...;
//       // Whether the deal skips the required-assumption check
//       // ("Bespoke"); a test may still ask for it.
//       static constexpr bool kBespoke = ...;
//       static void LinkRegistration();
//       static const std::vector<TapeField>& TapeFields();
//   };
//
// (families/common/testing/family_registration_test_support.h names what
// its checks read of the traits besides.)

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "engine/testing/run_test_support.h"

namespace familytest {

using Row = std::map<std::string, std::string>;

// A tape column's name and the type the steps read it by.
using TapeField = std::pair<std::string, std::string>;

// "rowNumber" (an integer), then the named columns type by type.
inline std::vector<TapeField> TapeColumns(std::initializer_list<const char*> decimals,
                                          std::initializer_list<const char*> integers,
                                          std::initializer_list<const char*> dates,
                                          std::initializer_list<const char*> booleans,
                                          std::initializer_list<const char*> texts) {
    std::vector<TapeField> fields = {{"rowNumber", "INTEGER"}};
    const std::pair<std::initializer_list<const char*>, const char*> byType[] = {
        {decimals, "DECIMAL"}, {integers, "INTEGER"}, {dates, "DATE"}, {booleans, "BOOLEAN"}, {texts, "TEXT"}};
    for (const auto& [names, type] : byType)
        for (const char* name : names) fields.emplace_back(name, type);
    return fields;
}

inline Row With(Row row, const Row& changes) {
    for (const auto& [k, v] : changes) row[k] = v;
    return row;
}

// A deal whose assumptions the test gives element by element.
template <class Traits>
class Deal {
public:
    Deal() {
        Traits::LinkRegistration();
        assumptions.dataFileInputs_ = {"tape.csv"};
        if (Traits::kBespoke) assumptions.countryName_ = "Bespoke";
    }

    void Value(const std::string& name, const std::string& type, const std::string& value,
               const std::string& listCode = "") {
        assumptions.SetValueAssumption(name, DataTypeCode(type), value, listCode);
    }
    // (index, value) cells of a MATRIX1D.
    void Vector(const std::string& name, const std::vector<std::pair<int, double>>& cells) {
        std::string body;
        for (const auto& [i, v] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>" + Number(v) + "</Value></Cell>";
        Load("<Assumption><Code>" + name + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>" + body +
             "</Matrix1D></Assumption>");
    }
    // Values at the indexes 1, 2, ... of a MATRIX1D.
    void Values(const std::string& name, const std::vector<double>& values) {
        std::vector<std::pair<int, double>> cells;
        for (std::size_t k = 0; k < values.size(); ++k) cells.emplace_back(static_cast<int>(k) + 1, values[k]);
        Vector(name, cells);
    }
    // (row, column, value) cells of a MATRIX2D.
    void Table(const std::string& name, const std::vector<std::tuple<int, int, double>>& cells) {
        std::string body;
        for (const auto& [i, j, v] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                    Number(v) + "</Value></Cell>";
        Load("<Assumption><Code>" + name + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>" + body +
             "</Matrix2D></Assumption>");
    }
    void Load(const std::string& element, bool overrideMode = false) {
        assumptions.LoadAssumption(xml(element), overrideMode);
    }
    // (ID, name) items.
    void List(const std::string& code, const std::vector<std::pair<int, std::string>>& items) {
        std::string body;
        for (const auto& [id, name] : items)
            body += "<Item><Name>" + name + "</Name><ID>" + std::to_string(id) + "</ID></Item>";
        assumptions.AddLookupList(xml("<List><Code>" + code + "</Code><Items>" + body + "</Items></List>"));
    }
    // (lower bound, band ID) bands; a band's name is "Class" and its ID.
    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        std::string body;
        for (const auto& [bound, id] : bands)
            body += "<Item><Name>Class " + std::to_string(id) + "</Name><ID>" + std::to_string(id) +
                    "</ID><MinInclusive>" + Number(bound) + "</MinInclusive></Item>";
        assumptions.SetSpectrum(xml("<Spectrum><Code>" + code + "</Code><Items>" + body + "</Items></Spectrum>"));
    }

    static std::string Number(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }

    runtest::Xml xml;
    typename Traits::Assumptions assumptions;
    typename Traits::State state;
    typename Traits::Algorithm algo{&assumptions, &state};
};

// A chunk of rows of the deal, filed by the family's chunk manager. Cells a
// row does not give are empty.
template <class Traits>
class Chunk {
public:
    // `missing` names tape columns the configuration does not define.
    Chunk(Deal<Traits>& deal, const std::vector<Row>& rows, const std::vector<std::string>& missing = {},
          int modelCode = Traits::kModelCode) {
        manager = std::make_unique<typename Traits::Manager>(&deal.assumptions, &deal.algo,
                                                             static_cast<int>(rows.size()), modelCode);
        std::vector<std::string> defined;
        for (const auto& [name, type] : Traits::TapeFields())
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
                manager->AddInputField(DataTypeCode(type), name, "", "");
                defined.push_back(name);
            }
        deal.algo.SetDataContainer(manager->GetDataContainer());
        for (const Row& row : rows) {
            std::string line;
            for (std::size_t k = 0; k < defined.size(); ++k) {
                if (k) line += ",";
                auto it = row.find(defined[k]);
                if (it != row.end()) line += it->second;
            }
            manager->AddDataRow(line + "\n");
        }
    }

    typename Traits::Table& Table() const {
        return *static_cast<typename Traits::Table*>(manager->GetDataContainer());
    }

    // One scenario run of value `value` (the first of the chunk or a later
    // one, whose calculated columns start from their defaults again).
    void Run(Deal<Traits>& deal, int value, bool first) {
        if (!first) manager->GetDataContainer()->ResetCalculatedFields();
        deal.assumptions.aScenario = value;
        manager->Run(first, 0);
    }
    // Scenario runs of the values in order, the first one first.
    void RunAll(Deal<Traits>& deal, const std::vector<int>& values) {
        for (std::size_t k = 0; k < values.size(); ++k) Run(deal, values[k], k == 0);
    }

    std::unique_ptr<typename Traits::Manager> manager;
};

}  // namespace familytest
