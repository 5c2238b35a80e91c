/*
 * Runs the built lumorun on a filled-in configuration template in a scratch folder and compares
 * the files it writes with hand-worked figures, with other runs, or with expected log records.
 * Free functions split and rebuild tape lines, pick values out of the result XML by regular
 * expression, and patch the binary loan cache. The ModelRun methods build on them: a test edits
 * `config`, `settings` or the tape, a run method writes the output files, and the checks then read
 * these from the same folder. Settings changed by one method stay in force for later runs, and
 * each run may overwrite the files of the last, so texts are read before the next run starts.
 */
#include "tests/e2e_model.h"

#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <utility>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The Error record of `text` as a pattern: the text, then the files the run
// kept incomplete, if any, and the line end.
std::string ErrorRecordPattern(const std::string& text) {
    // Puts a backslash before each character that has a meaning in a pattern ($& stands for the
    // matched character), so that the text matches itself: "tape.csv" becomes "tape\.csv", which
    // does not match "tapeXcsv".
    return ",Error," + std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
           "(,incomplete files: [^\n]*)?\n";
}

using e2e::kSeconds;

}  // namespace

// strtod stops at the first character it cannot use, so "12x" leaves `end` at the x and fails. An
// empty cell leaves `end` at the terminator and needs its own test. The expectation does not stop
// the caller, which still gets the value read so far, 12 in this example or 0.
double Number(const std::string& cell) {
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: " << cell;
    return value;
}

// getline yields nothing after a final comma, so "a,b," gives a and b, while "a,b,," gives a, b
// and one empty cell. An empty line gives no cells at all, so a caller that indexes the result
// needs a line known to hold them.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

// A line with n commas gives n + 1 cells: "a,," gives three and an empty line gives one empty
// cell. JoinCells turns the result back into the same line.
std::vector<std::string> SplitCells(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        cells.push_back(line.substr(start, comma - start));
    cells.push_back(line.substr(start));
    return cells;
}

std::string JoinCells(const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t c = 0; c < cells.size(); ++c) text += (c ? "," : "") + cells[c];
    return text;
}

// Works character by character and never adds or removes one, so the size stays the same. With
// four keys "1,L1,B1,P1,250" becomes "1,L1,B1,P1," and three blanks; a carriage return before the
// line end is kept too.
std::string KeysOnly(const std::string& tape, std::size_t keys) {
    std::string kept = tape;
    std::size_t cell = 0;
    for (char& c : kept) {
        if (c == '\n') {
            cell = 0;
        } else if (c == ',') {
            ++cell;
        } else if (c != '\r' && cell >= keys) {
            c = ' ';
        }
    }
    return kept;
}

// The steps build on each other: the tape's digest goes into the record, the digest of the
// finished record into each chunk, and each chunk's checksum is taken last. The cache must already
// have been written. A failed assertion leaves only this function, with the new tape already in
// place, and the caller goes on.
void WriteTapeUnderLoanCache(const fs::path& folder, const fs::path& tape, const std::string& text, int dataFile) {
    WriteFile(tape, text);
    const fs::path record = folder / "lumobin" / ("rmbs_" + std::to_string(dataFile) + ".lumobin");
    std::string bytes = ReadFile(record);
    // The record's tape digest: XXH3 of the tape, little-endian, after the
    // marker, the format, the chunk count, the chunk size, the tape's bytes
    // and its loans.
    constexpr std::size_t kDigestAt = 8 + 4 + 4 + 8 + 8 + 8;
    // The size guards the fixed offset below: the digest starts at 8 + 4 + 4 + 8 + 8 + 8 = 40 and
    // fills bytes 40 to 47 of the 80. A record of another layout fails here before it is
    // overwritten.
    ASSERT_EQ(bytes.size(), 80u) << record;
    const std::uint64_t digest = XXH3_64bits(text.data(), text.size());
    // memcpy stores the number in the byte order of the machine, which gives the little-endian
    // form only where the machine is little-endian.
    std::memcpy(bytes.data() + kDigestAt, &digest, sizeof digest);
    WriteFile(record, bytes);
    // Each chunk ends in the commit of its record (the record's XXH3) and the
    // XXH3 of its bytes before that checksum: both follow the record.
    const std::uint64_t commit = XXH3_64bits(bytes.data(), bytes.size());
    // Chunks are numbered from 0 without a gap; the first number with no file ends the loop.
    for (int c = 0;; ++c) {
        const fs::path chunk =
            folder / "lumobin" / ("rmbs_" + std::to_string(dataFile) + "_" + std::to_string(c) + ".lumobin");
        if (!fs::exists(chunk)) break;
        std::string chunkBytes = ReadFile(chunk);
        ASSERT_GE(chunkBytes.size(), 32u) << chunk;
        // The commit goes in before the checksum is computed, because the checksum covers it. In a
        // chunk of 32 bytes the commit fills bytes 16 to 23, and the checksum of bytes 0 to 23
        // fills bytes 24 to 31.
        std::memcpy(chunkBytes.data() + chunkBytes.size() - 16, &commit, sizeof commit);
        const std::uint64_t checksum = XXH3_64bits(chunkBytes.data(), chunkBytes.size() - 8);
        std::memcpy(chunkBytes.data() + chunkBytes.size() - 8, &checksum, sizeof checksum);
        WriteFile(chunk, chunkBytes);
    }
}

