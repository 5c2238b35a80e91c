#pragma once
// The one reading of a Model's "Reports": every Result of every set, of
// every copy of the element, in document order. The result catalogues build
// their calculations from it and the writer of the deal result XML fills
// the Results it marks, in the elements each of them took (its Value, the
// Cells of its matrix, in whatever part of the matrix they stand), so that
// what a Result computes and where its figure goes follow from one walk of
// the document by one rule. A run reads it once
// (config/country_config_reader.cpp), not once per chunk.
//
// What it names (config/name_findings.h): a Result that runs without a
// Calculation, an ExecuteFor or a Trigger outside its vocabulary, a Val or
// an index that is not wholly a number, two Calculations of one Code, a
// row filter that cannot filter. What it refuses before any loan
// (std::runtime_error "CONFIG,..."): two Results of one Code, a Result
// without Code, a Cell of a filled matrix without its index or Value or
// with the index of another Cell; "REPORTCALCDEF,<Code>" for Calculations
// before any ExecuteFor.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/config_element.h"

class ConfigDocument;

namespace report_definitions {

// One argument of an operator ("Arg").
struct Argument {
    enum class Kind {
        kVar, kVal, kValText, kAssumption, kAlgoMethod, kList, kSpectrum, kSubResult, kResult, kOperator
    };
    Kind kind = Kind::kVal;
    // The name or text as written; the keyword of a nested operator.
    std::string text;
    // A Val: its number by the one number rule (TRUE 1, FALSE 0) and
    // whether it is TRUE.
    double number = 0.0;
    bool flag = false;
    // A nested operator's arguments.
    std::vector<Argument> args;
};

struct Calculation {
    std::string code;
    // "EndDatarow", "StartDatarow", "EndModel", or empty: none, and any
    // other text, which is named.
    std::string trigger;
    // A Trigger whose text is none of the three (named, read as none).
    bool triggerMisspelt = false;
    std::string op;
    bool hasArgs = false;
    std::vector<Argument> args;
    std::string place;
};

// A Cell of a Result's matrix, by its indexes (IDX2 0 in a Matrix1D), with
// the elements its figure goes into as they were read: the Cell (a cell the
// figure deletes leaves the part of the matrix that holds it), the IDX1 a
// sorted figure rewrites and the Value.
struct Cell {
    int idx1 = 0;
    int idx2 = 0;
    ConfigElement element;
    ConfigElement idx1Element;
    ConfigElement value;
};

struct Report {
    // The set element ("MainResults") and the Result's position in it,
    // counted from 1.
    std::string set;
    int position = 0;
    std::string place;
    std::string code;
    // Of "FilterResults".
    bool filter = false;
    // Its Run is TRUE or absent; it holds a Calculation (both read in the
    // sets the run reads).
    bool runs = true;
    bool hasCalculation = false;
    // The result catalogues compute it: a Result of a set the run mode
    // reads (or of FilterResults, as a row filter that Filters switch on),
    // whose Run is TRUE or absent, with Calculations.
    bool computed = false;
    // Its figure is written into the deal result XML: a Result of a set the
    // run mode fills, whose Run is TRUE or absent, with Calculations.
    bool filled = false;

    // "ExecuteFor" as written (empty without one).
    std::string executeFor;
    bool allScenarios = false;
    std::vector<Calculation> calculations;

    // How the writer takes the figure: "Datatype", where it goes (the Value
    // read, or the matrix's cells in document order, of every part of the
    // matrix).
    std::string dataType;
    enum class Target { kNone, kValue, kMatrix1D, kMatrix2D };
    Target target = Target::kNone;
    ConfigElement value;
    std::string cellDataType;
    std::vector<Cell> cells;

    // A calculation of it has the Trigger StartDatarow; a report of one
    // scenario with one is a row filter (a report of every scenario is none).
    bool HasStartDatarow() const;
    bool IsRowFilter() const { return !allScenarios && HasStartDatarow(); }
};

// What the reading takes of the run: the run mode chooses the sets, the
// Filters the reports of FilterResults that are computed.
struct Settings {
    int runMode = 0;
    bool filterSwitch = false;
    std::set<std::string> filterResultRefs;
};

struct ReportDefinitions {
    // The Reports element read (every copy of it), and the document it
    // stands in, kept as long as the reading: the deal result XML is a copy
    // of the element with the figures in the elements the reports took.
    ConfigElement element;
    std::shared_ptr<const ConfigDocument> document;
    // Every Result, in document order.
    std::vector<Report> reports;
    // The names the Assumption arguments read, in every set.
    std::set<std::string> assumptionNames;

    // The computed report of FilterResults of that Code, or else its first
    // Result of that Code; null when it has none.
    const Report* FilterReport(const std::string& code) const;
};

ReportDefinitions Read(const ConfigElement& reports, const Settings& settings);

// Throws std::runtime_error "CONFIG,<Result>/Matrix1D: Cell <n> (counted
// from 1) has the IDX1 <i>, which is no scenario's ..." for a cell of a
// filled report of every scenario that stands for no scenario Value from 1
// to `scenarioCount` (the items of lstStressScenarios): the IDX1 of a
// Matrix1D, the IDX2 of a Matrix2D. Its figure could only fail to be
// written, once every loan is through. `scenarios` says where the count
// comes from.
void CheckScenarioCells(const ReportDefinitions& reading, int scenarioCount, const std::string& scenarios);

// The reading a pointer holds; an empty one when it holds none (the
// Country's settings not read).
const ReportDefinitions& Held(const std::shared_ptr<const ReportDefinitions>& reading);

}  // namespace report_definitions
