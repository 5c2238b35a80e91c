/*
 * Tests how configuration elements are read from XML texts against a declared shape, and which
 * findings each reading leaves behind. Each document is parsed with a shape and a findings sink,
 * then walked from ConfigElement::Root through Child and Children to the values. Findings gather
 * as elements are read, so the tests do their reads first and compare the sink afterwards. The
 * fixture tests use the shape of another program, while the ClosedShape tests use the run
 * configuration's own shape, with small helpers that build its text and reach its Country and
 * Field.
 */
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
// A section points at its child sections, so the children are defined above it, and they last as
// long as the program does.
const config_schema::Section kOtherRoot{
    {{"General", &kOtherGeneral}, {"Lists", &kOtherLists}, {"Fields", &kOtherFields}}};

// The prefix carries the kind, so one comparison checks kind, wording and order together. The
// function and source line given to Add are not kept by CollectedFindings and cannot be compared.
std::vector<std::string> Texts(const CollectedFindings& findings) {
    std::vector<std::string> texts;
    for (const CollectedFindings::Finding& finding : findings.Findings())
        texts.push_back((finding.kind == ConfigFindings::Kind::kValue ? "value: " : "name: ") + finding.text);
    return texts;
}

class OtherDocument : public ::testing::Test {
protected:
    // name_findings is shared by the whole process. Without this, a finding left by an earlier
    // test would break the check that Lumorun's store stays empty.
    void SetUp() override { name_findings::Clear(); }
    void TearDown() override { name_findings::Clear(); }
    // GoogleTest builds a new fixture for each test, so this sink starts empty, and it outlives
    // the documents local to a test body.
    CollectedFindings findings;
};

TEST_F(OtherDocument, ReadsByItsOwnShapeAndKeepsItsFindingsApart) {
    // Each slip here answers to one expected finding below: a second SampleSize, the misspelt
    // Strcit, a switch text of yes, a second ID in the item IO and an attribute on Field. The line
    // breaks matter too, as two Line() checks count them.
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
    // The text yes is neither TRUE nor FALSE, so the switch reads as FALSE and the reading leaves
    // a finding that says so.
    EXPECT_FALSE(general.Switch("Strict"));
    // Asking for an absent child is no slip: the expected findings hold nothing about Missing.
    EXPECT_FALSE(general.Has("Missing"));
    EXPECT_EQ(general.Line(), 3);

    const std::vector<ConfigElement> lists = root.Child("Lists").Children("List");
    ASSERT_EQ(lists.size(), 1u);
    // ReadList adds to the same sink as the accessor, which is how the doubled ID of IO comes
    // among the document's findings.
    const ListDefinition list = ReadList(lists.front());
    EXPECT_EQ(list.code, "lstRepay");
    EXPECT_EQ(list.place, "Lists/List lstRepay");
    ASSERT_EQ(list.items.size(), 2u);
    // The name is written on a line of its own between blanks, and both ends are trimmed.
    EXPECT_EQ(list.items[0].name, "REPAY");
    // The item IO holds the IDs 2 and 3, and the last one counts, as with the two SampleSizes.
    EXPECT_EQ(list.items[1].id, "3");
    EXPECT_EQ(lists.front().Line(), 5);

    const std::vector<ConfigElement> fields = root.Child("Fields").Children("Field");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.front().ChildText("Datatype"), "TEXT");

    // Findings come in the order of the reads, not of the text: Strcit stands after both
    // SampleSizes but is named before them. Moving a read above therefore changes the expected
    // order.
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

// An element named by its Code is placed by the Code the reading takes:
// of two, the last, which its value is read as.
TEST_F(OtherDocument, AnElementIsPlacedByTheCodeTheReadingTakes) {
    // The value and the place must agree on the Code. If Place took the first one, findings would
    // name lstOld while the list is known as lstNew.
    const ConfigDocument document = ConfigDocument::ParseText(
        "<?xml version=\"1.0\"?><TapeConfig><Lists><List><Code>lstOld</Code><Code>lstNew</Code>"
        "<Items><Item><Name>A</Name><ID>1</ID></Item></Items></List></Lists></TapeConfig>",
        "tape configuration", kOtherRoot, findings);
    const std::vector<ConfigElement> lists = ConfigElement::Root(document).Child("Lists").Children("List");
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists.front().ChildText("Code"), "lstNew");
    EXPECT_EQ(lists.front().Place(), "Lists/List lstNew");
}