std::string VisibleFields(const std::vector<std::string>& columns, const std::string& separator) {
    std::string xml;
    for (const std::string& column : columns)
        xml += "<Field><Code>" + column + "</Code><IsVisible>TRUE</IsVisible></Field>" + separator;
    return xml;
}

// Writes the whole tape once per copy, so line r of the result (from 0) comes from line r modulo
// the tape's line count; ExpectCopiedRows relies on this order. With a tape of three lines, the
// first line of copy 1 gets row number 4 and a borrower B1 becomes B1_1. Each line needs at least
// four cells.
std::string CopiedTape(const std::string& tape, int copies) {
    const auto lines = SplitLines(tape);
    std::string text;
    int row = 0;
    for (int copy = 0; copy < copies; ++copy)
        for (const std::string& line : lines) {
            auto cells = Cells(line);
            cells[0] = std::to_string(++row);
            cells[2] += "_" + std::to_string(copy);
            cells[3] += "_" + std::to_string(copy);
            text += JoinCells(cells) + "\n";
        }
    return text;
}

// The search for the name starts at the section, so an equal code earlier in the document is not
// taken. On failure the test is marked failed but goes on with position 0.
std::size_t TapeColumn(const std::string& config, const std::string& name) {
    const std::size_t fields = config.find("<FieldsAndBaseValidation>");
    const std::size_t at =
        fields == std::string::npos ? std::string::npos : config.find("<Code>" + name + "</Code>", fields);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the configuration defines no tape column " << name;
        return 0;
    }
    // Counts the opening Field tags from the section's start up to the name. The column's own tag
    // is among them, hence the 1 taken off: the third field counts 3 and has position 2.
    std::size_t count = 0;
    for (std::size_t p = config.find("<Field>", fields); p < at; p = config.find("<Field>", p + 1)) ++count;
    return count - 1;
}

// For a name not found the result is columns.size(), one past the last valid position, and the
// test goes on after the failure.
std::size_t ColumnOf(const std::vector<std::string>& columns, const std::string& name) {
    const auto at = std::find(columns.begin(), columns.end(), name);
    EXPECT_NE(at, columns.end()) << name;
    return static_cast<std::size_t>(at - columns.begin());
}

// The tolerance grows with the expected figure but never falls below `relative` itself: at 1e-12
// an expected 250000 allows 2.5e-7, and an expected 0.05 allows 1e-12.
void ExpectCell(double expected, const std::string& actual, const std::string& where, double relative) {
    EXPECT_NEAR(Number(actual), expected, relative * std::max(1.0, std::fabs(expected))) << where;
}

// Takes the first place where the code stands and reads up to the next closing Result tag, so
// values of later reports stay out. An empty Value gives an empty text, not a missing one.
std::vector<std::string> ReportValues(const std::string& deal, const std::string& code) {
    const std::size_t start = deal.find("<Code>" + code + "</Code>");
    EXPECT_NE(start, std::string::npos) << code << "\n" << deal;
    if (start == std::string::npos) return {};
    const std::size_t end = deal.find("</Result>", start);
    std::vector<std::string> values;
    const std::regex value("<Value>([^<]*)</Value>");
    for (std::sregex_iterator it(deal.begin() + start, deal.begin() + end, value), last; it != last; ++it)
        values.push_back((*it)[1]);
    return values;
}

// The lazy pattern ends each block at its first closing tag; a greedy one would run from the first
// Result to the last. A block without a code is skipped, one without values still gets an entry
// with an empty list, and blocks that share a code add to one list.
std::map<std::string, std::vector<std::string>> ResultValues(const std::string& xml) {
    std::map<std::string, std::vector<std::string>> values;
    const std::regex result(R"(<Result>[\s\S]*?</Result>)");
    const std::regex code(R"(<Code>([^<]*)</Code>)");
    const std::regex value(R"(<Value>([^<]*)</Value>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), result); it != std::sregex_iterator(); ++it) {
        // The match and the iterators below point into this string, so it must be a named copy
        // that outlives them.
        const std::string block = it->str();
        std::smatch m;
        if (!std::regex_search(block, m, code)) continue;
        auto& list = values[m[1].str()];
        for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v)
            list.push_back((*v)[1].str());
    }
    return values;
}

