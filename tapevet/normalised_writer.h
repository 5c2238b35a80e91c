#pragma once
// Writes the normalised tape on a thread of its own, in the order in which the
// pieces are handed over, while the next rows are checked. The tape is one of
// the run's output files (core/commit/run_files.h): written under a temporary name
// and given its own name by the run's commit, so that neither a killed nor a
// failed run leaves a cut tape that looks whole. Every failure to create or
// write the file is "Cannot write in file: <path>".

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/commit/run_files.h"

class NormalisedWriter {
public:
    // Creates the file among the run's `files` (a new one, should the run
    // have written one of that name before); throws when it cannot.
    NormalisedWriter(lumo::files::RunFiles& files, std::string path);
    // Waits for what is handed over. Without Close() (the pass has failed)
    // the file is left to the run's files as it is, to be kept incomplete.
    ~NormalisedWriter();
    NormalisedWriter(const NormalisedWriter&) = delete;
    NormalisedWriter& operator=(const NormalisedWriter&) = delete;

    // Hands a piece over; `piece` is swapped with an empty buffer that an
    // earlier piece left, so that buffers are used again.
    void Write(std::string& piece);
    // Writes what is left and closes the file; throws when anything could
    // not be written.
    void Close();

private:
    void Run();
    // Waits for the writing thread; false when a write failed.
    bool Finish();

    std::string path_;
    lumo::files::OutputFile* output_ = nullptr;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool closing_ = false;
    bool failed_ = false;
    int writeError_ = 0;  // the system's reason of the first failed write
    std::thread thread_;
};
