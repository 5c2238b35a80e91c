// What each chunk's run manager receives from the configuration, and the
// Reports of the secured model file.

#include <gtest/gtest.h>

#include "config/assumptions.h"
#include "config/config_parser.h"
#include "config/report_definitions.h"
#include "config/secure_model_file.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"
#include "core/xml_dom.h"

namespace {

using configtest::ScratchDir;

// Records each call as "<operation>:<the codes it receives>".
class Recorder : public ModelDefinitionReceiver {
public:
    std::vector<std::string> calls;

    void ReadFieldDefinitions(const std::vector<FieldDefinition>& fields, bool notVisible) override {
        std::vector<std::string> codes;
        for (const FieldDefinition& field : fields) codes.push_back(field.code);
        calls.push_back(std::string(notVisible ? "hidden:" : "fields:") + Joined(codes));
    }
    void ReadOverriddenFields(const OverriddenFieldCodes& codes) override {
        calls.push_back("overridden:" + Joined(codes.input));
    }
    void ReadCalculatedFields(const std::vector<CalculatedFieldSetting>& settings) override {
        std::vector<std::string> codes;
        for (const CalculatedFieldSetting& setting : settings) codes.push_back(setting.code);
        calls.push_back("calculated:" + Joined(codes));
    }

private:
    static std::string Joined(const std::vector<std::string>& codes) {
        std::string texts;
        for (const std::string& code : codes) texts += (texts.empty() ? "" : ",") + code;
        return texts;
    }
};

std::string Reports(const std::string& code) {
    return "<Reports><MainResults><Result><Code>" + code + "</Code></Result></MainResults></Reports>";
}

// The IRL Country's sections in an order of their own, one section written
// twice, one element before its Code.
const std::string kConfig =
    "<Root><General/>"
    "<Country><Code>UK</Code><RezaDedi><FieldsAndBaseValidation><Tag><Code>uk</Code></Tag></FieldsAndBaseValidation></RezaDedi>"
    "<Model>" + Reports("uk") + "</Model></Country>"
    "<Country><RunOptions><CalculatedFields><Tag><Code>c1</Code></Tag></CalculatedFields></RunOptions>"
    "<RezaDedi><FieldsAndBaseValidation><Tag><Code>before code</Code></Tag></FieldsAndBaseValidation></RezaDedi>"
    "<Model>" + Reports("r1") + "<OverriddenFields><InputFields><Tag><Code>o1</Code></Tag></InputFields></OverriddenFields></Model>"
    "<Code>IRL</Code>"
    "<RezaDedi><FieldsAndBaseValidation><Tag><Code>f1</Code></Tag></FieldsAndBaseValidation>"
    "<FieldsNotVisible><Tag><Code>h1</Code></Tag></FieldsNotVisible>"
    "<FieldsAndBaseValidation><Tag><Code>f2</Code></Tag></FieldsAndBaseValidation></RezaDedi></Country></Root>";

const int kIrlModel = CountryModelCode("IRL");

TEST(ModelDefinitionReader, RoutesTheRunCountrysSections) {
    ScratchDir dir;
    const ConfigParser parser(dir.Write("run.xml", kConfig));
    // The sections are read by name, the fields before what names them, a
    // section written twice read whole; the Reports are read once a run,
    // with the Country's settings, not for each chunk.
    for (int chunk = 0; chunk < 2; ++chunk) {
        Recorder r;
        parser.ReadModelDefinition(r, kIrlModel);
        EXPECT_EQ(r.calls, (std::vector<std::string>{"fields:before code,f1,f2", "hidden:h1", "overridden:o1",
                                                     "calculated:c1"}));
    }
}

// The codes of a reading's Results, in order.
std::string Codes(const std::shared_ptr<const report_definitions::ReportDefinitions>& reading) {
    std::string codes;
    for (const report_definitions::Report& report : report_definitions::Held(reading).reports)
        codes += (codes.empty() ? "" : ",") + report.code;
    return codes;
}

TEST(ModelDefinitionReader, SecuredReportsComeFromTheUnscrambledFile) {
    ScratchDir dir;
    const std::string plain =
        "<S><Country><Code>UK</Code><Model>" + Reports("uk") + "</Model></Country>"
        "<Country><Code>IRL</Code><Model><Assumptions/>" + Reports("s1") + Reports("s2") + "</Model></Country></S>";
    const std::string secure = dir.Write("model.sec", UnscrambleModelSecureFile(plain, SecureModelKey()));
    configtest::TestAssumptions a;
    a.modelSecureFile_ = secure;
    const ConfigParser parser(dir.Write("run.xml", kConfig));
    RunSelection selection;
    parser.ReadCountryConfig(a, kIrlModel, selection);
    testing::internal::CaptureStdout();
    parser.ReadSecureModelAssumptions(a, kIrlModel, secure);
    // The document's length, with no line end: the file is read once.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(plain.size()));
    // Two Reports elements are read whole, as one; the deal result XML is
    // the configuration's Reports, filled with their figures.
    EXPECT_EQ(Codes(a.computedReports_), "s1,s2");
    EXPECT_EQ(Codes(a.writtenReports_), "r1");
    // Each reading keeps the document its elements stand in: the secured
    // file's too, which no reader holds after.
    EXPECT_EQ(report_definitions::Held(a.computedReports_).element.Written(), 2);
    EXPECT_EQ(report_definitions::Held(a.computedReports_).element.Tag(), "Reports");
    EXPECT_EQ(report_definitions::Held(a.writtenReports_).element.Tag(), "Reports");
}

TEST(ModelDefinitionReader, UnreadableSecuredFile) {
    ScratchDir dir;
    const ConfigParser parser(dir.Write("run.xml", kConfig));
    const struct {
        const char* name;
        std::string bytes;  // empty: no file
        const char* length;
    } cases[] = {
        {"missing", "", "0"},
        {"other key", UnscrambleModelSecureFile("<S><Country/></S>", "abcdefghijkl"), "17"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.bytes.empty() ? dir.File("none.sec") : dir.Write("other.sec", c.bytes);
        configtest::TestAssumptions a;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_THROW(parser.ReadSecureModelAssumptions(a, kIrlModel, path), ConfigReadError);
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(errors, "An error occurred during parsing\n \n");
        // A scrambled text can hold a zero byte early; the length stops there.
        if (c.bytes.empty()) {
            EXPECT_EQ(out, c.length);
        }
        EXPECT_EQ(a.computedReports_, nullptr);
    }
}

}  // namespace
