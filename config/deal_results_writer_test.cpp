// The deal result XML: sections by run mode, cell markers, Lists moved in,
// save failures. The written file is read back and checked by element path.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_document.h"
#include "config/config_parser.h"
#include "config/name_findings.h"
#include "config/report_definitions.h"
#include "config/run_selection.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"
#include "core/commit/output_file.h"
#include "core/commit/run_files.h"
#include "core/xml_dom.h"

namespace {

using configtest::FixturePath;
using configtest::ScratchDir;

const int kIrlCode = CountryModelCode("IRL");

// Answers that name what was asked, with the markers on fixed indexes:
// cell 3 is deleted, cell 4 moves to 5, cell 6 has no text.
class FakeResults : public DealResultValues {
public:
    std::string FormatResult(const std::string& code, const std::string& dataType) override {
        return code + ":" + dataType;
    }
    std::string FormatResultCell(int idx1, const std::string& code, const std::string& cellDataType) override {
        if (idx1 == 3) return "DELETE";
        if (idx1 == 4) return "SORT5";
        if (idx1 == 6) return "";
        return "cell" + std::to_string(idx1) + ":" + code + ":" + cellDataType;
    }
    std::string FormatSortedResultCell(int index, const std::string& code, const std::string& cellDataType) override {
        return "sorted" + std::to_string(index) + ":" + code + ":" + cellDataType;
    }
    std::string FormatResultCell2D(int idx1, int idx2, const std::string& code) override {
        return "grid" + std::to_string(idx1) + "_" + std::to_string(idx2) + ":" + code;
    }
};

// "path=text" of every element without element children, in document order.
void CollectLeaves(const xercesc::DOMElement* element, const std::string& parent, std::vector<std::string>& out) {
    const std::string path = parent.empty() ? xmldom::Name(element) : parent + "/" + xmldom::Name(element);
    const auto children = xmldom::Children(element);
    if (children.empty()) out.push_back(path + "=" + xmldom::Text(element));
    for (const auto* child : children) CollectLeaves(child, path, out);
}

std::vector<std::string> Leaves(const std::string& path) {
    xmldom::SafeParser parser;
    std::vector<std::string> out;
    CollectLeaves(parser.Parse(path)->getDocumentElement(), "", out);
    return out;
}

// An element as compact XML: no white space between elements, and no
// Calculations (what makes a Result one with a figure).
void Compact(const xercesc::DOMNode* node, std::string& out) {
    for (const xercesc::DOMNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child->getNodeType() == xercesc::DOMNode::TEXT_NODE) {
            const std::string text = xmldom::ToString(child->getNodeValue());
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) out += text;
        } else if (child->getNodeType() == xercesc::DOMNode::ELEMENT_NODE) {
            const std::string tag = xmldom::ToString(child->getNodeName());
            if (tag == "Calculations") continue;
            std::string inner;
            Compact(child, inner);
            out += inner.empty() ? "<" + tag + "/>" : "<" + tag + ">" + inner + "</" + tag + ">";
        }
    }
}

std::string CompactFile(const std::string& path) {
    xmldom::SafeParser parser;
    const xercesc::DOMElement* root = parser.Parse(path)->getDocumentElement();
    std::string inner;
    Compact(root, inner);
    return "<" + xmldom::Name(root) + ">" + inner + "</" + xmldom::Name(root) + ">";
}

// The leaves under one section, without the section's path and without the
// calculations that make each Result one with a figure.
std::vector<std::string> SectionLeaves(const std::vector<std::string>& leaves, const std::string& section) {
    std::vector<std::string> out;
    const std::string prefix = "Reports/" + section + "/";
    for (const auto& leaf : leaves)
        if (leaf.rfind(prefix, 0) == 0 && leaf.find("/Calculations/") == std::string::npos)
            out.push_back(leaf.substr(prefix.size()));
    return out;
}

// The run's reading of the Reports of the Country of `modelCode`, as the run
// mode reads them.
report_definitions::ReportDefinitions Reading(const ConfigParser& parser, int runMode, int modelCode = kIrlCode) {
    const ConfigElement country = SelectedCountry(ConfigElement::Root(parser.RunDocument()), modelCode);
    return report_definitions::Read(country.Child("Model").Child("Reports"), {runMode, false, {}});
}

