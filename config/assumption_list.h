#pragma once
// What a model reads of the assumptions of its configuration: one entry per
// assumption name that a step of the model reads, whether the model binds
// the name itself or takes it from the base set's names, with how its cells
// are indexed and what a run takes when the configuration does not give it.
//
// The list is the one place that says so: the report of the assumptions a
// configuration leaves out (-dlog), the count on standard error and the
// model pages all read it. The Datatype and the value a name holds come from
// the set that binds it (Assumptions::DescribeAssumption), so the list
// repeats nothing the binders know.
//
// An assumption that a shared step reads (a step of the base algorithm, of
// models/common or of the families' common steps) is described once, in the
// fragment of that step beside it, and each model that runs the step splices
// the fragment into its list. A model's own entries are the names only its
// steps read, and the names a shared step reads that the model reads in a
// step of its own instead (ReadOtherwise); where the model's use of a shared
// step's name differs, it adds its own note to the step's entry.

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a run takes for an assumption that its configuration does not give.
enum class WhenAbsent {
    // The value the set holds: as constructed (0, FALSE, day number 0, an
    // empty table), or as the model derived it from other assumptions.
    kHeld,
    // An empty table whose first read ends the run; the Error record names
    // the table.
    kEndsRun,
    // The model works the assumption out itself, whatever the configuration
    // says: leaving it out changes nothing, and a value the configuration
    // gives is not read. Named, but not counted.
    kModelSets,
    // Bound, so that a configuration may give it, but no step reads it:
    // neither named nor counted.
    kNotRead,
};

// One entry, written in one form everywhere:
//   {"name", "indexes", WhenAbsent::kX, "note", "datatype"}
// with the note and the datatype left off where they are empty.
struct AssumptionListEntry {
    std::string_view name;
    // How the cells of a table are indexed, dimension by dimension
    // ("IDX1 scenario value", "IDX1 region ID of lstRegion, IDX2 scenario
    // value"); empty for a single value.
    std::string_view indexes = {};
    WhenAbsent absent = WhenAbsent::kHeld;
    // What a missing one does beyond the value it takes, in a few words ("a
    // loan in arrears ends the run"); may be empty.
    std::string_view note = {};
    // The Datatype of a name that a hook of the set takes (a map), which
    // the binders cannot tell; empty otherwise.
    std::string_view datatype = {};
};

// What a step adds to the entry of a name that it reads and that is
// described elsewhere (by the fragment of another shared step, or by the
// model): what a missing one does in this step.
struct AssumptionNote {
    std::string_view name;
    std::string_view note;
    // The model's note stands in place of the step's own note on its entry
    // (AssumptionSplice::Instead).
    bool replaces = false;
};

// The assumptions one shared step reads, described once beside the step.
// An entry's texts may hold slots, "{slot}", for what the step leaves to the
// model (the band a column holds, a country's name): each model that splices
// the fragment fills them (AssumptionSplice::Slot), and an unfilled slot
// reads as its name.
class AssumptionFragment {
public:
    // `step` names the shared step as its code does ("AlgoCountryBase::
    // CalcFXHit"). Throws std::logic_error when a name is described twice or
    // both described and noted.
    AssumptionFragment(std::string_view step, std::initializer_list<AssumptionListEntry> entries,
                       std::initializer_list<AssumptionNote> notes = {});
    AssumptionFragment(const AssumptionFragment&) = delete;
    AssumptionFragment& operator=(const AssumptionFragment&) = delete;

    std::string_view Step() const { return step_; }
    const std::vector<AssumptionListEntry>& Entries() const { return entries_; }
    const std::vector<AssumptionNote>& Notes() const { return notes_; }
    // The entry of `name`; null when the fragment describes no such name.
    const AssumptionListEntry* Find(std::string_view name) const;

private:
    std::string_view step_;
    std::vector<AssumptionListEntry> entries_;
    std::vector<AssumptionNote> notes_;
};

// A fragment as one model splices it: all its entries or only some (a step
// the model runs for fewer of its names), with the model's own notes where
// its use of a name differs and the texts of the step's slots.
class AssumptionSplice {
public:
    // Implicit: a fragment written in a list splices whole.
    AssumptionSplice(const AssumptionFragment& fragment) : fragment_(&fragment) {}

    // Only the entries of these names (and the step's notes on none).
    AssumptionSplice Only(std::initializer_list<std::string_view> names) const;
    // The model's own note on the step's entry of `name`, after the step's.
    AssumptionSplice Note(std::string_view name, std::string_view note) const;
    // The model's own note in place of the step's on the entry of `name`:
    // the model does something else first when the name is missing (stops
    // the run where the step would have read it).
    AssumptionSplice Instead(std::string_view name, std::string_view note) const;
    // What the model puts for "{slot}" in the step's texts.
    AssumptionSplice Slot(std::string_view slot, std::string_view text) const;

