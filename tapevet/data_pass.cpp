#include "tapevet/data_pass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/parallel_groups.h"
#include "tapevet/normalised_writer.h"
#include "tapevet/run_settings.h"
#include "tapevet/tape_blocks.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_reader.h"
#include "tapevet/transformation_catalogue.h"

namespace {

// A block is cut into this many ranges of whole lines per thread, so that a
// thread slowed down by others on the machine holds the rest up less.
constexpr int kRangesPerThread = 4;
// Fewer ranges for a small block: a range is worth a thread from this size.
constexpr std::size_t kMinRangeBytes = 64 * 1024;

// Fewer values than this to resolve go through the unique sets on one thread.
constexpr std::size_t kMinParallelUniques = 4096;

// body(i) for i in [0, count): on all threads when there is enough work,
// else here, without waking the other threads.
template <typename Body>
void ForEach(std::size_t count, bool enoughWork, const Body& body) {
    if (count > 1 && enoughWork && parallel_groups::ThreadCount() > 1) {
        parallel_groups::ForEachGroup(static_cast<int>(count), [&](int i) { body(static_cast<std::size_t>(i)); });
    } else {
        for (std::size_t i = 0; i < count; ++i) body(i);
    }
}

void ReadHeader(TapeEngine& engine, const std::string& headerPath) {
    TapeReader header;
    if (!header.Open(headerPath)) throw std::runtime_error("Cannot open file: " + headerPath);
    TapeLine line;
    if (!header.Next(line)) throw std::runtime_error(headerPath + " is incorrect.");
    engine.CheckHeaderLine(line);
}

// One range of a block: its lines, and what the engine made of them.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<TapeLine> lines;
    std::int64_t linesWithoutText = 0;
    RowState state;
    RowBatch batch;
    bool prepared = false;
};

// The lines of data[begin, end): each ended by a line feed, the last one by
// the end of the block when the block is the end of the tape.
void FindLines(const char* data, Range& range) {
    range.lines.clear();
    range.linesWithoutText = 0;
    std::size_t at = range.begin;
    while (at < range.end) {
        const void* feed = std::memchr(data + at, '\n', range.end - at);
        const std::size_t stop = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - data) : range.end;
        const TapeLine line = MakeTapeLine(data + at, stop - at, feed != nullptr);
        if (line.text.empty() && !line.lineEnd) ++range.linesWithoutText;
        range.lines.push_back(line);
        at = stop + 1;
    }
}

// The pass over the tape: blocks of lines, each cut into ranges that are
// checked on all threads, then taken into the engine in row order.
class BatchedPass {
public:
    BatchedPass(TapeEngine& engine, NormalisedWriter& out, std::uint32_t rowLimit)
        : engine_(engine), out_(out), maxRows_(std::max<std::uint64_t>(rowLimit, 1)) {}

