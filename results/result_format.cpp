// Value texts of the run catalogue's reports for the deal result XML.

#include "core/dates.h"
#include "results/result_catalog.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Exactly 10 decimals; everything below -1e18 stands for no value.
std::string EmptyOrFixed(double value) {
    // The comparison is false for NaN, so a NaN goes on to be printed and is not taken for a
    // missing value.
    if (value < kNoValueLimit) return {};
    // The largest double has 309 digits before the point; with sign, point, 10 decimals and
    // terminator that makes 322 characters, so nothing is cut off.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.10f", value);
    return buffer;
}

// Turns a missing calculation into an exception, so that the catch blocks of the callers can
// replace it with a text naming the report.
ResultFunctorBase& Calculation(ResultFunctorBase* calculation) {
    if (calculation == nullptr) throw std::runtime_error("report without calculation");
    return *calculation;
}

}  // namespace

std::string ResultCatalog::FormatResult(const std::string& code, const std::string& dataType) {
    try {
        ResultFunctorBase& c = Calculation(ReportFor(code).GetResultCalculation());
        if (dataType == "DATE") return FormatDate(ToInt(c.GetResult()));
        if (dataType == "TEXT") return c.GetTextResult();
        const double value = c.GetResult();
        // The limit is tested before the conversion: -2e18 gives an empty text, while 7.9 gives 7
        // and a newline.
        if (dataType == "INTEGER") return value < kNoValueLimit ? std::string() : std::to_string(ToInt(value)) + "\n";
        return EmptyOrFixed(value);
    } catch (const UnknownReport&) {
        // Must stand before the catch-all, which would otherwise replace the message this
        // exception already carries.
        throw;
    } catch (...) {
        throw std::runtime_error("REPORTCALC," + code);
    }
}

std::string ResultCatalog::FormatResultCell(int idx1, const std::string& code, const std::string& cellDataType) {
    try {
        ResultAlgo& report = ReportFor(code);
        // For such a report idx1 is a scenario number, and the cell type has no effect.
        if (report.IsAllScenarios())
            return EmptyOrFixed(Calculation(report.GetScenarioResultCalculation(idx1)).GetResult());
        ResultFunctorBase& c = Calculation(report.GetResultCalculation());
        const std::string text = c.GetTextResultAt(idx1);
        if (cellDataType == "TEXT") return text;
        // Markers win over the number. DELETE must match as a whole, SORT only at the start, so
        // SORT12 is returned as it stands.
        if (text == "DELETE" || text.rfind("SORT", 0) == 0) return text;
        return EmptyOrFixed(c.GetResultAt(idx1));
    } catch (const UnknownReport&) {
        throw;
    } catch (...) {
        throw std::runtime_error("REPORTCALC(1)," + code + "[" + std::to_string(idx1) + "]");
    }
}

std::string ResultCatalog::FormatSortedResultCell(int index, const std::string& code,
                                                  const std::string& cellDataType) {
    try {
        ResultAlgo& report = ReportFor(code);
        if (report.IsAllScenarios())
            return EmptyOrFixed(Calculation(report.GetScenarioResultCalculation(index)).GetResult());
        ResultFunctorBase& c = Calculation(report.GetResultCalculation());
        if (cellDataType == "TEXT") return c.GetTextResultAt(index);
        return EmptyOrFixed(c.GetResultAt(index));
    } catch (const UnknownReport&) {
        throw;
    } catch (...) {
        throw std::runtime_error("REPORTCALC(2)," + code + "[" + std::to_string(index) + "]");
    }
}

std::string ResultCatalog::FormatResultCell2D(int idx1, int idx2, const std::string& code) {
    try {
        ResultAlgo& report = ReportFor(code);
        // ReportFor has already run, so an unknown code is an error here too; a known report of
        // one scenario gives an empty text.
        if (!report.IsAllScenarios()) return {};
        return EmptyOrFixed(Calculation(report.GetScenarioResultCalculation(idx2)).GetResultAt(idx1));
    } catch (const UnknownReport&) {
        throw;
    } catch (...) {
        throw std::runtime_error("REPORTCALC," + code + "[" + std::to_string(idx1) + "][" + std::to_string(idx2) +
                                 "]");
    }
}
