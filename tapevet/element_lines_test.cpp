// The lines of the configuration's elements: the start tags of a text, and
// an element's line while its document is registered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/xml_dom.h"
#include "tapevet/element_lines.h"

namespace {

namespace fs = std::filesystem;

// Turns each tag into name@line, such as B@3, so a failed comparison prints readable values.
std::vector<std::string> Describe(const std::vector<StartTag>& tags) {
    std::vector<std::string> out;
    for (const auto& tag : tags) out.push_back(tag.name + "@" + std::to_string(tag.line));
    return out;
}

// The line-end case counts 1 for A, 2 after CR LF, 3 after the lone CR, 4 after LF and 5 after the
// second CR LF, where D stands. The UTF-16 text is given with its length, 6, because a plain
// literal would end at its first zero byte.
TEST(TapevetElementLines, StartTagsPassOverWhatIsNoStartTag) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> tags;
    } cases[] = {
        {"declaration, attributes, an empty element, end tags",
         "<?xml version=\"1.0\"?>\n<A x=\"1>2\">\n  <B/><C\n y='z'>t</C>\n</A>\n", {"A@2", "B@3", "C@3"}},
        {"comments and CDATA holding markup",
         "<A><!-- <B>\n</B> --><![CDATA[ <C>\n ]]>\n<D/></A>", {"A@1", "D@4"}},
        {"processing instruction holding a tag", "<A><?pi <B> ?>\n<C/></A>", {"A@1", "C@2"}},
        {"CR LF is one line end, a lone CR one", "<A>\r\n<B/>\r<C/>\n\r\n<D/></A>", {"A@1", "B@2", "C@3", "D@5"}},
        {"a byte-order mark takes no line", "\xEF\xBB\xBF<A>\n<B/></A>", {"A@1", "B@2"}},
        {"an unterminated comment ends the scan", "<A>\n<B/><!-- <C/>", {"A@1", "B@2"}},
        {"UTF-16 is not read", std::string("<\0A\0>\0", 6), {}},
        {"UTF-16 with its mark", "\xFF\xFE<A/>", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Describe(StartTags(c.text)), c.tags) << c.what;
}

class TapevetElementLinesOfADocument : public ::testing::Test {
protected:
    // The error_code form does not throw, so a file that is already gone does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // Binary mode keeps the line ends as the test wrote them, and the stream is closed before the
    // parser opens the file.
    xercesc::DOMDocument* Parse(const std::string& text) {
        std::ofstream(path_, std::ios::binary) << text;
        return parser_.Parse(path_.string());
    }
    xercesc::DOMElement* Element(xercesc::DOMDocument* document, const std::string& name, int index = 0) {
        return static_cast<xercesc::DOMElement*>(document->getElementsByTagName(xmldom::XStr(name))->item(index));
    }

    fs::path path_ = fs::temp_directory_path() / ("tapevet_lines_" + std::to_string(::getpid()) + ".xml");
    xmldom::SafeParser parser_;
};

TEST_F(TapevetElementLinesOfADocument, ElementsHaveTheLinesOfTheirStartTagsWhileTheDocumentIsRegistered) {
    auto* document = Parse("<Config>\n<!-- <Field> -->\n<Field><Code>a</Code>\n  <Code>b</Code></Field>\n</Config>\n");
    EXPECT_EQ(ElementLines::LineOf(Element(document, "Field")), 0);
    {
        // The object needs a name: an unnamed one would end with its statement, and the lines
        // asked for below would be 0.
        const ElementLines lines(document, path_.string());
        EXPECT_EQ(ElementLines::LineOf(document->getDocumentElement()), 1);
        EXPECT_EQ(ElementLines::LineOf(Element(document, "Field")), 3);
        EXPECT_EQ(ElementLines::LineOf(Element(document, "Code", 0)), 3);
        EXPECT_EQ(ElementLines::LineOf(Element(document, "Code", 1)), 4);
        // A node of another document has no line here.
        xmldom::SafeParser other;
        auto* otherDocument = other.ParseMemory("<Config/>", "other");
        // The other root is also named Config, so only the owner document tells the two apart.
        EXPECT_EQ(ElementLines::LineOf(otherDocument->getDocumentElement()), 0);
    }
    EXPECT_EQ(ElementLines::LineOf(Element(document, "Field")), 0);
}

// A file that no longer matches its document gives no line rather than a wrong one.
TEST_F(TapevetElementLinesOfADocument, TextThatIsNotTheDocumentGivesNoLine) {
    auto* document = Parse("<Config>\n<Field/>\n</Config>\n");
    // The file changes after the parse but before the first LineOf, which is when the text is
    // read.
    std::ofstream(path_, std::ios::binary) << "<Config>\n<Other/>\n</Config>\n";
    const ElementLines lines(document, path_.string());
    EXPECT_EQ(ElementLines::LineOf(document->getDocumentElement()), 1);
    // Field has place 1, where the text now has Other: the names differ, so the line is 0.
    EXPECT_EQ(ElementLines::LineOf(Element(document, "Field")), 0);
}

}  // namespace
