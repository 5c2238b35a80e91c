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

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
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
    // says: leaving it out changes nothing. Named, but not counted.
    kModelSets,
    // Bound, so that a configuration may give it, but no step reads it:
    // neither named nor counted.
    kNotRead,
};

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
    AssumptionList() = default;
    // Throws std::logic_error when a name is listed twice.
    AssumptionList(std::initializer_list<AssumptionListEntry> entries);

    const std::vector<AssumptionListEntry>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    // The entry of `name`; null when the list has none.
    const AssumptionListEntry* Find(std::string_view name) const;

    // What a run takes for the absent assumption of `entry`, as the -dlog
    // record and the pages say it: "it is 0", "it is an empty table: the
    // run ends at its first read", "the model works it out: it is ...",
    // followed by ", " and the entry's note when it has one. `held` is the
    // value the set holds.
    static std::string AbsentText(const AssumptionListEntry& entry, const std::string& held);

private:
    std::vector<AssumptionListEntry> entries_;
};
