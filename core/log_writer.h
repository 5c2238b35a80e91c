#pragma once
// The run log: one process-wide CSV file, every write flushed at once.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace rmbs::logWriter {

class Writer {
public:
    // Opens the file for writing (truncating it). When it does not open, the
    // system's error text goes to standard output and the C string
    // "LOG FILE NOT OPENED" is thrown. `name` is the log's name in the debug
    // header; the path itself when empty.
    explicit Writer(const std::string& path, const std::string& name = "");
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    std::ofstream& Stream() { return stream_; }

    // Closes the file; false when anything written to it could not be
    // stored.
    bool Close();
    // The system's reason of the first write, flush or close that failed;
    // 0 when none did or the system gave none.
    int Error() const { return error_; }
    // Notes the system's reason of a failure just seen on the stream.
    void NoteFailure(int error) {
        if (error_ == 0) error_ = error;
    }
    // Opens the closed file again to go on writing after its first `keep`
    // bytes, which are all that stays of it; false when it cannot.
    bool Reopen(std::uintmax_t keep);

private:
    std::string path_;
    std::string name_;
    std::ofstream stream_;
    int error_ = 0;
};

// Creates the process-wide writer on `path` unless one exists, and writes the
// log's first lines (the debug header, which begins with `name` or else the
// path, or the start time stamp).
void CreateWriter(const std::string& path, const std::string& name = "");
// CreateWriter on `path`, or on "log.csv" when it is empty.
void OpenLog(const std::string& path, const std::string& name = "");

// Whether the file at `path` is a log of a run of these programs: every line
// has the form of the log's records (the start time stamp as the writer
// writes it with the outcome, the error record, the time profile), or the
// file begins with the debug header. False when it cannot be read, and for
// an empty file.
bool LooksLikeRunLog(const std::string& path);
// CreateWriter on `path` when no writer exists; the process-wide writer.
std::shared_ptr<Writer> GetWriter(const std::string& path);
// The process-wide writer; none before the log is opened.
std::shared_ptr<Writer> CurrentWriter();

// A double in the default stream format (six significant digits), as the
// log writes numbers.
std::string NumberText(double value);

void Write(const std::string& text);
void WriteLine(const std::string& text);
// A double in the default stream format (six significant digits).
void WriteNumber(double value);
void WriteLineNumber(double value);

// The program's one time stamp form (core/timestamp.h).
std::string Timestamp();

}  // namespace rmbs::logWriter
