#pragma once
// What a model's loan readers (engine/loan_reads.h) declare, gathered before
// the first loan: how each dimension of the tables they read is indexed,
// for the slots the steps refuse or say (core/table_slots.h); the lists the
// steps look a loan's value up in, named when the configuration lacks one;
// the words the steps compare a column with, which the reading of the tape
// counts when a cell matches one only loosely; the tables read by the
// scenario value, checked before the first loan; and the page's table of
// what each column leads to.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/table_slots.h"
#include "engine/loan_reads.h"

class AssumptionList;
class Assumptions;

namespace loan_read {

// The declarations of the model whose list is `model`, in the order of
// their construction.
std::vector<const Declared*> DeclaredFor(const AssumptionList& model);

// How the model's loan readers read each dimension of the tables they
// read: by the run (the scenario), by a band or a number of the step's own
// (slot 0 where a loan below the first band reads), or by a code of the
// loan's cells (slot 0 published: the reader says or refuses it).
class DeclaredTables {
public:
    explicit DeclaredTables(const AssumptionList& model);
    // Nullopt for a table no reader of the model declares, or a dimension
    // none of its readers has.
    std::optional<GivenTableSlots::Read> ReadOf(const std::string& table, int dimension) const;
    // The dimensions (0 for IDX1) a reader of the table indexes by the
    // scenario's value; nullopt for a table no reader declares.
    std::optional<std::vector<int>> ScenarioDimensions(std::string_view table) const;

private:
    // Per table, per dimension: whether some reader reads it by a code, by a
    // band or fixed number, by the scenario's value, by its slot.
    struct Ways {
        bool code = false, band = false, scenario = false, slot = false;
    };
    using Tables = std::map<std::string, std::vector<Ways>, std::less<>>;
    // The table, or the table of its stem.
    Tables::const_iterator Find(std::string_view table) const;
    Tables tables_;
};

// The words each column is compared with, as TapeColumnRead::words holds
// them ("Credit Logement|"), of the model's WordReads; gathered once a
// model, and held for the program's life (the readings of the tape keep
// views of them).
const std::map<std::string, std::string, std::less<>>& DeclaredWords(const AssumptionList& model);

// Names, before the first loan, each list a NeededList of the model
// declares that the configuration does not give (Assumptions::
// FindLookupList, once the set names missing lists). A list a step looks a
// loan's value up in only for some loans is left to the step.
void NameMissingDeclaredLists(const Assumptions& assumptions);

// One line per column and what it leads to, for the model page's table:
// "<column>\t<kind>\t<what>\t<how>", kind "table", "list", "word" or "map";
// for a table, what is "<table> IDX<n>" and how "code", "band"; for a word,
// what is the words. Sorted by column, then kind and what; a column a
// reader reads by the scenario or a fixed number is no column of the loan.
std::vector<std::string> LeadsTo(const AssumptionList& model);

}  // namespace loan_read
