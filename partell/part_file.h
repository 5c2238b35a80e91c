#pragma once
// The part file being written: a large buffer in front of the file, written
// on a thread of its own, and every failure to create, write or close it
// thrown as a PartFileError that names the file, so that no line is lost
// without the caller knowing. A part is one of the split's output files
// (core/commit/run_files.h): written under a temporary name and given its own name
// by the split's commit, when every part is whole, so that neither a killed
// nor a failed split leaves a part that looks whole. One object writes the
// parts of a split one after another and keeps its buffers.

#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/commit/run_files.h"
#include "partell/raw_buffer.h"

class PartFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lines taken back out of a part: their text as written (each its number, a
// comma, the line and a line feed), in the buffers they were written to. A
// line may hold line feeds of its own, inside double quotes, when the part
// was told so: the line feed that ends it is then the first one after an
// even number of quotes.
class HeldLines {
public:
    // Calls f(line) for each line, in order, without its number.
    template <typename F>
    void ForEachLine(F f) const {
        for (std::size_t k = 0; k < buffers_.size(); ++k) {
            std::string_view text(buffers_[k].data(), sizes_[k]);
            while (!text.empty()) {
                const std::size_t comma = text.find(',');
                std::size_t feed = text.find('\n', comma);
                while (lineFeedsInLines_ && feed != std::string_view::npos &&
                       OddQuotes(text.substr(comma + 1, feed - comma - 1)))
                    feed = text.find('\n', feed + 1);
                f(text.substr(comma + 1, feed - comma - 1));
                text.remove_prefix(feed + 1);
            }
        }
    }

private:
    friend class PartFile;
    static bool OddQuotes(std::string_view text) {
        bool odd = false;
        for (const char* q = text.data(), *end = text.data() + text.size();
             (q = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)))) != nullptr; ++q)
            odd = !odd;
        return odd;
    }

    std::vector<RawBuffer> buffers_;
    std::vector<std::size_t> sizes_;
    bool lineFeedsInLines_ = false;
};

class PartFile {
public:
    explicit PartFile(std::size_t bufferSize = 1 << 19);
    // Waits for what is handed over. A file still open (the split has
    // failed) is left to the split's files as it is, to be kept incomplete.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates the part `name` empty among the split's `files` and makes it
    // the file written to. The file written before must be closed.
    void Open(lumo::files::RunFiles& files, std::string name);

    // Appends `number`, a comma, `line` and a line feed.
    void WriteNumberedLine(std::uint32_t number, std::string_view line) {
        SetNumber(number);
        if (kNumberRoom + line.size() < buffer_.size() - used_) {
            // Whole blocks copy faster than a length that varies; what lies
            // past the number's comma is overwritten by the line.
            char* out = buffer_.data() + used_;
            std::memcpy(out, numberText_, kNumberRoom);
            out += numberLength_;
            CopyLine(out, line.data(), line.size());
            out += line.size();
            *out++ = '\n';
            used_ = static_cast<std::size_t>(out - buffer_.data());
            return;
        }
        // A line never spans two buffers.
        MakeRoom(numberLength_ + line.size() + 1);
        Put(numberText_, numberLength_);
        Put(line.data(), line.size());
        Put("\n", 1);
    }

    // The lines written from now on are held back from the file until
    // Release(): they may still be taken out again with TakeHeld().
    void Hold();
    void Release();
    // A line written since Hold() holds line feeds of its own.
    void HeldLineHasLineFeeds() { heldLineFeeds_ = true; }
    // Takes the held lines out of the part. Nothing is held afterwards.
    HeldLines TakeHeld();
    // Gives the buffers of taken lines back for writing.
    void Recycle(HeldLines&& lines);

    // Writes what is buffered, waits until it is in the file and closes it.
    void Close();

    const std::string& Name() const { return name_; }

private:
    // Room for the decimal digits of a 32-bit number and the comma after
    // them, rounded up to a whole block.
    static constexpr std::size_t kNumberRoom = 16;
    static constexpr std::size_t kNothingHeld = static_cast<std::size_t>(-1);

    // Lines are numbered 1, 2, 3 ... within a part, so the text of the next
    // number is usually the last one counted up by one.
    void SetNumber(std::uint32_t number) {
        if (number != number_ + 1 || number_ == 0) {
            numberLength_ = static_cast<std::size_t>(std::to_chars(numberText_, numberText_ + 10, number).ptr - numberText_);
            numberText_[numberLength_++] = ',';
        } else {
            CountUp();
        }
        number_ = number;
    }
    void CountUp();

    // memcpy for the short lengths of tape lines: blocks of a fixed size,
    // which the compiler copies inline, the last block overlapping the one
    // before instead of reaching past the end.
    static void CopyLine(char* to, const char* from, std::size_t size) {
        if (size < 16) {
            std::memcpy(to, from, size);
            return;
        }
        for (std::size_t k = 0; k + 16 < size; k += 16) std::memcpy(to + k, from + k, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    }

    void Put(const char* data, std::size_t size);
    // Room for `size` more bytes in the buffer.
    void MakeRoom(std::size_t size);
    // Makes room in the buffer: hands the bytes that are not held back to
    // the writing thread, and sets a buffer of held-back bytes aside.
    void Flush();
    // An empty buffer of at least `size` bytes, used before or new.
    RawBuffer TakeBuffer(std::size_t size);
    void Send(RawBuffer bytes, std::size_t size);
    // Waits until the writing thread has written everything handed over.
    void Drain();
    void Run();
    // Throws PartFileError "cannot <what> part file '<name>': <reason>",
    // then " (<note>)" where more is known of it (a link not followed).
    [[noreturn]] void Fail(const char* what, int error, const std::string& note = "");

    struct Piece {
        RawBuffer bytes;
        std::size_t size = 0;
    };

    std::string name_;
    lumo::files::OutputFile* output_ = nullptr;  // one of the split's files
    std::FILE* file_ = nullptr;
    RawBuffer buffer_;  // bytes [0, used_) are the part's unwritten lines
    std::size_t capacity_ = 0;  // the size of a buffer
    std::size_t used_ = 0;
    std::size_t held_ = kNothingHeld;  // where the held-back bytes start in the buffer
    bool heldLineFeeds_ = false;       // a held-back line holds line feeds of its own
    // Whole buffers of held-back bytes, before those of the buffer.
    std::vector<Piece> heldPieces_;
    std::uint32_t number_ = 0;
    char numberText_[kNumberRoom] = {};  // the number and its comma
    std::size_t numberLength_ = 0;

    // The writing thread: writes the handed-over pieces in order while the
    // next lines are read and numbered.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Piece> queue_;
    std::vector<RawBuffer> spare_;
    std::size_t buffers_ = 1;  // buffers made so far
    bool busy_ = false;
    bool stopping_ = false;
    int writeError_ = 0;  // errno of the first failed write; -1: failed without one
    std::thread thread_;
};
