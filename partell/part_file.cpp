#include "partell/part_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

PartFile::PartFile(std::size_t bufferSize)
    : buffer_(new char[bufferSize < kNumberRoom + 1 ? kNumberRoom + 1 : bufferSize]),
      capacity_(bufferSize < kNumberRoom + 1 ? kNumberRoom + 1 : bufferSize) {}

void PartFile::Open(std::string name) {
    name_ = std::move(name);
    used_ = 0;
    number_ = 0;
    errno = 0;
    file_ = std::fopen(name_.c_str(), "wb");
    if (file_ == nullptr) Fail("create", errno);
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

PartFile::~PartFile() {
    if (file_ == nullptr) return;
    if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, file_);
    std::fclose(file_);
}

void PartFile::Fail(const char* what, int error) {
    std::string text = "cannot " + std::string(what) + " part file '" + name_ + "'";
    if (error != 0) text += ": " + std::generic_category().message(error);
    throw PartFileError(text);
}

void PartFile::Flush() {
    if (used_ == 0) return;
    errno = 0;
    const std::size_t written = std::fwrite(buffer_.get(), 1, used_, file_);
    if (written != used_) {
        const int error = errno;
        // Nothing more can go to this file; what reached it stays.
        used_ = 0;
        Fail("write", error);
    }
    used_ = 0;
}

void PartFile::Put(const char* data, std::size_t size) {
    if (size > capacity_ - used_) {
        Flush();
        if (size > capacity_) {
            // A line longer than the whole buffer goes to the file directly.
            errno = 0;
            if (std::fwrite(data, 1, size, file_) != size) Fail("write", errno);
            return;
        }
    }
    std::memcpy(buffer_.get() + used_, data, size);
    used_ += size;
}

void PartFile::CountUp() {
    std::size_t digit = numberLength_ - 1;  // the comma
    while (digit > 0) {
        --digit;
        if (numberText_[digit] != '9') {
            ++numberText_[digit];
            return;
        }
        numberText_[digit] = '0';
    }
    // All nines: one digit more.
    std::memmove(numberText_ + 1, numberText_, numberLength_);
    numberText_[0] = '1';
    ++numberLength_;
}

void PartFile::Close() {
    if (file_ == nullptr) return;
    Flush();
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) Fail("close", errno);
}
