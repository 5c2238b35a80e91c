/*
 * Reads the elements of a parsed document by the shape that describes them, and keeps a finding
 * for what it leaves out. Child and Children go through ForEachKnownChild, which looks the element
 * over first, then hands each child its own section, its place and the shared ConfigReading, so
 * that the same rules hold at every depth. Text takes the last DOM element held. An unknown
 * element in the document is only a finding, but Child or Children asked for a tag unknown to the
 * shape throws std::logic_error. Elements hold plain pointers into the DOM, so the document must
 * outlive them.
 */
#include "config/config_element.h"

#include <stdexcept>

#include <xercesc/dom/DOM.hpp>

#include "config/config_document.h"
#include "config/config_reading.h"
#include "config/config_schema.h"
#include "config/invisible_characters.h"
#include "config/name_findings.h"
#include "config/value_reading.h"
#include "core/int_text.h"
#include "core/xml_dom.h"

namespace {

using xercesc::DOMElement;
using xercesc::DOMNode;

// The tag of an element as a reader compares it.
std::string TagOf(const DOMElement* element) { return xmldom::Name(element); }

// Visits direct children only, in document order, passing over text, comments and processing
// instructions. The visitor must leave the child in place, since the next sibling is taken from it
// afterwards.
template <class Visit>
void ForEachElementChild(const DOMElement* parent, Visit&& visit) {
    for (const DOMNode* n = parent->getFirstChild(); n != nullptr; n = n->getNextSibling())
        if (n->getNodeType() == DOMNode::ELEMENT_NODE) visit(static_cast<const DOMElement*>(n));
}

// The child of `section` that a reader asks for: a tag the shape does not
// know is a fault of the reader, not of the document.
const config_schema::Child& KnownChild(const config_schema::Section* section, std::string_view tag) {
    // A leaf has no section, so asking for a child of a leaf ends in the same exception as an
    // unknown tag.
    const config_schema::Child* child = section == nullptr ? nullptr : config_schema::Find(*section, tag);
    if (child == nullptr)
        throw std::logic_error("the configuration's shape knows no element " + std::string(tag) + " there");
    return *child;
}

// What an element that is not there reads: nothing, whatever is asked.
const config_schema::Child kAbsent{"", nullptr, false};

bool HasElementChild(const DOMElement* element) {
    for (const DOMNode* n = element->getFirstChild(); n != nullptr; n = n->getNextSibling())
        if (n->getNodeType() == DOMNode::ELEMENT_NODE) return true;
    return false;
}

// The one element child of a leaf that holds no text of its own and
// nothing but that element, itself of a text alone: what the leaf meant to
// hold. Null otherwise.
const DOMElement* OnlyTextElement(const DOMElement* leaf) {
    if (!xmldom::ValueText(leaf).empty()) return nullptr;
    const DOMElement* only = nullptr;
    for (const DOMNode* n = leaf->getFirstChild(); n != nullptr; n = n->getNextSibling()) {
        if (n->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        // With a second element, as in <A><B>1</B><C>2</C></A>, it is no longer certain what was
        // meant: nothing is taken, and NameElementsInLeaf names both as ignored.
        if (only != nullptr) return nullptr;
        only = static_cast<const DOMElement*>(n);
    }
    // An inner element that is empty or holds elements itself gives no text to take.
    if (only == nullptr || HasElementChild(only) || xmldom::ValueText(only).empty()) return nullptr;
    return only;
}

// The one child of a section whose shape holds one leaf alone (File of an
// ExternalSource, ListCode of a Dim1); null for any other section.
const config_schema::Child* OnlyLeaf(const config_schema::Section& section) {
    if (section.children.size() != 1 || section.alsoKnown != nullptr) return nullptr;
    const config_schema::Child& child = section.children.front();
    // A child that may repeat, has a section of its own or stands under the tag "*" is not one
    // named leaf that a bare text could stand for.
    return child.section == nullptr && !child.many && child.tag != "*" ? &child : nullptr;
}

}  // namespace

// Only the place is owned; the section and the reading are pointers to what others keep. A null
// section marks a leaf, a null reading a fragment.
ConfigElement::ConfigElement(DomElements elements, const config_schema::Section* section, std::string place,
                             const ConfigReading* reading)
    : elements_(std::move(elements)), section_(section), place_(std::move(place)), reading_(reading) {}

const ConfigReading& ConfigReading::Fragments() {
    // Built at the first call and shared by every fragment from then on; its findings go to
    // RunFindings().
    static const ConfigReading reading(config_schema::Root(), RunFindings(), false);
    return reading;
}

const ConfigReading& ConfigElement::Reading() const { return reading_ ? *reading_ : ConfigReading::Fragments(); }

ConfigElement ConfigElement::Root(const ConfigDocument& document, std::string place) {
    const DOMElement* root = document.Root();
    if (root == nullptr) return {};
    if (place.empty()) place = TagOf(root);
    const ConfigReading& reading = document.Reading();
    // The section is the address of the shape itself: ChildPlace recognises the root element by
    // comparing that pointer.
    return ConfigElement({root}, &reading.Shape(), std::move(place), &reading);
}

ConfigElement ConfigElement::Fragment(const DOMElement* element, std::string_view shapePath, std::string place) {
    if (element == nullptr) return {};
    const config_schema::Section* section = config_schema::AtPath(shapePath);
    // AtPath gives null for a leaf as well as for an unknown path, so the parent decides: "A/B" is
    // looked up as B in the section A, and an unknown B throws std::logic_error. An empty path or
    // one ending in "/" skips this check.
    if (section == nullptr && !shapePath.empty() && shapePath.back() != '/') {
        // A leaf: its parent's shape must know it.
        const std::size_t slash = shapePath.rfind('/');
        const config_schema::Section* parent =
            config_schema::AtPath(slash == std::string_view::npos ? std::string_view() : shapePath.substr(0, slash));
        KnownChild(parent, slash == std::string_view::npos ? shapePath : shapePath.substr(slash + 1));
    }
    if (place.empty()) place = TagOf(element);
    // Without a reading of its own, the element falls back on ConfigReading::Fragments().
    return ConfigElement({element}, section, std::move(place), nullptr);
}

std::string ConfigElement::Tag() const { return elements_.empty() ? std::string() : TagOf(elements_.back()); }

// The copy shares the same DOM elements. Below the root, the places of its children start with the
// new place too.
ConfigElement ConfigElement::Placed(std::string place) const {
    ConfigElement placed = *this;
    placed.place_ = std::move(place);
    return placed;
}

std::string ConfigElement::Text() const {
    if (elements_.empty()) return std::string();
    const DOMElement* element = elements_.back();
    const DOMElement* only = nullptr;
    // Only a leaf with an element inside needs the look over; it records the finding before the
    // inner text is taken. A plain leaf goes straight to its value.
    if (section_ == nullptr && HasElementChild(element)) {
        LookOver();
        only = OnlyTextElement(element);
    }
    std::string text = xmldom::ValueText(only != nullptr ? only : element);
    // First gives 0 when the text holds no such character. Otherwise the call below decides by tag
    // and shape, and returns without throwing where the character is allowed.
    if (invisible_characters::First(text) != 0) RefuseInvisibleName(text);
    return text;
}

// Throws only for a Code or Name read by the run configuration's shape, recognised by its address;
// for other elements Text returns the text as it stands.
void ConfigElement::RefuseInvisibleName(const std::string& text) const {
    // Names of the run configuration only: what a run writes is named by
    // them.
    if (&Reading().Shape() != &config_schema::Root()) return;
    const std::string tag = Tag();
    if (tag != "Code" && tag != "Name") return;
    const std::string character = invisible_characters::CodePoint(invisible_characters::First(text));
    // The place is marked as well as the text, since a place can itself contain a Code.
    throw std::runtime_error("CONFIG," + invisible_characters::Marked(place_) + ": " + "<" + tag + ">" +
                             invisible_characters::Marked(text) + "</" + tag + "> holds the invisible character " +
                             character + " (shown here as [" + character +
                             "]): what is read or written under this " + (tag == "Code" ? "Code" : "name") +
                             " would look like another that it is not; write it without the character");
}

std::vector<DOMElement*> ConfigElement::EveryDomForWriter(WriterKey) const {
    std::vector<DOMElement*> elements;
    for (const DOMElement* element : elements_) elements.push_back(const_cast<DOMElement*>(element));
    return elements;
}

std::string ConfigElement::ChildPlace(const DOMElement* child, const std::string& tag) const {
    // Named by the Code the reading takes: of several, the last.
    const auto codeOf = [child] {
        // Reads the DOM directly instead of through Text, so that building a place records no
        // finding and refuses no Code.
        const DOMElement* code = nullptr;
        ForEachElementChild(child, [&code](const DOMElement* c) {
            if (TagOf(c) == "Code") code = c;
        });
        return xmldom::ValueText(code);
    };
    // Children of a document element are named by their tag alone, without the root's place; only
    // a Country of the run configuration gets its Code as well.
    if (section_ == &Reading().Shape())
        return section_ == &config_schema::Root() && tag == "Country" ? name_findings::CountryPlace(codeOf()) : tag;
    // Every element read gets its place: built in one allocation.
    const bool country = section_ == &config_schema::Country();
    // The Code is searched for only where this section names its children by it, which spares the
    // scan for the others.
    const std::string code = !country && section_ != nullptr && section_->namedByCode ? codeOf() : std::string();
    std::string place;
    // Two characters cover the longer separator ", " and one the blank before a Code. "Country UK"
    // with RunOptions reserves 10 + 2 + 10 = 22, the exact length of "Country UK, RunOptions";
    // with "/" one character stays unused.
    place.reserve(place_.size() + 2 + tag.size() + (code.empty() ? 0 : 1 + code.size()));
    place.append(place_).append(country ? ", " : "/").append(tag);
    if (!code.empty()) place.append(" ").append(code);
    return place;
}

void ConfigElement::LookOver() const {
    const ConfigReading& reading = Reading();
    for (const DOMElement* element : elements_) {
        // The mark is kept in the shared reading, not in this object, so copies and later asks for
        // the same DOM element do not repeat its findings. A section written twice has each of its
        // elements looked over.
        if (!reading.FirstLook(element)) continue;
        if (section_ == nullptr) {
            NameElementsInLeaf(element);
            continue;
        }
        ForEachElementChild(element, [&](const DOMElement* child) {
            const std::string tag = TagOf(child);
            // Attributes are named only on children the shape knows; an unknown child is named
            // once as a whole, and nothing inside it is looked at.
            if (config_schema::Find(*section_, tag) != nullptr) {
                NameAttributes(child, tag);
                return;
            }
            reading.Findings().Add(ConfigFindings::Kind::kName, "ConfigElement::NameUnknownChildren", __LINE__,
                                   place_ + ": element " + tag + " is not read: it is ignored");
        });
        const std::string text = xmldom::ValueText(element);
        if (text.empty()) continue;
        // The same conditions as in TextAsLeaf: the finding says "is read as" exactly where the
        // text is read. If one changes, the other must follow. A text beside element children
        // falls to the other branch.
        if (const config_schema::Child* leaf = OnlyLeaf(*section_); leaf != nullptr && !HasElementChild(element)) {
            const std::string tag(leaf->tag);
            Note(ConfigFindings::Kind::kValue, "ConfigElement::LookOver", __LINE__,
                 place_ + ": " + TagOf(element) + " holds the text " + value_reading::Shown(text) + " where its " +
                     tag + " stands: it is read as " + value_reading::Element(tag, text));
        } else {
            Note(ConfigFindings::Kind::kName, "ConfigElement::LookOver", __LINE__,
                 place_ + ": the text " + value_reading::Shown(text) + " is not read: " + TagOf(element) +
                     " holds elements, not a text: it is ignored");
        }
    }
}

void ConfigElement::NameElementsInLeaf(const DOMElement* leaf) const {
    const std::string tag = TagOf(leaf);
    // The same test that Text uses, so that the finding shows the value Text returns.
    if (const DOMElement* only = OnlyTextElement(leaf)) {
        const std::string text = xmldom::ValueText(only);
        Note(ConfigFindings::Kind::kValue, "ConfigElement::LookOver", __LINE__,
             place_ + ": " + tag + " holds the element " + value_reading::Element(TagOf(only), text) +
                 " where its text stands: it is read as " + value_reading::Element(tag, text));
        return;
    }
    ForEachElementChild(leaf, [&](const DOMElement* child) {
        Note(ConfigFindings::Kind::kName, "ConfigElement::LookOver", __LINE__,
             place_ + ": element " + TagOf(child) + " is not read: " + tag + " holds a text, not elements: it is "
                                                                         "ignored");
    });
}

const DOMElement* ConfigElement::TextAsLeaf(const DOMElement* element, std::string_view tag) const {
    if (section_ == nullptr) return nullptr;
    const config_schema::Child* leaf = OnlyLeaf(*section_);
    // The tag asked for must be the section's one leaf. One element child, even an unknown one, is
    // enough to leave the text unread.
    if (leaf == nullptr || leaf->tag != tag || HasElementChild(element) || xmldom::ValueText(element).empty())
        return nullptr;
    // The section's own element stands in for the missing leaf: its value text is the leaf's
    // value.
    return element;
}

void ConfigElement::NameAttributes(const DOMElement* child, const std::string& tag) const {
    const xercesc::DOMNamedNodeMap* attributes = child->getAttributes();
    if (attributes == nullptr) return;
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
        const DOMNode* attribute = attributes->item(i);
        const std::string name = xmldom::ToString(attribute->getNodeName());
        // Namespace declarations and schema hints are no part of a value.
        if (name == "xmlns" || name.starts_with("xmlns:") || name.starts_with("xsi:")) continue;
        Reading().Findings().Add(ConfigFindings::Kind::kName, "ConfigElement::NameAttributes", __LINE__,
                                 ChildPlace(child, tag) + ": attribute " + name + "=\"" +
                                     value_reading::Shown(xmldom::ToString(attribute->getNodeValue())) +
                                     "\" is not read: attributes are never read, it is ignored");
    }
}

