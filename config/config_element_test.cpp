#include "config/config_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_document.h"
#include "config/config_schema.h"
#include "config/list_reading.h"
#include "config/name_findings.h"

namespace {

// The shape of a document of another program: General with two settings,
// Lists of lists read as the run configuration's, Fields of fields named by
// their Codes.
const config_schema::Section kOtherGeneral{{{"SampleSize"}, {"Strict"}}};
const config_schema::Section kOtherLists{{{"List", &config_schema::List(), true}}, true};
const config_schema::Section kOtherField{{{"Code"}, {"Datatype"}}};
const config_schema::Section kOtherFields{{{"Field", &kOtherField, true}}, true};
const config_schema::Section kOtherRoot{
    {{"General", &kOtherGeneral}, {"Lists", &kOtherLists}, {"Fields", &kOtherFields}}};

std::vector<std::string> Texts(const CollectedFindings& findings) {
    std::vector<std::string> texts;
    for (const CollectedFindings::Finding& finding : findings.Findings())
        texts.push_back((finding.kind == ConfigFindings::Kind::kValue ? "value: " : "name: ") + finding.text);
    return texts;
}

class OtherDocument : public ::testing::Test {
protected:
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
    CollectedFindings findings;
};

TEST_F(OtherDocument, ReadsByItsOwnShapeAndKeepsItsFindingsApart) {
    const ConfigDocument document = ConfigDocument::ParseText(
        "<?xml version=\"1.0\"?>\n"
        "<TapeConfig>\n"
        "  <General><SampleSize> 0.5 </SampleSize><SampleSize>0.25</SampleSize><Strcit>TRUE</Strcit>"
        "<Strict>yes</Strict></General>\n"
        "  <Lists>\n"
        "    <List><Code>lstRepay</Code><Items>\n"
        "      <Item><Name>\n        REPAY\n      </Name><ID>1</ID></Item>\n"
        "      <Item><Name>IO</Name><ID>2</ID><ID>3</ID></Item>\n"
        "    </Items></List>\n"
        "  </Lists>\n"
        "  <Fields><Field kind=\"x\"><Code>loanID</Code><Datatype>TEXT</Datatype></Field></Fields>\n"
        "</TapeConfig>\n",
        "tape configuration", kOtherRoot, findings);
    const ConfigElement root = ConfigElement::Root(document);
    const ConfigElement general = root.Child("General");
    // Asked three times, its unknown child is named once.
    EXPECT_EQ(general.ChildText("SampleSize"), "0.25");
    EXPECT_FALSE(general.Switch("Strict"));
    EXPECT_FALSE(general.Has("Missing"));
    EXPECT_EQ(general.Line(), 3);

    const std::vector<ConfigElement> lists = root.Child("Lists").Children("List");
    ASSERT_EQ(lists.size(), 1u);
    const ListDefinition list = ReadList(lists.front());
    EXPECT_EQ(list.code, "lstRepay");
    EXPECT_EQ(list.place, "Lists/List lstRepay");
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].name, "REPAY");
    EXPECT_EQ(list.items[1].id, "3");
    EXPECT_EQ(lists.front().Line(), 5);

    const std::vector<ConfigElement> fields = root.Child("Fields").Children("Field");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front().ChildText("Datatype"), "TEXT");

    EXPECT_EQ(Texts(findings),
              (std::vector<std::string>{
                  "name: General: element Strcit is not read: it is ignored",
                  "value: General: it holds 2 SampleSizes: the last, <SampleSize>0.25</SampleSize>, is read",
                  "name: General: <Strict>yes</Strict> is neither TRUE nor FALSE: it is read as FALSE",
                  "value: Lists/List lstRepay/Items/Item IO: the item holds 2 IDs: the last is read",
                  "name: Fields/Field loanID: attribute kind=\"x\" is not read: attributes are never read, it is "
                  "ignored",
              }));
    // Lumorun's findings hold none of them.
    EXPECT_TRUE(name_findings::Texts().empty());
}

TEST_F(OtherDocument, AFileThatCannotBeReadIsLeftToTheCallerToTell) {
    EXPECT_THROW(ConfigDocument::Parse("/nonexistent/tape.xml", kOtherRoot, findings), xmldom::ParseError);
    EXPECT_THROW(ConfigDocument::ParseText("<A><B></A>", "broken", kOtherRoot, findings), xmldom::ParseError);
    EXPECT_THROW(ConfigDocument::ParseText("<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>", "doctype", kOtherRoot,
                                           findings),
                 xmldom::ParseError);
}

TEST_F(OtherDocument, ElementsKeepTheLinesTheirStartTagsEndOn) {
    const ConfigDocument document =
        ConfigDocument::ParseText("<A>\n<General/></A>", "lines", kOtherRoot, findings);
    EXPECT_EQ(ConfigElement::Root(document).Child("General").Line(), 2);
    EXPECT_EQ(ConfigElement().Line(), 0);
}

}  // namespace