    void Run(TapeBlockReader& data, std::uint32_t& rows, std::uint64_t& sizeBytes) {
        const char* bytes = nullptr;
        std::size_t size = 0;
        // The data pass stops after the row whose number reaches the limit
        // (and reads the first row whatever the limit).
        while (rowsRead_ < maxRows_ && data.Next(bytes, size)) {
            CutRanges(bytes, size);
            ForEach(used_, true, [&](std::size_t i) { FindLines(bytes, *ranges_[i]); });
            if (!NumberRows()) continue;
            CheckRanges();
            TakeIn(rows, sizeBytes);
        }
    }

private:
    void CutRanges(const char* bytes, std::size_t size) {
        const std::size_t threads = static_cast<std::size_t>(std::max(1, parallel_groups::ThreadCount()));
        used_ = std::max<std::size_t>(1, std::min(threads * kRangesPerThread, size / kMinRangeBytes + 1));
        while (ranges_.size() < used_) ranges_.push_back(std::make_unique<Range>());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < used_; ++i) {
            std::size_t end = size;
            if (i + 1 < used_) {
                const std::size_t nominal = std::max(begin, size / used_ * (i + 1));
                const void* feed = nominal < size ? std::memchr(bytes + nominal, '\n', size - nominal) : nullptr;
                end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) + 1 : size;
            }
            ranges_[i]->begin = begin;
            ranges_[i]->end = end;
            begin = end;
        }
    }

    // Gives the ranges their row numbers and cuts them at the row limit;
    // false when the block has no row to check.
    bool NumberRows() {
        std::uint64_t next = rowsRead_;
        for (std::size_t i = 0; i < used_; ++i) {
            Range& range = *ranges_[i];
            const std::uint64_t room = maxRows_ - std::min(maxRows_, next);
            if (range.lines.size() > room) {
                range.lines.resize(static_cast<std::size_t>(room));
                range.linesWithoutText = 0;
                for (const TapeLine& line : range.lines)
                    if (line.text.empty() && !line.lineEnd) ++range.linesWithoutText;
            }
            range.batch.firstRow = static_cast<std::int32_t>(next + 1);
            next += range.lines.size();
        }
        if (next == rowsRead_) return false;
        // The engine binds its rules to the row layout before the first row.
        engine_.Prepare();
        for (std::size_t i = 0; i < used_; ++i) {
            Range& range = *ranges_[i];
            if (!range.prepared) engine_.PrepareRow(range.state);
            range.prepared = true;
        }
        return true;
    }

    void CheckRange(Range& range, std::optional<int> autoNumberStart) {
        engine_.StartBatch(range.batch, range.batch.firstRow);
        std::optional<AutoNumberScope> numbers;
        if (autoNumberStart) numbers.emplace(*autoNumberStart);
        std::int32_t row = range.batch.firstRow;
        for (const TapeLine& line : range.lines) {
            engine_.ProcessLine(line, row++, range.state, range.batch);
            if (range.batch.failure) break;
        }
    }

    void CheckRanges() {
        const int numbersPerRow = engine_.AutoNumbersPerRow();
        if (numbersPerRow < 0) {
            // The numbers a row takes depend on its values: one thread, in order.
            for (std::size_t i = 0; i < used_; ++i) CheckRange(*ranges_[i], std::nullopt);
        } else {
            // Each range knows where the sequence stands at its first row:
            // every row with text before it took the same count of numbers.
            std::vector<int> starts(used_);
            std::int64_t taken = AutoNumberSequenceValue();
            for (std::size_t i = 0; i < used_; ++i) {
                starts[i] = static_cast<int>(taken);
                const Range& range = *ranges_[i];
                taken += numbersPerRow * static_cast<std::int64_t>(range.lines.size() - range.linesWithoutText);
            }
            ForEach(used_, true, [&](std::size_t k) {
                CheckRange(*ranges_[k], numbersPerRow > 0 ? std::optional<int>(starts[k]) : std::nullopt);
            });
            if (numbersPerRow > 0) AdvanceAutoNumberSequence(static_cast<int>(taken - AutoNumberSequenceValue()));
        }
        // Unique rules see the values of each shard in row order.
        batches_.clear();
        std::size_t deferred = 0;
        for (std::size_t i = 0; i < used_; ++i) {
            batches_.push_back(&ranges_[i]->batch);
            deferred += ranges_[i]->batch.deferred.size();
        }
        if (deferred > 0)
            ForEach(UniqueValueSet::kShards, deferred >= kMinParallelUniques,
                    [&](std::size_t shard) { engine_.ResolveUniques(batches_, static_cast<int>(shard)); });
    }

    void TakeIn(std::uint32_t& rows, std::uint64_t& sizeBytes) {
        for (std::size_t i = 0; i < used_; ++i) {
            RowBatch& batch = ranges_[i]->batch;
            rows += static_cast<std::uint32_t>(batch.rowsDone);
            rowsRead_ += static_cast<std::uint64_t>(batch.rowsDone);
            engine_.Merge(batch);
            out_.Write(batch.normalised);
            // The rows before a failure are written and counted; nothing after it.
            if (batch.failure) std::rethrow_exception(batch.failure);
            sizeBytes += batch.sizeBytes;
        }
    }

    TapeEngine& engine_;
    NormalisedWriter& out_;
    const std::uint64_t maxRows_;
    std::uint64_t rowsRead_ = 0;
    std::vector<std::unique_ptr<Range>> ranges_;
    std::size_t used_ = 0;
    std::vector<RowBatch*> batches_;
};

}  // namespace

int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes) {
    if (!Settings().engine)
        throw std::runtime_error("No field definitions: the configuration has no readable FieldsAndBaseValidation section");
    TapeEngine& engine = *Settings().engine;

    TapeBlockReader data;
    if (!data.Open(dataPath)) throw std::runtime_error("Cannot open file: " + dataPath);
    NormalisedWriter out(normalisedPath);
    if (!headerPath.empty()) ReadHeader(engine, headerPath);

    BatchedPass(engine, out, Settings().RowLimit).Run(data, rows, sizeBytes);
    out.Close();
    return 0;
}
