#pragma once
// The files that a run writes piece by piece (the result CSVs, chunk after
// chunk): each is written under a temporary name of the run and takes its
// final name only when the run is over, so that no final name ever holds a
// file that is still being written.

#include <map>
#include <memory>
#include <string>

#include "core/output_file.h"

class RunOutputs {
public:
    // The file for `path`, created empty under its temporary name at the first
    // call of the run and the same file at every later one. Throws "Cannot
    // open file <path>" when it cannot be created.
    lumo::files::OutputFile& Open(const std::string& path);
    // Moves every file to its final name, several at once; all are tried,
    // and the failure of the first name in order is thrown afterwards.
    void CommitAll();
    bool Empty() const { return files_.empty(); }

private:
    std::map<std::string, std::unique_ptr<lumo::files::OutputFile>> files_;
};
