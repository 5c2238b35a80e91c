#pragma once
// What the chunk managers of the three template families share: the AlgoManager
// of a chunk whose algorithm belongs to a family, with the families' first
// pass in place of the phase pipeline's, and the reports' end-of-row
// calculations of a scenario run, borrower group by borrower group, on all
// threads beside the work the run driver hands in for that phase (the result
// rows' texts: the family's steps after those calculations write nothing in
// the loan table).

#include <stdexcept>
#include <string>

#include "engine/algo_manager.h"

class AlgoManagerFamily : public AlgoManager {
public:
    using AlgoManager::AlgoManager;
    using EndOfRowWork = AlongsideWork;

    // The first-pass preparation of the chunk.
    void PrepareLoans(int dataFileIndex) override;

    // The work handed in for this run's end-of-row phase; the manager
    // forgets it.
    EndOfRowWork TakeEndOfRowWork();
    // The end-of-row report calculations of every included row, borrower
    // group by borrower group: for a model whose group steps run in
    // parallel report group by report group on all threads, beside `work`;
    // otherwise row by row on the calling thread.
    void NotifyEndOfRows(EndOfRowWork work);

protected:
    // The algorithm as one of `Family`; std::runtime_error "<manager>: the
    // algorithm is not one of the <family> family" otherwise.
    template <class Family>
    static Family* FamilyAlgorithmOf(AlgoCountryBaseSuper* algorithm, const char* manager, const char* family) {
        auto* member = dynamic_cast<Family*>(algorithm);
        if (member == nullptr)
            throw std::runtime_error(std::string(manager) + ": the algorithm is not one of the " + family + " family");
        return member;
    }
};
