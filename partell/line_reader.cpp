#include "partell/line_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace {
// One block handed out, up to two read ahead.
constexpr int kBlocks = 3;
}  // namespace

LineReader::LineReader(const std::string& path, std::size_t readSize)
    : file_(std::fopen(path.c_str(), "rb")), readSize_(readSize < 1 ? 1 : readSize) {
    if (file_ == nullptr) return;
    // Reads go straight into the blocks; a second buffer inside the FILE
    // would only add a copy.
    std::setvbuf(file_, nullptr, _IONBF, 0);
    // A small file needs no large block.
    struct stat status {};
    if (fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode))
        readSize_ = std::min(readSize_, std::max<std::size_t>(static_cast<std::size_t>(status.st_size) + 1, 4096));
    for (int i = 0; i < kBlocks; ++i) free_.push_back(std::make_unique<Block>());
}

LineReader::~LineReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Read(Block& block, bool& error) {
    RawBuffer& bytes = block.bytes;
    // Room for the carried part line and one read; sized with room to
    // spare, so that the next carried line rarely makes it grow.
    std::size_t target = carry_.size() + readSize_;
    if (bytes.size() < target) bytes.Grow(std::max(target, 2 * readSize_), 0);
    std::memcpy(bytes.data(), carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    bool end = false;
    error = false;
    while (true) {
        const std::size_t n = std::fread(bytes.data() + filled, 1, target - filled, file_);
        filled += n;
        if (n == 0) {
            end = true;
            error = std::ferror(file_) != 0;
            break;
        }
        if (filled < target) continue;
        if (std::memchr(bytes.data(), '\n', filled) != nullptr) break;
        // Not one whole line yet: the line is longer than the block.
        target *= 2;
        if (bytes.size() < target) bytes.Grow(target, filled);
    }
    block.size = filled;
    if (!end) {
        while (bytes.data()[block.size - 1] != '\n') --block.size;
        carry_.assign(bytes.data() + block.size, filled - block.size);
    }
    return end;
}

void LineReader::Publish(std::unique_ptr<Block> block, bool end, bool error) {
    if (block->size > 0 && !error) ready_.push_back(std::move(block));
    else free_.push_back(std::move(block));
    if (end) {
        done_ = true;
        readFailed_ = error;
    }
}

void LineReader::Run() {
    while (true) {
        std::unique_ptr<Block> block;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return !free_.empty() || stopping_; });
            if (stopping_) return;
            block = std::move(free_.back());
            free_.pop_back();
        }
        bool error = false;
        const bool end = Read(*block, error);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Publish(std::move(block), end, error);
        }
        changed_.notify_all();
        if (end) return;
    }
}

bool LineReader::NextBlock() {
    if (file_ == nullptr) return false;
    if (!started_) {
        // The first block is read here: a file of one block needs no thread.
        started_ = true;
        std::unique_ptr<Block> block = std::move(free_.back());
        free_.pop_back();
        bool error = false;
        const bool end = Read(*block, error);
        Publish(std::move(block), end, error);
        if (!end) thread_ = std::thread([this] { Run(); });
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (current_) free_.push_back(std::move(current_));
    changed_.notify_all();
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) {
        failed_ = readFailed_;
        at_ = end_ = nullptr;
        return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    at_ = current_->bytes.data();
    end_ = at_ + current_->size;
    return true;
}
