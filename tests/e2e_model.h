#pragma once
// What the end-to-end tests of a country model share: a fixture that runs the
// built lumorun on a fixture folder's configuration template in a scratch
// folder, readers for the result rows and the deal result XML, and checks of
// the figures they hold.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e_support.h"

namespace e2e {

// The relative tolerance of a figure printed with 14 significant digits.
inline constexpr double kFourteenDigits = 1e-12;

// The number a result cell holds; a cell that is not wholly a number fails
// the test.
double Number(const std::string& cell);

// The comma-separated cells of a line; like a spreadsheet's reader, it drops
// the empty cells at the end of the line.
std::vector<std::string> Cells(const std::string& line);

// Every comma-separated cell of a line, the empty last ones included.
std::vector<std::string> SplitCells(const std::string& line);

// The cells joined by commas (no line end).
std::string JoinCells(const std::vector<std::string>& cells);

// A tape keeping only the first `keys` cells of each line (the four keys: row
// number, loan, borrower, property), every other character but the commas
// and line ends a blank: what a run from the binary loan cache needs. It has
// the tape's size and lines, which the cache checks.
std::string KeysOnly(const std::string& tape, std::size_t keys = 4);

// Writes `text` as the tape `tape` and makes the binary loan cache record of
// data file `dataFile` below `folder`/lumobin take it for the tape it was
// written for (its digest), and each of its chunks the record so changed,
// so that a run reads the cache's rows with a tape that lacks them: every
// figure then comes from the cache. A run refuses a cache written for
// another tape otherwise.
void WriteTapeUnderLoanCache(const std::filesystem::path& folder, const std::filesystem::path& tape,
                             const std::string& text, int dataFile = 0);

// The "CalculatedFields" entries making `columns` visible, in order, each
// followed by `separator`.
std::string VisibleFields(const std::vector<std::string>& columns, const std::string& separator = "");

// Copies of a tape's lines under new borrowers and properties: copy k of a
// line keeps its cells but the row number, which counts on over the copies,
// and the borrower and property keys, which take "_k" (k from 0).
std::string CopiedTape(const std::string& tape, int copies);

// The position of a tape column among the field definitions (section
// "FieldsAndBaseValidation") of a configuration; a column it does not define
// fails the test.
std::size_t TapeColumn(const std::string& config, const std::string& name);

// The position of `name` among `columns`; a name not there fails the test.
std::size_t ColumnOf(const std::vector<std::string>& columns, const std::string& name);

// A result cell against its hand-worked figure, within `relative` of it (at
// least of 1).
void ExpectCell(double expected, const std::string& actual, const std::string& where,
                double relative = kFourteenDigits);

// The Value texts of the report `code` in a deal result XML, in document
// order; none when the XML lacks the report.
std::vector<std::string> ReportValues(const std::string& dealXml, const std::string& code);

// The Value texts of every Result of a deal result XML by its code.
std::map<std::string, std::vector<std::string>> ResultValues(const std::string& dealXml);

// Runs lumorun on the configuration template "config.xml" of a fixture
// folder, its placeholders filled from `settings`, in a fresh scratch folder
// that starts with copies of the fixture files the model's tests name.
class ModelRun : public ::testing::Test {
protected:
    using Settings = std::map<std::string, std::string>;

    // `fixtures` is the fixture folder with its trailing "/".
    ModelRun(std::string fixtures, std::vector<std::string> copied, Settings initial);

    void SetUp() override;

    // Writes the configuration and runs lumorun; threads > 0 sets OMP_NUM_THREADS.
    RunResult Lumorun(int threads = 0);
    void ExpectOk(const RunResult& r) { EXPECT_TRUE(EndedOk(r, dir.path())); }
    // Runs at `threads` and reads the named files it wrote.
    std::vector<std::string> RunAndRead(int threads, const std::vector<std::string>& names);
    // Runs at one thread and at eight, expects the named files identical and
    // returns their texts.
    std::vector<std::string> SameFilesAtOneAndEightThreads(const std::vector<std::string>& names);
    // Runs writing the binary loan cache and reads the named files.
    std::vector<std::string> RunWritingCache(const std::vector<std::string>& names);
    // Cuts the run's tape (a copy of the fixture file of its name) to its
    // keys, runs from the binary loan cache and expects the named files to
    // read `expected`.
    void ExpectSameFilesFromCache(const std::vector<std::string>& names, const std::vector<std::string>& expected);
    // Runs at one thread writing the binary loan cache, at eight without it,
    // and at eight from the cache `cacheFile` (below "lumobin") with the tape
    // cut to its keys; expects the named files identical and returns their texts.
    std::vector<std::string> SameFilesAtThreadsAndFromCache(const std::vector<std::string>& names,
                                                            const std::string& cacheFile);
    // The run ended with only the elapsed seconds on standard output and the
    // error record `text` as the log's last line.
    void ExpectError(const RunResult& r, const std::string& text);
    // The run ended normally with the error record `text` in its log.
    void ExpectLoggedError(const RunResult& r, const std::string& text);
    // The run ended with exit code 0 and a log of the one error record `text`.
    void ExpectOnlyError(const RunResult& r, const std::string& text);