// Members are initialised in the order the class declares them, so `fixtures` must stay declared
// before `config`, which reads the template through it. The parameter has been moved from by then
// and cannot be used instead.
ModelRun::ModelRun(std::string fixtureFolder, std::vector<std::string> copied, Settings initial)
    : fixtures(std::move(fixtureFolder)),
      config(ReadFile(fixtures + "config.xml")),
      settings(std::move(initial)),
      copied_(std::move(copied)) {}

void ModelRun::SetUp() {
    for (const std::string& name : copied_) fs::copy_file(fixtures + name, dir / name);
}

RunResult ModelRun::Lumorun(int threads) { return RunOnConfig(LUMORUN_EXE, config, settings, dir.path(), threads); }

// A run that did not end well is recorded as a failure, yet the files are still read and returned.
std::vector<std::string> ModelRun::RunAndRead(int threads, const std::vector<std::string>& names) {
    ExpectOk(Lumorun(threads));
    return ReadAll(names);
}

// The first run's texts are in memory before the second run starts, which matters because both
// write to the same names in the same folder.
std::vector<std::string> ModelRun::SameFilesAtOneAndEightThreads(const std::vector<std::string>& names) {
    const std::vector<std::string> one = RunAndRead(1, names), many = RunAndRead(8, names);
    for (std::size_t f = 0; f < names.size(); ++f) EXPECT_EQ(one[f], many[f]) << names[f];
    return one;
}

// Leaves cache writing switched on in `settings`; ExpectSameFilesFromCache switches it off again.
std::vector<std::string> ModelRun::RunWritingCache(const std::vector<std::string>& names) {
    settings["@SERIALIZE@"] = "TRUE";
    return RunAndRead(0, names);
}

// Needs a cache from an earlier run on the unchanged fixture tape, such as RunWritingCache makes,
// since the cut tape is built from the fixture's copy. Afterwards the run's tape holds only keys
// and `settings` still asks for the cache.
void ModelRun::ExpectSameFilesFromCache(const std::vector<std::string>& names,
                                        const std::vector<std::string>& expected) {
    const std::string tape = settings.at("@TAPE@");
    WriteTapeUnderLoanCache(dir.path(), dir / tape, KeysOnly(ReadFile(fixtures + tape)));
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    const std::vector<std::string> cached = RunAndRead(0, names);
    for (std::size_t f = 0; f < names.size(); ++f) EXPECT_EQ(cached[f], expected[f]) << names[f];
}

// Cuts the tape in the run's folder, not the fixture's, so it also works for a tape the test wrote
// itself. The cache comes from the first run, and the tape may be cut only after the second, which
// still reads it in full. The cut tape and the cache setting remain afterwards.
std::vector<std::string> ModelRun::SameFilesAtThreadsAndFromCache(const std::vector<std::string>& names,
                                                                  const std::string& cacheFile) {
    settings["@SERIALIZE@"] = "TRUE";
    const std::vector<std::string> one = RunAndRead(1, names);
    settings["@SERIALIZE@"] = "FALSE";
    const std::vector<std::string> many = RunAndRead(8, names);
    EXPECT_TRUE(fs::exists(dir / "lumobin" / cacheFile));
    // From the cache: the tape keeps only its keys.
    const std::string tape = settings.at("@TAPE@");
    WriteTapeUnderLoanCache(dir.path(), dir / tape, KeysOnly(Read(tape)));
    settings["@USEBIN@"] = "TRUE";
    const std::vector<std::string> cached = RunAndRead(8, names);
    for (std::size_t f = 0; f < names.size(); ++f) {
        EXPECT_EQ(one[f], many[f]) << names[f] << " at 8 threads";
        EXPECT_EQ(one[f], cached[f]) << names[f] << " from the cache";
    }
    return one;
}

void ModelRun::ExpectError(const RunResult& r, const std::string& text) {
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kSeconds + "\n"))) << r.out;
    const std::string log = Read("log.csv");
    EXPECT_TRUE(std::regex_search(log, std::regex(ErrorRecordPattern(text) + "$"))) << log;
}

void ModelRun::ExpectLoggedError(const RunResult& r, const std::string& text) {
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read("log.csv");
    EXPECT_TRUE(std::regex_search(log, std::regex(ErrorRecordPattern(text)))) << log;
}