TEST_F(OtherDocument, AFileThatCannotBeReadIsLeftToTheCallerToTell) {
    // The failure reaches the caller as an exception for a missing file just as for a broken text,
    // so callers need one handler for both.
    EXPECT_THROW(ConfigDocument::Parse("/nonexistent/tape.xml", kOtherRoot, findings), xmldom::ParseError);
    EXPECT_THROW(ConfigDocument::ParseText("<A><B></A>", "broken", kOtherRoot, findings), xmldom::ParseError);
    // This text is well-formed XML, and its entity is declared, yet the reading refuses it. A
    // document has to write its texts out and cannot lean on its own entities.
    EXPECT_THROW(ConfigDocument::ParseText("<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>", "doctype", kOtherRoot,
                                           findings),
                 xmldom::ParseError);
}

TEST_F(OtherDocument, ElementsKeepTheLinesTheirStartTagsEndOn) {
    // The root is called A here and TapeConfig elsewhere under the same shape: the shape describes
    // what stands below the root, not the root's name.
    const ConfigDocument document =
        ConfigDocument::ParseText("<A>\n<General/></A>", "lines", kOtherRoot, findings);
    EXPECT_EQ(ConfigElement::Root(document).Child("General").Line(), 2);
    EXPECT_EQ(ConfigElement().Line(), 0);
}

// Counts every finding it is given, the same text again too.
class CountingFindings : public ConfigFindings {
public:
    // CollectedFindings would hide a repeated finding by dropping equal texts. This sink leaves
    // repeats in, so a test can see an element being looked over twice.
    void Add(Kind kind, std::string_view, int, std::string text) override {
        texts.push_back((kind == Kind::kValue ? "value: " : "name: ") + text);
    }
    std::vector<std::string> texts;
};

// A run configuration of one Country UK holding `country`.
std::string RunConfig(const std::string& country) {
    // The Code is written ahead of `country`, and findings about anything inside it are placed
    // under "Country UK".
    return "<?xml version=\"1.0\"?>\n<LumoConfig><Country><Code>UK</Code>" + country + "</Country></LumoConfig>";
}

// front() needs at least one Country in the document, which RunConfig writes.
ConfigElement UkCountry(const ConfigDocument& document) {
    return ConfigElement::Root(document).Children("Country").front();
}

// A field of the field definitions, as written in `field`.
ConfigElement Field(const ConfigDocument& document) {
    // Children() without a name gives the child elements of the section, and the first is taken,
    // so the field under test has to come first in its section.
    return UkCountry(document).Child("RezaDedi").Child("FieldsAndBaseValidation").Children().front();
}

