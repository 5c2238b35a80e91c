#pragma once
// The one accessor of the run configuration. Every reader of the document
// takes its elements, their children and their texts through a
// ConfigElement, and so reads them by one rule:
//
// - a value is the element's text without the comments and processing
//   instructions in it and without the white space around it (blanks, tabs,
//   line ends), which are never part of a value; a Code or Name that holds
//   a character that shows as nothing or as a blank (a no-break space, a
//   zero-width space, a byte-order mark) is refused
//   (config/invisible_characters.h);
// - children are found by their tag, wherever they stand among their
//   siblings, so that the order in which an analyst writes them changes
//   nothing;
// - a child the document's shape (config/config_schema.h) does not know is
//   named where its parent is read ("<place>: element X is not read: it is
//   ignored") and left out;
// - the shape is closed both ways: an element inside a leaf, and a text
//   inside a section, are named where they stand. Where what was meant is
//   certain they are read so, and named all the same: a leaf that holds
//   nothing but one element of a text reads that text
//   (<ListCode><Code>lstX</Code></ListCode> reads lstX), and a section whose
//   shape holds one leaf alone, written with a text and no element, reads
//   the text as that leaf (<ExternalSource>f.csv</ExternalSource> as its
//   File). Otherwise the element or the text is left out;
// - a leaf that stands once written twice is read once, the last, and named
//   ("<place>: it holds 2 Values: the last, <Value>0.3</Value>, is read"); a
//   section written twice is read whole, its children taken from both.
//
// Each element of a parsed document is looked over once, at its first ask,
// however often it is asked after.
//
// What a reader makes of a text it takes (a number, a date, a code of a
// closed vocabulary) it names in the same words (config/value_reading.h,
// config/name_findings.h), with the element's place.
//
// The raw DOM stays behind this class and ConfigDocument: no configuration
// reader can reach an element or a text in any other way. The writer of the
// deal result XML, which fills a copy of the document's Reports and copies
// its Lists, and the writer of Tapevet's result document, which fills the
// elements Tapevet's reading took, alone hold the key to the DOM elements
// behind a ConfigElement.
//
// A document of another shape (another program's configuration) is read by
// the same rule: ConfigDocument::Parse names its shape, a config_schema
// table of that program's own, and the sink that keeps its findings
// (config/config_findings.h). Its lists are read by the same list reader.

#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "config/config_findings.h"

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace config_schema {
struct Section;
}  // namespace config_schema

class ConfigDocument;
class ConfigReading;

class ConfigElement {
public:
    // No element: its text is empty, it has no children.
    ConfigElement() = default;

    // The document element of a document, read by the document's shape (a
    // configuration's, the secured model file's, or another program's);
    // `place` names it in findings (its tag when empty). Its children are
    // named in places by their tags alone.
    static ConfigElement Root(const ConfigDocument& document, std::string place = {});

    // An element read by the shape of the section at `shapePath`
    // (config_schema::AtPath): a fragment in a unit test, or an element of a
    // copy that the writer of the deal result XML fills.
    static ConfigElement Fragment(const xercesc::DOMElement* element, std::string_view shapePath,
                                  std::string place = {});

    explicit operator bool() const { return !elements_.empty(); }

    // The tag; empty for no element.
    std::string Tag() const;
    // Where the element stands, as findings name it: "Country UK,
    // RunOptions/StressScenarios/StressScenario AAA".
    const std::string& Place() const { return place_; }
    // The same element, named at `place`.
    ConfigElement Placed(std::string place) const;

    // The element's value by the rule above; empty for no element.
    std::string Text() const;

