#include "tapevet/data_pass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/file_identity.h"
#include "core/parallel_groups.h"
#include "tapevet/ignored_names.h"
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

// body(i) for i in [0, count): on all threads at once when there is enough
// work, else here, without waking the other threads. The team starts with the
// first index: a block begun on this thread alone would keep the others
// waiting for its first range.
template <typename Body>
void ForEach(std::size_t count, bool enoughWork, const Body& body) {
    if (count > 1 && enoughWork && parallel_groups::ThreadCount() > 1) {
        parallel_groups::ForEachGroupInBlocks(static_cast<int>(count), 1,
                                              [&](int i) { body(static_cast<std::size_t>(i)); });
    } else {
        for (std::size_t i = 0; i < count; ++i) body(i);
    }
}

void ReadHeader(TapeEngine& engine, const std::string& headerPath) {
    TapeReader header;
    if (!lumo::files::IsRegularFile(headerPath) || !header.Open(headerPath)) throw std::runtime_error("Cannot open file: " + headerPath);
    TapeLine line;
    if (!header.Next(line)) throw std::runtime_error(headerPath + " is incorrect.");
    engine.CheckHeaderLine(line);
    // What the tape lacks, or holds that no field reads, is said as a slip
    // of the configuration is: the checks of a field without a column see
    // an empty value in every row.
    const std::vector<std::string>& missing = engine.FieldsWithoutColumn();
    if (!missing.empty()) {
        std::string codes;
        for (const std::string& code : missing) codes += (codes.empty() ? "" : ", ") + code;
        WarnIgnoredName("header file " + headerPath + ": it names no column for " +
                        (missing.size() == 1 ? "the field " : "the fields ") + codes +
                        ": the tape lacks " + (missing.size() == 1 ? "it" : "them") +
                        ", and every row is checked with an empty value there");
    }
    for (const int column : engine.UnnamedColumns())
        WarnIgnoredName("header file " + headerPath + ": column " + std::to_string(column) +
                        " has no code: the tape's values in that column are read into no field");
}

// One range of a block: its lines, and what the engine made of them.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<TapeLine> lines;
    RowState state;
    RowBatch batch;
    bool prepared = false;
};

// The lines of data[begin, end): each ended by a line feed, the last one by
// the end of the block when the block is the end of the tape.
void FindLines(const char* data, Range& range) {
    range.lines.clear();
    std::size_t at = range.begin;
    while (at < range.end) {
        const void* feed = std::memchr(data + at, '\n', range.end - at);
        const std::size_t stop = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - data) : range.end;
        range.lines.push_back(MakeTapeLine(data + at, stop - at, feed != nullptr));
        at = stop + 1;
    }
}

// The pass over the tape: blocks of lines, each cut into ranges that are
// checked on all threads, then taken into the engine in row order. The unique
// values of a block are resolved, and the block taken in, while the lines of
// the next block are found, so that the threads wait for one another twice
// per block, and the writer of the normalised tape has a block to write while
// the next one is checked.
class BatchedPass {
public:
    BatchedPass(TapeEngine& engine, NormalisedWriter& out, std::uint32_t rowLimit)
        : engine_(engine), out_(out), maxRows_(std::max<std::uint64_t>(rowLimit, 1)) {}

    void Run(TapeBlockReader& data, std::uint32_t& rows, std::uint64_t& sizeBytes) {
        const char* bytes = nullptr;
        std::size_t size = 0;
        // The data pass stops after the row whose number reaches the limit
        // (and reads the first row whatever the limit).
        while (rowsNumbered_ < maxRows_ && data.Next(bytes, size)) {
            Block& block = blocks_[current_];
            Block& previous = blocks_[1 - current_];
            CutRanges(block, bytes, size);
            const std::size_t shards = PendingShards(previous);
            const bool enoughWork = block.used > 1 || previous.deferred >= kMinParallelUniques;
            ForEach(block.used + shards, enoughWork, [&](std::size_t i) {
                if (i < block.used) FindLines(bytes, *block.ranges[i]);
                else engine_.ResolveUniques(previous.batches, static_cast<int>(i - block.used));
            });
            TakeIn(previous, rows, sizeBytes);
            if (!NumberRows(block)) continue;
            CheckRanges(block);
            block.pending = true;
            current_ = 1 - current_;
        }
        Block& last = blocks_[1 - current_];
        const std::size_t shards = PendingShards(last);
        ForEach(shards, last.deferred >= kMinParallelUniques,
                [&](std::size_t shard) { engine_.ResolveUniques(last.batches, static_cast<int>(shard)); });
        TakeIn(last, rows, sizeBytes);
    }

private:
    // The ranges of one block, and whether they wait to be taken in.
    struct Block {
        std::vector<std::unique_ptr<Range>> ranges;
        std::size_t used = 0;
        std::vector<RowBatch*> batches;  // the used ranges' batches, in row order
        std::size_t deferred = 0;        // values for the unique rules
        bool pending = false;
    };