// Hands the visitor each matching child with its tag and its entry in the shape, through all DOM
// elements held.
template <class Visit>
void ConfigElement::ForEachKnownChild(std::string_view tag, Visit&& visit) const {
    // Comes before the search, so that findings are kept even when no child matches.
    LookOver();
    if (section_ == nullptr) return;
    for (const DOMElement* element : elements_) {
        ForEachElementChild(element, [&](const DOMElement* child) {
            const std::string childTag = TagOf(child);
            // An empty tag takes every known child. A text standing in for the one leaf is handed
            // over only when that leaf is asked for by tag, so Children() without a tag does not
            // list it.
            if (!tag.empty() && childTag != tag) return;
            const config_schema::Child* known = config_schema::Find(*section_, childTag);
            if (known == nullptr) return;
            visit(child, childTag, *known);
        });
        // The section's one leaf written as its text stands after its
        // children, of which it has none.
        if (!tag.empty())
            if (const DOMElement* text = TextAsLeaf(element, tag))
                visit(text, std::string(tag), KnownChild(section_, tag));
    }
}

std::vector<ConfigElement> ConfigElement::Children() const {
    std::vector<ConfigElement> children;
    ForEachKnownChild({}, [&](const DOMElement* child, const std::string& tag, const config_schema::Child& known) {
        // One element for each child, so repeated sections stay apart here, while Child joins
        // them.
        children.push_back(ConfigElement({child}, known.section, ChildPlace(child, tag), reading_));
    });
    return children;
}

