/*
 * Checks the trees that BuildCalculation makes from calculation XML and the texts of its failures.
 * The fixture wraps a fragment in a whole Reports document, has report_definitions::Read take it,
 * and builds it against Source, which answers with fixed leaves instead of a loan table, lists and
 * assumptions. Failure turns a thrown error into one string to compare. Nodes gather in the
 * fixture's `nodes`, and gtest makes a fresh fixture for each test, so counts of them start from
 * zero every time.
 */
#include "results/expression_builder.h"

#include "config/report_definitions.h"
#include "core/xml_dom.h"
#include "results/testing/test_leaves.h"

#include "config/testing/config_fragment.h"
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace {

using testleaves::Column;

// Columns "bal" (1, 2, 3) and "code" (list codes); sub-results by Code.
class Source : public ReportArgumentSource {
public:
    // A column of any other name gives null, which the builder has to report as a Var that names
    // nothing.
    std::unique_ptr<ResultFunctorBase> MakeVar(const std::string& column) override {
        if (column == "bal") return std::make_unique<Column>(std::vector<double>{1, 2, 3});
        if (column == "code") return std::make_unique<Column>(std::vector<double>{3, 4, 5}, 5);
        return nullptr;
    }
    // The name is ignored here and in the three methods below, so every spectrum, list, assumption
    // and getter is found. A test of unknown names has to override them.
    std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string&) override {
        return std::make_unique<testleaves::Spectrum>(std::vector<double>{0, 10});
    }
    std::unique_ptr<ResultFunctorBase> MakeList(const std::string&) override {
        return std::make_unique<testleaves::List>(std::vector<std::string>{"a", "b"});
    }
    std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string&) override {
        return std::make_unique<testleaves::Numbers>(std::vector<double>{}, 0.5);
    }
    std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string&) override {
        return std::make_unique<testleaves::Algo>();
    }
    // Notes the scenario it was asked for, so that a test can see what the builder passed on. The
    // scenario plays no part in the lookup itself.
    ResultFunctorBase* FindSubResult(const std::string& code, int scenario) override {
        lastScenario = scenario;
        auto it = subResults.find(code);
        return it == subResults.end() ? nullptr : it->second;
    }
    // Knows one report, rEarlier, whose node a test must first put into subResults under
    // "earlier"; without it `at` throws. For any other report it throws a text of its own, which
    // the builder is expected to replace.
    ResultFunctorBase* FindReportResult(const std::string& report, int, const std::string& calc,
                                        const std::string& keyword) override {
        if (report == "rEarlier") return subResults.at("earlier");
        throw std::runtime_error("REPORTCALC," + calc + ", " + keyword + ", " + report);
    }
    // Bare pointers to nodes that the tests keep as locals; neither the source nor the tree
    // releases them.
    std::map<std::string, ResultFunctorBase*> subResults;
    // Stays -1 until FindSubResult is called, a value that no test passes as a scenario.
    int lastScenario = -1;
};