// The text of the deal result XML from the reading of the Reports of the
// Country of `modelCode` and its Lists.
std::string Text(const ConfigParser& parser, DealResultValues* values, int runMode, const std::string& out = "d.xml",
                 int modelCode = kIrlCode) {
    const ConfigElement country = SelectedCountry(ConfigElement::Root(parser.RunDocument()), modelCode);
    return ConfigParser::DealResultsText(Reading(parser, runMode, modelCode), country.Child("Lists"), values,
                                         {out, {}, 0});
}

void Write(const std::string& config, DealResultValues* values, const std::string& out, int runMode = 0) {
    const ConfigParser parser(config);
    std::ofstream(out, std::ios::binary) << Text(parser, values, runMode, out);
}

// The Country read as a run reads it, and its deal result XML written as
// lumorun writes it: into a file of the run's files, committed at `out`.
void WriteAsRun(const std::string& config, DealResultValues* values, const std::string& out) {
    const ConfigParser parser(config);
    configtest::TestAssumptions assumptions;
    RunSelection selection;
    parser.ReadCountryConfig(assumptions, kIrlCode, selection);
    lumo::files::RunFiles files;
    ConfigParser::WriteDealResults(assumptions, values, out,
                                   [&]() -> lumo::files::OutputFile& { return files.Replace(out); });
    files.Commit();
}

std::vector<std::string> WriteAndRead(const ScratchDir& dir, DealResultValues* values, int runMode) {
    const std::string out = dir.File("deal_result.xml");
    Write(FixturePath("deal_config.xml"), values, out, runMode);
    return Leaves(out);
}

TEST(DealResultsWriter, FillsTheSharedSectionCellByCell) {
    ScratchDir dir;
    FakeResults results;
    const auto leaves = WriteAndRead(dir, &results, 0);
    const std::vector<std::string> expected{
        "Result/Code=rPoolBalance",
        "Result/Datatype=DECIMAL",
        "Result/Run=TRUE",
        "Result/Value=rPoolBalance:DECIMAL",
        "Result/Code=rWAFF",
        "Result/Datatype=DECIMAL",
        // A Result whose Run is not "TRUE" is not filled, wherever the Run
        // stands: its Values keep their placeholders.
        "Result/Value=early",
        "Result/Run=FALSE",
        "Result/Value=late",
        "Result/Code=rRegions",
        "Result/Datatype=MATRIX1D",
        "Result/Run=TRUE",
        "Result/Matrix1D/CellDatatype=DECIMAL",
        "Result/Matrix1D/Cell/IDX1=1",
        "Result/Matrix1D/Cell/Value=cell1:rRegions:DECIMAL",
        "Result/Matrix1D/Cell/IDX1=2",
        "Result/Matrix1D/Cell/Value=cell2:rRegions:DECIMAL",
        // Cell 3 is gone; cell 4 moved to index 5.
        "Result/Matrix1D/Cell/IDX1=5",
        "Result/Matrix1D/Cell/Value=sorted5:rRegions:DECIMAL",
        // An empty figure empties the cell: the placeholder "p" is no figure.
        "Result/Matrix1D/Cell/IDX1=6",
        "Result/Matrix1D/Cell/Value=",
        // A Result with a matrix has its figures there.
        "Result/Value=after matrix",
        // The empty Value element is filled all the same.
        "Result/Code=rCount",
        "Result/Datatype=INTEGER",
        "Result/Run=TRUE",
        "Result/Value=rCount:INTEGER",
        "Result/Code=rGrid",
        "Result/Run=TRUE",
        "Result/Matrix2D/Cell/IDX1=1",
        "Result/Matrix2D/Cell/IDX2=2",
        "Result/Matrix2D/Cell/Value=grid1_2:rGrid",
        "Result/Matrix2D/Cell/IDX1=3",
        "Result/Matrix2D/Cell/IDX2=4",
        "Result/Matrix2D/Cell/Value=grid3_4:rGrid",
        // The SharedResults of the Reports written again, filled as one
        // with the first (no Datatype: the figure's default form).
        "Result/Code=rSecond",
        "Result/Run=TRUE",
        "Result/Value=rSecond:",
    };
    EXPECT_EQ(SectionLeaves(leaves, "SharedResults"), expected);
}