    const AssumptionFragment& Fragment() const { return *fragment_; }

private:
    friend class AssumptionList;
    struct Fill {
        std::string_view slot;
        std::string_view text;
    };
    const AssumptionFragment* fragment_;
    bool some_ = false;
    std::vector<std::string_view> only_;
    std::vector<AssumptionNote> notes_;
    std::vector<Fill> slots_;
};

// An entry of the model's own for a name that a shared step also reads: the
// model does not run that step, and reads the name in a step of its own.
struct ReadOtherwise {
    AssumptionListEntry entry;
};

// What a set binds under a name: how the configuration gives it and the
// value the set holds now.
struct AssumptionDescription {
    // The name as the configuration writes it (a variant stem with the
    // suffix of the set as it stands).
    std::string name;
    // `name` is a stem whose set is of no variant yet: no element binds
    // under it.
    bool variantStem = false;
    // "DECIMAL" ... "MATRIX3D", "MATRIX1DSPECTRUM"; empty when the binder
    // cannot tell (a name a hook takes).
    std::string datatype;
    // A table element (MATRIX1D and beyond) rather than a Value.
    bool table = false;
    // "0", "TRUE", "the list value 2", "day number 0", "an empty table",
    // "a table of 8 entries as the model made it".
    std::string value;
};

class AssumptionList {
public:
    // One part of a model's list, in the order of its steps.
    // Implicit, so that a list reads as its parts written one after the
    // other: an entry, a ReadOtherwise, a fragment or a splice.
    class Part {
    public:
        // An entry of the model's own, written as its fields.
        Part(std::string_view name, std::string_view indexes = {}, WhenAbsent absent = WhenAbsent::kHeld,
             std::string_view note = {}, std::string_view datatype = {})
            : own_{name, indexes, absent, note, datatype} {}
        Part(const AssumptionListEntry& own) : own_(own) {}
        Part(const ReadOtherwise& own) : own_(own.entry), otherwise_(true) {}
        Part(const AssumptionFragment& fragment) : splice_(fragment) {}
        Part(AssumptionSplice splice) : splice_(std::move(splice)) {}

    private:
        friend class AssumptionList;
        AssumptionListEntry own_{};
        bool otherwise_ = false;
        std::optional<AssumptionSplice> splice_;
    };

    // Where a listed entry comes from.
    struct Origin {
        // The fragment of the shared step whose entry it is; null for an
        // entry of the model's own.
        const AssumptionFragment* shared = nullptr;
        // An entry of the model's own that a shared step also reads
        // (ReadOtherwise).
        bool readOtherwise = false;
    };

    AssumptionList() = default;
    // Throws std::logic_error when a name is described twice (listed twice,
    // or spliced from two fragments, or both), when a note or a slot names
    // nothing it could stand for, or when a step's note names a name the
    // list does not hold.
    AssumptionList(std::initializer_list<Part> parts);
    AssumptionList(const AssumptionList&) = delete;
    AssumptionList& operator=(const AssumptionList&) = delete;

    // The entries as a run reads them: slots filled, each entry's note
    // followed by the notes of the other steps that read the name and the
    // model's own, joined with ", ".
    const std::vector<AssumptionListEntry>& Entries() const { return entries_; }
    // Where entry i comes from.
    const Origin& OriginOf(std::size_t i) const { return origins_[i]; }
    // The fragments spliced, in the list's order.
    const std::vector<const AssumptionFragment*>& Fragments() const { return fragments_; }
    bool Empty() const { return entries_.empty(); }
    // The entry of `name`; null when the list has none.
    const AssumptionListEntry* Find(std::string_view name) const;

    // What a run takes for the absent assumption of `entry`, as the -dlog
    // record and the pages say it: "it is 0", "it is an empty table: the
    // run ends at its first read", "the model works it out: it is ...",
    // followed by ", " and the entry's note when it has one. `held` is the
    // value the set holds.
    static std::string AbsentText(const AssumptionListEntry& entry, const std::string& held);
    // The text of dimension `dimension` (0 for IDX1) of an entry's indexes,
    // without its tag: from after its "IDXn " to the next dimension's comma
    // ("occupancy type (iOccupancy_type)"); empty when it has none.
    static std::string_view DimensionText(std::string_view indexes, int dimension);
    // Whether a dimension's text (DimensionText) says it is read by the
    // scenario being run ("scenario value", "scenario slot"), not a loan.
    static bool ReadByScenario(std::string_view dimensionText) {
        return dimensionText.find("scenario value") != std::string_view::npos ||
               dimensionText.find("scenario slot") != std::string_view::npos;
    }

private:
    // A text the list made (a filled slot, notes joined): stays in place.
    std::string_view Keep(std::string text);

    std::vector<AssumptionListEntry> entries_;
    std::vector<Origin> origins_;
    std::vector<const AssumptionFragment*> fragments_;
    std::deque<std::string> texts_;
};
