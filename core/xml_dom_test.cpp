#include "core/xml_dom.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace xmldom;

TEST(SafeParser, ReadsElementsAndTexts) {
    SafeParser p;
    auto* doc = p.ParseMemory(
        "<?xml version=\"1.0\"?><Root><A>one</A><B/><A>two \xc3\xa9</A><!-- c --><C>x</C></Root>", "t");
    auto* root = doc->getDocumentElement();
    EXPECT_EQ(Name(root), "Root");
    ASSERT_EQ(Children(root).size(), 4u);
    ASSERT_EQ(Children(root, "A").size(), 2u);
    EXPECT_EQ(Text(Children(root, "A")[1]), "two \xc3\xa9");
    EXPECT_EQ(ChildText(root, "A"), "one");
    EXPECT_EQ(ChildText(root, "B"), "");        // no child text
    EXPECT_EQ(ChildText(root, "Missing"), "");  // no such child
    EXPECT_EQ(FirstChild(root, "Missing"), nullptr);
}

// A tag is the child asked for only when it is the whole name: not a longer
// tag it begins, nor a shorter one, in whatever script the tag is written.
TEST(SafeParser, ChildrenMatchTheWholeTag) {
    SafeParser p;
    auto* root = p.ParseMemory("<?xml version=\"1.0\"?><Root><A>1</A><AB>2</AB><Ab>3</Ab><\xC3\x84>4</\xC3\x84>"
                               "<A\xC3\x84>5</A\xC3\x84><A>6</A></Root>",
                               "t")
                     ->getDocumentElement();
    const struct {
        const char* name;
        std::vector<std::string> texts;
    } cases[] = {
        {"A", {"1", "6"}}, {"AB", {"2"}},   {"Ab", {"3"}},  {"\xC3\x84", {"4"}},
        {"A\xC3\x84", {"5"}}, {"ABC", {}}, {"", {"1", "2", "3", "4", "5", "6"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        for (auto* e : Children(root, c.name)) texts.push_back(ValueText(e));
        EXPECT_EQ(texts, c.texts) << c.name;
        if (*c.name != 0) {
            EXPECT_EQ(ChildText(root, c.name), c.texts.empty() ? "" : c.texts[0]) << c.name;
        }
    }
    EXPECT_EQ(Name(Children(root)[4]), "A\xC3\x84");
}

TEST(ValueText, LeavesOutCommentsAndTheWhiteSpaceAroundAValue) {
    SafeParser p;
    auto* root = p.ParseMemory("<?xml version=\"1.0\"?><Root>"
                               "<V><!-- 0.25 until 2023 -->0.2</V>"
                               "<V>\n      2024-06-30\r\n    </V>"
                               "<V>Sub-prime </V>"
                               "<V> 61 <!-- thousand --> 000 </V>"
                               "<V><![CDATA[ a<b ]]></V>"
                               "<V>x &amp; y</V>"
                               "<V><?pi text?>7</V>"
                               "<V><!-- nothing --></V>"
                               "<V/>"
                               "</Root>",
                               "t")
                     ->getDocumentElement();
    std::vector<std::string> values;
    for (auto* v : Children(root, "V")) values.push_back(ValueText(v));
    // Inside a value its blanks stay: only those around it go.
    EXPECT_EQ(values, (std::vector<std::string>{"0.2", "2024-06-30", "Sub-prime", "61  000", "a<b", "x & y", "7", "",
                                                ""}));
    EXPECT_EQ(FirstChildText(Children(root, "V")[0]), "0.2");
    EXPECT_EQ(ChildText(root, "V"), "0.2");
    EXPECT_EQ(ValueText(nullptr), "");
}

TEST(SetFirstChildText, TheElementReadsTheNewTextWhateverCommentsStandInIt) {
    SafeParser p;
    auto* doc = p.ParseMemory("<?xml version=\"1.0\"?><Root><V>old</V><V><!-- c -->old<!-- d --> more</V><V/>"
                              "<V><!-- only --></V></Root>",
                              "t");
    const auto values = Children(doc->getDocumentElement(), "V");
    for (auto* v : values) SetFirstChildText(v, "5");
    for (auto* v : values) EXPECT_EQ(ValueText(v), "5");
    // The comments stay where they stood.
    EXPECT_EQ(Text(values[1]), "5");
    EXPECT_EQ(values[1]->getFirstChild()->getNodeType(), xercesc::DOMNode::COMMENT_NODE);
    EXPECT_EQ(values[3]->getFirstChild()->getNodeType(), xercesc::DOMNode::TEXT_NODE);
}

TEST(SafeParser, RefusesExternalEntitiesWithoutReadingTheFile) {
    const auto secret = std::filesystem::temp_directory_path() / "xml_dom_test_secret.txt";
    std::ofstream(secret) << "SECRET";
    const std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" +
                            secret.string() + "\">]><r>&x;</r>";
    SafeParser p;
    bool leaked = false;
    try {
        auto* d = p.ParseMemory(doc, "t");
        leaked = Text(d->getDocumentElement()).find("SECRET") != std::string::npos;
    } catch (...) {
    }
    EXPECT_FALSE(leaked);
    std::filesystem::remove(secret);
}

TEST(SafeParser, StopsABillionLaughs) {
    std::string dtd = "<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        dtd += "<!ENTITY a" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) dtd += "&a" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    const std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE r [" + dtd + "]><r>&a9;</r>";
    SafeParser p;
    EXPECT_ANY_THROW(p.ParseMemory(doc, "t"));
}

// The text of the ParseError a document gives, or "" when it parses.
std::string Refusal(const std::string& document) {
    SafeParser p;
    try {
        p.ParseMemory(document, "t");
    } catch (const ParseError& e) {
        return e.what();
    }
    return "";
}

// `levels` nested elements with `inner` inside the deepest one.
std::string Nested(int levels, const std::string& inner = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<e>";
    text += inner;
    for (int i = 0; i < levels; ++i) text += "</e>";
    return text;
}

TEST(SafeParser, MalformedDocumentThrowsWithThePositionAndTheParsersMessage) {
    EXPECT_EQ(Refusal("<r>\n<a></r>"),
              "line 2, column 6: expected end of tag 'a'");
    EXPECT_EQ(Refusal("<Config><General>"),
              "line 1, column 18: input ended before all started tags were ended; last tag started is 'General'");
    SafeParser p;
    try {
        p.Parse("/no/such/folder/config.xml");
        FAIL() << "no failure";
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/folder/config.xml"), std::string::npos) << e.what();
    }
}

// Any DOCTYPE is refused before its internal subset is read: an internal
// entity would otherwise reach the readers and be written back as a literal
// reference that no XML parser accepts.
TEST(SafeParser, RefusesEveryDoctype) {
    const std::string kRefused = "it declares a DOCTYPE; DTDs and entities are not accepted";
    for (const std::string& doc : {
             std::string("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY nm \"lstRegion\">]><r><Code>&nm;</Code></r>"),
             std::string("<!DOCTYPE r><r/>"),
             std::string("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"),
             std::string("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"),
         })
        EXPECT_EQ(Refusal(doc), kRefused) << doc;
    // Character references and the predefined entities need no DOCTYPE.
    SafeParser p;
    EXPECT_EQ(Text(p.ParseMemory("<r>a&amp;b&#65;</r>", "t")->getDocumentElement()), "a&bA");
}

TEST(SafeParser, RefusesElementsNestedDeeperThan200Levels) {
    EXPECT_EQ(Refusal(Nested(200)), "");
    EXPECT_EQ(Refusal("<r>" + Nested(199) + Nested(199) + "<x/></r>"), "");  // siblings do not add up
    EXPECT_EQ(Refusal(Nested(199, "<x/>")), "");                              // an empty element at level 200
    EXPECT_EQ(Refusal(Nested(201)), "its elements nest deeper than 200 levels");
    EXPECT_EQ(Refusal(Nested(200, "<x/>")), "its elements nest deeper than 200 levels");
    EXPECT_EQ(Refusal(Nested(100000)), "its elements nest deeper than 200 levels");
    // The same parser reads the next document from level 0 again.
    SafeParser p;
    EXPECT_THROW(p.ParseMemory(Nested(201), "t"), ParseError);
    EXPECT_NE(p.ParseMemory(Nested(200), "t"), nullptr);
}

// A document named by a URL is never fetched: the parse fails saying the
// protocol is not supported, and a server listening at that address sees no
// connection (the path of a configuration is the analyst's to write, and
// "http://..." is one).
TEST(SafeParser, FetchesNothingOverANetwork) {
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));
    for (const std::string scheme : {"http", "https", "ftp"}) {
        const std::string url = scheme + "://127.0.0.1:" + port + "/config.xml";
        SafeParser p;
        try {
            p.Parse(url);
            ADD_FAILURE() << url << " was parsed";
        } catch (const ParseError& e) {
            EXPECT_STREQ(e.what(), "unsupported protocol in URL") << url;
        }
    }
    pollfd waiting{server, POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "a connection reached the server";
    ::close(server);
}

// Tape bytes reach result documents: UTF-8 stays as it is, anything else is
// read as Latin-1 instead of failing the transcoding.
TEST(XmlText, TextThatIsNotUtf8IsReadAsLatin1) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},
        {"\x7F", "\x7F"},                            // the last ASCII character
        {"caf\xC3\xA9 au lait", "caf\xC3\xA9 au lait"},  // ASCII on both sides
        {"caf\xC3\xA9", "caf\xC3\xA9"},            // UTF-8 e acute stays
        {"caf\xE9", "caf\xC3\xA9"},                  // Latin-1 e acute
        {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},  // mixed: the whole text is Latin-1
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // a surrogate is not UTF-8
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(XStr(c.in)), c.out) << c.in;
        EXPECT_EQ(IsUtf8(c.in), c.in == c.out) << c.in;
    }
}

