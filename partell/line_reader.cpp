#include "partell/line_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "partell/quote_parity.h"

namespace {
// One block handed out, up to two read ahead.
constexpr int kBlocks = 3;
}  // namespace

LineReader::LineReader(const std::string& path, std::size_t readSize)
    : readSize_(readSize < 1 ? 1 : readSize) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        failedErrno_ = errno;
        return;
    }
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

std::size_t LineReader::WholeLines(const char* bytes, std::size_t size) {
    if (!endingKnown_) {
        // The first line end tells how every line ends: a carriage return
        // alone, or a line feed (after a carriage return or not). A carriage
        // return that ends what was read so far tells nothing yet.
        std::size_t k = 0;
        while (k < size && bytes[k] != '\n' && bytes[k] != '\r') ++k;
        if (k + 1 >= size && (k == size || bytes[k] == '\r')) return 0;
        carriageReturns_ = bytes[k] == '\r' && bytes[k + 1] != '\n';
        endingKnown_ = true;
    }
    if (!carriageReturns_) {
        const void* lf = memrchr(bytes, '\n', size);
        return lf == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(lf) - bytes) + 1;
    }
    // Lines end with a line feed or a carriage return. A carriage return
    // that ends what was read may be the first half of a CR LF: the line
    // ends after its line feed, in the next read.
    std::size_t end = size;
    if (bytes[end - 1] == '\r') --end;
    while (end > 0 && bytes[end - 1] != '\n' && bytes[end - 1] != '\r') --end;
    return end;
}

std::string_view LineReader::NextEndedByEither() {
    const char* stop = at_;
    while (stop != end_ && *stop != '\n' && *stop != '\r') ++stop;
    // A block ends with a whole line, a CR LF never cut in two.
    std::size_t ending = 0;
    if (stop != end_) ending = *stop == '\r' && stop + 1 != end_ && stop[1] == '\n' ? 2 : 1;
    const std::string_view line(at_, static_cast<std::size_t>(stop - at_));
    lineEnd_ = stop;
    at_ = stop + ending;
    return line;
}

bool LineReader::Read(Block& block, int& error) {
    RawBuffer& bytes = block.bytes;
    // Room for the carried part line and one read; sized with room to
    // spare, so that the next carried line rarely makes it grow.
    std::size_t target = carry_.size() + readSize_;
    if (bytes.size() < target) bytes.Grow(std::max(target, 2 * readSize_), 0);
    std::memcpy(bytes.data(), carry_.data(), carry_.size());
    std::size_t filled = carry_.size();
    carry_.clear();
    bool end = false;
    error = 0;
    while (true) {
        errno = 0;
        const std::size_t n = std::fread(bytes.data() + filled, 1, target - filled, file_);
        filled += n;
        if (n == 0) {
            end = true;
            if (std::ferror(file_) != 0) error = errno != 0 ? errno : -1;
            break;
        }
        if (filled < target) continue;
        if (WholeLines(bytes.data(), filled) > 0) break;
        // Not one whole line yet: the line is longer than the block.
        target *= 2;
        if (bytes.size() < target) bytes.Grow(target, filled);
    }
    block.size = filled;
    // A file read whole at once tells how its lines end now.
    if (!endingKnown_ && filled > 0) WholeLines(bytes.data(), filled);
    if (!end) {
        block.size = WholeLines(bytes.data(), filled);
        carry_.assign(bytes.data() + block.size, filled - block.size);
    }
    block.quotesEven = EveryLineHasEvenQuotes(bytes.data(), block.size, carriageReturns_);
    return end;
}

void LineReader::Publish(std::unique_ptr<Block> block, bool end, int error) {
    if (block->size > 0 && error == 0) ready_.push_back(std::move(block));
    else free_.push_back(std::move(block));
    if (end) {
        done_ = true;
        readError_ = error;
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
        int error = 0;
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
        int error = 0;
        const bool end = Read(*block, error);
        Publish(std::move(block), end, error);
        if (!end) thread_ = std::thread([this] { Run(); });
    }
    std::unique_lock<std::mutex> lock(mutex_);
    if (current_) free_.push_back(std::move(current_));
    changed_.notify_all();
    changed_.wait(lock, [this] { return !ready_.empty() || done_; });
    if (ready_.empty()) {
        failed_ = readError_ != 0;
        failedErrno_ = readError_ > 0 ? readError_ : 0;
        at_ = end_ = nullptr;
        return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    at_ = current_->bytes.data();
    end_ = at_ + current_->size;
    quotesEven_ = current_->quotesEven;
    return true;
}