TEST(ClosedShape, AnElementInALeafIsReadAsMeantWhereThatIsCertainAndNamedWhereItStands) {
    // `read` is the text expected from ChildText and `findings` the full expected list. A lone
    // element holding just a text is certain enough to be read, so <Code>lstA</Code> gives lstA as
    // a value finding. In the other cases the leaf keeps only its own text: "lstA<Note>was
    // lstB</Note>" gives lstA, and two Codes with no text beside them give an empty text, each
    // with a name finding.
    struct Case {
        std::string what, listCode, read;
        std::vector<std::string> findings;
    } cases[] = {
        {"one element of a text", "<ListCode><Code>lstA</Code></ListCode>", "lstA",
         {"value: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: ListCode holds the element "
          "<Code>lstA</Code> where its text stands: it is read as <ListCode>lstA</ListCode>"}},
        {"one element among blanks and a comment", "<ListCode>\n  <!-- the list -->\n  <Code> lstA </Code>\n</ListCode>",
         "lstA",
         {"value: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: ListCode holds the element "
          "<Code>lstA</Code> where its text stands: it is read as <ListCode>lstA</ListCode>"}},
        {"a text and an element", "<ListCode>lstA<Note>was lstB</Note></ListCode>", "lstA",
         {"name: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: element Note is not read: ListCode "
          "holds a text, not elements: it is ignored"}},
        {"two elements", "<ListCode><Code>lstA</Code><Code>lstB</Code></ListCode>", "",
         {"name: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: element Code is not read: ListCode "
          "holds a text, not elements: it is ignored"}},
        {"an element of elements", "<ListCode><Code><Name>lstA</Name></Code></ListCode>", "",
         {"name: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: element Code is not read: ListCode "
          "holds a text, not elements: it is ignored"}},
        {"an empty element", "<ListCode><Code/></ListCode>", "",
         {"name: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: element Code is not read: ListCode "
          "holds a text, not elements: it is ignored"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sink for each case keeps the findings of one case out of the next one's
        // comparison.
        CollectedFindings findings;
        const ConfigDocument document = ConfigDocument::ParseText(
            RunConfig("<RezaDedi><FieldsAndBaseValidation><Field><Code>loanX</Code><Datatype>LIST</Datatype>" +
                      c.listCode + "</Field></FieldsAndBaseValidation></RezaDedi>"),
            "fields", config_schema::Root(), findings);
        // This read has to come before the comparison, since it is what makes the accessor look at
        // ListCode.
        EXPECT_EQ(Field(document).ChildText("ListCode"), c.read);
        // Two ignored Codes in one leaf show as one entry here, because their finding texts are
        // equal and CollectedFindings keeps equal texts once.
        EXPECT_EQ(Texts(findings), c.findings);
    }
}

TEST(ClosedShape, ATextInASectionIsReadAsItsOneLeafWhereThatIsCertainAndNamedWhereItStands) {
    // The opening tags stop inside Map1D, and `end` closes them in reverse order, so each case
    // supplies just the ExternalSource between them.
    const std::string table = "<Model><Assumptions><ModelAssumptions><AssumptionGroup><Assumption><Code>aMap</Code>"
                              "<Datatype>MAP1D</Datatype><Map1D>";
    const std::string end = "</Map1D></Assumption></AssumptionGroup></ModelAssumptions></Assumptions></Model>";
    const std::string place = "Country UK, Model/Assumptions/ModelAssumptions/AssumptionGroup/Assumption aMap/Map1D/"
                              "ExternalSource";
    // The mirror of the leaf cases: a text stands where an element is expected. Alone, " zip.csv "
    // is trimmed and read as the File. Beside a File or an unknown element it is ignored and
    // named, and with Path no File exists at all. A comment is not a text, so the last case finds
    // nothing.
    struct Case {
        std::string what, source;
        bool hasFile;
        std::string file;
        std::vector<std::string> findings;
    } cases[] = {
        {"a text alone", "<ExternalSource> zip.csv </ExternalSource>", true, "zip.csv",
         {"value: " + place + ": ExternalSource holds the text zip.csv where its File stands: it is read as "
                              "<File>zip.csv</File>"}},
        {"a text and its File", "<ExternalSource>old.csv<File>zip.csv</File></ExternalSource>", true, "zip.csv",
         {"name: " + place + ": the text old.csv is not read: ExternalSource holds elements, not a text: it is "
                             "ignored"}},
        {"a text and an unknown element", "<ExternalSource>zip.csv<Path>x</Path></ExternalSource>", false, "",
         {"name: " + place + ": element Path is not read: it is ignored",
          "name: " + place + ": the text zip.csv is not read: ExternalSource holds elements, not a text: it is "
                             "ignored"}},
        {"blanks and a comment alone", "<ExternalSource>\n <!-- zip.csv -->\n</ExternalSource>", false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectedFindings findings;
        const ConfigDocument document =
            ConfigDocument::ParseText(RunConfig(table + c.source + end), "table", config_schema::Root(), findings);
        const ConfigElement source = UkCountry(document)
                                         .Child("Model")
                                         .Child("Assumptions")
                                         .Child("ModelAssumptions")
                                         .Children("AssumptionGroup")
                                         .front()
                                         .Children("Assumption")
                                         .front()
                                         .Child("Map1D")
                                         .Child("ExternalSource");
        // Has and ChildText must tell the same story: a text read as the File also counts as a
        // File that is present.
        EXPECT_EQ(source.Has("File"), c.hasFile);
        EXPECT_EQ(source.ChildText("File"), c.file);
        EXPECT_EQ(Texts(findings), c.findings);
    }
    // A section of more than one leaf: a text there is not read.
    CollectedFindings findings;
    // The stray text costs nothing but itself: the RunMode next to it is still read, and the text
    // is named as ignored.
    const ConfigDocument document = ConfigDocument::ParseText(RunConfig("<RunOptions>AAA only<RunMode>StandardModel"
                                                                        "</RunMode></RunOptions>"),
                                                              "options", config_schema::Root(), findings);
    EXPECT_EQ(UkCountry(document).Child("RunOptions").ChildText("RunMode"), "StandardModel");
    EXPECT_EQ(Texts(findings), std::vector<std::string>{"name: Country UK, RunOptions: the text AAA only is not read: "
                                                        "RunOptions holds elements, not a text: it is ignored"});
}

// The right texts written other ways raise nothing.
TEST(ClosedShape, TextsWrittenOtherWaysAreNoSlips) {
    // This ends inside an open ListCode, so each case writes the code in its own way and then
    // closes both ListCode and Field.
    const std::string field = "<Field><Code>loanX</Code><Datatype>LIST</Datatype><ListCode>";
    // Each document must give lstA with no finding. The reference &#65; is the letter A, so
    // "lst&#65;" gives lstA, and &#10; or a CDATA section of one blank between elements counts as
    // blank. The last case writes its own root, since RunConfig has no room for a byte-order mark
    // or namespace attributes; those attributes raise no finding, unlike the kind attributes in
    // the other tests.
    struct Case {
        std::string what, document;
    } cases[] = {
        {"blanks and line ends", RunConfig("<RezaDedi>\r\n  <FieldsAndBaseValidation>\r\n    " + field +
                                           "\r\n      lstA\r\n    </ListCode></Field>\r\n  </FieldsAndBaseValidation>"
                                           "\r\n</RezaDedi>")},
        {"comments and processing instructions",
         RunConfig("<RezaDedi><!-- fields --><FieldsAndBaseValidation><?editor fold?>" + field +
                   "<!-- was lstB -->lstA</ListCode></Field></FieldsAndBaseValidation></RezaDedi>")},
        {"CDATA", RunConfig("<RezaDedi><FieldsAndBaseValidation><![CDATA[ ]]>" + field +
                            "<![CDATA[lstA]]></ListCode></Field></FieldsAndBaseValidation></RezaDedi>")},
        {"character references", RunConfig("<RezaDedi><FieldsAndBaseValidation>&#10;" + field +
                                           "lst&#65;</ListCode></Field></FieldsAndBaseValidation></RezaDedi>")},
        {"a byte-order mark and namespaces",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><LumoConfig xmlns=\"urn:lumo\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"lumo.xsd\">"
         "<Country><Code>UK</Code><RezaDedi><FieldsAndBaseValidation>" +
             field + "lstA</ListCode></Field></FieldsAndBaseValidation></RezaDedi></Country></LumoConfig>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollectedFindings findings;
        const ConfigDocument document = ConfigDocument::ParseText(c.document, "clean", config_schema::Root(), findings);
        EXPECT_EQ(Field(document).ChildText("ListCode"), "lstA");
        // The comparison with an empty list, rather than a check of its size, prints any
        // unexpected finding when it fails.
        EXPECT_EQ(Texts(findings), std::vector<std::string>{});
    }
}

// However often a reader asks, each element is looked over once.
TEST(ClosedShape, EachElementOfADocumentIsLookedOverOnce) {
    CountingFindings findings;
    // Three slips stand here: the unknown FilePath, an attribute on the second RunMode, and a Code
    // element inside ListCode.
    const ConfigDocument document = ConfigDocument::ParseText(
        RunConfig("<RunOptions><FilePath>/x</FilePath><RunMode>StandardModel</RunMode><RunMode kind=\"a\">"
                  "FullResultsRun</RunMode></RunOptions><RezaDedi><FieldsAndBaseValidation><Field><Code>loanX</Code>"
                  "<ListCode><Code>lstA</Code></ListCode></Field></FieldsAndBaseValidation></RezaDedi>"),
        "once", config_schema::Root(), findings);
    // Each round starts again from the document and builds new ConfigElements, so a record of what
    // was looked over cannot live in those elements alone.
    for (int ask = 0; ask < 3; ++ask) {
        const ConfigElement options = UkCountry(document).Child("RunOptions");
        EXPECT_TRUE(options.Has("RunMode"));
        // Count sees both copies of RunMode, though a reading of its value would take one.
        EXPECT_EQ(options.Count("RunMode"), 2);
        // RunOptions holds three elements, but FilePath is not in the shape and is left out, which
        // leaves the two RunModes.
        EXPECT_EQ(options.Children().size(), 2u);
        EXPECT_EQ(Field(document).ChildText("ListCode"), "lstA");
    }
    // Three rounds leave three findings, not nine. The doubled RunMode is not among them, as no
    // line here asks for its text.
    EXPECT_EQ(findings.texts,
              (std::vector<std::string>{
                  "name: Country UK, RunOptions: element FilePath is not read: it is ignored",
                  "name: Country UK, RunOptions/RunMode: attribute kind=\"a\" is not read: attributes are never "
                  "read, it is ignored",
                  "value: Country UK, RezaDedi/FieldsAndBaseValidation/Field loanX/ListCode: ListCode holds the "
                  "element <Code>lstA</Code> where its text stands: it is read as <ListCode>lstA</ListCode>",
              }));
}

}  // namespace