    // Every known child, in document order (the children of each element
    // of a section read whole, one after the other).
    std::vector<ConfigElement> Children() const;
    // The known children of tag `tag`, in document order.
    std::vector<ConfigElement> Children(std::string_view tag) const;
    // The child of tag `tag` that stands once: none, the one, or (written
    // more than once) the last leaf, named, or every section read whole.
    ConfigElement Child(std::string_view tag) const;
    // The text of Child(tag).
    std::string ChildText(std::string_view tag) const { return Child(tag).Text(); }
    // Names a value that is read once but stands `count` times in this
    // element, `last` being the one read, as Child names a leaf written
    // twice: "<place>: it holds 2 Values: the last, <Value>0.3</Value>, is
    // read". `what` names the elements written ("Values", "Parameters
    // MaxMissing"). A reader of elements that may stand more than once (the
    // parameters of a rule, each by its Code) names so the one it reads once.
    void NameLastRead(std::string_view what, int count, const ConfigElement& last) const;
    // Whether an element stands inside this one, known to the shape or not
    // (looks nothing over, names nothing).
    bool HoldsElements() const;
    // Whether a child of tag `tag` stands there.
    bool Has(std::string_view tag) const;
    // How many children of tag `tag` stand there.
    int Count(std::string_view tag) const;
    // How many elements this one reads whole (1 for an element written once).
    int Written() const { return static_cast<int>(elements_.size()); }
    // The line its start tag ends on, in a document parsed with its lines
    // (ConfigDocument::Parse); 0 otherwise.
    int Line() const;

    // Keeps a finding where the element's document keeps its findings:
    // a reader of a part of the document that another program reads too (a
    // List) names what it finds so. `function` and `line` are the source
    // place of the reader.
    void Note(ConfigFindings::Kind kind, std::string_view function, int line, std::string text) const;

    // A switch: on only for "TRUE"; any other text but FALSE (in any letter
    // case) is named at the child's place, with `consequence` (what reading
    // it as FALSE means) when it is not empty. `alsoOn` is a second text
    // that reads as on ("True" where a reader takes it).
    bool Switch(std::string_view tag, std::string_view consequence = {}, std::string_view alsoOn = {}) const;

    // What opens the DOM behind an element: the writers of the deal result
    // XML (config/deal_results_writer.cpp) and of Tapevet's result document
    // (tapevet/result_document.cpp) alone make one.
    class WriterKey {
        WriterKey() = default;
        friend class DealResultsWriter;
        friend class TapevetResultWriter;
    };
    // The DOM element (the last of a section written more than once).
    xercesc::DOMElement* DomForWriter(WriterKey) const {
        return elements_.empty() ? nullptr : const_cast<xercesc::DOMElement*>(elements_.back());
    }
    // Every DOM element the element reads whole, in document order.
    std::vector<xercesc::DOMElement*> EveryDomForWriter(WriterKey) const;

private:
    // Nearly every element is one DOM element: held in place, not on the heap.
    using DomElements = boost::container::small_vector<const xercesc::DOMElement*, 1>;
    ConfigElement(DomElements elements, const config_schema::Section* section, std::string place,
                  const ConfigReading* reading);

    // What the readers of the element's document share.
    const ConfigReading& Reading() const;
    // Refuses `text`, the element's own, when the element is a Code or a
    // Name of the run configuration: it holds an invisible character
    // (config/invisible_characters.h).
    void RefuseInvisibleName(const std::string& text) const;

    // "<place>: it holds <count> <what>: the last, <tag>text</tag>, is read".
    std::string LastReadText(std::string_view what, int count, std::string_view tag, std::string_view text) const;
    // The place of the child `child` of this element.
    std::string ChildPlace(const xercesc::DOMElement* child, const std::string& tag) const;
    // Looks each element over at its first ask: names the children its
    // section does not know, a text inside a section, the attributes of its
    // children.
    void LookOver() const;
    // Names the element children of the leaf `leaf` (LookOver of a leaf).
    void NameElementsInLeaf(const xercesc::DOMElement* leaf) const;
    // The element itself when the leaf `tag` is read from its text: a
    // section whose shape holds that leaf alone, written with a text and no
    // element child. Null otherwise.
    const xercesc::DOMElement* TextAsLeaf(const xercesc::DOMElement* element, std::string_view tag) const;
    // Names the attributes of a known child: attributes are never read (an
    // Assumption's Code written as one leaves it without a name).
    void NameAttributes(const xercesc::DOMElement* child, const std::string& tag) const;
    template <class Visit>
    void ForEachKnownChild(std::string_view tag, Visit&& visit) const;

    DomElements elements_;
    // The section of the element's children; null for a leaf.
    const config_schema::Section* section_ = nullptr;
    std::string place_;
    // Null: a fragment of the run configuration's shape.
    const ConfigReading* reading_ = nullptr;
};