    // Writes "tape.csv" as copies of the fixture tape's first loan, each under
    // its own keys (L, B and P with the row number) with the given cells
    // changed (by position in the tape line).
    void WriteLoans(const std::vector<std::map<int, std::string>>& loans);
    // The same with the cells named by their tape columns. A line split on
    // commas loses its empty last cells: `width` cells at least are written.
    void WriteNamedLoans(const std::vector<std::map<std::string, std::string>>& loans, std::size_t width = 0);
    // The configuration template as the fixture folder holds it.
    std::string FixtureConfig() const { return ReadFile(fixtures + "config.xml"); }

    // The checks every model makes of its hand-worked deal.

    // Rows of hand-worked figures, one vector a row.
    using Figures = std::vector<std::vector<double>>;
    // Every cell of each file's rows against the hand-worked rows:
    // `expected(f)` gives the rows of files[f], each in the order of
    // `columns`, where the first column is the row number.
    void ExpectRows(const std::vector<std::string>& files, const std::vector<std::string>& columns,
                    const std::function<Figures(int)>& expected);
    // "rTotalBalance" of "deal.xml" is the one value `text`.
    void ExpectTotalBalance(const std::string& text);
    // A report of "deal.xml" and its hand-worked figure in each scenario.
    struct PoolFigure {
        std::string code;
        std::vector<double> values;
    };
    // How near a printed figure must be: within the tolerance, or within the
    // tolerance times the printed value (at least 1).
    enum class Within { kAbsolute, kRelativeToPrinted };
    // Each report holds one value per scenario near its figure; with
    // `tenDecimals` each is printed with ten decimals.
    void ExpectPoolFigures(const std::vector<PoolFigure>& figures, double tolerance, Within within,
                           bool tenDecimals = true);
    // Shows the given columns alone (the placeholder `columns` of the
    // template), runs, and checks the one row of `file`: its number 1, then
    // each column's hand-worked figure within `relative` of it (at least of
    // 1). Returns the row's cells, none when the row is not there.
    std::vector<std::string> ExpectEveryColumn(const std::string& columns, const std::string& file,
                                               const std::vector<std::pair<std::string, double>>& figures,
                                               double relative);
    // The rows of a result file of copies of `loans` tape lines
    // (CopiedTape): `rows` rows, numbered on from 1; `check` gets each row's
    // cells with the row number of its original line in place of its own,
    // the position of that line (0 to loans - 1) and where the row stands.
    using CopyCheck =
        std::function<void(const std::vector<std::string>& cells, std::size_t original, const std::string& where)>;
    void ExpectCopiedRows(const std::string& text, std::size_t rows, std::size_t loans, const CopyCheck& check);
    // The same where every copy's row is its original's row (the first
    // `loans` rows of the file) but for its number.
    void ExpectCopiesRepeatTheirOriginals(const std::string& text, std::size_t rows, std::size_t loans);

    std::string Read(const std::string& name) { return ReadFile(dir / name); }
    std::vector<std::string> ReadAll(const std::vector<std::string>& names);
    // The cells of a result file's rows, the row number first.
    std::vector<std::vector<std::string>> Rows(const std::string& name);
    // The cells after the row number of a result file's rows, by row number.
    std::map<int, std::vector<std::string>> RowsByNumber(const std::string& name);
    // The Value texts of a report in a deal result XML, in document order.
    std::vector<std::string> DealValues(const std::string& code, const std::string& name = "deal.xml") {
        return ReportValues(Read(name), code);
    }
    // The first Value text of a report in "deal.xml".
    std::string DealValue(const std::string& code);
    // The Value texts of every Result of a deal result XML by its code.
    std::map<std::string, std::vector<std::string>> DealResults(const std::string& name = "deal.xml") {
        return ResultValues(Read(name));
    }
    // A result cell against its hand-worked figure, within `cellTolerance`.
    void ExpectCell(double expected, const std::string& actual, const std::string& where) const {
        e2e::ExpectCell(expected, actual, where, cellTolerance);
    }

    const std::string fixtures;
    ScratchDir dir;
    // The configuration template, read from the fixture folder; tests may edit it.
    std::string config;
    Settings settings;
    double cellTolerance = kFourteenDigits;
    // Rows() keeps a line's empty last cells.
    bool keepEmptyCells = false;

private:
    // Writes "tape.csv" as `count` copies of the fixture tape's first loan
    // (at least `width` cells), each under its own keys, changed by `change`.
    void WriteCopiesOfFirstLoan(std::size_t count, std::size_t width,
                                const std::function<void(std::vector<std::string>&, std::size_t)>& change);

    std::vector<std::string> copied_;
};

// The fixture of one model's end-to-end tests, tests/fixtures/<code>/: the
// settings its configuration template shares with the others start at their
// usual values (the tape "tape.csv" in one chunk, files in the run's folder,
// no binary loan cache), the model's own added or replacing them.
class ModelFixture : public ModelRun {
protected:
    ModelFixture(const std::string& code, std::vector<std::string> copied, const Settings& own);

    static Settings CommonSettings();
};

}  // namespace e2e