class Builder : public testing::Test {
protected:
    // The calculation as the run's reading of the Reports takes it.
    report_definitions::Calculation Read(const std::string& calculationXml) {
        // The fragment becomes the one calculation of the one report rTest, which is why the first
        // of each is taken below. There `at` throws when the reading yields none, instead of
        // reaching past the end.
        const config_test::Fragment reports =
            parser_
                .ParseMemory("<?xml version=\"1.0\"?><Reports><MainResults><Result><Code>rTest</Code><Calculations>"
                             "<ExecuteFor>FirstScenario</ExecuteFor>" +
                                 calculationXml + "</Calculations></Result></MainResults></Reports>",
                             "t")
                ->getDocumentElement();
        return report_definitions::Read(reports, {}).reports.at(0).calculations.at(0);
    }
    // Keeps the tree's nodes in the fixture, so the returned root is valid to the end of the test.
    ResultFunctorExpr* Build(const std::string& calculationXml, int scenario = 0) {
        return BuildCalculation(source, nodes, Read(calculationXml), scenario, "rTest");
    }
    // The failure's text, and for an argument that names nothing ": " and
    // what it names nothing of.
    std::string Failure(const std::string& calculationXml) {
        // ReportArgumentError comes first because std::exception is its base and would catch it
        // too, without the Argument() half. A build that does not fail returns "no failure", so it
        // shows up as a difference in the text. Errors thrown by Read are caught here as well.
        try {
            Build(calculationXml);
        } catch (const ReportArgumentError& e) {
            return std::string(e.what()) + ": " + e.Argument();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no failure";
    }
    xmldom::SafeParser parser_;
    Source source;
    ExpressionNodes nodes;
};

TEST_F(Builder, NestedOperatorsFormOneTree) {
    // bal + IIF(code IN (3, 5), 100, 0)
    auto* root = Build(
        "<Calculation><Code>c1</Code><Operator>+</Operator><Args>"
        "<Arg><Var>bal</Var></Arg>"
        "<Arg><Operator>IIF</Operator><Args>"
        "  <Arg><Operator>IN</Operator><Args><Arg><Var>code</Var></Arg><Arg><Val>3</Val></Arg>"
        "       <Arg><Val>5</Val></Arg></Args></Arg>"
        "  <Arg><Val>100</Val></Arg><Arg><Val>0</Val></Arg></Args></Arg>"
        "</Args></Calculation>");
    ASSERT_NE(root, nullptr);
    // Row by row: code 3 is in the list, so 1 + 100 = 101; code 4 is not, so 2 + 0 = 2; code 5 is,
    // so 3 + 100 = 103.
    EXPECT_EQ(root->CalcDatarow(0), 101);
    EXPECT_EQ(root->CalcDatarow(1), 2);
    EXPECT_EQ(root->CalcDatarow(2), 103);
    EXPECT_EQ(root->ReportCode(), "rTest");
    ASSERT_EQ(nodes.operators.size(), 3u);  // IN, IIF, + in creation order of completion
    EXPECT_EQ(nodes.operators.back(), root);
    // The report code has to reach the nested operators too, not the root alone.
    for (auto* op : nodes.operators) EXPECT_EQ(op->ReportCode(), "rTest");
}

// Each child of an Arg becomes an argument of its own, in document order: 10 - 4 gives 6, where
// the reverse order would give -6.
TEST_F(Builder, OneArgWithTwoChildrenAddsTwoArguments) {
    auto* root = Build("<Calculation><Operator>-</Operator><Args><Arg><Val>10</Val><Val>4</Val></Arg>"
                       "</Args></Calculation>");
    EXPECT_EQ(root->GetResult(), 6);
    EXPECT_EQ(root->Args().size(), 2u);
}

TEST_F(Builder, ValsAreTheNumberAndSwitchTheReadingTookAndValTextsTheirText) {
    const struct {
        const char* text;
        double number;
        bool flag;
    } cases[] = {{"TRUE", 1, true}, {"FALSE", 0, false}, {"1", 1, false}, {"-3e2", -300, false}};
    for (const auto& c : cases) {
        // IIF only serves to hold the Val under test as its first argument; 5 and 7 are there to
        // make up the three operands it takes.
        ResultFunctorExpr* root =
            Build("<Calculation><Operator>IIF</Operator><Args><Arg><Val>" + std::string(c.text) +
                  "</Val></Arg><Arg><Val>5</Val></Arg><Arg><Val>7</Val></Arg></Args></Calculation>");
        ResultFunctorBase& v = *root->Args().front();
        // The index 7 and the row 3 are arbitrary, since a constant gives the same number
        // everywhere. TRUE and 1 share the number 1, and only the flag tells them apart: as a
        // condition, 1 is false. The integer readings stay 0 in all four cases, even for -300.
        EXPECT_EQ(v.GetResult(), c.number) << c.text;
        EXPECT_EQ(v.GetResultAt(7), c.number) << c.text;
        EXPECT_EQ(v.CalcDatarow(3), c.number) << c.text;
        EXPECT_EQ(v.GetBoolResult(), c.flag) << c.text;
        EXPECT_EQ(v.GetIntResult(), 0) << c.text;
        EXPECT_EQ(v.CalcIntDatarow(0), 0) << c.text;
    }
    ResultFunctorValText t("abc");
    EXPECT_EQ(t.GetTextResult(), "abc");
    EXPECT_EQ(t.CalcTextDatarow(9), "abc");
    // The reading by index is empty, although the whole and the row readings give the text.
    EXPECT_EQ(t.GetTextResultAt(1), "");
}

TEST_F(Builder, SubResultsAreSharedNodesOfTheSameScenario) {
    // A node outside the tree, as a calculation built earlier would be. The product 7 * 3 = 21
    // shows that it is read through the pointer, and the scenario 4 given to Build has to arrive
    // at FindSubResult.
    testleaves::Numbers shared({}, 7);
    source.subResults["sub"] = &shared;
    auto* root =
        Build("<Calculation><Operator>*</Operator><Args><Arg><SubResult>sub</SubResult><Val>3</Val></Arg></Args>"
              "</Calculation>",
              4);
    EXPECT_EQ(root->GetResult(), 21);
    EXPECT_EQ(source.lastScenario, 4);
    EXPECT_EQ(nodes.owned.size(), 2u);  // the operator and the constant; the sub-result is not owned here
}

// A missing Args gives null and no error, whereas an empty Args for the same SUM is refused
// further down for giving 0 arguments.
TEST_F(Builder, CalculationWithoutArgsYieldsNoNode) {
    EXPECT_EQ(Build("<Calculation><Code>c</Code><Operator>SUM</Operator></Calculation>"), nullptr);
}

TEST_F(Builder, DefinitionFailures) {
    // The expected text depends on where the failure arises. An unknown keyword of the outermost
    // operator keeps its bare text, and a failure among the arguments becomes REPORTCALCDEF with
    // code and keyword. An explanation after a colon appears only for a ReportArgumentError, so
    // the nested Args, the Result and the TOP cases, which fail with plain errors, end at the
    // keyword.
    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<Calculation><Code>c</Code><Operator>FOO</Operator><Args/></Calculation>",
         "ResultFunctorbase - unknown operation: FOO"},
        // A Calculation without "Operator" has no keyword.
        {"<Calculation><Code>c</Code><Args/></Calculation>", "ResultFunctorbase - unknown operation: "},
        // A nested "Args" without an "Operator" in its Arg.
        {"<Calculation><Code>c</Code><Operator>+</Operator><Args><Arg><Args/></Arg></Args></Calculation>",
         "REPORTCALCDEF,c,+"},
        {"<Calculation><Code>c</Code><Operator>SUM</Operator><Args><Arg><Var>nope</Var></Arg></Args>"
         "</Calculation>",
         "REPORTCALCDEF,c,SUM: Var nope names no column of the loan table: no field of RezaDedi and no calculated "
         "column of the model has this Code"},
        {"<Calculation><Code>c</Code><Operator>SUM</Operator><Args><Arg><SubResult>nope</SubResult></Arg>"
         "</Args></Calculation>",
         "REPORTCALCDEF,c,SUM: SubResult nope names no Calculation before it in the report"},
        {"<Calculation><Code>c</Code><Operator>SUM</Operator><Args><Arg><Result>rLater</Result></Arg></Args>"
         "</Calculation>",
         "REPORTCALCDEF,c,SUM"},
        {"<Calculation><Code>c</Code><Operator>TOP</Operator><Args><Arg><Val>60000</Val><Var>bal</Var></Arg>"
         "</Args></Calculation>",
         "REPORTCALCDEF,c,TOP"},
    };
    for (const auto& c : cases) EXPECT_EQ(Failure(c.xml), c.text) << c.xml;
}

