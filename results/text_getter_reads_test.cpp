/*
 * Checks which reports CheckTextGetterReads lets through and the exact wording of each refusal.
 * Small builders assemble a Result as XML text, the fixture parses it and runs the check on what
 * the reader makes of it, and an empty string stands for a report that passed. Two tables of cases
 * drive the tests: the first puts getters straight into operators, the second reaches them through
 * a SubResult. The getters are real names, since the check looks them up in the name tables of
 * ResultFunctorAlgoMethod.
 */
#include "results/text_getter_reads.h"

#include "config/report_definitions.h"
#include "config/testing/config_fragment.h"
#include "core/xml_dom.h"
#include "results/expression_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The Result as the run's reading of the Reports takes it.
class TextGetters : public testing::Test {
protected:
    // Wraps one Result in a minimal Reports document, reads it and gives the refusal, or an empty
    // string when the check passes. The Result must be well-formed XML, as it is pasted in
    // unescaped.
    std::string Failure(const std::string& resultXml) {
        const config_test::Fragment reports =
            parser_
                .ParseMemory("<?xml version=\"1.0\"?><Reports><MainResults>" + resultXml + "</MainResults></Reports>",
                             "t")
                ->getDocumentElement();
        try {
            // Only the first report is checked, so a case holds one Result; at(0) throws when the
            // reader yields none, which fails the test instead of passing as "no refusal".
            CheckTextGetterReads(report_definitions::Read(reports, {}).reports.at(0));
        } catch (const ReportArgumentError& e) {
            // Only the refusal type is caught, so an error of another kind in the XML or its
            // reading is not mistaken for the expected one. The text compared starts at
            // "Calculation", the second string the check hands to the exception.
            return e.Argument();
        }
        return {};
    }
    xmldom::SafeParser parser_;
};

// The target must suit the datatype: for a Value the check looks at this Datatype, for a Matrix1D
// at the target's CellDatatype. With executeFor "AllScenarios" neither counts, and the figure is
// taken as a number.
std::string Result(const std::string& datatype, const std::string& calculations, const std::string& target,
                   const std::string& executeFor = "FirstScenario") {
    return "<Result><Code>r</Code><Run>TRUE</Run><Datatype>" + datatype + "</Datatype><Calculations><ExecuteFor>" +
           executeFor + "</ExecuteFor>" + calculations + "</Calculations>" + target + "</Result>";
}

// Args is raw XML, so several Arg elements can be joined, or an operator nested. Order matters
// when calculations are joined: the last is the report's figure, and a SubResult sees only those
// before it.
std::string Calculation(const std::string& code, const std::string& op, const std::string& args) {
    return "<Calculation><Code>" + code + "</Code><Operator>" + op + "</Operator><Args>" + args +
           "</Args></Calculation>";
}

std::string Getter(const std::string& name) { return "<Arg><AlgoMethod>" + name + "</AlgoMethod></Arg>"; }

const std::string kValue = "<Value/>";
// Differs from kNumberCells in CellDatatype alone, which is what turns the reading from a text for
// each cell into a number.
const std::string kTextCells =
    "<Matrix1D><CellDatatype>TEXT</CellDatatype><Cell><IDX1>1</IDX1><Value/></Cell></Matrix1D>";
const std::string kNumberCells =
    "<Matrix1D><CellDatatype>DECIMAL</CellDatatype><Cell><IDX1>1</IDX1><Value/></Cell></Matrix1D>";

