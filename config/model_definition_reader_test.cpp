// What each chunk's run manager and the run driver receive from the
// configuration and from the secured model file.

#include <gtest/gtest.h>

#include "config/config_parser.h"
#include "config/secure_model_file.h"
#include "config/testing/config_test_support.h"
#include "core/codes.h"
#include "core/xml_dom.h"

namespace {

using configtest::ScratchDir;

// Records each call as "<operation>:<the codes it receives>".
class Recorder : public ModelDefinitionReceiver, public ResultSectionReceiver {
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
    void ReadReports(const ConfigElement& e) override { calls.push_back("reports:" + Codes(e)); }
    void ReadCalculatedFields(const std::vector<CalculatedFieldSetting>& settings) override {
        std::vector<std::string> codes;
        for (const CalculatedFieldSetting& setting : settings) codes.push_back(setting.code);
        calls.push_back("calculated:" + Joined(codes));
    }
    void ReadResultSections(const ConfigElement& e) override { calls.push_back("sections:" + Codes(e)); }

private:
    static std::string Joined(const std::vector<std::string>& codes) {
        std::string texts;
        for (const std::string& code : codes) texts += (texts.empty() ? "" : ",") + code;
        return texts;
    }
    static std::string Codes(const ConfigElement& reports) {
        std::string codes;
        for (const ConfigElement& result : reports.Child("MainResults").Children("Result"))
            codes += (codes.empty() ? "" : ",") + result.ChildText("Code");
        return codes;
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
    Recorder collecting;
    parser.ReadModelDefinition(collecting, collecting, kIrlModel, true, "");
    // The sections are read by name, the fields before what names them,
    // a section written twice read whole.
    EXPECT_EQ(collecting.calls,
              (std::vector<std::string>{"fields:before code,f1,f2", "hidden:h1", "overridden:o1", "reports:r1",
                                        "sections:r1", "calculated:c1"}));
    // Later chunks: the run driver does not take the sections again.
    Recorder chunk;
    parser.ReadModelDefinition(chunk, chunk, kIrlModel, false, "");
    EXPECT_EQ(chunk.calls, (std::vector<std::string>{"fields:before code,f1,f2", "hidden:h1", "overridden:o1",
                                                     "reports:r1", "calculated:c1"}));
    // With a secured model file the configuration's reports are not read.
    Recorder secured;
    parser.ReadModelDefinition(secured, secured, kIrlModel, true, "/f/model.sec");
    EXPECT_EQ(secured.calls, (std::vector<std::string>{"fields:before code,f1,f2", "hidden:h1", "overridden:o1",
                                                       "calculated:c1"}));
}

TEST(ModelDefinitionReader, SecuredReportsComeFromTheUnscrambledFile) {
    ScratchDir dir;
    const std::string plain =
        "<S><Country><Code>UK</Code><Model>" + Reports("uk") + "</Model></Country>"
        "<Country><Code>IRL</Code><Model><Assumptions/>" + Reports("s1") + Reports("s2") + "</Model></Country></S>";
    const std::string secure = dir.Write("model.sec", UnscrambleModelSecureFile(plain, SecureModelKey()));
    Recorder r;
    testing::internal::CaptureStdout();
    ConfigParser(dir.Write("run.xml", kConfig)).ReadSecureModelReports(r, r, kIrlModel, true, secure);
    // The document's length, with no line end.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(plain.size()));
    // Two Reports elements are read whole, as one.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"reports:s1,s2", "sections:s1,s2"}));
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
        Recorder r;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_THROW(parser.ReadSecureModelReports(r, r, kIrlModel, true, path), ConfigReadError);
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(errors, "An error occurred during parsing\n \n");
        // A scrambled text can hold a zero byte early; the length stops there.
        if (c.bytes.empty()) {
            EXPECT_EQ(out, c.length);
        }
        EXPECT_TRUE(r.calls.empty());
    }
}

}  // namespace
