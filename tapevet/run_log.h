#pragma once
// Tapevet's log: written beside its final name under a name of the run (a
// log on a device, such as /dev/null, in place), so that the previous log
// stays until this one is complete and two runs never write the same file.
// Its room is taken before the data pass: the outcome line finds it even
// when the outputs have filled the disk. While the stages run, standard
// output goes into it (the lines that are records, such as warnings); the
// one outcome line follows them.

#include <cstdint>
#include <fstream>
#include <string>

#include "core/commit/output_file.h"

class RunLog {
public:
    // Reserves the final path; throws lumo::files::FileError for a folder.
    explicit RunLog(const std::string& finalPath);
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    lumo::files::PendingFile& Pending() { return pending_; }
    bool InPlace() const { return pending_.InPlace(); }

    // Opens the file for the stage lines and takes the log's room; false
    // when it cannot be opened.
    bool Open();
    // Where the stage lines go.
    std::ostream& Stream() { return stream_; }
    // No more stage lines. `whole`: every one written was stored; otherwise
    // the outcome goes at the start of the file, in place of them.
    void EndStages(bool whole);
    // Writes `line` as the outcome after the stage lines (in place of an
    // outcome written before) and cuts the file after it; false when it is
    // not stored.
    bool WriteOutcome(const std::string& line);
    // The system's reason of the last failure to open or write the log; 0
    // when unknown.
    int Error() const { return error_ != 0 ? error_ : pending_.Error(); }

private:
    lumo::files::PendingFile pending_;
    std::ofstream stream_;
    std::uintmax_t outcomeAt_ = 0;
    int error_ = 0;
};