// The parser decodes a document block by block and once placed a byte that
// is not UTF-8 where the block began (line 1, column 39 for a bad byte on
// line 8): the report now gives the byte's own line and column, counted as
// the parser counts them (a line ends at LF, CR or CR LF; a character of
// four bytes takes two columns, a byte-order mark none).
TEST(SafeParser, AByteThatIsNotUtf8IsPlacedAtItsOwnLineAndColumn) {
    const std::string seven = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Config>\n<A/>\n<A/>\n<A/>\n<A/>\n<A/>\n";
    const std::string kThreeByte = "invalid byte ' ' at position 2 of a 3-byte sequence";
    const struct {
        const char* what;
        std::string document;
        std::string refusal;
    } cases[] = {
        {"line 8 after a declaration", seven + "<B>caf\xE9 x</B>\n</Config>\n", "line 8, column 7: " + kThreeByte},
        {"CR LF line ends", "<Config>\r\n<A/>\r\n<B>caf\xE9 x</B>\r\n</Config>\r\n", "line 3, column 7: " + kThreeByte},
        {"CR line ends", "<Config>\r<A/>\r<B>caf\xE9 x</B>\r</Config>\r", "line 3, column 7: " + kThreeByte},
        {"after two- and four-byte characters", "<Config>\n<B>\xC3\xA9\xF0\x9F\x98\x80\xE9 x</B></Config>",
         "line 2, column 7: " + kThreeByte},
        {"a lone continuation byte after a byte-order mark", "\xEF\xBB\xBF<B>a\x80</B>",
         "line 1, column 5: invalid byte '\xEF\xBF\xBD' at position 1 of a 1-byte sequence"},
        {"an encoded surrogate deep in the document", "<Config>" + std::string(40000, ' ') + "\n\n<B>\xED\xA0\x80</B>",
         "line 3, column 4: irregular bytes '\xEF\xBF\xBD' and '\xEF\xBF\xBD' of a 3-byte sequence"},
        // Declared in another encoding, the byte is a character.
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<B>caf\xE9</B>", ""},
        // Other failures keep the parser's own position.
        {"a tag not ended, after good UTF-8", "<r>\xC3\xA9\n<a></r>", "line 2, column 6: expected end of tag 'a'"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refusal(c.document), c.refusal) << c.what;

    // A configuration file read from disk gives the same.
    const auto path = std::filesystem::temp_directory_path() / "xml_dom_test_bad_byte.xml";
    std::ofstream(path, std::ios::binary) << seven << "<B>caf\xE9 x</B>\n</Config>\n";
    SafeParser p;
    try {
        p.Parse(path.string());
        ADD_FAILURE() << "no failure";
    } catch (const ParseError& e) {
        EXPECT_EQ(std::string(e.what()), "line 8, column 7: " + kThreeByte);
    }
    std::filesystem::remove(path);
}

TEST(XmlText, FirstNonUtf8ByteIsTheStartOfTheBrokenCharacter) {
    const struct {
        std::string text;
        std::size_t at;
    } cases[] = {
        {"plain", std::string::npos},       {"caf\xC3\xA9", std::string::npos}, {"caf\xE9 x", 3},
        {"ab\xC3", 2},                       {"\x80", 0},                        {"a\xC0\x80", 1},
        {"\xC3\xA9\xED\xA0\x80", 2},         {"\xF4\x90\x80\x80", 0},            {"\xF0\x9F\x98\x80\xF5", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstNonUtf8Byte(c.text), c.at) << c.text;
}

}  // namespace
