#pragma once
// Reads a file line by line. The file is read in large blocks of whole lines
// on a thread of its own, the next block while the lines of the current one
// are handed out; a line is a view into its block, so reading costs no
// allocation and no copy per line.
//
// A line ends at a line feed, a carriage return and line feed being one line
// end. A file whose first line ends with a carriage return alone (a
// spreadsheet's "CSV (Macintosh)") has its lines ended by carriage returns:
// there a carriage return alone ends a line too. Elsewhere a carriage return
// alone is a byte of its line, except as the last byte of the file, where the
// line feed after it is missing.

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "partell/raw_buffer.h"

// The bytes read at a time.
inline constexpr std::size_t kLineReadSize = std::size_t{1} << 20;

class LineReader {
public:
    // Opens `path` for reading; IsOpen() tells whether that worked. The file
    // is read `readSize` bytes at a time (a longer line makes its block
    // longer).
    explicit LineReader(const std::string& path, std::size_t readSize = kLineReadSize);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Whether the file could be opened; ReadError() tells why not.
    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line end. The view stays valid until the
    // next call. A last line without a line end is still a line. Returns
    // false at the end of the file and after a failed read; Failed() tells
    // the two apart.
    bool Next(std::string_view& line) {
        if (at_ == end_ && !NextBlock()) return false;
        if (carriageReturns_) {
            line = NextEndedByEither();
            return true;
        }
        const auto* lf = static_cast<const char*>(std::memchr(at_, '\n', static_cast<std::size_t>(end_ - at_)));
        // A block ends with a whole line; only the file's last line may lack its line feed.
        const char* stop = lf != nullptr ? lf : end_;
        std::size_t length = static_cast<std::size_t>(stop - at_);
        // The platform the tapes come from ends lines with CR LF; the CR
        // belongs to the line end, not to the last field, and so does a CR
        // that ends the file.
        if (length > 0 && at_[length - 1] == '\r') --length;
        line = std::string_view(at_, length);
        lineEnd_ = at_ + length;
        at_ = stop + (lf != nullptr ? 1 : 0);
        return true;
    }

    // The line end of the line Next() gave, as in the file: "\n", "\r\n",
    // "\r", or nothing at the end of the file. It lies between the line and
    // the next one.
    std::string_view LineEnd() const { return std::string_view(lineEnd_, static_cast<std::size_t>(at_ - lineEnd_)); }

    // Whether every line of the block that the last line came from holds an
    // even number of double quotes (partell/quote_parity.h), as the reading
    // thread found.
    bool QuotesEvenInBlock() const { return quotesEven_; }

    bool Failed() const { return failed_; }
    // The errno of the failed open or read (0 when the system gave none).
    int ReadError() const { return failedErrno_; }

private:
    // Next() for a file whose lines end with carriage returns: the line.
    std::string_view NextEndedByEither();

    struct Block {
        RawBuffer bytes;  // sized once, so that reusing it clears nothing
        std::size_t size = 0;
        bool quotesEven = false;  // every line holds an even number of double quotes
    };

    // Makes the next block current; false when there is none.
    bool NextBlock();
    // Fills `block` with the carried part line and whole lines after it;
    // true at the end of the file, or at a failed read: `error` is then its
    // errno, or -1 when the system gave none.
    bool Read(Block& block, int& error);
    // Where the whole lines among the first `size` bytes end (0: not one
    // line yet). The first call that finds a line end tells how the file's
    // lines end.
    std::size_t WholeLines(const char* bytes, std::size_t size);
    // Hands a block read over (under the lock once the thread runs).
    void Publish(std::unique_ptr<Block> block, bool end, int error);
    // The reading thread: fills free blocks with whole lines, in file order.
    void Run();

    std::FILE* file_ = nullptr;
    std::size_t readSize_;
    std::string carry_;  // the start of a line that runs past the block before
    bool started_ = false;
    // Whether the first line end was known, and whether it was a carriage
    // return alone; set by the first block's read, before the reading thread
    // starts.
    bool endingKnown_ = false;
    bool carriageReturns_ = false;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    const char* lineEnd_ = nullptr;  // where the line end of the last line starts
    bool quotesEven_ = false;
    bool failed_ = false;
    int failedErrno_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Block>> ready_;  // read, in file order
    std::vector<std::unique_ptr<Block>> free_;
    std::unique_ptr<Block> current_;
    bool done_ = false;        // the reading thread has read the whole file
    int readError_ = 0;        // ... and a read failed: as Read() gives it
    bool stopping_ = false;
    std::thread thread_;
};
