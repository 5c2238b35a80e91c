#!/usr/bin/env python3
"""Holds every reader of the run configuration to the one accessor.

A configuration reader takes an element, its children and its text through
config/config_element.h, which reads every text by one rule (comments and
the white space around a value are no part of it), finds children by name
and names what it does not know.

The compiler keeps the first barrier: the DOM of a parsed document is
private to ConfigDocument and the accessor (ConfigDocument::Root and the
document itself), and the DOM element behind a ConfigElement opens only to
the key that the writer of the deal result XML alone can make
(ConfigElement::DomForWriter). Given a compiler (--compiler), this check
shows that a reader taking the DOM that way does not build, and that one
reading through the accessor does.

What the compiler cannot stop is a reader that reaches a DOM of its own, or
the document's text, around the accessor. This check fails when a
production source of lumorun's libraries (core, config, results, engine,
models, families), in any of the C++ source forms, other than the parser
set-up, the accessor and its document

- names a DOM walker or text getter of core/xml_dom.h (xmldom::Text,
  ValueText, ChildText, FirstChildText, Children, FirstChild, Name), calls
  it or not, or brings it in by a namespace alias or a using declaration;
- names a Xerces-C getter of a node's text, name, children, siblings or
  attributes, calls it or not (a function pointer);
- makes a parser of its own (xmldom::SafeParser, a Xerces parser);
- writes a tag of the configuration's shape, alone, in a string (what a
  scan of the document's text looks for);
- forges the writer's key (ConfigElement::WriterKey, DealResultsWriter);
- includes a header of a testing/ folder, which this check does not read.

The writer of the deal result XML fills a copy of the document's Reports and
copies its Lists: it may walk and change the DOM, but takes no text, name or
attribute of it other than through the accessor.

Tapevet's configuration is read through the same accessor, by a shape of its
own (tapevet/configuration_shape.cpp), and held by the same checks: its
sources are read as lumorun's, with the tags of its shape, and its reading
has no DOM of its own to hand out. The writer of its result document fills
the elements the reading took, with the same key: it may walk and change
the DOM, and takes no text of it. The tests and their support are not held
here.

    tests/config_accessor_test.py <source folder> [--compiler <c++> [flags]]"""

import os
import re
import subprocess
import sys
import tempfile

LIBRARIES = ("core", "config", "results", "engine", "models", "families")
# Tapevet's sources, read by the shape of its own configuration.
TAPEVET = "tapevet"
# What may parse and read the DOM: the parser set-up, the accessor and the
# document it reads.
ALLOWED = {
    "core/xml_dom.h",
    "core/xml_dom.cpp",
    "config/config_element.h",
    "config/config_element.cpp",
    "config/config_document.h",
    "config/config_document.cpp",
    "config/config_reading.h",
}
WRITERS = ("config/deal_results_writer.cpp", "tapevet/result_document.cpp")
SOURCE = re.compile(r"\.(h|hh|hpp|hxx|ipp|inl|tpp|tcc|c|cc|cpp|cxx|c\+\+)$")

WALKERS = r"(?:Text|ValueText|ChildText|FirstChildText|Children|FirstChild|Name)"
TEXT_GETTERS = (r"getTextContent|getNodeValue|getNodeName|getLocalName|getPrefix|getNamespaceURI|getData|"
                r"getWholeText|getTagName|getAttribute\w*|getAttributes|hasAttributes?|getElementsByTagName\w*|"
                r"getSchemaTypeInfo|lookupNamespaceURI|getBaseURI|getInputEncoding|getXmlEncoding")
WALK_GETTERS = (r"getFirstChild|getLastChild|getNextSibling|getPreviousSibling|getChildNodes|getFirstElementChild|"
                r"getLastElementChild|getNextElementSibling|getPreviousElementSibling|getChildElementCount|"
                r"getDocumentElement|getParentNode|hasChildNodes|createNodeIterator|createTreeWalker")
PARSERS = (r"\b(?:SafeParser|XercesDOMParser|AbstractDOMParser|SAXParser|SAX2XMLReader\w*|DOMLSParser|"
           r"createLSParser|XMLReaderFactory|MemBufInputSource|LocalFileInputSource)\b")

