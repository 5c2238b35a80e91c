#!/usr/bin/env python3
"""Holds every reader of the run configuration to the one accessor.

A configuration reader takes an element, its children and its text through
config/config_element.h, which reads every text by one rule (comments and
the white space around a value are no part of it), finds children by name
and names what it does not know. The check fails when a production source
of lumorun's libraries (core, config, results, engine, models, families)
other than the accessor itself, the document it reads and the writer of the
deal result XML

- calls a DOM walker or text getter of core/xml_dom.h (xmldom::Text,
  ValueText, ChildText, FirstChildText, Children, FirstChild, Name);
- calls Xerces-C's own getters of a node's text, children or attributes;
- takes the DOM element behind a ConfigElement (DomForWriter).

Tapevet reads a document of its own, with its own reader, and is not held
here; nor are the tests and their support.

    tests/config_accessor_test.py <source folder>"""

import os
import re
import sys

LIBRARIES = ("core", "config", "results", "engine", "models", "families")
# What may touch the DOM: the parser set-up, the accessor, the document and
# the writer that fills a copy of the document's Reports.
ALLOWED = {
    "core/xml_dom.h",
    "core/xml_dom.cpp",
    "config/config_element.h",
    "config/config_element.cpp",
    "config/config_document.h",
    "config/config_document.cpp",
    "config/deal_results_writer.cpp",
}
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
FORBIDDEN = [
    (re.compile(r"\bxmldom::(Text|ValueText|ChildText|FirstChildText|Children|FirstChild|Name)\s*\("),
     "reads the DOM around the accessor"),
    (re.compile(r"\b(getTextContent|getNodeValue|getFirstChild|getNextSibling|getChildNodes|getElementsByTagName|"
                r"getAttribute\w*|getFirstElementChild|getNextElementSibling|getTagName)\s*\("),
     "reads the DOM around the accessor"),
    (re.compile(r"\bDomForWriter\s*\("), "takes the DOM element behind a ConfigElement"),
]


def is_reader(path):
    parts = path.split("/")
    return (parts[0] in LIBRARIES and "testing" not in parts[:-1] and not path.endswith("_test.cpp")
            and path not in ALLOWED)


def sources(root):
    for library in LIBRARIES:
        for folder, _, files in os.walk(os.path.join(root, library)):
            for name in files:
                if SOURCE.search(name):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def strip_comments(text):
    return re.sub(r"//[^\n]*|/\*.*?\*/", "", text, flags=re.S)


def problems_in(path, text):
    problems = []
    code = strip_comments(text)
    for number, line in enumerate(code.split("\n"), 1):
        for pattern, what in FORBIDDEN:
            if pattern.search(line):
                problems.append(f"{path}:{number}: {what}: {line.strip()}")
    return problems


def problems_of(root):
    problems = []
    for path in sorted(sources(root)):
        if not is_reader(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            problems += problems_in(path, f.read())
    return problems


def self_check():
    """The check finds what it is there to find."""
    planted = {
        'const std::string code = xmldom::ChildText(field, "Code");': 1,
        "const XMLCh* text = node->getTextContent();": 1,
        "for (auto* c : xmldom::Children(element)) {}": 1,
        "set.Load(element.DomForWriter());": 1,
        '// xmldom::Text(node) in a comment is no call': 0,
        'const std::string code = field.ChildText("Code");': 0,
    }
    for line, expected in planted.items():
        found = len(problems_in("config/planted.cpp", line))
        if found != expected:
            return [f"the check finds {found} problems in {line!r}, not {expected}"]
    return []


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems = self_check() + problems_of(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} places read the configuration around its accessor")
        return 1
    print("every configuration reader takes its texts through config/config_element.h")
    return 0


if __name__ == "__main__":
    sys.exit(main())