TEST(DealResultsWriter, ListsMovedInFirstAndEveryReportsOfTheRunCountry) {
    ScratchDir dir;
    FakeResults results;
    const auto leaves = WriteAndRead(dir, &results, 0);
    ASSERT_GE(leaves.size(), 2u);
    EXPECT_EQ(leaves[0], "Reports/Lists/List/Code=lstRegion");
    EXPECT_EQ(leaves[1], "Reports/Lists/List/Items/Item/Name=Dublin");
    for (const auto& leaf : leaves) {
        EXPECT_EQ(leaf.find("lstUKOnly"), std::string::npos) << leaf;
        EXPECT_EQ(leaf.find("Assumptions"), std::string::npos) << leaf;
    }
    // The Reports written twice are read as one and written as one: the
    // second copy's Result follows the first's sections, filled.
    const std::vector<std::string> last(leaves.end() - 5, leaves.end());
    EXPECT_EQ(last, (std::vector<std::string>{"Reports/SharedResults/Result/Code=rSecond",
                                              "Reports/SharedResults/Result/Run=TRUE",
                                              "Reports/SharedResults/Result/Value=rSecond:",
                                              "Reports/SharedResults/Result/Calculations/ExecuteFor=FirstScenario",
                                              "Reports/SharedResults/Result/Calculations/Calculation="}));
    // Pretty printed: one element per line.
    EXPECT_NE(configtest::ReadAll(dir.File("deal_result.xml")).find("\n  <Lists>"), std::string::npos);
}

