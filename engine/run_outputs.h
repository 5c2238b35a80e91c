#pragma once
// The output files of a Lumorun run (core/commit/run_files.h), whose commit moves the
// files of the first order on all threads: moving a large file over the
// results of an earlier run makes the file system write the new file out and
// drop the old one's pages, which takes the moving thread a while.

#include "core/commit/run_files.h"

class RunOutputs : public lumo::files::RunFiles {
public:
    // Commit on the threads of the parallel loops, as steps of `transaction`.
    void CommitAll(lumo::files::CommitTransaction& transaction);
    // CommitAll in a transaction of its own: every file moved, or, after the
    // failure is thrown, none.
    void CommitAll();
};