void ModelRun::ExpectOnlyError(const RunResult& r, const std::string& text) {
    EXPECT_EQ(r.exitCode, 0);
    const std::string log = Read("log.csv");
    // The record's first cell is its time.
    const std::size_t time = log.find(',');
    // The pattern must match everything from the first comma on. A preceding line without a comma
    // would be cut off together with the time, so the line ends are counted as well.
    EXPECT_TRUE(time != std::string::npos && std::regex_match(log.substr(time), std::regex(ErrorRecordPattern(text))) &&
                std::count(log.begin(), log.end(), '\n') == 1)
        << log;
}

// Positions count from 0 and must lie within the cells of the fixture's first line, because this
// method asks for no widening.
void ModelRun::WriteLoans(const std::vector<std::map<int, std::string>>& loans) {
    WriteCopiesOfFirstLoan(loans.size(), 0, [&](std::vector<std::string>& cells, std::size_t loan) {
        for (const auto& [position, value] : loans[loan]) cells[static_cast<std::size_t>(position)] = value;
    });
}

// Looks the names up in the template as the fixture folder holds it, so a test's edits to `config`
// do not shift the positions.
void ModelRun::WriteNamedLoans(const std::vector<std::map<std::string, std::string>>& loans, std::size_t width) {
    const std::string definitions = FixtureConfig();
    WriteCopiesOfFirstLoan(loans.size(), width, [&](std::vector<std::string>& cells, std::size_t loan) {
        for (const auto& [name, value] : loans[loan]) cells[TapeColumn(definitions, name)] = value;
    });
}

// The second loan, for example, gets the keys 2, L2, B2 and P2. `change` runs after the keys are
// set, so a test can replace them too, for instance to give two loans one borrower.
void ModelRun::WriteCopiesOfFirstLoan(std::size_t count, std::size_t width,
                                      const std::function<void(std::vector<std::string>&, std::size_t)>& change) {
    auto cells = Cells(SplitLines(ReadFile(fixtures + "tape.csv"))[0]);
    if (cells.size() < width) cells.resize(width);
    std::string tape;
    for (std::size_t loan = 0; loan < count; ++loan) {
        auto copy = cells;
        const std::string row = std::to_string(loan + 1);
        copy[0] = row;
        copy[1] = "L" + row;
        copy[2] = "B" + row;
        copy[3] = "P" + row;
        change(copy, loan);
        tape += JoinCells(copy) + "\n";
    }
    WriteFile(dir / "tape.csv", tape);
}

// The row number is compared as a figure like the other columns, so each expected row must begin
// with it. The sizes are asserted first, as the cells are then read by index. An empty last cell
// makes a row too short unless `keepEmptyCells` is set.
void ModelRun::ExpectRows(const std::vector<std::string>& files, const std::vector<std::string>& columns,
                          const std::function<Figures(int)>& expected) {
    for (std::size_t f = 0; f < files.size(); ++f) {
        const auto rows = Rows(files[f]);
        const auto wanted = expected(static_cast<int>(f));
        ASSERT_EQ(rows.size(), wanted.size()) << files[f];
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string loan = rows.size() > 1 ? " loan " + std::to_string(r + 1) : "";
            ASSERT_EQ(wanted[r].size(), columns.size()) << files[f] << loan;
            ASSERT_EQ(rows[r].size(), columns.size()) << files[f] << loan;
            for (std::size_t c = 0; c < columns.size(); ++c)
                ExpectCell(wanted[r][c], rows[r][c], files[f] + loan + " " + columns[c]);
        }
    }
}

// Compares text, not numbers, so the count of printed decimals matters as well.
void ModelRun::ExpectTotalBalance(const std::string& text) {
    const auto total = DealValues("rTotalBalance");
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0], text);
}

void ModelRun::ExpectPoolFigures(const std::vector<PoolFigure>& figures, double tolerance, Within within,
                                 bool tenDecimals) {
    for (const PoolFigure& figure : figures) {
        const auto values = DealValues(figure.code);
        ASSERT_EQ(values.size(), figure.values.size()) << figure.code;
        for (std::size_t s = 0; s < values.size(); ++s) {
            if (tenDecimals) {
                EXPECT_TRUE(std::regex_match(values[s], std::regex(R"(-?\d+\.\d{10})"))) << values[s];
            }
            const double printed = Number(values[s]);
            // In the relative case a printed 500 with a tolerance of 1e-6 may be off by 5e-4; a
            // printed value below 1, negative ones included, gets the plain tolerance.
            const double near = within == Within::kAbsolute ? tolerance : tolerance * std::max(1.0, printed);
            EXPECT_NEAR(printed, figure.values[s], near) << figure.code << " scenario " << s + 1;
        }
    }
}

