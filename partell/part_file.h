#pragma once
// One part file being written: a large buffer in front of the file, and every
// failure to create, write or close it thrown as a PartFileError that names
// the file, so that no line is lost without the caller knowing.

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
    // Creates `name` empty, replacing any file of that name.
    explicit PartFile(std::string name, std::size_t bufferSize = 1 << 20);
    // Writes what is still buffered and closes the file, ignoring failures:
    // it runs only when the split has already failed.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Appends `number`, a comma, `line` and a line feed.
    void WriteNumberedLine(std::uint32_t number, std::string_view line) {
        if (kNumberRoom + line.size() < capacity_ - used_) {
            char* out = std::to_chars(buffer_.get() + used_, buffer_.get() + used_ + kNumberRoom, number).ptr;
            *out++ = ',';
            std::memcpy(out, line.data(), line.size());
            out += line.size();
            *out++ = '\n';
            used_ = static_cast<std::size_t>(out - buffer_.get());
            return;
        }
        WriteNumberedLineFlushing(number, line);
    }

    // Writes what is buffered and closes the file.
    void Close();

    const std::string& Name() const { return name_; }

private:
    // Room for the decimal digits of a 32-bit number and the comma after them.
    static constexpr std::size_t kNumberRoom = 11;

    void WriteNumberedLineFlushing(std::uint32_t number, std::string_view line);
    void Put(const char* data, std::size_t size);
    void Flush();
    [[noreturn]] void Fail(const char* what, int error);

    std::string name_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};