    void CutRanges(Block& block, const char* bytes, std::size_t size) {
        const std::size_t threads = static_cast<std::size_t>(std::max(1, parallel_groups::ThreadCount()));
        block.used = std::max<std::size_t>(1, std::min(threads * kRangesPerThread, size / kMinRangeBytes + 1));
        while (block.ranges.size() < block.used) block.ranges.push_back(std::make_unique<Range>());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < block.used; ++i) {
            std::size_t end = size;
            if (i + 1 < block.used) {
                const std::size_t nominal = std::max(begin, size / block.used * (i + 1));
                const void* feed = nominal < size ? std::memchr(bytes + nominal, '\n', size - nominal) : nullptr;
                end = feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - bytes) + 1 : size;
            }
            block.ranges[i]->begin = begin;
            block.ranges[i]->end = end;
            begin = end;
        }
    }

    // The shards of the unique sets that a pending block has values for.
    static std::size_t PendingShards(const Block& block) {
        return block.pending && block.deferred > 0 ? static_cast<std::size_t>(UniqueValueSet::kShards) : 0;
    }

    // Gives the ranges their row numbers and cuts them at the row limit;
    // false when the block has no row to check.
    bool NumberRows(Block& block) {
        std::uint64_t next = rowsNumbered_;
        for (std::size_t i = 0; i < block.used; ++i) {
            Range& range = *block.ranges[i];
            const std::uint64_t room = maxRows_ - std::min(maxRows_, next);
            if (range.lines.size() > room) range.lines.resize(static_cast<std::size_t>(room));
            range.batch.firstRow = static_cast<std::int32_t>(next + 1);
            next += range.lines.size();
        }
        if (next == rowsNumbered_) return false;
        rowsNumbered_ = next;
        // The engine binds its rules to the row layout before the first row.
        engine_.Prepare();
        for (std::size_t i = 0; i < block.used; ++i) {
            Range& range = *block.ranges[i];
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

    void CheckRanges(Block& block) {
        const int numbersPerRow = engine_.AutoNumbersPerRow();
        if (numbersPerRow < 0) {
            // The numbers a row takes depend on its values: one thread, in order.
            for (std::size_t i = 0; i < block.used; ++i) CheckRange(*block.ranges[i], std::nullopt);
        } else {
            // Each range knows where the sequence stands at its first row:
            // every row before it took the same count of numbers.
            std::vector<int> starts(block.used);
            std::int64_t taken = AutoNumberSequenceValue();
            for (std::size_t i = 0; i < block.used; ++i) {
                starts[i] = static_cast<int>(taken);
                const Range& range = *block.ranges[i];
                // A header line is no row: its cells are not transformed.
                const bool header =
                    range.batch.firstRow == 1 && !range.lines.empty() && engine_.IsHeaderLine(range.lines[0]);
                taken += numbersPerRow * (static_cast<std::int64_t>(range.lines.size()) - (header ? 1 : 0));
            }
            ForEach(block.used, true, [&](std::size_t k) {
                CheckRange(*block.ranges[k], numbersPerRow > 0 ? std::optional<int>(starts[k]) : std::nullopt);
            });
            if (numbersPerRow > 0) AdvanceAutoNumberSequence(static_cast<int>(taken - AutoNumberSequenceValue()));
        }
        // Unique rules see the values of each shard in row order.
        block.batches.clear();
        block.deferred = 0;
        for (std::size_t i = 0; i < block.used; ++i) {
            block.batches.push_back(&block.ranges[i]->batch);
            block.deferred += block.ranges[i]->batch.deferred.size();
        }
    }

    // Takes a pending block, its unique values resolved, into the engine.
    void TakeIn(Block& block, std::uint32_t& rows, std::uint64_t& sizeBytes) {
        if (!block.pending) return;
        block.pending = false;
        for (std::size_t i = 0; i < block.used; ++i) {
            RowBatch& batch = block.ranges[i]->batch;
            rows += static_cast<std::uint32_t>(batch.rowsDone);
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
    std::uint64_t rowsNumbered_ = 0;
    Block blocks_[2];
    int current_ = 0;
};

}  // namespace

int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes, lumo::files::RunFiles& files) {
    if (!Settings().engine)
        throw std::runtime_error("No field definitions: the configuration has no readable FieldsAndBaseValidation section");
    TapeEngine& engine = *Settings().engine;

    TapeBlockReader data;
    // A folder or device is no tape, though the system may open it.
    if (!lumo::files::IsRegularFile(dataPath) || !data.Open(dataPath)) throw std::runtime_error("Cannot open file: " + dataPath);
    NormalisedWriter out(files, normalisedPath);
    if (!headerPath.empty()) ReadHeader(engine, headerPath);

    BatchedPass(engine, out, Settings().RowLimit).Run(data, rows, sizeBytes);
    out.Close();
    return 0;
}

int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes) {
    lumo::files::RunFiles files;
    RunDataPass(dataPath, normalisedPath, headerPath, rows, sizeBytes, files);
    try {
        files.Commit();
    } catch (const std::exception&) {
        throw std::runtime_error("Cannot write in file: " + normalisedPath);
    }
    return 0;
}
