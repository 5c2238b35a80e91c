#pragma once
// The output files of a Lumorun run (core/commit/run_files.h), whose commit
// flushes the files to disk on all threads: writing out the data of a large
// result file takes its thread a while, and the files are flushed side by
// side before any of them takes its name.

#include "core/commit/run_files.h"

class RunOutputs : public lumo::files::RunFiles {
public:
    // Commit on the threads of the parallel loops, as planned steps of
    // `transaction`.
    void CommitAll(lumo::files::CommitTransaction& transaction);
    // CommitAll in a transaction of its own: every file moved, or, after the
    // failure is thrown, none.
    void CommitAll();
};
