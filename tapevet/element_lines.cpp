/*
 * Finds the source line of a DOM element by pairing two counts of one document: the start tags
 * scanned from the file's text and the elements walked in the tree. Constructing an ElementLines
 * only records the document and path and makes its state the active one. The first LineOf that
 * meets an element of that document reads the file and fills both tables; later calls just look
 * up. The destructor puts the earlier state back.
 */
#include "tapevet/element_lines.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <utility>

#include "core/xml_dom.h"

using xercesc::DOMNode;

namespace {

// Whether the text is in an encoding whose markup is not single bytes.
bool WideEncoding(std::string_view text) {
    const std::string_view start = text.substr(0, 4);
    if (start.find('\0') != std::string_view::npos) return true;
    return start.substr(0, 2) == "\xFE\xFF" || start.substr(0, 2) == "\xFF\xFE";
}

bool EndsName(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>';
}

}  // namespace

struct ElementLines::State {
    const xercesc::DOMDocument* document = nullptr;
    std::string path;
    bool read = false;
    std::vector<StartTag> tags;
    std::unordered_map<const DOMNode*, std::size_t> order;  // element -> its place in document order
};

namespace {

using State = ElementLines::State;
State* active = nullptr;

// Numbers an element before its children, which is the order of the start tags in the text. For A
// holding B and C the places are 0, 1 and 2, and they index the tags directly.
void NumberElements(const DOMNode* node, std::unordered_map<const DOMNode*, std::size_t>& order) {
    for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != DOMNode::ELEMENT_NODE) continue;
        order.emplace(child, order.size());
        NumberElements(child, order);
    }
}

void ReadDocument(State& state) {
    state.read = true;
    std::ifstream file(state.path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    state.tags = StartTags(text);
    NumberElements(state.document, state.order);
}

}  // namespace

std::vector<StartTag> StartTags(std::string_view text) {
    std::vector<StartTag> tags;
    if (WideEncoding(text)) return tags;
    int line = 1;
    std::size_t counted = 0;  // line ends before this offset are in `line`
    auto lineAt = [&](std::size_t offset) {
        // Counts on from where the last call stopped, so offsets must not decrease; the text is
        // gone through once however many tags it has.
        for (; counted < offset; ++counted) {
            const char c = text[counted];
            // In CR LF the carriage return is passed over and the line feed counts, so the pair
            // adds one line.
            if (c == '\n' || (c == '\r' && (counted + 1 >= text.size() || text[counted + 1] != '\n'))) ++line;
        }
        return line;
    };
    // Skips from `from` past the first `end`; false when the text ends first.
    std::size_t at = 0;
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = text.find(end, from);
        if (found == std::string_view::npos) return false;
        at = found + end.size();
        return true;
    };
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        bool more = true;
        // Comments and CDATA are tested before the general "<!" case, which would stop at the
        // first ">" inside them and take the markup after it for tags.
        if (rest.substr(0, 4) == "<!--") more = skipPast(at + 4, "-->");
        else if (rest.substr(0, 9) == "<![CDATA[") more = skipPast(at + 9, "]]>");
        else if (rest.substr(0, 2) == "<?") more = skipPast(at + 2, "?>");
        else if (rest.substr(0, 2) == "<!" || rest.substr(0, 2) == "</") more = skipPast(at + 2, ">");
        else {
            // Neither text nor attribute values hold a "<": the next one
            // starts the next piece of markup.
            std::size_t end = at + 1;
            while (end < text.size() && !EndsName(text[end])) ++end;
            tags.push_back({std::string(text.substr(at + 1, end - at - 1)), lineAt(at)});
            at = end;
        }
        if (!more) break;
    }
    return tags;
}

ElementLines::ElementLines(const xercesc::DOMDocument* document, std::string path)
    : state_(std::make_unique<State>()), previous_(active) {
    state_->document = document;
    state_->path = std::move(path);
    active = state_.get();
}

// Puts back the state saved at construction, so nested objects must end in the reverse order of
// their making.
ElementLines::~ElementLines() { active = previous_; }

int ElementLines::LineOf(const DOMNode* element) {
    if (!active || !element || element->getOwnerDocument() != active->document) return 0;
    if (!active->read) ReadDocument(*active);
    const auto place = active->order.find(element);
    if (place == active->order.end() || place->second >= active->tags.size()) return 0;
    const StartTag& tag = active->tags[place->second];
    return tag.name == xmldom::ToString(element->getNodeName()) ? tag.line : 0;
}
