#pragma once
// The shape of the run configuration: under each element the readers open,
// the children they know, whether a child may stand there more than once,
// and the section its own children form. The one accessor
// (config/config_element.h) reads by it: a child it does not know is named
// and left out, a child that stands once is read once, however often it is
// written.

#include <string_view>
#include <vector>

namespace config_schema {

struct Section;

struct Child {
    // The tag; "*" stands for any tag (a section of entries named by their
    // Codes, such as the fields of RezaDedi).
    std::string_view tag;
    // The section the child's own children form; null for a leaf, whose
    // text is its value.
    const Section* section = nullptr;
    // The child may stand more than once: every one is read, in document
    // order. Otherwise a leaf written twice is read once (the last, named)
    // and a section written twice is read whole, as one.
    bool many = false;
};

struct Section {
    std::vector<Child> children;
    // Its children are named in a place by their "Code" text.
    bool namedByCode = false;
    // Tags known beyond `children` (the result-file keys of a DataFile).
    bool (*alsoKnown)(std::string_view tag) = nullptr;
};

// The document element (of any tag): General and Country.
const Section& Root();
// The Country element (Root's "Country").
const Section& Country();
// A "List" of Lists: Code, and Items of Item (Name, ID, Value, Aliases) and
// ExternalSource. Another program's document that holds lists takes this
// section for them, so that its lists read as the run configuration's
// (config/list_reading.h).
const Section& List();

// The section at `path`, tags from the document element down, joined by
// "/" ("Country/Lists/List"; "" for the document element); null for a path
// the shape does not know or that ends at a leaf.
const Section* AtPath(std::string_view path);

// The child `tag` of `section`; null when the section does not know it.
const Child* Find(const Section& section, std::string_view tag);

}  // namespace config_schema