READS = [
    (re.compile(r"\bxmldom\s*::\s*" + WALKERS + r"\b"), "names a DOM reader of core/xml_dom.h"),
    (re.compile(r"\bnamespace\s+\w+\s*=\s*(?:::\s*)?(?:xmldom|xercesc\w*|XERCES_CPP_NAMESPACE)\b"),
     "aliases the DOM's namespace"),
    (re.compile(r"\busing\s+(?:namespace\s+)?(?:::\s*)?xmldom\b"), "brings in a DOM reader of core/xml_dom.h"),
    (re.compile(r"\b(?:" + TEXT_GETTERS + r")\b"), "names a DOM getter of a text, a name or an attribute"),
]
PARSES = [(re.compile(PARSERS), "parses a document of its own")]
WALKS = PARSES + [
    (re.compile(r"\b(?:" + WALK_GETTERS + r")\b"), "walks a DOM around the accessor"),
    (re.compile(r"\b(?:WriterKey|DealResultsWriter|TapevetResultWriter)\b"), "takes the writer's key to the DOM"),
    (re.compile(r"\bDomForWriter\b|\bEveryDomForWriter\b"), "takes the DOM element behind a ConfigElement"),
]
TESTING_INCLUDE = re.compile(r'#\s*include\s*[<"]([^">]*/)?testing/')


def is_checked(path):
    parts = path.split("/")
    return (parts[0] in LIBRARIES + (TAPEVET,) and "testing" not in parts[:-1]
            and not re.search(r"_test\.\w+$", path) and path not in ALLOWED)


def sources(root):
    for library in LIBRARIES + (TAPEVET,):
        for folder, _, files in os.walk(os.path.join(root, library)):
            for name in files:
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def code_and_strings(text):
    """The text without its comments, each comment a blank (its line ends
    kept), and the string literals with the line each starts on. A "//" or
    "/*" inside a literal starts no comment; raw literals are read whole."""
    code, strings = [], []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            code.append(" ")
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            comment = text[i:end]
            code.append(" " + "\n" * comment.count("\n"))
            line += comment.count("\n")
            i = end
        elif c == '"' or (c == "R" and text.startswith('R"', i)):
            start = i
            if c == "R":
                open_paren = text.find("(", i + 2)
                delimiter = text[i + 2:open_paren]
                end = text.find(")" + delimiter + '"', open_paren)
                end = n if end < 0 else end + len(delimiter) + 2
                literal = text[open_paren + 1:end - len(delimiter) - 2]
            else:
                j = i + 1
                while j < n and text[j] != '"' and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                end = min(j + 1, n)
                literal = text[i + 1:end - 1]
            strings.append((line, literal))
            code.append(text[start:end])
            line += text[start:end].count("\n")
            i = end
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            code.append(text[i:j + 1])
            i = j + 1
        else:
            if c == "\n":
                line += 1
            code.append(c)
            i += 1
    return "".join(code), strings


def shape_tags(root, shape="config/config_schema.cpp"):
    """The tags of a configuration's shape: lumorun's (config/config_schema.cpp)
    or Tapevet's (tapevet/configuration_shape.cpp)."""
    with open(os.path.join(root, shape), encoding="utf-8") as f:
        text = f.read()
    return sorted(set(re.findall(r'\{"([A-Za-z][A-Za-z0-9]*)"', text)))


def program_tags(root):
    """The tags each program's sources are checked with."""
    return {"lumorun": shape_tags(root), TAPEVET: shape_tags(root, "tapevet/configuration_shape.cpp")}


def tags_of(path, tags):
    return tags[TAPEVET] if path.split("/")[0] == TAPEVET else tags["lumorun"]


def problems_in(path, text, tags):
    problems = []
    code, strings = code_and_strings(text)
    checks = WALKS + READS
    if path in WRITERS:
        # A writer walks and changes the DOM it is given; it parses none and
        # reads no text.
        checks = PARSES + READS
    for pattern, what in checks:
        for match in pattern.finditer(code):
            number = code.count("\n", 0, match.start()) + 1
            problems.append(f"{path}:{number}: {what}: {match.group(0)}")
    for match in TESTING_INCLUDE.finditer(code):
        number = code.count("\n", 0, match.start()) + 1
        problems.append(f"{path}:{number}: includes a header of the tests' support: {match.group(0)}")
    # A literal that is a tag and nothing more: what a scan of the text looks
    # for. A message that shows an element (<Code>UK</Code> ...) says more.
    tag_alone = re.compile(r"\s*</?(?:" + "|".join(tags) + r")\b[^<>]*>?\s*")
    if path not in WRITERS:
        for number, literal in strings:
            if tag_alone.fullmatch(literal):
                problems.append(f"{path}:{number}: writes a tag of the configuration in a string: \"{literal}\"")
    return problems


