#pragma once
// Test helpers for the families' assumption sets: "Assumption" elements of
// tables written cell by cell, and the failure text of loading one.

#include <cstdio>
#include <exception>
#include <string>

namespace assumptiontest {

inline std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// An element of data type `kind` ("MATRIX1D", "MATRIX2D", "MATRIX3D") whose
// table holds `cells`; `overridden` goes before the table (a deal's
// "IsOverridden").
inline std::string Matrix(const std::string& name, const std::string& kind, const std::string& cells,
                          const std::string& overridden = "") {
    const std::string tag = "Matrix" + kind.substr(6, 1) + "D";
    return "<Assumption><Code>" + name + "</Code><Datatype>" + kind + "</Datatype>" + overridden + "<" + tag + ">" +
           cells + "</" + tag + "></Assumption>";
}

inline std::string Cell(int i, double v) {
    return "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>" + Number(v) + "</Value></Cell>";
}
inline std::string Cell(int i, int j, double v) {
    return "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" + Number(v) +
           "</Value></Cell>";
}

// The table of an element whose cells come from a file of the large
// assumption folder.
inline std::string External(const std::string& file) {
    return "<CellDatatype>DECIMAL</CellDatatype><ExternalSource><File>" + file + "</File></ExternalSource>";
}

// The failure text of loading `element` into the deal's set; "(none)" when
// it loads.
template <class Deal>
std::string LoadFailure(Deal& deal, const std::string& element, bool overrideMode = false) {
    try {
        deal.Load(element, overrideMode);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* text) {
        return text;
    }
    return "(none)";
}

}  // namespace assumptiontest