TEST(DealResultsWriter, RunModeChoosesTheSections) {
    ScratchDir dir;
    FakeResults results;
    const struct {
        int mode;
        const char* main;
        const char* surveillance;
        const char* base;
        const char* user;
    } cases[] = {
        {0, "rMain:DECIMAL", "rSurv:DECIMAL", "p", "p"},
        {1, "rMain:DECIMAL", "p", "rBase:DECIMAL", "rUser:DECIMAL"},
        {2, "p", "p", "p", "rUser:DECIMAL"},
        {3, "rMain:DECIMAL", "p", "rBase:DECIMAL", "rUser:DECIMAL"},
        {4, "rMain:DECIMAL", "rSurv:DECIMAL", "p", "p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const auto leaves = WriteAndRead(dir, &results, c.mode);
        const auto value = [&leaves](const std::string& section) {
            const auto l = SectionLeaves(leaves, section);
            return l.empty() ? std::string("?") : l.back().substr(l.back().find('=') + 1);
        };
        EXPECT_EQ(SectionLeaves(leaves, "SharedResults")[3], "Result/Value=rPoolBalance:DECIMAL");
        EXPECT_EQ(value("MainResults"), c.main);
        EXPECT_EQ(value("SurveillianceResults"), c.surveillance);
        EXPECT_EQ(value("BaseRunLumoInvestorResults"), c.base);
        EXPECT_EQ(value("UserRunLumoInvestorResults"), c.user);
        EXPECT_EQ(value("FilterResults"), "p");
    }
}

TEST(DealResultsWriter, WithoutResultsThePlaceholdersStay) {
    ScratchDir dir;
    const auto leaves = WriteAndRead(dir, nullptr, 0);
    EXPECT_EQ(leaves[0], "Reports/Lists/List/Code=lstRegion");
    const auto shared = SectionLeaves(leaves, "SharedResults");
    const std::vector<std::string> matrixCells(shared.begin() + 13, shared.begin() + 23);
    // Every cell stays, none deleted or moved, all with their placeholders.
    EXPECT_EQ(matrixCells, (std::vector<std::string>{
                               "Result/Matrix1D/Cell/IDX1=1", "Result/Matrix1D/Cell/Value=p",
                               "Result/Matrix1D/Cell/IDX1=2", "Result/Matrix1D/Cell/Value=p",
                               "Result/Matrix1D/Cell/IDX1=3", "Result/Matrix1D/Cell/Value=p",
                               "Result/Matrix1D/Cell/IDX1=4", "Result/Matrix1D/Cell/Value=p",
                               "Result/Matrix1D/Cell/IDX1=6", "Result/Matrix1D/Cell/Value=p"}));
    EXPECT_EQ(shared[3], "Result/Value=0");
    EXPECT_EQ(SectionLeaves(leaves, "MainResults").back(), "Result/Value=p");
}

// A run of several logical groups writes one file each from one parser: the
// cells one group deletes, moves and fills, and the Lists it moves in, are
// back as written for the next, whose file is the one a parser of its own
// writes.
TEST(DealResultsWriter, EachFileOfARunIsFilledFromTheDocumentAsWritten) {
    ScratchDir dir;
    FakeResults results;
    const ConfigParser parser(FixturePath("deal_config.xml"));
    const auto reading = Reading(parser, 0);
    const ConfigElement lists = SelectedCountry(ConfigElement::Root(parser.RunDocument()), kIrlCode).Child("Lists");
    const auto fresh = [&](DealResultValues* values) {
        const ConfigParser own(FixturePath("deal_config.xml"));
        return Text(own, values, 0);
    };
    const auto again = [&](DealResultValues* values) {
        return ConfigParser::DealResultsText(reading, lists, values, {"d.xml", {}, 0});
    };
    const std::string filled = again(&results);
    EXPECT_EQ(filled, fresh(&results));
    EXPECT_EQ(again(nullptr), fresh(nullptr));
    EXPECT_EQ(again(&results), filled);
    EXPECT_NE(filled, fresh(nullptr));
    // The document keeps its Lists in the Country for every reader after.
    EXPECT_TRUE(SelectedCountry(ConfigElement::Root(parser.RunDocument()), kIrlCode).Has("Lists"));
}

TEST(DealResultsWriter, ACountryWithoutReportsGetsItsListsAlone) {
    ScratchDir dir;
    const std::string config =
        dir.Write("c.xml", "<R><Country><Code>IRL</Code><Lists><List><Code>l1</Code></List></Lists></Country></R>");
    Write(config, nullptr, dir.File("out.xml"));
    EXPECT_EQ(Leaves(dir.File("out.xml")), std::vector<std::string>{"Reports/Lists/List/Code=l1"});
    // Neither Reports nor Lists: an empty Reports, the same without any
    // document read.
    Write(dir.Write("none.xml", "<R><Country><Code>IRL</Code></Country></R>"), nullptr, dir.File("none_out.xml"));
    EXPECT_EQ(Leaves(dir.File("none_out.xml")), std::vector<std::string>{"Reports="});
    EXPECT_EQ(ConfigParser::DealResultsText({}, {}, nullptr, {"d.xml", {}, 0}),
              configtest::ReadAll(dir.File("none_out.xml")));
}

// Lists written in two carry every list of both, in the order read.
TEST(DealResultsWriter, ListsWrittenInTwoGiveEveryList) {
    ScratchDir dir;
    const std::string config = dir.Write(
        "c.xml", "<R><Country><Code>IRL</Code><Lists><List><Code>l1</Code></List><Spectrum><Code>s1</Code></Spectrum>"
                 "</Lists><Model/><Lists><List><Code>l2</Code></List></Lists></Country></R>");
    Write(config, nullptr, dir.File("out.xml"));
    EXPECT_EQ(Leaves(dir.File("out.xml")),
              (std::vector<std::string>{"Reports/Lists/List/Code=l1", "Reports/Lists/Spectrum/Code=s1",
                                        "Reports/Lists/List/Code=l2"}));
}

// A matrix, a Reports or a Lists written in parts is written back in its
// parts: each cell is filled, or deleted, in the part that holds it, and
// every part keeps its other cells; the Reports and the Lists, read as one,
// are written as one.
TEST(DealResultsWriter, WhatIsWrittenInPartsIsFilledInItsParts) {
    const auto cell = [](int idx1) {
        return "<Cell><IDX1>" + std::to_string(idx1) + "</IDX1><Value>p</Value></Cell>";
    };
    const auto filled = [](int idx1, const std::string& value) {
        return "<Cell><IDX1>" + std::to_string(idx1) + "</IDX1><Value>" + value + "</Value></Cell>";
    };
    const std::string calculations =
        "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation/></Calculations>";
    const auto result = [&](const std::string& code, const std::string& body) {
        return "<Result><Code>" + code + "</Code><Run>TRUE</Run>" + calculations + body + "</Result>";
    };
    const auto main = [](const std::string& results) {
        return "<Model><Reports><MainResults>" + results + "</MainResults></Reports></Model>";
    };
    const auto written = [](const std::string& results) {
        return "<Reports><MainResults>" + results + "</MainResults></Reports>";
    };
    const std::string decimal = "<CellDatatype>DECIMAL</CellDatatype>";
    // FakeResults: cell 3 is deleted, cell 4 moves to 5, cell 6 has an
    // empty figure, which empties its placeholder.
    const struct {
        const char* what;
        std::string country;
        std::string expected;
    } cases[] = {
        {"a Matrix1D in two parts: a cell of the first deleted, one of the second moved",
         main(result("rM", "<Matrix1D>" + decimal + cell(1) + cell(3) + "</Matrix1D><Matrix1D>" + cell(4) + cell(5) +
                               "</Matrix1D>")),
         written("<Result><Code>rM</Code><Run>TRUE</Run><Matrix1D>" + decimal + filled(1, "cell1:rM:DECIMAL") +
                 "</Matrix1D><Matrix1D>" + filled(5, "sorted5:rM:DECIMAL") + filled(5, "cell5:rM:DECIMAL") +
                 "</Matrix1D></Result>")},
        {"a Matrix1D in three parts: the middle part loses its one cell and stays",
         main(result("rM", "<Matrix1D>" + cell(1) + "</Matrix1D><Matrix1D>" + cell(3) + "</Matrix1D><Matrix1D>" +
                               decimal + cell(6) + cell(2) + "</Matrix1D>")),
         written("<Result><Code>rM</Code><Run>TRUE</Run><Matrix1D>" + filled(1, "cell1:rM:DECIMAL") +
                 "</Matrix1D><Matrix1D/><Matrix1D>" + decimal + "<Cell><IDX1>6</IDX1><Value/></Cell>" +
                 filled(2, "cell2:rM:DECIMAL") +
                 "</Matrix1D></Result>")},
        {"a Matrix2D in two parts",
         main(result("rG", "<Matrix2D><Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value>p</Value></Cell></Matrix2D>"
                           "<Matrix2D><Cell><IDX1>3</IDX1><IDX2>4</IDX2><Value>p</Value></Cell></Matrix2D>")),
         written("<Result><Code>rG</Code><Run>TRUE</Run>"
                 "<Matrix2D><Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value>grid1_2:rG</Value></Cell></Matrix2D>"
                 "<Matrix2D><Cell><IDX1>3</IDX1><IDX2>4</IDX2><Value>grid3_4:rG</Value></Cell></Matrix2D></Result>")},
        {"the Model, its Reports and the Lists in two, a matrix in parts in the second Reports",
         "<Lists><List><Code>l1</Code></List></Lists><Model><Reports><MainResults>" +
             result("rA", "<Datatype>DECIMAL</Datatype><Value>p</Value>") +
             "</MainResults></Reports><Reports><SharedResults>" +
             result("rB", "<Matrix1D>" + decimal + cell(3) + "</Matrix1D><Matrix1D>" + cell(1) + "</Matrix1D>") +
             "</SharedResults></Reports></Model><Lists><List><Code>l2</Code></List></Lists><Model><Reports>"
             "<MainResults>" + result("rC", "<Value>p</Value>") + "</MainResults></Reports></Model>",
         "<Reports><Lists><List><Code>l1</Code></List><List><Code>l2</Code></List></Lists><MainResults>"
         "<Result><Code>rA</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype><Value>rA:DECIMAL</Value></Result>"
         "</MainResults><SharedResults><Result><Code>rB</Code><Run>TRUE</Run><Matrix1D>" + decimal +
             "</Matrix1D><Matrix1D>" + filled(1, "cell1:rB:DECIMAL") + "</Matrix1D></Result></SharedResults>"
             "<MainResults><Result><Code>rC</Code><Run>TRUE</Run><Value>rC:</Value></Result></MainResults>"
             "</Reports>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        FakeResults results;
        const std::string out = dir.File("deal.xml");
        WriteAsRun(dir.Write("c.xml", "<R><Country><Code>IRL</Code>" + c.country + "</Country></R>"), &results, out);
        EXPECT_EQ(CompactFile(out), c.expected);
    }
}

// A comment or processing instruction inside a text would be written on a
// line of its own, breaking the text it stands in: the text is written
// whole, as the run read it; one between elements stays as it is.
TEST(DealResultsWriter, ATextIsWrittenWholeWhateverStandsInsideIt) {
    ScratchDir dir;
    FakeResults results;
    const std::string out = dir.File("deal.xml");
    WriteAsRun(dir.Write("c.xml", "<R><Country><Code>IRL</Code><Model><Reports><MainResults><!-- the pool -->"
                                  "<Result><Code>rPool<?note?>Balance</Code><Run>TRUE</Run><Datatype>DEC<!-- x -->IMAL"
                                  "</Datatype><Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation/>"
                                  "</Calculations><Value>p</Value><Note><!-- kept -->text</Note></Result>"
                                  "</MainResults></Reports></Model></Country></R>"),
               &results, out);
    const std::string text = configtest::ReadAll(out);
    EXPECT_NE(text.find("<Code>rPoolBalance</Code>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Datatype>DECIMAL</Datatype>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Value>rPoolBalance:DECIMAL</Value>"), std::string::npos) << text;
    EXPECT_NE(text.find("<Note>text</Note>"), std::string::npos) << text;
    EXPECT_NE(text.find("<!-- the pool -->"), std::string::npos) << text;
}

TEST(DealResultsWriter, AFileThatCannotBeSavedEndsTheRunAfterItsMessage) {
    ScratchDir dir;
    FakeResults results;
    testing::internal::CaptureStdout();
    EXPECT_THROW(WriteAsRun(FixturePath("deal_config.xml"), &results, dir.File("no_such_folder/deal.xml")),
                 ConfigReadError);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("Exception message is: \n", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(dir.File("no_such_folder/deal.xml")));
}

TEST(DealResultsWriter, AnUnreadableConfigurationWritesNoFile) {
    ScratchDir dir;
    const std::string config = dir.Write("c.xml", "<R><Country><Code>IRL</Code></R>");
    testing::internal::CaptureStderr();
    EXPECT_THROW(WriteAsRun(config, nullptr, dir.File("out.xml")), ConfigReadError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "An error occurred during parsing\n \n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.xml")));
}

