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

// Records each call as "<operation>:<first Code inside the element>".
class Recorder : public ModelDefinitionReceiver, public ResultSectionReceiver {
public:
    std::vector<std::string> calls;

    void ReadFieldDefinitions(const xercesc::DOMElement* e, bool notVisible) override {
        calls.push_back(std::string(notVisible ? "hidden:" : "fields:") + Tag(e));
    }
    void ReadOverriddenFields(const xercesc::DOMElement* e) override { calls.push_back("overridden:" + Tag(e)); }
    void ReadReports(const xercesc::DOMElement* e) override { calls.push_back("reports:" + Tag(e)); }
    void ReadCalculatedFields(const xercesc::DOMElement* e) override { calls.push_back("calculated:" + Tag(e)); }
    void ReadResultSections(const xercesc::DOMElement* e) override { calls.push_back("sections:" + Tag(e)); }

private:
    static std::string Tag(const xercesc::DOMElement* e) {
        const auto* tag = e->getElementsByTagName(xmldom::XStr("Tag"))->item(0);
        return tag ? xmldom::Text(tag) : "";
    }
};

const char* kConfig =
    "<Root><General><Tag>general</Tag></General>"
    "<Country><Code>UK</Code><RezaDedi><FieldsAndBaseValidation><Tag>uk</Tag></FieldsAndBaseValidation></RezaDedi>"
    "<Model><Reports><Tag>uk</Tag></Reports></Model></Country>"
    "<Country><RezaDedi><FieldsAndBaseValidation><Tag>before code</Tag></FieldsAndBaseValidation></RezaDedi>"
    "<Code>IRL</Code>"
    "<RezaDedi><FieldsAndBaseValidation><Tag>f1</Tag></FieldsAndBaseValidation>"
    "<FieldsNotVisible><Tag>h1</Tag></FieldsNotVisible>"
    "<FieldsAndBaseValidation><Tag>f2</Tag></FieldsAndBaseValidation></RezaDedi>"
    "<Model><Reports><Tag>r1</Tag></Reports><OverriddenFields><Tag>o1</Tag></OverriddenFields></Model>"
    "<RunOptions><CalculatedFields><Tag>c1</Tag></CalculatedFields></RunOptions></Country></Root>";

const int kIrlModel = CountryModelCode("IRL");

TEST(ModelDefinitionReader, RoutesTheRunCountrysSections) {
    ScratchDir dir;
    const ConfigParser parser(dir.Write("run.xml", kConfig));
    Recorder collecting;
    parser.ReadModelDefinition(collecting, collecting, kIrlModel, true, "");
    EXPECT_EQ(collecting.calls, (std::vector<std::string>{"fields:f1", "hidden:h1", "fields:f2", "reports:r1",
                                                          "sections:r1", "overridden:o1", "calculated:c1"}));
    // Later chunks: the run driver does not take the sections again.
    Recorder chunk;
    parser.ReadModelDefinition(chunk, chunk, kIrlModel, false, "");
    EXPECT_EQ(chunk.calls, (std::vector<std::string>{"fields:f1", "hidden:h1", "fields:f2", "reports:r1",
                                                     "overridden:o1", "calculated:c1"}));
    // With a secured model file the configuration's reports are not read.
    Recorder secured;
    parser.ReadModelDefinition(secured, secured, kIrlModel, true, "/f/model.sec");
    EXPECT_EQ(secured.calls,
              (std::vector<std::string>{"fields:f1", "hidden:h1", "fields:f2", "overridden:o1", "calculated:c1"}));
}

TEST(ModelDefinitionReader, SecuredReportsComeFromTheUnscrambledFile) {
    ScratchDir dir;
    const std::string plain =
        "<S><Country><Code>UK</Code><Model><Reports><Tag>uk</Tag></Reports></Model></Country>"
        "<Country><Code>IRL</Code><Model><Assumptions/><Reports><Tag>s1</Tag></Reports>"
        "<Reports><Tag>s2</Tag></Reports></Model></Country></S>";
    const std::string secure = dir.Write("model.sec", UnscrambleModelSecureFile(plain, SecureModelKey()));
    Recorder r;
    testing::internal::CaptureStdout();
    ConfigParser(dir.Write("run.xml", kConfig)).ReadSecureModelReports(r, r, kIrlModel, true, secure);
    // The document's length, with no line end.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::to_string(plain.size()));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"reports:s1", "sections:s1", "reports:s2", "sections:s2"}));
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