// The forms that hand a getter's text to the writer as it reads it pass;
// every other reads it as a number (0) or reaches no text, and is refused
// naming the calculation, the getter and what reads it.
TEST_F(TextGetters, OnlyTheFormsThatHandTheTextOnPass) {
    // One getter for each combination of forms: this one gives its text whole only, the next by
    // index only, the third both ways. A getter that changes its forms in the name tables changes
    // the refusals expected below.
    const std::string test = "getUKP_TestMaturityConcentration";
    const std::string window = "getUKP_MaxIOMaturityExposureYear";
    const std::string both = "getUKIoTopConcentrationFirstText";
    // An empty refusal means the report passes. The nested ROUND case shows that the check
    // descends into inner operators and names the inner one, not the IIF around it. The
    // AllScenarios case is refused with the scenario wording added.
    const struct {
        std::string xml;
        std::string refusal;  // after "Calculation <code>: AlgoMethod <getter> gives "
    } cases[] = {
        {Result("TEXT", Calculation("v", "GETASSUMPTION", Getter(test)), kValue), ""},
        {Result("MATRIX1D", Calculation("v", "GETASSUMPTION", Getter(window)), kTextCells), ""},
        {Result("MATRIX1D", Calculation("v", "SCALARTOMATRIX1D", Getter(test) + Getter(both)), kTextCells), ""},
        // A number getter, and a text getter in a calculation whose figure
        // is not written, read as the page shows elsewhere.
        {Result("DECIMAL", Calculation("v", "+", Getter("getUKP_appliedPaf") + "<Arg><Val>0</Val></Arg>"), kValue),
         ""},
        {Result("TEXT", Calculation("t", "GETASSUMPTION", Getter(test)) +
                            Calculation("v", "SCALARTOMATRIX1D", "<Arg><SubResult>t</SubResult></Arg>"),
                kTextCells),
         ""},
        {Result("DECIMAL", Calculation("v", "+", Getter(test) + "<Arg><Val>0</Val></Arg>"), kValue),
         "a text, and the operator + reads it as a number: it would read 0"},
        {Result("MATRIX1D",
                Calculation("v", "IIF", "<Arg><Val>1</Val></Arg><Arg><Operator>ROUND</Operator><Args>" +
                                            Getter(both) + "<Arg><Val>2</Val></Arg></Args></Arg><Arg><Val>0</Val></Arg>"),
                kTextCells),
         "a text (whole and by index), and the operator ROUND reads it as a number: it would read 0"},
        {Result("DECIMAL", Calculation("v", "GETASSUMPTION", Getter(test)), kValue),
         "a text through GETASSUMPTION, and the Result writes a number of it: it would write 0"},
        {Result("MATRIX1D", Calculation("v", "GETASSUMPTION", Getter(test)), kNumberCells, "AllScenarios"),
         "a text through GETASSUMPTION, and the Result writes a number of it for each scenario (ExecuteFor "
         "AllScenarios): it would write 0"},
        {Result("TEXT", Calculation("v", "GETASSUMPTION", Getter(window)), kValue),
         "a text by index (one for each IDX1) through GETASSUMPTION, and the Result writes its text whole: it would "
         "write nothing"},
        {Result("MATRIX1D", Calculation("v", "GETASSUMPTION", Getter(test)), kTextCells),
         "a text through GETASSUMPTION, and the Result writes a text for each cell: each cell would be empty"},
        {Result("TEXT", Calculation("v", "SCALARTOMATRIX1D", Getter(test)), kValue),
         "a text through SCALARTOMATRIX1D, and the Result writes one text, which SCALARTOMATRIX1D gives only cell "
         "by cell: it would write nothing"},
        {Result("MATRIX1D", Calculation("v", "SCALARTOMATRIX1D", Getter(window)), kTextCells),
         "a text by index (one for each IDX1), and SCALARTOMATRIX1D reads each argument whole: its cell would be "
         "empty"},
    };
    // Repeats the closing text of the refusals, which is local to the checking source; a change of
    // wording there must be made here and in the next test too.
    const std::string forms =
        ": a text getter is written through GETASSUMPTION, in a Result of Datatype TEXT (the text whole) or of a "
        "Matrix1D of CellDatatype TEXT (the text of each cell's IDX1), or through SCALARTOMATRIX1D in a Matrix1D of "
        "CellDatatype TEXT (each argument whole, a cell)";
    for (const auto& c : cases) {
        const std::string refused = Failure(c.xml);
        if (c.refusal.empty()) {
            EXPECT_EQ(refused, "") << c.xml;
            continue;
        }
        // 11 is the length of "AlgoMethod ", so this is where the getter's name starts.
        const std::size_t getter = refused.find("AlgoMethod ") + 11;
        // The first 23 characters end within "AlgoMethod": they pin the calculation to v and show
        // that the getter is named directly, not through a SubResult.
        EXPECT_EQ(refused.substr(0, 23), "Calculation v: AlgoMeth") << refused;
        // The first space after the getter's name begins " gives ", 7 characters long; what
        // follows is compared in full, so the table need not repeat the getter.
        EXPECT_EQ(refused.substr(refused.find(' ', getter) + 7), c.refusal + forms) << c.xml;
    }
}

