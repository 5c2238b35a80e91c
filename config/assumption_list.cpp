/*
 * Turns the parts a model writes down into one checked list of assumption entries, and words those
 * entries for reports. A fragment checks itself when built, and a splice only records what the
 * model chose. The list's constructor then resolves everything: it copies the entries in part
 * order, fills slots, refuses duplicate names and joins the notes last. A contradiction throws
 * std::logic_error. Names and texts are string views, so the text behind them, and each spliced
 * fragment, must outlive the list; texts made here are kept by the list itself.
 */
#include "config/assumption_list.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool Contains(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// ---- Fragments ----

AssumptionFragment::AssumptionFragment(std::string_view step, std::initializer_list<AssumptionListEntry> entries,
                                       std::initializer_list<AssumptionNote> notes)
    : step_(step), entries_(entries), notes_(notes) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (entries_[i].name == entries_[j].name)
                throw std::logic_error("assumption described twice by " + std::string(step_) + ": " +
                                       std::string(entries_[i].name));
    }
    // A step puts what it says about its own entry in that entry's note, so a separate note may
    // only point at a name described elsewhere.
    for (const AssumptionNote& note : notes_)
        if (Find(note.name) != nullptr)
            throw std::logic_error("assumption both described and noted by " + std::string(step_) + ": " +
                                   std::string(note.name));
}

// The pointer leads into entries_, so it is good only while the fragment lives.
const AssumptionListEntry* AssumptionFragment::Find(std::string_view name) const {
    for (const AssumptionListEntry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

// ---- Splices ----

AssumptionSplice AssumptionSplice::Only(std::initializer_list<std::string_view> names) const {
    // Each of these calls changes a copy and returns it, so calls chain and the splice they start
    // from stays as it was.
    AssumptionSplice splice = *this;
    // Set even when `names` is empty, which then selects no entry at all. A second call adds its
    // names to those of the first.
    splice.some_ = true;
    for (const std::string_view name : names) {
        if (fragment_->Find(name) == nullptr)
            throw std::logic_error(std::string(fragment_->Step()) + " reads no assumption " + std::string(name));
        splice.only_.push_back(name);
    }
    return splice;
}

// The name is not checked here but when the list is built, since an Only later in the chain can
// still drop it.
AssumptionSplice AssumptionSplice::Note(std::string_view name, std::string_view note) const {
    AssumptionSplice splice = *this;
    splice.notes_.push_back({name, note});
    return splice;
}

AssumptionSplice AssumptionSplice::Instead(std::string_view name, std::string_view note) const {
    AssumptionSplice splice = *this;
    splice.notes_.push_back({name, note, true});
    return splice;
}

AssumptionSplice AssumptionSplice::Slot(std::string_view slot, std::string_view text) const {
    AssumptionSplice splice = *this;
    splice.slots_.push_back({slot, text});
    return splice;
}

// ---- The list ----

std::string_view AssumptionList::Keep(std::string text) { return texts_.emplace_back(std::move(text)); }

AssumptionList::AssumptionList(std::initializer_list<Part> parts) {
    struct PendingNote {
        AssumptionNote note;
        std::string_view by;  // the step, or empty for the model's own
    };
    // Step notes wait until every part is read, because the entry they add to may come from a
    // later part.
    std::vector<PendingNote> stepNotes;
    std::vector<PendingNote> modelNotes;

    for (const Part& part : parts) {
        if (!part.splice_) {
            entries_.push_back(part.own_);
            // Pushed together with entries_, here and for spliced entries, so that index i means
            // the same entry in both.
            origins_.push_back({nullptr, part.otherwise_});
            continue;
        }
        const AssumptionSplice& splice = *part.splice_;
        const AssumptionFragment& fragment = splice.Fragment();
        fragments_.push_back(&fragment);
        std::vector<bool> slotUsed(splice.slots_.size(), false);
        // Fills the slots of a text; an unfilled one reads as its name.
        const auto fill = [&](std::string_view text) -> std::string_view {
            // A text without a brace keeps its original view, and nothing is stored for it.
            if (text.find('{') == std::string_view::npos) return text;
            std::string filled;
            std::size_t at = 0;
            while (at < text.size()) {
                const std::size_t open = text.find('{', at);
                const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
                // No further slot, or a brace that is never closed: the rest is copied as it
                // stands.
                if (close == std::string_view::npos) {
                    filled.append(text.substr(at));
                    break;
                }
                // With "({band})" and the slot band filled by "lstAgeClass", this appends "(",
                // then "lstAgeClass", and goes on after the closing brace with ")". Filled text is
                // not searched for slots again.
                filled.append(text.substr(at, open - at));
                const std::string_view slot = text.substr(open + 1, close - open - 1);
                std::string_view value = slot;
                // There is no break, so when a slot is given twice the later text wins and both
                // count as used.
                for (std::size_t k = 0; k < splice.slots_.size(); ++k) {
                    if (splice.slots_[k].slot != slot) continue;
                    value = splice.slots_[k].text;
                    slotUsed[k] = true;
                }
                filled.append(value);
                at = close + 1;
            }
            return Keep(std::move(filled));
        };
        for (const AssumptionListEntry& stepEntry : fragment.Entries()) {
            if (splice.some_ && !Contains(splice.only_, stepEntry.name)) continue;
            AssumptionListEntry entry = stepEntry;
            entry.indexes = fill(entry.indexes);
            entry.note = fill(entry.note);
            entries_.push_back(entry);
            origins_.push_back({&fragment, false});
        }
        // Only the entries kept above mark a slot as used, so a slot found solely in an entry that
        // Only left out throws as well.
        for (std::size_t k = 0; k < splice.slots_.size(); ++k)
            if (!slotUsed[k])
                throw std::logic_error(std::string(fragment.Step()) + " has no slot " +
                                       std::string(splice.slots_[k].slot));
        for (const AssumptionNote& note : fragment.Notes())
            if (!splice.some_ || Contains(splice.only_, note.name)) stepNotes.push_back({note, fragment.Step()});
        for (const AssumptionNote& note : splice.notes_) {
            if (fragment.Find(note.name) == nullptr || (splice.some_ && !Contains(splice.only_, note.name)))
                throw std::logic_error("a model's note on " + std::string(note.name) + ", which " +
                                       std::string(fragment.Step()) + " does not read here");
            if (!note.replaces) {
                modelNotes.push_back({note, {}});
                continue;
            }
            // This splice's entries are the last ones pushed, so the walk goes back from the end
            // and stops at another origin. Replacing the note now, before any joining, lets other
            // steps' notes follow the replacement.
            for (std::size_t i = entries_.size(); i-- > 0 && origins_[i].shared == &fragment;)
                if (entries_[i].name == note.name) entries_[i].note = note.note;
        }
    }

    for (std::size_t i = 0; i < entries_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (entries_[i].name == entries_[j].name)
                throw std::logic_error("assumption described twice: " + std::string(entries_[i].name));

    // The notes of the other steps that read a name, then the model's own.
    std::vector<std::string> notes(entries_.size());
    // Names are unique by now, so the first match is the only one. The joined text starts from the
    // entry's own note: "a" with the note "b" gives "a, b", and an empty note gives just "b".
    const auto add = [&](const PendingNote& pending) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].name != pending.note.name) continue;
            std::string& text = notes[i];
            if (text.empty()) text = std::string(entries_[i].note);
            if (!text.empty()) text.append(", ");
            text.append(pending.note.note);
            return;
        }
        throw std::logic_error(std::string(pending.by) + " notes " + std::string(pending.note.name) +
                               ", which the list does not hold");
    };
    for (const PendingNote& pending : stepNotes) add(pending);
    // These cannot miss their entry, since each name was checked against its splice above; only a
    // step's note can reach the throw.
    for (const PendingNote& pending : modelNotes) add(pending);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!notes[i].empty()) entries_[i].note = Keep(std::move(notes[i]));
}

