#pragma once
// What the loan readers (engine/loan_reads.h) say of a pool's run: the
// loans that read slot 0 of a table by a code their cells give, and those
// that lead to an item or key a list or map lacks and read what the model
// defines then. Each finding (a table, dimension and column; a list or map
// and column) is one Warning record of the debug log naming its loans by
// their tape rows, and each kind one counted line of standard error, as
// the run tells what it read for a loan that the configuration lacks
// (engine/loan_findings.h). A loan read in every scenario and both passes
// is one loan.
//
// The pool's run publishes its findings for the readers (Publish): the
// readers reach them from the parallel loops only when they have a loan
// to note.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/loan_findings.h"

class Assumptions;
class DataContainer;
class DataFieldBase;

class LoanReadFindings {
public:
    // A pool's run starts; `noting`: whether its loans are noted (the whole
    // pool's run, not a logical group's, which reads the same loans again).
    void Start(const Assumptions& assumptions, bool noting);
    // A chunk's loan table, whose rows the readers name.
    void SetLoans(const DataContainer& loans) { loans_ = &loans; }
    const Assumptions* assumptions() const { return assumptions_; }
    // Whether the model takes the figure read from `table` into none of its
    // own (loan_read::Unmoved).
    bool Unmoved(std::string_view table) const;
    // The loan's columns a code read through `cell` comes from: the cell
    // itself when it is a tape column, or a calculated one no Through of
    // the model names; the tape columns the Throughs of a calculated one
    // name, in the order declared; none where they name a table (the
    // column is derived by that table's read).
    std::vector<const DataFieldBase*> Sources(const DataFieldBase& cell) const;
    const DataContainer* loans() const { return loans_; }

    // Slot 0 of a table read by a code of the loan at `row`: "IDX1 0 of ...
    // is a slot no Cell gives; ...".
    void NoteSlotZero(std::string_view finding, int row);
    // An item or key a list or map lacks, read as the model defines.
    void NoteMissed(std::string_view finding, int row);

    // Writes, once, what was noted; nothing when nothing was.
    void Tell();
    // What was noted (LoanFindings::Noted): of slot 0, of what lists lack.
    std::vector<std::pair<std::string, long long>> SlotZeroNoted() const { return slotZero_.Noted(); }
    std::vector<std::pair<std::string, long long>> MissedNoted() const { return missed_.Noted(); }

    // The findings of the pool being run; null outside a run.
    static LoanReadFindings* Current();
    // Publishes `findings` for the readers for its life.
    class Publish {
    public:
        explicit Publish(LoanReadFindings& findings);
        ~Publish();
        Publish(const Publish&) = delete;
        Publish& operator=(const Publish&) = delete;
    };

private:
    const Assumptions* assumptions_ = nullptr;
    const DataContainer* loans_ = nullptr;
    bool noting_ = false;
    std::vector<std::string_view> unmoved_;
    // Of each Through of the model, in the order declared: the calculated
    // column, the tape column.
    std::vector<std::pair<std::string_view, std::string_view>> through_;
    LoanFindings slotZero_;
    LoanFindings missed_;
};