// Figures that came out as no number: one per cell asked for, by code and
// cell, the others numbers.
class NoNumberResults : public DealResultValues {
public:
    std::string FormatResult(const std::string& code, const std::string&) override {
        if (code == "rSLTV") return "inf";
        return code == "rLast" ? "-nan" : "0.5000000000";
    }
    std::string FormatResultCell(int idx1, const std::string& code, const std::string&) override {
        if (code == "rWALS" && idx1 == 2) return "-nan";
        if (code == "rVector" && idx1 == 3) return "nan";
        if (code == "rText") return "nan";  // a text cell that reads "nan" is a text like any other
        return "0.2500000000";
    }
    std::string FormatSortedResultCell(int, const std::string&, const std::string&) override { return "1"; }
    std::string FormatResultCell2D(int idx1, int idx2, const std::string&) override {
        return idx1 == 1 && idx2 == 2 ? "-inf" : "0.1250000000";
    }
};

// The Pool figure findings kept.
std::vector<std::string> FigureFindings() {
    std::vector<std::string> texts;
    for (const std::string& text : name_findings::Texts())
        if (text.starts_with("Pool figure ")) texts.push_back(text);
    return texts;
}

// Named with the scenarios of lstStressScenarios as the run read the list:
// wherever its items stand, in the configuration or in the list's file.
TEST(DealResultsWriter, AFigureThatIsNoNumberIsNamedWithTheScenariosOfTheRun) {
    const auto cells = [](int n) {
        std::string xml;
        for (int i = 1; i <= n; ++i) xml += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value/></Cell>";
        return xml;
    };
    const std::string item1 = "<Item><Name>AAA</Name><ID>1</ID></Item>";
    const std::string items23 = "<Item><Name>AA</Name><ID>2</ID></Item><Item><Name>BBB</Name><ID>3</ID></Item>";
    const std::string file = "<ExternalSource><File>scenarios.csv</File></ExternalSource>";
    const auto list = [](const std::string& items) {
        return "<List><Code>lstStressScenarios</Code><Items>" + items + "</Items></List>";
    };
    const struct {
        const char* what;
        std::string lists;
        // The list's file lstStressScenarios.csv; none when empty.
        std::string fileLines;
    } cases[] = {
        {"in the Items", "<Lists>" + list(item1 + items23) + "</Lists>", ""},
        {"in the second of two Lists", "<Lists><List><Code>lstOther</Code></List></Lists><Lists>" +
                                           list(item1 + items23) + "</Lists>", ""},
        {"in the Items written in two", "<Lists><List><Code>lstStressScenarios</Code><Items>" + item1 +
                                            "</Items><Items>" + items23 + "</Items></List></Lists>", ""},
        {"in the list's file", "<Lists>" + list(file) + "</Lists>", "AAA,1\nAA,2\nBBB,3\n"},
        {"in the Items and the file", "<Lists>" + list(item1 + file) + "</Lists>", "AA,2\nBBB,3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        name_findings::Clear();
        ScratchDir dir;
        if (!c.fileLines.empty()) dir.Write("lstStressScenarios.csv", c.fileLines);
        const std::string config = dir.Write(
            "config.xml",
            "<Root><Country><Code>IRL</Code><RunOptions><LargeAssumptionFilesPath>" + dir.File("") +
                "</LargeAssumptionFilesPath></RunOptions>" + c.lists +
                "<Model><Reports><MainResults>"
                "<Result><Code>rSLTV</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype>"
                "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation/></Calculations><Value/></Result>"
                "<Result><Code>rLast</Code><Run>TRUE</Run><Datatype>DECIMAL</Datatype>"
                "<Calculations><ExecuteFor>LastScenario</ExecuteFor><Calculation/></Calculations><Value/></Result>"
                "<Result><Code>rWALS</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype>"
                "<Calculations><ExecuteFor>AllScenarios</ExecuteFor><Calculation/></Calculations>"
                "<Matrix1D><CellDatatype>DECIMAL</CellDatatype>" + cells(3) + "</Matrix1D></Result>"
                "<Result><Code>rVector</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype>"
                "<Calculations><ExecuteFor>SecondScenario</ExecuteFor><Calculation/></Calculations>"
                "<Matrix1D><CellDatatype>DECIMAL</CellDatatype>" + cells(4) + "</Matrix1D></Result>"
                "<Result><Code>rText</Code><Run>TRUE</Run><Datatype>MATRIX1D</Datatype>"
                "<Calculations><ExecuteFor>FirstScenario</ExecuteFor><Calculation/></Calculations>"
                "<Matrix1D><CellDatatype>TEXT</CellDatatype>" + cells(1) + "</Matrix1D></Result>"
                "<Result><Code>rGrid</Code><Run>TRUE</Run><Datatype>MATRIX2D</Datatype>"
                "<Calculations><ExecuteFor>AllScenarios</ExecuteFor><Calculation/></Calculations>"
                "<Matrix2D><Cell><IDX1>1</IDX1><IDX2>2</IDX2><Value/></Cell><Cell><IDX1>2</IDX1><IDX2>2</IDX2>"
                "<Value/></Cell></Matrix2D></Result>"
                "</MainResults></Reports></Model></Country></Root>");
        NoNumberResults results;
        const std::string out = dir.File("deal.xml");
        WriteAsRun(config, &results, out);
        EXPECT_EQ(FigureFindings(),
                  (std::vector<std::string>{
                      "Pool figure rSLTV of " + out +
                          ", scenario AAA (ExecuteFor FirstScenario): inf, not a finite number",
                      "Pool figure rLast of " + out +
                          ", scenario BBB (ExecuteFor LastScenario): -nan, not a finite number",
                      "Pool figure rWALS of " + out + ", scenario AA (IDX1 2): -nan, not a finite number",
                      "Pool figure rVector of " + out +
                          ", IDX1 3, scenario AA (ExecuteFor SecondScenario): nan, not a finite number",
                      "Pool figure rGrid of " + out + ", scenario AA (IDX1 1, IDX2 2): -inf, not a finite number"}));
        EXPECT_EQ(name_findings::CountNonFiniteFigures(), 5u);
        // The file holds the figures as they came out.
        const auto leaves = Leaves(out);
        EXPECT_NE(std::find(leaves.begin(), leaves.end(), "Reports/MainResults/Result/Value=inf"), leaves.end());
    }
    name_findings::Clear();
}

}  // namespace
