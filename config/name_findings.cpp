/*
 * Collects remarks about the configuration and the results in one process-wide store, each text
 * once, and reports them in two ways. The Add functions file a finding under a kind, WritePending
 * sends the findings not yet written to the debug log, and SummaryLine turns the totals per kind
 * into a short text. A second store holds keyed lines set from elsewhere, which SummaryLine
 * appends. Each store has its own mutex, and Clear empties both.
 */
#include "config/name_findings.h"

#include <cctype>
#include <mutex>
#include <set>
#include <utility>

#include "core/debug_log.h"
#include "config/value_reading.h"
#include "core/int_text.h"

namespace name_findings {

namespace {

// Declared early because Clear calls it, while its body needs the second store, defined further
// down; both unnamed namespaces are the same one.
void ClearOtherSummaryLines();

enum class Kind {
    kName,               // a name of the configuration that takes no effect
    kAbsent,             // an assumption it lacks, not counted
    kCountedAbsent,      // an assumption it lacks, counted
    kAbsentColumns,      // the tape columns it lacks, counted by their number
    kNonFiniteFigure,    // a pool figure that is not a finite number
    kValue,              // a value not read as written
};

// The function and line are those the caller passes in; they go into the log record and play no
// part in telling findings apart.
struct Finding {
    std::string function;
    int line = 0;
    std::string text;
    Kind kind = Kind::kName;
    // What the finding counts for in its kind's number.
    std::size_t weight = 1;
};

// The three data members move together under the lock: texts holds the text of each finding, and
// written never exceeds the number of findings. Whoever removes findings must adjust the other
// two.
struct Store {
    std::mutex lock;
    std::vector<Finding> findings;
    std::set<std::string, std::less<>> texts;
    // The findings before this position are in the log.
    std::size_t written = 0;
};

// Built on first use, which the language makes thread-safe, so a finding may be added even while
// other static objects are being set up.
Store& TheStore() {
    static Store store;
    return store;
}

// Only the first text is converted, so the second must already be in upper case.
bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
    return true;
}

void Keep(std::string_view function, int line, std::string text, Kind kind, std::size_t weight = 1) {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    // The first caller wins: a repeated text is dropped even when it comes with another kind, line
    // or weight, so repeats never raise a count. The set takes a copy here, which leaves the text
    // free to be moved into the finding.
    if (!store.texts.insert(text).second) return;
    store.findings.push_back({std::string(function), line, std::move(text), kind, weight});
}

// Adds up weights, not findings: two findings for 3 and 2 missing tape columns count as 5.
std::size_t CountOf(Kind kind) {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::size_t count = 0;
    for (const Finding& finding : store.findings) count += finding.kind == kind ? finding.weight : 0;
    return count;
}

// "1 <one>" or "<n> <many>".
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
    return LongToString(static_cast<long>(n)) + " " + (n == 1 ? one : many);
}

}  // namespace

void Add(std::string_view function, int line, std::string text) { Keep(function, line, std::move(text), Kind::kName); }

// An uncounted absence is still kept, listed by Texts and written to the log; it just stays out of
// the summary's numbers.
void AddAbsent(std::string_view function, int line, std::string text, bool counted) {
    Keep(function, line, std::move(text), counted ? Kind::kCountedAbsent : Kind::kAbsent);
}

void AddAbsentColumns(std::string_view function, int line, std::string text, std::size_t columns) {
    Keep(function, line, std::move(text), Kind::kAbsentColumns, columns);
}

void AddNonFiniteFigure(std::string_view function, int line, std::string text) {
    Keep(function, line, std::move(text), Kind::kNonFiniteFigure);
}

void AddValue(std::string_view function, int line, std::string text) {
    Keep(function, line, std::move(text), Kind::kValue);
}

std::vector<std::string> Texts() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::vector<std::string> texts;
    texts.reserve(store.findings.size());
    for (const Finding& finding : store.findings) texts.push_back(finding.text);
    return texts;
}

std::size_t Count() { return CountOf(Kind::kName); }

std::size_t CountAbsent() { return CountOf(Kind::kCountedAbsent); }

std::size_t CountAbsentColumns() { return CountOf(Kind::kAbsentColumns); }

std::size_t CountNonFiniteFigures() { return CountOf(Kind::kNonFiniteFigure); }

std::size_t CountValues() { return CountOf(Kind::kValue); }

void WritePending() {
    Store& store = TheStore();
    // The new findings are copied and marked as written in one locked step, then logged with the
    // lock released. Two threads calling at once thus never log the same finding, and a slow log
    // does not hold up those adding more.
    std::vector<Finding> pending;
    {
        std::lock_guard guard(store.lock);
        pending.assign(store.findings.begin() + static_cast<std::ptrdiff_t>(store.written), store.findings.end());
        store.written = store.findings.size();
    }
    for (const Finding& finding : pending)
        rmbs::logWriter::WriteDebugRecord("Warning", finding.function, finding.line, finding.text);
}