TEST_F(Builder, ResultArgumentsReachEarlierReports) {
    testleaves::Numbers earlier({}, 40);
    // Must be in place before Build, because the source is asked while the tree is being built;
    // the value 40 is read only at GetResult, giving 40 + 2 = 42.
    source.subResults["earlier"] = &earlier;
    auto* root = Build("<Calculation><Operator>+</Operator><Args><Arg><Result>rEarlier</Result><Val>2</Val>"
                       "</Arg></Args></Calculation>");
    EXPECT_EQ(root->GetResult(), 42);
}

// An operator given fewer arguments than it takes would be evaluated
// without its operands; one given more would ignore the rest. Either is a
// definition error that names the calculation, the operator and the counts,
// a nested operator as well.
TEST_F(Builder, ArgumentCountsOutsideAnOperatorsAreRefused) {
    // In the second case + has its two operands and the nested ROUND is one short: the prefix
    // names the outer +, while the explanation still speaks of ROUND. In the LISTSUM case two
    // arguments would do if the first were a Var; with a List first it takes three.
    const struct {
        const char* xml;
        const char* text;
    } cases[] = {
        {"<Calculation><Code>v</Code><Operator>/</Operator><Args><Arg><Val>1</Val></Arg></Args></Calculation>",
         "REPORTCALCDEF,v,/: Calculation v: the operator / takes 2 arguments, and its Args give 1"},
        {"<Calculation><Code>v</Code><Operator>+</Operator><Args><Arg><Var>bal</Var></Arg><Arg><Operator>ROUND"
         "</Operator><Args><Arg><Var>bal</Var></Arg></Args></Arg></Args></Calculation>",
         "REPORTCALCDEF,v,+: Calculation v: the operator ROUND takes 2 arguments, and its Args give 1"},
        {"<Calculation><Code>v</Code><Operator>IIF</Operator><Args><Arg><Val>1</Val><Val>2</Val><Val>3</Val>"
         "<Val>4</Val></Arg></Args></Calculation>",
         "REPORTCALCDEF,v,IIF: Calculation v: the operator IIF takes 3 arguments, and its Args give 4"},
        {"<Calculation><Code>v</Code><Operator>LISTSUM</Operator><Args><Arg><List>lstX</List><Var>bal</Var></Arg>"
         "</Args></Calculation>",
         "REPORTCALCDEF,v,LISTSUM: Calculation v: the operator LISTSUM takes 2 arguments when the first is a Var "
         "and 3 otherwise, and its Args give 2, the first not a Var"},
        {"<Calculation><Code>v</Code><Operator>SUM</Operator><Args/></Calculation>",
         "REPORTCALCDEF,v,SUM: Calculation v: the operator SUM takes 1 argument, and its Args give 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Failure(c.xml), c.text) << c.xml;
}

// An argument that names nothing of what the run has is named with what it
// is not: a getter or assumption name that differs only in letter case
// from one is named with it.
TEST_F(Builder, ArgumentsThatNameNothingSayWhatTheyAreNot) {
    // Answers null for the four kinds that Source accepts under any name. MakeVar is left alone,
    // as an unknown column is already among the DefinitionFailures.
    class Nothing : public Source {
    public:
        std::unique_ptr<ResultFunctorBase> MakeSpectrum(const std::string&) override { return nullptr; }
        std::unique_ptr<ResultFunctorBase> MakeList(const std::string&) override { return nullptr; }
        std::unique_ptr<ResultFunctorBase> MakeAssumption(const std::string&) override { return nullptr; }
        std::unique_ptr<ResultFunctorBase> MakeAlgoMethod(const std::string&) override { return nullptr; }
    } nothing;
    // Getters and assumptions each come twice: a name that is wrong only in its letter case gets
    // the hint, while one with other letters, such as aDateRn without its u, gets none. Lists and
    // spectra are refused without a hint.
    const struct {
        const char* argument;
        const char* names;
    } cases[] = {
        {"<AlgoMethod>getNED_NHG_FF_reduction</AlgoMethod>",
         "AlgoMethod getNED_NHG_FF_reduction names no pool result of a model's getters (getNED_NHG_FF_Reduction "
         "differs only in letter case)"},
        {"<AlgoMethod>getNothing</AlgoMethod>", "AlgoMethod getNothing names no pool result of a model's getters"},
        {"<Assumption>aDateRn</Assumption>",
         "Assumption aDateRn names no assumption or report value that a report reads"},
        {"<Assumption>adaterun</Assumption>",
         "Assumption adaterun names no assumption or report value that a report reads (aDateRun differs only in "
         "letter case)"},
        {"<List>lstNone</List>", "List lstNone names no list of Lists"},
        {"<Spectrum>lstLTVBand</Spectrum>", "Spectrum lstLTVBand names no spectrum of Lists"},
    };
    for (const auto& c : cases) {
        try {
            // Called directly because Build is tied to the fixture's own source. The Val 0 gives +
            // its second operand, so the unknown name is the only thing wrong with the definition.
            BuildCalculation(nothing, nodes,
                             Read("<Calculation><Code>c</Code><Operator>+</Operator><Args><Arg>" +
                                  std::string(c.argument) + "</Arg><Arg><Val>0</Val></Arg></Args></Calculation>"),
                             0, "rTest");
            // Reached when nothing was thrown. ADD_FAILURE does not leave the test, so the
            // remaining cases still run.
            ADD_FAILURE() << c.argument;
        } catch (const ReportArgumentError& e) {
            EXPECT_STREQ(e.what(), "REPORTCALCDEF,c,+");
            EXPECT_EQ(e.Argument(), c.names);
        }
    }
}

}  // namespace