// Through a SubResult a text getter reads as it does in its place: a
// calculation that hands the text on (GETASSUMPTION of it) is refused
// where the getter itself would be, named with the getter.
TEST_F(TextGetters, ATextHandedOnThroughASubResultIsReadAsTheGetterIs) {
    // A getter that gives its text whole, so GETASSUMPTION in a TEXT Value and SCALARTOMATRIX1D in
    // text cells both accept it once handed on.
    const std::string test = "getUKP_TestMaturityConcentration";
    const std::string handed = Calculation("t", "GETASSUMPTION", Getter(test));
    const std::string sub = "<Arg><SubResult>t</SubResult></Arg>";
    // Here u hands on what t handed on. The check renames a handed text by its getter at each
    // step, so a refusal for u names the getter and leaves t out.
    const std::string twice = handed + Calculation("u", "GETASSUMPTION", sub);
    // The start shared by the refusals that read t. When v is itself a GETASSUMPTION, "through
    // GETASSUMPTION" stands twice: once for t in this name, once for v.
    const std::string through = "SubResult t (AlgoMethod " + test + " through GETASSUMPTION) gives a text";
    // The last case defines t twice: the sum takes the Code and drops the text recorded for it, so
    // v adds a plain number and passes.
    const struct {
        const char* what;
        std::string xml;
        std::string refusal;  // empty: read
    } cases[] = {
        {"its text whole", Result("TEXT", handed + Calculation("v", "GETASSUMPTION", sub), kValue), ""},
        {"a cell of SCALARTOMATRIX1D",
         Result("MATRIX1D", handed + Calculation("v", "SCALARTOMATRIX1D", sub), kTextCells), ""},
        {"read as a number", Result("DECIMAL", handed + Calculation("v", "+", sub + "<Arg><Val>0</Val></Arg>"), kValue),
         "Calculation v: " + through + ", and the operator + reads it as a number: it would read 0"},
        {"written as a number",
         Result("DECIMAL", handed + Calculation("v", "GETASSUMPTION", sub), kValue),
         "Calculation v: " + through +
             " through GETASSUMPTION, and the Result writes a number of it: it would write 0"},
        // Two SubResults apart, it is still the getter's text.
        {"through two SubResults",
         Result("DECIMAL", twice + Calculation("v", "MAX", "<Arg><SubResult>u</SubResult></Arg>"), kValue),
         "Calculation v: SubResult u (AlgoMethod " + test + " through GETASSUMPTION) gives a text, and the operator "
         "MAX reads it as a number: it would read 0"},
        // A later calculation of the Code that hands on no text hides it.
        {"its Code taken by a number",
         Result("DECIMAL",
                handed + Calculation("t", "+", "<Arg><Val>1</Val></Arg><Arg><Val>2</Val></Arg>") +
                    Calculation("v", "+", sub + "<Arg><Val>0</Val></Arg>"),
                kValue),
         ""},
    };
    const std::string forms =
        ": a text getter is written through GETASSUMPTION, in a Result of Datatype TEXT (the text whole) or of a "
        "Matrix1D of CellDatatype TEXT (the text of each cell's IDX1), or through SCALARTOMATRIX1D in a Matrix1D of "
        "CellDatatype TEXT (each argument whole, a cell)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole message is compared here, since the way the SubResult is named is part of what
        // is tested.
        EXPECT_EQ(Failure(c.xml), c.refusal.empty() ? std::string() : c.refusal + forms);
    }
}

}  // namespace
