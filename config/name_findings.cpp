#include "config/name_findings.h"

#include <cctype>
#include <mutex>
#include <set>
#include <utility>

#include "core/debug_log.h"
#include "core/int_text.h"

namespace name_findings {

namespace {

struct Finding {
    std::string function;
    int line = 0;
    std::string text;
    // A name of the configuration, not one it lacks.
    bool inConfiguration = true;
    // One it lacks that the summary line counts.
    bool countedAbsent = false;
};

struct Store {
    std::mutex lock;
    std::vector<Finding> findings;
    std::set<std::string, std::less<>> texts;
    // The findings before this position are in the log.
    std::size_t written = 0;
};

Store& TheStore() {
    static Store store;
    return store;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != upper[i]) return false;
    return true;
}

void Keep(std::string_view function, int line, std::string text, bool inConfiguration, bool countedAbsent) {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    if (!store.texts.insert(text).second) return;
    store.findings.push_back({std::string(function), line, std::move(text), inConfiguration, countedAbsent});
}

}  // namespace

void Add(std::string_view function, int line, std::string text) {
    Keep(function, line, std::move(text), true, false);
}

void AddAbsent(std::string_view function, int line, std::string text, bool counted) {
    Keep(function, line, std::move(text), false, counted);
}

std::vector<std::string> Texts() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::vector<std::string> texts;
    texts.reserve(store.findings.size());
    for (const Finding& finding : store.findings) texts.push_back(finding.text);
    return texts;
}

std::size_t Count() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::size_t count = 0;
    for (const Finding& finding : store.findings) count += finding.inConfiguration ? 1 : 0;
    return count;
}

std::size_t CountAbsent() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    std::size_t count = 0;
    for (const Finding& finding : store.findings) count += finding.countedAbsent ? 1 : 0;
    return count;
}

void WritePending() {
    Store& store = TheStore();
    std::vector<Finding> pending;
    {
        std::lock_guard guard(store.lock);
        pending.assign(store.findings.begin() + static_cast<std::ptrdiff_t>(store.written), store.findings.end());
        store.written = store.findings.size();
    }
    for (const Finding& finding : pending)
        rmbs::logWriter::WriteDebugRecord("Warning", finding.function, finding.line, finding.text);
}

void Clear() {
    Store& store = TheStore();
    std::lock_guard guard(store.lock);
    store.findings.clear();
    store.texts.clear();
    store.written = 0;
}

std::string SummaryLine(const std::string& configPath) {
    const std::size_t names = Count();
    const std::size_t absent = CountAbsent();
    if (names == 0 && absent == 0) return std::string();
    std::string line;
    if (names > 0)
        line = LongToString(static_cast<long>(names)) + (names == 1 ? " name in " : " names in ") + configPath +
               " took no effect";
    if (absent > 0) {
        line += names > 0 ? " and it leaves out " : configPath + " leaves out ";
        line += LongToString(static_cast<long>(absent)) +
                (absent == 1 ? " assumption the model reads" : " assumptions the model reads");
    }
    return line + ": run with -dlog true to list " + (names + absent == 1 ? "it" : "them");
}

std::string CountryPlace(const std::string& code) { return code.empty() ? "Country" : "Country " + code; }

bool SwitchTextMisleads(std::string_view text, bool readsOn) { return !readsOn && !EqualsIgnoringCase(text, "FALSE"); }

void CheckSwitch(std::string_view function, int line, const std::string& place, const std::string& tag,
                 const std::string& text, bool readsOn, std::string_view consequence) {
    if (!SwitchTextMisleads(text, readsOn)) return;
    std::string finding =
        place + ": <" + tag + ">" + text + "</" + tag + "> is neither TRUE nor FALSE: it is read as FALSE";
    if (!consequence.empty()) finding.append(", ").append(consequence);
    Add(function, line, std::move(finding));
}

}  // namespace name_findings
