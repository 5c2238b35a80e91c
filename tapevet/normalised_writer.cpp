#include "tapevet/normalised_writer.h"

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace {
// Pieces waiting at most: enough to keep the file busy, few enough that a
// slow disk holds back the checks instead of filling the memory.
constexpr std::size_t kMaxQueued = 64;
}  // namespace

NormalisedWriter::NormalisedWriter(lumo::files::RunFiles& files, std::string path) : path_(std::move(path)) {
    try {
        output_ = &files.Replace(path_);
    } catch (const lumo::files::FileError& e) {
        throw std::runtime_error("Cannot write in file: " + path_ + e.Detail());
    }
    file_ = output_->Stream();
    // The pieces are large: they go to the file without another copy.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    thread_ = std::thread([this] { Run(); });
}

NormalisedWriter::~NormalisedWriter() {
    if (file_) Finish();
}

void NormalisedWriter::Write(std::string& piece) {
    if (piece.empty()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
    queue_.push_back(std::move(piece));
    piece.clear();
    if (!spare_.empty()) {
        piece.swap(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

void NormalisedWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
        if (queue_.empty()) return;
        std::string piece = std::move(queue_.front());
        queue_.pop_front();
        const bool failed = failed_;
        lock.unlock();
        // After a failure nothing more is written: the tape would have a gap.
        errno = 0;
        const bool ok = failed || std::fwrite(piece.data(), 1, piece.size(), file_) == piece.size();
        const int error = errno;
        piece.clear();
        lock.lock();
        if (!ok && !failed_) {
            failed_ = true;
            writeError_ = error;
        }
        if (spare_.size() < kMaxQueued) spare_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

bool NormalisedWriter::Finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    file_ = nullptr;
    return !failed_;
}

void NormalisedWriter::Close() {
    if (!file_) return;
    const bool written = Finish();
    try {
        // Closed in any case; a failed write leaves the stream failed, so
        // that the run's files never commit it.
        output_->Close();
    } catch (const lumo::files::FileError& e) {
        throw std::runtime_error("Cannot write in file: " + path_ +
                                 (written ? e.Detail() : lumo::files::ReasonField(writeError_)));
    }
    if (!written) throw std::runtime_error("Cannot write in file: " + path_ + lumo::files::ReasonField(writeError_));
}