std::vector<ConfigElement> ConfigElement::Children(std::string_view tag) const {
    // An element made by default has no shape to check against and answers with nothing. An absent
    // section returned by Child keeps its section, so an unknown tag still throws there; so does
    // any tag asked of a leaf that is present.
    if (elements_.empty() && section_ == nullptr) return {};
    const config_schema::Child& known = KnownChild(section_, tag);
    std::vector<ConfigElement> children;
    ForEachKnownChild(tag, [&](const DOMElement* child, const std::string& childTag, const config_schema::Child&) {
        children.push_back(ConfigElement({child}, known.section, ChildPlace(child, childTag), reading_));
    });
    return children;
}

ConfigElement ConfigElement::Child(std::string_view tag) const {
    const config_schema::Child& known =
        elements_.empty() && section_ == nullptr ? kAbsent : KnownChild(section_, tag);
    // Refused whatever the document holds, so that the fault shows even when the element stands
    // once; such tags are read through Children(tag).
    if (known.many) throw std::logic_error("element " + std::string(tag) + " may stand more than once there");
    DomElements found;
    ForEachKnownChild(tag, [&](const DOMElement* child, const std::string&, const config_schema::Child&) {
        found.push_back(child);
    });
    const std::string tagText(tag);
    if (found.empty()) {
        // An absent child still carries its section, reading and place, so that a chain of Child
        // calls is checked against the shape and names its findings rightly. The place has no
        // Code, since there is no element to take one from.
        ConfigElement none;
        none.section_ = known.section;
        none.reading_ = reading_;
        none.place_ = section_ == &config_schema::Country() ? place_ + ", " + tagText : place_ + "/" + tagText;
        return none;
    }
    std::string place = ChildPlace(found.back(), tagText);
    // Only a leaf is cut down to its last element; a repeated section goes on to the return below
    // with all its elements.
    if (found.size() > 1 && known.section == nullptr) {
        // Read through Text, so that the finding shows the value a caller gets, even when it
        // stands in an inner element.
        const std::string last = ConfigElement({found.back()}, nullptr, place, reading_).Text();
        Note(ConfigFindings::Kind::kValue, "ConfigElement::Child", __LINE__,
             LastReadText(tagText + "s", static_cast<int>(found.size()),
                          tagText, last));
        return ConfigElement({found.back()}, nullptr, std::move(place), reading_);
    }
    // Covers the single child and the section written several times; the latter takes the place of
    // its last element.
    return ConfigElement(DomElements(found.begin(), found.end()), known.section, std::move(place), reading_);
}