def problems_of(root, tags):
    problems = []
    for path in sorted(sources(root)):
        if not is_checked(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            problems += problems_in(path, f.read(), tags_of(path, tags))
    return problems


# Readers planted around the accessor, each with the number of problems the
# check must find in it.
PLANTED = [
    ('const std::string code = xmldom::ChildText(field, "Code");', 1),
    ("const XMLCh* text = node->getTextContent();", 1),
    ("for (auto* c : xmldom::Children(element)) {}", 1),
    ("set.Load(element.DomForWriter(key));", 1),
    ('namespace xd = xmldom;\nconst std::string code = xd::ChildText(field, "Code");', 1),
    ('using xmldom::ChildText;\nconst std::string code = ChildText(field, "Code");', 2),
    ('const std::string code = xmldom::ChildText\n    (field, "Code");', 1),
    ('const std::string s = "//"; const std::string code = xmldom::ChildText(field, "Code");', 1),
    ("const auto* last = node->getLastChild();", 1),
    ("const std::string tag = xmldom::ToString(node->getNodeName());", 1),
    ("const XMLCh* data = text->getData();", 1),
    ('auto list = document->getElementsByTagNameNS(ns, tag);', 1),
    ("std::string (*read)(const xercesc::DOMNode*, const std::string&) = &xmldom::ChildText;", 1),
    ("const XMLCh* (xercesc::DOMNode::*get)() const = &xercesc::DOMNode::getTextContent;", 1),
    ('const std::size_t at = configText.find("<ListCode>");', 1),
    ('xmldom::SafeParser parser; parser.Parse(path);', 1),
    ('#include "config/testing/config_fragment.h"', 1),
    ("struct DealResultsWriter { static ConfigElement::WriterKey Key(); };", 2),
    ('// xmldom::Text(node) in a comment is no call', 0),
    ('/* node->getTextContent() in a comment */', 0),
    ('const std::string code = field.ChildText("Code");', 0),
    ('const std::string words = "a <Value> of the table";', 0),
    ('const std::regex value("</Value>");', 1),
]
# The same in the other C++ source forms.
PLANTED_PATHS = ("config/planted.cpp", "config/planted.ipp", "models/uk/planted.inl", "engine/planted.hxx",
                 "tapevet/planted.cpp")
# Tapevet's readers around the accessor: the walk of its former result
# writer, which found the fields again by their Code, and its own parse.
PLANTED_TAPEVET = [
    ('for (auto* f : xmldom::Children(section)) engine.FindResult(xmldom::ValueText(xmldom::FirstChild(f, "Code")));',
     3),
    ("xmldom::SafeParser parser; DOMDocument* document = ParseDocument(parser, path);", 1),
    ("DOMElement* root = document->getDocumentElement();", 1),
    ('const std::size_t at = configText.find("<FieldRef>");', 1),
    ("class TapevetResultWriter { ConfigElement::WriterKey key; };", 2),
    ('const std::string code = field.ChildText("Code");', 0),
]


def self_check(tags):
    """The check finds what it is there to find."""
    problems = []
    for path in PLANTED_PATHS:
        if not SOURCE.search(path) or not is_checked(path):
            problems.append(f"the check does not read {path}")
    for text, expected in PLANTED:
        found = len(problems_in(PLANTED_PATHS[1], text, tags["lumorun"]))
        if found != expected:
            problems.append(f"the check finds {found} problems in {text!r}, not {expected}")
    for text, expected in PLANTED_TAPEVET:
        found = len(problems_in(PLANTED_PATHS[-1], text, tags_of(PLANTED_PATHS[-1], tags)))
        if found != expected:
            problems.append(f"the check finds {found} problems in {text!r} of Tapevet, not {expected}")
    # A writer walks the DOM, and takes no text of it.
    for writer in WRITERS:
        if problems_in(writer, "DOMNode* copy = lists->cloneNode(true); copy->getFirstChild();", tags_of(writer, tags)):
            problems.append(f"the check refuses the walk of the DOM by {writer}")
        if len(problems_in(writer, "const XMLCh* text = node->getTextContent();", tags_of(writer, tags))) != 1:
            problems.append(f"the check lets {writer} take a text of the DOM")
        if len(problems_in(writer, "xmldom::SafeParser parser; parser.Parse(configPath);", tags_of(writer, tags))) != 1:
            problems.append(f"the check lets {writer} parse the configuration again")
    return problems


# Readers that take the DOM from the document or from a ConfigElement: the
# compiler refuses each. The last compiles: it reads through the accessor.
COMPILED = [
    ("the document's root element",
     "const xercesc::DOMElement* Read(const ConfigDocument& d) { return d.Root(); }", False),
    ("the document's DOM",
     "const xercesc::DOMDocument* Read(const ConfigDocument& d) { return d.Document(); }", False),
    ("the DOM element behind a ConfigElement without the key",
     "const xercesc::DOMElement* Read(const ConfigElement& e) { return e.DomForWriter(); }", False),
    ("a key of the reader's own",
     "const xercesc::DOMElement* Read(const ConfigElement& e) { return e.DomForWriter({}); }", False),
    ("a key made by name",
     "const xercesc::DOMElement* Read(const ConfigElement& e) {\n"
     "    return e.DomForWriter(ConfigElement::WriterKey()); }", False),
    ("the accessor",
     'std::string Read(const ConfigDocument& d) { return ConfigElement::Root(d).Child("General").ChildText("CountLoans"); }',
     True),
    # Tapevet's readers and its result writer: the document the reading
    # keeps for the writer, and the elements it took, open to the key alone.
    ("Tapevet's own parse of its configuration",
     '#include "tapevet/configuration.h"\n'
     'xercesc::DOMDocument* Read(xmldom::SafeParser& p) { return ParseDocument(p, "config.xml"); }', False),
    ("the root element of the document Tapevet's reading keeps",
     '#include "tapevet/read_elements.h"\n'
     "const xercesc::DOMElement* Read(const ReadConfiguration& c) { return c.document->Root(); }", False),
    ("the DOM element of a Datatype Tapevet's reading took, with a key of the reader's own",
     '#include "tapevet/read_elements.h"\n'
     "const xercesc::DOMElement* Read(const FieldElements& f) { return f.datatype.DomForWriter({}); }", False),
    ("the DOM elements of General Tapevet's reading took, with a key made by name",
     '#include "tapevet/read_elements.h"\n'
     "auto Read(const ReadConfiguration& c) { return c.general.EveryDomForWriter(ConfigElement::WriterKey()); }",
     False),
    ("Tapevet's accessor",
     '#include "tapevet/configuration.h"\n'
     'std::string Read(const ConfigElement& field) { return field.Child("Datatype").Text(); }', True),
]


def compiler_check(root, command):
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for what, body, compiles in COMPILED:
            source = os.path.join(folder, "reader.cpp")
            with open(source, "w", encoding="utf-8") as f:
                f.write('#include "config/config_document.h"\n#include "config/config_element.h"\n'
                        "#include <xercesc/dom/DOM.hpp>\n#include <string>\n" + body + "\n")
            result = subprocess.run(command + ["-std=c++20", "-fsyntax-only", "-I", root, source],
                                    capture_output=True, text=True)
            if (result.returncode == 0) != compiles:
                problems.append(f"a reader of {what} {'does not compile' if compiles else 'compiles'}:\n"
                                f"{body}\n{result.stderr[:2000]}")
    return problems


def main():
    args = sys.argv[1:]
    root = args[0] if args and not args[0].startswith("--") else os.path.join(os.path.dirname(__file__), "..")
    compiler = args[args.index("--compiler") + 1:] if "--compiler" in args else []
    tags = program_tags(root)
    problems = self_check(tags) + problems_of(root, tags)
    if compiler:
        problems += compiler_check(os.path.abspath(root), compiler)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} places read the configuration around its accessor")
        return 1
    print("every configuration reader takes its texts through config/config_element.h")
    return 0


if __name__ == "__main__":
    sys.exit(main())