// Resets the written position along with the findings; a stale one would point past the end at the
// next WritePending. The second store's lock is taken while the first is held, so no code may take
// them in the opposite order.
void Clear() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    store.findings.clear();
    store.texts.clear();
    store.written = 0;
    ClearOtherSummaryLines();
}

std::string SummaryLine(const std::string& configPath) {
    const std::size_t names = Count();
    const std::size_t values = CountValues();
    const std::size_t absent = CountAbsent();
    const std::size_t columns = CountAbsentColumns();
    const std::size_t figures = CountNonFiniteFigures();
    // The clauses of the line; the first names the configuration.
    std::vector<std::string> clauses;
    // Must be called before the clause is pushed, as it looks at whether the list is still empty.
    const auto in = [&] { return clauses.empty() ? " in " + configPath : std::string(); };
    if (names > 0) clauses.push_back(Counted(names, "name", "names") + in() + " took no effect");
    if (values > 0)
        clauses.push_back(Counted(values, "value", "values") + in() +
                          (values == 1 ? " is not read as written" : " are not read as written"));
    if (absent > 0 || columns > 0) {
        // With no clause before it, this one has to name the configuration itself; otherwise "it"
        // refers back to the path already given.
        std::string clause = clauses.empty() ? configPath + " leaves out " : "it leaves out ";
        if (absent > 0) clause += Counted(absent, "assumption", "assumptions");
        if (absent > 0 && columns > 0) clause += " and ";
        if (columns > 0) clause += Counted(columns, "tape column", "tape columns");
        clauses.push_back(clause + " the model reads");
    }
    std::string text;
    for (std::size_t i = 0; i < clauses.size(); ++i)
        text += (i == 0 ? "" : i + 1 == clauses.size() ? " and " : ", ") + clauses[i];
    if (!clauses.empty())
        text += std::string(": run with -dlog true to list ") + (names + values + absent + columns == 1 ? "it" : "them");
    // These figures concern the result, not the configuration, so they get their own line and stay
    // out of the sum that picks "it" or "them" above.
    if (figures > 0) {
        if (!text.empty()) text += "\n";
        text += Counted(figures, "pool figure of the deal result XML is not a finite number",
                        "pool figures of the deal result XML are not finite numbers") +
                ": run with -dlog true to list " + (figures == 1 ? "it" : "them");
    }
    for (const std::string& other : OtherSummaryLines()) {
        if (!text.empty()) text += "\n";
        text += other;
    }
    return text;
}

std::string CountryPlace(const std::string& code) { return code.empty() ? "Country" : "Country " + code; }

// A text read as on is never reported. Of those read as off, "false" in any letter case is fine,
// while "Yes" or an empty text misleads.
bool SwitchTextMisleads(std::string_view text, bool readsOn) { return !readsOn && !EqualsIgnoringCase(text, "FALSE"); }

void CheckSwitch(std::string_view function, int line, const std::string& place, const std::string& tag,
                 const std::string& text, bool readsOn, std::string_view consequence) {
    // Filed through Add, so the summary counts a misleading switch among the names that took no
    // effect, not among the values.
    if (SwitchTextMisleads(text, readsOn)) Add(function, line, SwitchFinding(place, tag, text, consequence));
}

std::string SwitchFinding(const std::string& place, const std::string& tag, const std::string& text,
                          std::string_view consequence) {
    std::string finding =
        place + ": " + value_reading::Element(tag, text) + " is neither TRUE nor FALSE: it is read as FALSE";
    if (!consequence.empty()) finding.append(", ").append(consequence);
    return finding;
}

namespace {

struct OtherLines {
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> lines;  // key and line, in the order first set
};

OtherLines& TheOtherLines() {
    static OtherLines lines;
    return lines;
}

void ClearOtherSummaryLines() {
    OtherLines& other = TheOtherLines();
    std::lock_guard guard(other.lock);
    other.lines.clear();
}

}  // namespace

// A key keeps the position of its first line: setting it again replaces the text in place, so the
// order of the summary does not depend on later updates.
void SetSummaryLine(const std::string& key, std::string line) {
    OtherLines& other = TheOtherLines();
    std::lock_guard guard(other.lock);
    for (auto& [kept, text] : other.lines)
        if (kept == key) {
            text = std::move(line);
            return;
        }
    other.lines.emplace_back(key, std::move(line));
}

std::vector<std::string> OtherSummaryLines() {
    OtherLines& other = TheOtherLines();
    std::lock_guard guard(other.lock);
    std::vector<std::string> lines;
    // An empty line withdraws a key's message without giving up its position, so a later text for
    // that key appears where the first one stood.
    for (const auto& [key, line] : other.lines)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace name_findings