bool ConfigElement::Has(std::string_view tag) const { return Count(tag) > 0; }

// Counts by tag alone and does not ask the shape: an unknown tag gives its number and no
// exception. The sum runs over all elements held, so a section written twice with one Value in
// each counts 2. A text standing for the one leaf counts as 1.
int ConfigElement::Count(std::string_view tag) const {
    LookOver();
    int count = 0;
    for (const DOMElement* element : elements_) {
        ForEachElementChild(element, [&](const DOMElement* child) { count += TagOf(child) == tag ? 1 : 0; });
        count += TextAsLeaf(element, tag) != nullptr ? 1 : 0;
    }
    return count;
}

bool ConfigElement::Switch(std::string_view tag, std::string_view consequence, std::string_view alsoOn) const {
    const ConfigElement child = Child(tag);
    const std::string text = child.Text();
    const bool on = text == "TRUE" || (!alsoOn.empty() && text == alsoOn);
    // An absent child reads as off and is not named. A text such as "Yes" also reads as off, but
    // is named; the comparison above is exact, so "true" is off unless alsoOn says otherwise.
    if (child && name_findings::SwitchTextMisleads(text, on))
        Note(ConfigFindings::Kind::kName, "ConfigElement::Switch", __LINE__,
             name_findings::SwitchFinding(place_, std::string(tag), text, consequence));
    return on;
}

// Of a section written more than once, the line of the last, the same element that Tag and Text
// use.
int ConfigElement::Line() const { return elements_.empty() ? 0 : xmldom::LineOf(elements_.back()); }

void ConfigElement::Note(ConfigFindings::Kind kind, std::string_view function, int line, std::string text) const {
    Reading().Findings().Add(kind, function, line, std::move(text));
}

std::string ConfigElement::LastReadText(std::string_view what, int count, std::string_view tag,
                                        std::string_view text) const {
    return place_ + ": it holds " + IntToString(count) + " " + std::string(what) + ": the last, " +
           value_reading::Element(tag, text) + ", is read";
}

// The finding stands at the place of this element, the one holding the repeated values, and not at
// that of `last`, which gives only its tag and text.
void ConfigElement::NameLastRead(std::string_view what, int count, const ConfigElement& last) const {
    Note(ConfigFindings::Kind::kValue, "ConfigElement::NameLastRead", __LINE__,
         LastReadText(what, count, last.Tag(), last.Text()));
}

// One element with a child is enough when a section is written several times; no element gives
// false.
bool ConfigElement::HoldsElements() const {
    for (const DOMElement* element : elements_)
        if (HasElementChild(element)) return true;
    return false;
}
