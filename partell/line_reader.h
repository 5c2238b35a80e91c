#pragma once
// Reads a file line by line. The file is read in large blocks of whole lines
// on a thread of its own, the next block while the lines of the current one
// are handed out; a line is a view into its block, so reading costs no
// allocation and no copy per line.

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

class LineReader {
public:
    // Opens `path` for reading; IsOpen() tells whether that worked. The file
    // is read `readSize` bytes at a time (a longer line makes its block
    // longer).
    explicit LineReader(const std::string& path, std::size_t readSize = 1 << 20);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

    // The next line without its line end ("\n", or "\r\n" as one line end).
    // The view stays valid until the next call. A last line without a line
    // end is still a line. Returns false at the end of the file and after a
    // failed read; Failed() tells the two apart.
    bool Next(std::string_view& line) {
        if (at_ == end_ && !NextBlock()) return false;
        const auto* lf = static_cast<const char*>(std::memchr(at_, '\n', static_cast<std::size_t>(end_ - at_)));
        // A block ends with a whole line; only the file's last line may lack its line feed.
        const char* stop = lf != nullptr ? lf : end_;
        std::size_t length = static_cast<std::size_t>(stop - at_);
        // The platform the tapes come from ends lines with CR LF; the CR
        // belongs to the line end, not to the last field.
        if (lf != nullptr && length > 0 && at_[length - 1] == '\r') --length;
        line = std::string_view(at_, length);
        at_ = lf != nullptr ? lf + 1 : end_;
        return true;
    }

    bool Failed() const { return failed_; }

private:
    struct Block {
        RawBuffer bytes;  // sized once, so that reusing it clears nothing
        std::size_t size = 0;
    };

    // Makes the next block current; false when there is none.
    bool NextBlock();
    // Fills `block` with the carried part line and whole lines after it;
    // true at the end of the file (or a failed read, `error`).
    bool Read(Block& block, bool& error);
    // Hands a block read over (under the lock once the thread runs).
    void Publish(std::unique_ptr<Block> block, bool end, bool error);
    // The reading thread: fills free blocks with whole lines, in file order.
    void Run();

    std::FILE* file_ = nullptr;
    std::size_t readSize_;
    std::string carry_;  // the start of a line that runs past the block before
    bool started_ = false;
    const char* at_ = nullptr;
    const char* end_ = nullptr;
    bool failed_ = false;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Block>> ready_;  // read, in file order
    std::vector<std::unique_ptr<Block>> free_;
    std::unique_ptr<Block> current_;
    bool done_ = false;        // the reading thread has read the whole file
    bool readFailed_ = false;  // ... and a read failed
    bool stopping_ = false;
    std::thread thread_;
};
