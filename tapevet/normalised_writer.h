#pragma once
// Writes the normalised tape on a thread of its own, in the order in which the
// pieces are handed over, while the next rows are checked. The tape is written
// under a temporary name of this run and takes its own name only when it is
// closed, so that a killed run leaves no cut tape that looks whole. Every
// failure to create or write the file is "Cannot write in file: <path>".

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/output_file.h"

class NormalisedWriter {
public:
    // Creates the file (replacing one of that name); throws when it cannot.
    explicit NormalisedWriter(std::string path);
    // Waits for what is handed over and closes the file, ignoring failures:
    // it runs without Close() only when the pass has failed, and the rows
    // written before the failure then stay under the tape's name.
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
    // Waits for the writing thread and closes the file; false on any failure.
    bool Finish();

    std::string path_;
    lumo::files::PendingFile pending_;
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool closing_ = false;
    bool failed_ = false;
    std::thread thread_;
};
