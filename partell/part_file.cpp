#include "partell/part_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace {
// Pieces waiting for the writing thread at most.
constexpr std::size_t kMaxQueued = 4;
// Buffers kept for use again at most: enough for a run moved whole to the
// next part while that part's first lines are written, so that no buffer is
// made twice.
constexpr std::size_t kMaxSpare = 64;
}  // namespace

PartFile::PartFile(std::size_t bufferSize)
    : buffer_(bufferSize < kNumberRoom + 1 ? kNumberRoom + 1 : bufferSize), capacity_(buffer_.size()) {}

PartFile::~PartFile() {
    if (file_ != nullptr) {
        try {
            Release();
            Flush();
        } catch (...) {
            // The split has failed already (a part that cannot be written,
            // memory or threads exhausted): this part is kept as far as it
            // got, and nothing may leave a destructor.
        }
        Drain();
        file_ = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PartFile::Open(lumo::files::RunFiles& files, std::string name) {
    name_ = std::move(name);
    used_ = 0;
    held_ = kNothingHeld;
    heldLineFeeds_ = false;
    heldPieces_.clear();
    number_ = 0;
    writeError_ = 0;
    output_ = nullptr;
    try {
        output_ = &files.Replace(name_);
    } catch (const lumo::files::FileError& e) {
        // The link on the way that was not followed is named.
        Fail("create", e.SystemError(), e.Note());
    }
    file_ = output_->Stream();
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

void PartFile::Fail(const char* what, int error, const std::string& note) {
    std::string text = "cannot " + std::string(what) + " part file '" + name_ + "'";
    if (error > 0) text += ": " + std::generic_category().message(error);
    if (!note.empty()) text += " (" + note + ")";
    throw PartFileError(text);
}

void PartFile::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (queue_.empty()) return;
        Piece piece = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // After a failure nothing more goes to the file: it would have a gap.
        const bool write = writeError_ == 0;
        lock.unlock();
        int error = 0;
        if (write) {
            errno = 0;
            if (std::fwrite(piece.bytes.data(), 1, piece.size, file_) != piece.size) error = errno != 0 ? errno : -1;
        }
        lock.lock();
        if (error != 0 && writeError_ == 0) writeError_ = error;
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(piece.bytes));
        busy_ = false;
        changed_.notify_all();
    }
}

void PartFile::Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

RawBuffer PartFile::TakeBuffer(std::size_t size) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Buffers go round between this thread and the writing one; a new one is
    // made only while few exist or none is on its way back.
    changed_.wait(lock, [this] { return !spare_.empty() || buffers_ < kMaxQueued + 2 || queue_.empty(); });
    RawBuffer bytes;
    if (!spare_.empty()) {
        bytes = std::move(spare_.back());
        spare_.pop_back();
    } else {
        ++buffers_;
    }
    lock.unlock();
    bytes.Grow(size, 0);
    return bytes;
}

void PartFile::Send(RawBuffer bytes, std::size_t size) {
    // The writing thread starts with the first full buffer: a part file
    // smaller than one buffer is written at its close, here.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    if (writeError_ != 0) {
        const int error = writeError_;
        lock.unlock();
        Fail("write", error);
    }
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back(Piece{std::move(bytes), size});
    lock.unlock();
    changed_.notify_all();
}

void PartFile::Flush() {
    if (used_ == 0) return;
    if (held_ == 0) {
        // Everything in the buffer is held back: set it aside whole.
        RawBuffer next = TakeBuffer(capacity_);
        heldPieces_.push_back(Piece{std::move(buffer_), used_});
        buffer_ = std::move(next);
        used_ = 0;
        return;
    }
    const std::size_t upTo = held_ == kNothingHeld ? used_ : held_;
    RawBuffer next = TakeBuffer(std::max(capacity_, used_ - upTo));
    // The held-back lines go on in the new buffer.
    std::memcpy(next.data(), buffer_.data() + upTo, used_ - upTo);
    RawBuffer full = std::move(buffer_);
    buffer_ = std::move(next);
    used_ -= upTo;
    if (held_ != kNothingHeld) held_ = 0;
    Send(std::move(full), upTo);
}

void PartFile::Hold() {
    Release();
    held_ = used_;
}

void PartFile::Release() {
    held_ = kNothingHeld;
    heldLineFeeds_ = false;
    for (Piece& piece : heldPieces_) Send(std::move(piece.bytes), piece.size);
    heldPieces_.clear();
}

void PartFile::MakeRoom(std::size_t size) {
    if (size <= buffer_.size() - used_) return;
    Flush();
    // A line longer than a buffer: this buffer grows.
    if (size > buffer_.size() - used_) buffer_.Grow(used_ + size, used_);
}

void PartFile::Put(const char* data, std::size_t size) {
    MakeRoom(size);
    std::memcpy(buffer_.data() + used_, data, size);
    used_ += size;
}

HeldLines PartFile::TakeHeld() {
    HeldLines taken;
    if (held_ == kNothingHeld) return taken;
    taken.lineFeedsInLines_ = heldLineFeeds_;
    heldLineFeeds_ = false;
    for (Piece& piece : heldPieces_) {
        taken.buffers_.push_back(std::move(piece.bytes));
        taken.sizes_.push_back(piece.size);
    }
    heldPieces_.clear();
    RawBuffer rest(used_ - held_ + 1);
    std::memcpy(rest.data(), buffer_.data() + held_, used_ - held_);
    taken.sizes_.push_back(used_ - held_);
    taken.buffers_.push_back(std::move(rest));
    used_ = held_;
    held_ = kNothingHeld;
    return taken;
}

void PartFile::Recycle(HeldLines&& lines) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& bytes : lines.buffers_)
        if (bytes.size() >= capacity_ && spare_.size() < kMaxSpare) spare_.push_back(std::move(bytes));
    lines.buffers_.clear();
    lines.sizes_.clear();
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
    Release();
    if (!thread_.joinable()) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, used_, file_) != used_) writeError_ = errno != 0 ? errno : -1;
        used_ = 0;
    }
    Flush();
    Drain();
    file_ = nullptr;
    if (writeError_ != 0) {
        try {
            output_->Close();  // leaves the file marked as failed
        } catch (const lumo::files::FileError&) {
        }
        Fail("write", writeError_);
    }
    try {
        output_->Close();
    } catch (const lumo::files::FileError& e) {
        Fail("close", e.SystemError());
    }
    // A split of thousands of parts holds no descriptor per part until its
    // commit: the part is on disk now, and recognised by its mark.
    const int error = output_->Pending().Settle();
    if (error != 0) Fail("close", error);
}
