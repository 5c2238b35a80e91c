#pragma once
// What the deal result XML writer (ConfigParser::WriteDealResults) asks of the
// run's report results.

#include <map>
#include <string>

// What names a pool figure that is not a finite number: the deal result
// file, and the scenarios of "lstStressScenarios" (name by Value, and how
// many items the list has).
struct DealFigureNames {
    std::string resultPath;
    std::map<int, std::string> scenarios;
    int scenarioCount = 0;
};

// The report values of a run as the deal result writer asks for them (the
// run-level result catalogue; see CatalogDealResults).
class DealResultValues {
public:
    virtual ~DealResultValues() = default;
    virtual std::string FormatResult(const std::string& code, const std::string& dataType) = 0;
    // May answer "DELETE" or "SORT" followed by the index the cell moves to.
    virtual std::string FormatResultCell(int idx1, const std::string& code, const std::string& cellDataType) = 0;
    virtual std::string FormatSortedResultCell(int index, const std::string& code,
                                               const std::string& cellDataType) = 0;
    virtual std::string FormatResultCell2D(int idx1, int idx2, const std::string& code) = 0;
};

// DealResultValues over any catalogue with the four formatting operations.
template <class Catalog>
class CatalogDealResults : public DealResultValues {
public:
    explicit CatalogDealResults(Catalog& catalog) : catalog_(catalog) {}
    std::string FormatResult(const std::string& code, const std::string& dataType) override {
        return catalog_.FormatResult(code, dataType);
    }
    std::string FormatResultCell(int idx1, const std::string& code, const std::string& cellDataType) override {
        return catalog_.FormatResultCell(idx1, code, cellDataType);
    }
    std::string FormatSortedResultCell(int index, const std::string& code,
                                       const std::string& cellDataType) override {
        return catalog_.FormatSortedResultCell(index, code, cellDataType);
    }
    std::string FormatResultCell2D(int idx1, int idx2, const std::string& code) override {
        return catalog_.FormatResultCell2D(idx1, idx2, code);
    }

private:
    Catalog& catalog_;
};
