#pragma once
// The reads of slot 0 of a table numbered from 1 by a code a loan's cells
// give, where no Cell gives that slot, by the steps that read tables
// through table_read::Entry with no loan reader, whose dimensions the model's list of assumptions
// describes (the steps that read through the loan readers, engine/
// loan_reads.h, say it themselves, with the same findings). A loan whose cells behind the code
// are empty reads it as the model reads a loan without a code, and nothing
// is said; one whose cells give the code 0 (written so, or a cell not read
// whole, read as 0) reads it too, the figures staying the model's, and the
// run says so once, as it tells what a step read for a loan that the
// configuration lacks (engine/loan_findings.h): a Warning record per table
// and dimension naming the loans by their tape rows, and a line of standard
// error that counts them.
//
// The steps call ReadsAsBefore from the parallel loops, only after the read
// met an ungiven slot: a lock is taken only for a loan that gives the code.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/table_slots.h"
#include "engine/loan_read_findings.h"

class Assumptions;
class DataContainer;
class DataFieldBase;

class SlotZeroReads {
public:
    // A pool's run starts: the vectors whose slot 0 a cell's code reads;
    // `noting`: whether its loans are noted (the whole pool's run, not a
    // logical group's, which reads the same loans again).
    void Start(const Assumptions& assumptions, GivenTableSlots::CellCodeSlotsZero slots, bool noting);
    // A chunk's loan table: the columns each vector's code is read from.
    void FindColumns(const DataContainer& loans);

    // Whether the loan at `row` reads slot 0 of `vector` as it always has:
    // true for every vector read by a cell's code, and the loan noted when
    // its cells give the code; false for any other (a list's item ID from
    // 0, refused).
    bool ReadsAsBefore(const void* vector, int row);

    // Writes, once, what was noted; nothing when nothing was.
    void Tell() { findings_.Tell(); }

    // What the run's loan readers say (engine/loan_reads.h), which these
    // reads are said with.
    LoanReadFindings& Findings() { return findings_; }

private:
    struct Read {
        GivenTableSlots::CellCodeDimension dimension;
        std::string finding;
        std::vector<const DataFieldBase*> columns;
    };
    const Assumptions* assumptions_ = nullptr;
    const DataContainer* loans_ = nullptr;
    std::unordered_map<const void*, Read> reads_;
    // A loan read in every scenario and both passes is one loan.
    LoanReadFindings findings_;
};