std::vector<std::string> ModelRun::ExpectEveryColumn(const std::string& columns, const std::string& file,
                                                     const std::vector<std::pair<std::string, double>>& figures,
                                                     double relative) {
    std::vector<std::string> names;
    for (const auto& [name, value] : figures) names.push_back(name);
    settings[columns] = VisibleFields(names, "\n");
    ExpectOk(Lumorun());
    const auto lines = SplitLines(Read(file));
    EXPECT_EQ(lines.size(), 1u) << file;
    if (lines.size() != 1) return {};
    const auto cells = Cells(lines[0]);
    EXPECT_EQ(cells.size(), figures.size() + 1) << file;
    if (cells.size() != figures.size() + 1) return {};
    EXPECT_EQ(cells[0], "1");
    // The row number takes cell 0, so figure c stands in cell c + 1. The namespace must be named
    // here because the class's own ExpectCell hides the function that takes a tolerance.
    for (std::size_t c = 0; c < figures.size(); ++c)
        e2e::ExpectCell(figures[c].second, cells[c + 1], figures[c].first, relative);
    return cells;
}

// With three loans, row 5 must carry the number 5, comes from original 1 (4 modulo 3) and is
// handed on with the number 2. `loans` must not be 0 when there are rows.
void ModelRun::ExpectCopiedRows(const std::string& text, std::size_t rows, std::size_t loans,
                                const CopyCheck& check) {
    const auto lines = SplitLines(text);
    ASSERT_EQ(lines.size(), rows);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        auto cells = Cells(lines[r]);
        EXPECT_EQ(cells[0], std::to_string(r + 1));
        cells[0] = std::to_string(r % loans + 1);
        check(cells, r % loans, "row " + std::to_string(r + 1));
    }
}

// The first `loans` rows are compared with themselves, so the later copies carry the check. The
// number put in by ExpectCopiedRows lets whole rows be compared.
void ModelRun::ExpectCopiesRepeatTheirOriginals(const std::string& text, std::size_t rows, std::size_t loans) {
    const auto lines = SplitLines(text);
    ExpectCopiedRows(text, rows, loans, [&](const std::vector<std::string>& cells, std::size_t original,
                                            const std::string& where) {
        EXPECT_EQ(cells, Cells(lines[original])) << where;
    });
}

std::vector<std::string> ModelRun::ReadAll(const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    for (const std::string& name : names) texts.push_back(Read(name));
    return texts;
}

std::vector<std::vector<std::string>> ModelRun::Rows(const std::string& name) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : SplitLines(Read(name)))
        rows.push_back(keepEmptyCells ? SplitCells(line) : Cells(line));
    return rows;
}

// Keeps empty last cells whatever `keepEmptyCells` says. Of two rows with the same number the
// later one stays, and a row that does not start with a number makes stoi throw.
std::map<int, std::vector<std::string>> ModelRun::RowsByNumber(const std::string& name) {
    std::map<int, std::vector<std::string>> rows;
    for (const std::string& line : SplitLines(Read(name))) {
        const auto cells = SplitCells(line);
        rows[std::stoi(cells[0])] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return rows;
}

// The common settings go to the base first and the model's own are assigned over them, so on an
// equal key the model's value wins. CommonSettings can be called this early because it is static
// and needs no finished object.
ModelFixture::ModelFixture(const std::string& code, std::vector<std::string> copied, const Settings& own)
    : ModelRun(std::string(FIXTURES_DIR) + "/" + code + "/", std::move(copied), CommonSettings()) {
    for (const auto& [key, value] : own) settings[key] = value;
}

ModelRun::Settings ModelFixture::CommonSettings() {
    return {{"@FILESPATH@", "."},
            {"@CHUNK@", "300000"},
            {"@TAPE@", "tape.csv"},
            {"@SERIALIZE@", "FALSE"},
            {"@USEBIN@", "FALSE"}};
}

std::string ModelRun::DealValue(const std::string& code) {
    const std::string deal = Read("deal.xml");
    const std::size_t start = deal.find("<Code>" + code + "</Code>");
    EXPECT_NE(start, std::string::npos) << code << "\n" << deal;
    std::smatch value;
    // The match refers to positions in this string, so it must live until the value has been
    // copied into the return value.
    const std::string rest = deal.substr(start, deal.find("</Result>", start) - start);
    EXPECT_TRUE(std::regex_search(rest, value, std::regex("<Value>([^<]*)</Value>"))) << rest;
    return value[1];
}

}  // namespace e2e
