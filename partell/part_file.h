#pragma once
// The part file being written: a large buffer in front of the file, and every
// failure to create, write or close it thrown as a PartFileError that names
// the file, so that no line is lost without the caller knowing. One object
// writes the parts of a split one after another and keeps its buffer.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class PartFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PartFile {
public:
    explicit PartFile(std::size_t bufferSize = 1 << 18);
    // Writes what is still buffered and closes an open file, ignoring
    // failures: it runs with a file open only when the split has failed.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Creates `name` empty, replacing any file of that name, and makes it the
    // file written to. The file written before must be closed.
    void Open(std::string name);

    // Appends `number`, a comma, `line` and a line feed.
    void WriteNumberedLine(std::uint32_t number, std::string_view line) {
        SetNumber(number);
        if (kNumberRoom + line.size() < capacity_ - used_) {
            // Whole blocks copy faster than a length that varies; what lies
            // past the number's comma is overwritten by the line.
            char* out = buffer_.get() + used_;
            std::memcpy(out, numberText_, kNumberRoom);
            out += numberLength_;
            CopyLine(out, line.data(), line.size());
            out += line.size();
            *out++ = '\n';
            used_ = static_cast<std::size_t>(out - buffer_.get());
            return;
        }
        Put(numberText_, numberLength_);
        Put(line.data(), line.size());
        Put("\n", 1);
    }

    // Writes what is buffered and closes the file.
    void Close();

    const std::string& Name() const { return name_; }

private:
    // Room for the decimal digits of a 32-bit number and the comma after
    // them, rounded up to a whole block.
    static constexpr std::size_t kNumberRoom = 16;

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
    void Flush();
    [[noreturn]] void Fail(const char* what, int error);

    std::string name_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    std::uint32_t number_ = 0;
    char numberText_[kNumberRoom] = {};  // the number and its comma
    std::size_t numberLength_ = 0;
};