const AssumptionListEntry* AssumptionList::Find(std::string_view name) const {
    for (const AssumptionListEntry& entry : entries_)
        if (entry.name == name) return &entry;
    return nullptr;
}

// For "IDX1 region, IDX2 scenario value" and dimension 0, the tag is "IDX1" and the end is the
// comma at 11, leaving " region" and, once trimmed, "region". A comma not followed by " IDX" stays
// in the text. The result is a view into `indexes`.
std::string_view AssumptionList::DimensionText(std::string_view indexes, int dimension) {
    const std::string tag = "IDX" + std::to_string(dimension + 1);
    const std::size_t at = indexes.find(tag);
    if (at == std::string_view::npos) return {};
    std::size_t end = indexes.find(", IDX", at);
    if (end == std::string_view::npos) end = indexes.size();
    std::string_view text = indexes.substr(at + tag.size(), end - at - tag.size());
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

std::string AssumptionList::AbsentText(const AssumptionListEntry& entry, const std::string& held) {
    // The binders cannot tell what a map that a hook of the set takes holds;
    // one the configuration does not give holds nothing.
    const std::string value = held.empty() && entry.datatype.starts_with("MAP") ? "an empty map" : held;
    std::string text;
    switch (entry.absent) {
        case WhenAbsent::kHeld:
            text = "it is " + value;
            break;
        case WhenAbsent::kEndsRun:
            text = "it is " + value + ": the run ends at its first read, naming it";
            break;
        case WhenAbsent::kModelSets:
            text = "the model works it out: it is " + value;
            break;
        case WhenAbsent::kNotRead:
            text = "no step reads it";
            break;
    }
    // Added whatever the case, so a note on an entry no step reads is shown too.
    if (!entry.note.empty()) text.append(", ").append(entry.note);
    return text;
}
