#include "tests/e2e_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The Error record of `text` as a pattern: the text, then the files the run
// kept incomplete, if any, and the line end.
std::string ErrorRecordPattern(const std::string& text) {
    return ",Error," + std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
           "(,incomplete files: [^\n]*)?\n";
}

using e2e::kSeconds;

}  // namespace

double Number(const std::string& cell) {
    char* end = nullptr;
    const double value = std::strtod(cell.c_str(), &end);
    EXPECT_TRUE(!cell.empty() && *end == '\0') << "not a number: " << cell;
    return value;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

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

std::string KeysOnly(const std::string& tape) {
    std::string keys;
    for (const std::string& line : SplitLines(tape)) {
        const auto cells = Cells(line);
        keys += cells[0] + "," + cells[1] + "," + cells[2] + "," + cells[3] + "\n";
    }
    return keys;
}

std::string VisibleFields(const std::vector<std::string>& columns, const std::string& separator) {
    std::string xml;
    for (const std::string& column : columns)
        xml += "<Field><Code>" + column + "</Code><IsVisible>TRUE</IsVisible></Field>" + separator;
    return xml;
}

void ExpectCell(double expected, const std::string& actual, const std::string& where, double relative) {
    EXPECT_NEAR(Number(actual), expected, relative * std::max(1.0, std::fabs(expected))) << where;
}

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

std::map<std::string, std::vector<std::string>> ResultValues(const std::string& xml) {
    std::map<std::string, std::vector<std::string>> values;
    const std::regex result(R"(<Result>[\s\S]*?</Result>)");
    const std::regex code(R"(<Code>([^<]*)</Code>)");
    const std::regex value(R"(<Value>([^<]*)</Value>)");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), result); it != std::sregex_iterator(); ++it) {
        const std::string block = it->str();
        std::smatch m;
        if (!std::regex_search(block, m, code)) continue;
        auto& list = values[m[1].str()];
        for (auto v = std::sregex_iterator(block.begin(), block.end(), value); v != std::sregex_iterator(); ++v)
            list.push_back((*v)[1].str());
    }
    return values;
}

ModelRun::ModelRun(std::string fixtureFolder, std::vector<std::string> copied, Settings initial)
    : fixtures(std::move(fixtureFolder)),
      config(ReadFile(fixtures + "config.xml")),
      settings(std::move(initial)),
      copied_(std::move(copied)) {}

void ModelRun::SetUp() {
    for (const std::string& name : copied_) fs::copy_file(fixtures + name, dir / name);
}

RunResult ModelRun::Lumorun(int threads) { return RunOnConfig(LUMORUN_EXE, config, settings, dir.path(), threads); }

std::vector<std::string> ModelRun::RunAndRead(int threads, const std::vector<std::string>& names) {
    ExpectOk(Lumorun(threads));
    return ReadAll(names);
}

std::vector<std::string> ModelRun::SameFilesAtOneAndEightThreads(const std::vector<std::string>& names) {
    const std::vector<std::string> one = RunAndRead(1, names), many = RunAndRead(8, names);
    for (std::size_t f = 0; f < names.size(); ++f) EXPECT_EQ(one[f], many[f]) << names[f];
    return one;
}

std::vector<std::string> ModelRun::RunWritingCache(const std::vector<std::string>& names) {
    settings["@SERIALIZE@"] = "TRUE";
    return RunAndRead(0, names);
}

void ModelRun::ExpectSameFilesFromCache(const std::vector<std::string>& names,
                                        const std::vector<std::string>& expected) {
    const std::string tape = settings.at("@TAPE@");
    WriteFile(dir / tape, KeysOnly(ReadFile(fixtures + tape)));
    settings["@SERIALIZE@"] = "FALSE";
    settings["@USEBIN@"] = "TRUE";
    const std::vector<std::string> cached = RunAndRead(0, names);
    for (std::size_t f = 0; f < names.size(); ++f) EXPECT_EQ(cached[f], expected[f]) << names[f];
}

std::vector<std::string> ModelRun::SameFilesAtThreadsAndFromCache(const std::vector<std::string>& names,
                                                                  const std::string& cacheFile) {
    settings["@SERIALIZE@"] = "TRUE";
    const std::vector<std::string> one = RunAndRead(1, names);
    settings["@SERIALIZE@"] = "FALSE";
    const std::vector<std::string> many = RunAndRead(8, names);
    EXPECT_TRUE(fs::exists(dir / "lumobin" / cacheFile));
    // From the cache: the tape keeps only its keys.
    const std::string tape = settings.at("@TAPE@");
    WriteFile(dir / tape, KeysOnly(Read(tape)));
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
    EXPECT_TRUE(time != std::string::npos && std::regex_match(log.substr(time), std::regex(ErrorRecordPattern(text))) &&
                std::count(log.begin(), log.end(), '\n') == 1)
        << log;
}

void ModelRun::WriteLoans(const std::vector<std::map<int, std::string>>& loans) {
    const auto cells = Cells(SplitLines(ReadFile(fixtures + "tape.csv"))[0]);
    std::string tape;
    int row = 0;
    for (const auto& loan : loans) {
        auto copy = cells;
        copy[0] = std::to_string(++row);
        copy[1] = "L" + std::to_string(row);
        copy[2] = "B" + std::to_string(row);
        copy[3] = "P" + std::to_string(row);
        for (const auto& [position, value] : loan) copy[static_cast<std::size_t>(position)] = value;
        tape += JoinCells(copy) + "\n";
    }
    WriteFile(dir / "tape.csv", tape);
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

std::map<int, std::vector<std::string>> ModelRun::RowsByNumber(const std::string& name) {
    std::map<int, std::vector<std::string>> rows;
    for (const std::string& line : SplitLines(Read(name))) {
        const auto cells = SplitCells(line);
        rows[std::stoi(cells[0])] = std::vector<std::string>(cells.begin() + 1, cells.end());
    }
    return rows;
}

std::string ModelRun::DealValue(const std::string& code) {
    const std::string deal = Read("deal.xml");
    const std::size_t start = deal.find("<Code>" + code + "</Code>");
    EXPECT_NE(start, std::string::npos) << code << "\n" << deal;
    std::smatch value;
    const std::string rest = deal.substr(start, deal.find("</Result>", start) - start);
    EXPECT_TRUE(std::regex_search(rest, value, std::regex("<Value>([^<]*)</Value>"))) << rest;
    return value[1];
}

}  // namespace e2e
