#include "engine/data_manager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <xxhash.h>

#include "config/assumptions.h"
#include "config/fields_defined_twice.h"
#include "config/name_findings.h"
#include "core/data_container.h"
#include "core/lookup_list.h"
#include "core/row_read_notes.h"
#include "core/tape_line.h"
#include "core/time_profiler.h"
#include "engine/algo_manager.h"
#include "engine/country_registry.h"
#include "engine/loan_reads_declared.h"
#include "engine/tape_file.h"
#include "engine/tape_index.h"
#include "core/parallel_groups.h"

namespace {

CellReading ReadingOf(const DataFieldBase* column) {
    CellReading reading;
    if (column == nullptr) return reading;
    reading.type = column->TypeCode();
    if (const auto* list = dynamic_cast<const DataFieldList*>(column)) reading.list = list->GetLookupList();
    return reading;
}

// One open text file read a whole line at a time, at any 64-bit position,
// through a few small aligned blocks kept in memory. A chunk's lines lie
// mostly in file order with jumps to the further lines of a borrower, so a
// read is served from a kept block, and a jump costs one small read.
class TextFile {
public:
    explicit TextFile(const TapeFile& file) : file_(file) {
        for (Block& block : blocks_) block.bytes = std::make_unique<char[]>(kBlockBytes);
        // A byte-order mark is no part of the first line.
        position_ = static_cast<std::int64_t>(file_.BomLength());
    }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // The next line with its line feed (a carriage return before it dropped);
    // false at the end of the file. `position` advances past it. The line
    // stays valid until the next read.
    bool Next(std::string_view& line) {
        std::int64_t index = position_ / kBlockBytes;
        std::size_t offset = static_cast<std::size_t>(position_ % kBlockBytes);
        const Block* block = &Fetch(index);
        if (offset >= block->size) return false;
        const char* start = block->bytes.get() + offset;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', block->size - offset));
        if (feed) return Take(std::string_view(start, static_cast<std::size_t>(feed + 1 - start)), line);
        // The line runs on into the following blocks.
        joined_.assign(start, block->size - offset);
        while (block->size == kBlockBytes) {
            block = &Fetch(++index);
            feed = static_cast<const char*>(std::memchr(block->bytes.get(), '\n', block->size));
            const std::size_t taken = feed ? static_cast<std::size_t>(feed + 1 - block->bytes.get()) : block->size;
            joined_.append(block->bytes.get(), taken);
            if (feed) break;
        }
        return Take(joined_, line);
    }
    bool ReadAt(std::int64_t position, std::string_view& line) {
        if (position < 0) return false;
        position_ = position;
        return Next(line);
    }
    std::int64_t Position() const { return position_; }
    // The file's size in bytes.
    std::int64_t Size() const { return file_.Size(); }
    // Reads up to `bytes` bytes at `position` into `into`, past the kept
    // blocks; fewer at the end of the file.
    std::size_t ReadRaw(std::int64_t position, char* into, std::size_t bytes) const {
        return file_.Read(position, into, bytes);
    }

private:
    static constexpr std::int64_t kBlockBytes = 16 << 10;
    static constexpr std::size_t kBlocks = 8;

    struct Block {
        std::unique_ptr<char[]> bytes;
        std::int64_t index = -1;  // the block's number in the file
        std::size_t size = 0;     // bytes read; fewer than a block at the end of the file
        std::uint64_t lastUse = 0;
    };

    // The kept block of that number, read into the least recently used slot
    // when it is not kept.
    const Block& Fetch(std::int64_t index) {
        Block* oldest = &blocks_[0];
        for (Block& block : blocks_) {
            if (block.index == index) {
                block.lastUse = ++uses_;
                return block;
            }
            if (block.lastUse < oldest->lastUse) oldest = &block;
        }
        oldest->index = index;
        oldest->size = file_.Read(index * kBlockBytes, oldest->bytes.get(), static_cast<std::size_t>(kBlockBytes));
        oldest->lastUse = ++uses_;
        return *oldest;
    }
    bool Take(std::string_view text, std::string_view& line) {
        position_ += static_cast<std::int64_t>(text.size());
        const std::size_t length = text.size();
        if (length >= 2 && text[length - 1] == '\n' && text[length - 2] == '\r') {
            // Blocks are read again by later lines, so the shortened line is
            // a copy.
            crlfLine_.assign(text.data(), length - 2);
            crlfLine_.push_back('\n');
            line = crlfLine_;
        } else {
            line = text;
        }
        return true;
    }

    const TapeFile& file_;
    std::array<Block, kBlocks> blocks_;
    std::uint64_t uses_ = 0;
    std::string joined_;
    std::string crlfLine_;
    std::int64_t position_ = 0;
};

// Reads the lines of a chunk's loans and parses each into the row it will be
// filed as, on all threads. Rows share nothing while they are parsed, and a
// row is filed only after all of them are parsed, exactly as if its line had
// been taken alone. `text` and `alone` hold the lines meanwhile; the caller
// keeps them from chunk to chunk, so that their storage is not grown again
// for each chunk.
// With `notes`, each block of lines notes what its lines meet in notes of
// its own, added to `notes` in block order; each line is noted under its tape
// position.
void ParseChunkLines(std::span<const LinePosition> loans, const TextFile& tape, AlgoManager& manager, bool profile,
                     ChunkBytes& text, std::string& alone, RowReadNotes* notes) {
    std::vector<LineSpan> spans;
    const TapeReader read = [&tape](std::int64_t position, char* into, std::size_t bytes) {
        return tape.ReadRaw(position, into, bytes);
    };
    GatherChunkLines(loans, read, tape.Size(), text, alone, spans);
    DataContainer& table = *manager.GetDataContainer();
    const int firstRow = manager.CurrentRow() + 1;
    const long long count = static_cast<long long>(spans.size());
    const int blocks = static_cast<int>(std::min<long long>(count, parallel_groups::ThreadCount() * 4LL));
    std::vector<RowReadNotes> blockNotes(notes ? static_cast<std::size_t>(blocks) : 0);
    for (RowReadNotes& noted : blockNotes) {
        noted.listColumnsNoted = notes->listColumnsNoted;
        noted.readColumnsNoted = notes->readColumnsNoted;
    }
    if (profile) TimeProfiler::Enter("DATA_PARSER", "DataManager::ReadDataAll");
    parallel_groups::ForEachGroupInBlocks(blocks, 1, count, [&](int block) {
        const long long first = count * block / blocks;
        const long long last = count * (block + 1) / blocks;
        RowReadNotes* noted = notes ? &blockNotes[static_cast<std::size_t>(block)] : nullptr;
        for (long long i = first; i < last; ++i) {
            const auto at = static_cast<std::size_t>(i);
            table.ParseDataRow(LineText(spans[at], text, alone), firstRow + static_cast<int>(i), noted, loans[at].tape);
        }
    });
    if (profile) TimeProfiler::Leave();
    for (const RowReadNotes& noted : blockNotes) notes->Merge(noted);
}

}  // namespace

DataManager::DataManager(int chunkSize, std::shared_ptr<TapeFiles> files)
    : chunkSize_(chunkSize), files_(files ? std::move(files) : std::make_shared<TapeFiles>()) {}

DataManager::~DataManager() = default;

void DataManager::CountLoans(int lineLimit, int modelCode, const std::string& loanSelection,
                             const std::string& tapePath) {
    firstLine_ = 1;
    // Blank lines are no loans: they are not counted. The real lines keep
    // their line numbers, so a selection counts every line of the tape.
    TapeFile& tape = *files_->Open(tapePath);
    const tape_index::LineCount count = tape_index::CountLines(tape);
    // The bytes counted are the run's: a change of the file's inode later
    // on is judged by them (TapeFile::CheckUnchanged).
    tape.KeepFirstDigest(count.digest);
    lineCount_ = static_cast<int>(count.loans);
    allLines_ = true;
    if (country_registry::Needs(modelCode, &CountryClasses::readsTapeAsOneChunk) && lineCount_ > lineLimit)
        // The fixed text of the refusal is what callers know; what follows
        // says which setting refuses the tape.
        throw std::runtime_error("Cannot process more than 300000 loans in one file: the model reads its tape as one "
                                 "chunk, and the tape holds " + std::to_string(lineCount_) +
                                 " loans, more than General/PoolSizeThresholdGUI " + std::to_string(lineLimit) +
                                 "; give PoolSizeThresholdGUI at least the tape's loan count");
    selectedLines_.clear();
    if (!loanSelection.empty() && loanSelection != "ALL") {
        const int line = std::atoi(loanSelection.c_str());
        if (line > 0 && line <= count.lines)
            selectedLines_[line] = 1;
        else if (line > 0)
            name_findings::AddValue("DataManager::CountLoans", __LINE__,
                                    "RunOptions/AuditMode: <LoansSelected>" + loanSelection +
                                        "</LoansSelected> names no line of " + tapePath + ", which has " +
                                        std::to_string(count.lines) + (count.lines == 1 ? " line" : " lines") +
                                        ": every loan of it runs");
    }
    const int toIndex = selectedLines_.empty() ? lineCount_ : static_cast<int>(selectedLines_.size());
    allLines_ = toIndex == lineCount_;
}

void DataManager::IndexRezaDedi(int keyColumn, int lineLimit, int modelCode, const std::string& tapePath,
                                const std::string& inputOverridePath, const std::string& calculatedOverridePath,
                                const std::string& loanSelection, bool digest) {
    tapePath_ = tapePath;
    inputOverridePath_ = inputOverridePath;
    calculatedOverridePath_ = calculatedOverridePath;
    tape_ = files_->Open(tapePath);
    CountLoans(lineLimit, modelCode, loanSelection, tapePath);
    inputOverride_ = inputOverridePath.empty() ? nullptr : files_->Open(inputOverridePath);
    calculatedOverride_ = calculatedOverridePath.empty() ? nullptr : files_->Open(calculatedOverridePath);
    for (TapeFile* file : {inputOverride_.get(), calculatedOverride_.get()})
        if (file) file->KeepFirstDigest();
    lines_.clear();
    nextLineOfKey_.clear();
    firstLineOfKey_.clear();
    lastLineOfKey_.clear();
    chunkBoundaries_.clear();
    tape_index::IndexRequest request;
    request.keyColumn = keyColumn;
    // A chunk size below 1 cannot cut the tape: it is then one chunk.
    request.chunkSize = chunkSize_ > 0 ? chunkSize_ : static_cast<long long>(lineCount_) + 1;
    request.selectedLines = &selectedLines_;
    request.tapePath = tapePath;
    request.inputOverridePath = inputOverridePath;
    request.calculatedOverridePath = calculatedOverridePath;
    request.digest = digest;
    request.tapeFile = tape_.get();
    request.inputOverrideFile = inputOverride_.get();
    request.calculatedOverrideFile = calculatedOverride_.get();
    request.keepKeys = findings_ && findings_->ComparesBorrowers();
    tape_index::TapeIndex index = tape_index::IndexTape(request);
    CheckFilesUnchanged(false);
    if (!selectedLines_.empty() && index.lines.empty())
        name_findings::AddValue("DataManager::IndexRezaDedi", __LINE__,
                                "RunOptions/AuditMode: <LoansSelected>" + loanSelection + "</LoansSelected> names line " +
                                    std::to_string(SelectedLine()) + " of " + tapePath +
                                    ", which is blank: no loan of it runs");
    for (const auto& [oneField, kind, path] :
         {std::tuple{index.inputOverrideOneField, "Input", inputOverridePath},
          std::tuple{index.calculatedOverrideOneField, "Calculated", calculatedOverridePath}})
        if (oneField)
            throw std::runtime_error(std::string(kind) + " override file " + path +
                                     ": no line of it holds a comma, so each is one field, the key, and the file "
                                     "would override nothing (are its fields separated by semicolons or tabs?); the "
                                     "fields of an override file are separated by commas, the key first");
    notes_ = TapeNotes();
    notes_.lastLoanLine = index.lastLoanLine;
    notes_.inputOverrideLines = index.inputOverrideLines;
    notes_.calculatedOverrideLines = index.calculatedOverrideLines;
    notedChunks_ = 0;
    if (request.keepKeys) findings_->AddBorrowerKeys(tapePath_, std::move(index.keys));
    tapeDigest_ = index.digest;
    lines_ = std::move(index.lines);
    nextLineOfKey_ = std::move(index.nextLineOfKey);
    firstLineOfKey_ = std::move(index.firstLineOfKey);
    lastLineOfKey_ = std::move(index.lastLineOfKey);
    chunkBoundaries_ = std::move(index.chunkBoundaries);
    // A tape without a loan has no chunk to read: what its override files
    // hold is told now.
    if (findings_ && chunkBoundaries_.empty() && (inputOverride_ || calculatedOverride_))
        findings_->TellTape(*tape_, inputOverridePath_, calculatedOverridePath_, notes_);
}

std::string DataManager::GetCsvField(std::string_view line, int fieldNumber) {
    return std::string(CsvField(line, fieldNumber));
}

std::string_view DataManager::CsvField(std::string_view line, int fieldNumber) {
    // The key is cut by the row parser's own rules, so that a borrower's key
    // and the cell of its row never differ (a carriage return inside a field
    // once left the key and stayed in the cell). It is the field as written,
    // doubled quotes and all, which two keys are exactly when their cells'
    // texts are the same.
    TapeLineSplitter splitter(line);
    for (int field = 0; splitter.HasField(); ++field) {
        const TapeLineSplitter::Field cell = splitter.Next();
        if (field == fieldNumber) return cell.raw;
    }
    return std::string_view();
}

// The chunk's keys are cut into blocks of this many, whose lines are counted
// and listed each on one thread; the lines come out in key order whatever
// the number of threads.
constexpr int kChunkKeysPerBlock = 4096;

UninitializedVector<LinePosition> DataManager::ChunkLoans(int chunk) const {
    UninitializedVector<LinePosition> loans;
    if (chunk < 0 || chunk >= ChunkCount()) return loans;
    const int from = chunk == 0 ? 0 : chunkBoundaries_[static_cast<std::size_t>(chunk - 1)];
    const int to = chunkBoundaries_[static_cast<std::size_t>(chunk)];
    const int blocks = (to - from + kChunkKeysPerBlock - 1) / kChunkKeysPerBlock;
    // Where each block's lines begin: its keys' lines counted first.
    std::vector<std::size_t> starts(static_cast<std::size_t>(blocks) + 1);
    auto keysOf = [&](int block) {
        const int first = from + block * kChunkKeysPerBlock;
        return std::pair{first, std::min(to, first + kChunkKeysPerBlock)};
    };
    parallel_groups::ForEachGroupInBlocks(blocks, 1, to - from, [&](int block) {
        const auto [first, end] = keysOf(block);
        std::size_t count = 0;
        for (int key = first; key < end; ++key)
            for (int line = firstLineOfKey_[static_cast<std::size_t>(key)]; line >= 0;
                 line = nextLineOfKey_[static_cast<std::size_t>(line)])
                ++count;
        starts[static_cast<std::size_t>(block) + 1] = count;
    });
    for (std::size_t block = 1; block < starts.size(); ++block) starts[block] += starts[block - 1];
    loans.resize(starts.back());
    parallel_groups::ForEachGroupInBlocks(blocks, 1, to - from, [&](int block) {
        const auto [first, end] = keysOf(block);
        std::size_t next = starts[static_cast<std::size_t>(block)];
        for (int key = first; key < end; ++key)
            for (int line = firstLineOfKey_[static_cast<std::size_t>(key)]; line >= 0;
                 line = nextLineOfKey_[static_cast<std::size_t>(line)])
                loans[next++] = lines_[static_cast<std::size_t>(line)];
    });
    return loans;
}

long long DataManager::TapeLineOfRow(int chunk, int row, const std::vector<LinePosition>* groupLoans) const {
    if (!tape_ || row < 0) return 0;
    std::int64_t position = 0;
    if (groupLoans != nullptr) {
        const auto [from, to] = GroupChunkRange(chunk);
        if (row >= to - from || static_cast<std::size_t>(from + row) >= groupLoans->size()) return 0;
        position = (*groupLoans)[static_cast<std::size_t>(from + row)].tape;
    } else {
        const UninitializedVector<LinePosition> loans = ChunkLoans(chunk);
        if (static_cast<std::size_t>(row) >= loans.size()) return 0;
        position = loans[static_cast<std::size_t>(row)].tape;
    }
    return tape_findings::LineNumbers(*tape_, {position}).front();
}

int DataManager::ChunkLoanCount(int chunk) const {
    if (chunk < 0 || chunk >= ChunkCount()) return 0;
    const int from = chunk == 0 ? 0 : chunkBoundaries_[static_cast<std::size_t>(chunk - 1)];
    const int to = chunkBoundaries_[static_cast<std::size_t>(chunk)];
    int count = 0;
    for (int key = from; key < to; ++key)
        for (int line = firstLineOfKey_[static_cast<std::size_t>(key)]; line >= 0;
             line = nextLineOfKey_[static_cast<std::size_t>(line)])
            ++count;
    return count;
}

void DataManager::SetChunkBoundaries(const std::vector<LinePosition>& loans) {
    groupChunkBoundaries_.clear();
    const int total = static_cast<int>(loans.size());
    const int size = chunkSize_ > 0 ? chunkSize_ : total + 1;
    for (int count = size; count <= total; count += size) groupChunkBoundaries_.push_back(count);
    if (total % size != 0) groupChunkBoundaries_.push_back(total);
}

std::pair<int, int> DataManager::GroupChunkRange(int chunk) const {
    if (chunk < 0 || chunk >= GroupChunkCount()) return {0, 0};
    return {chunk == 0 ? 0 : groupChunkBoundaries_[static_cast<std::size_t>(chunk - 1)],
            groupChunkBoundaries_[static_cast<std::size_t>(chunk)]};
}

int DataManager::GroupChunkLoanCount(int chunk) const {
    const auto [from, to] = GroupChunkRange(chunk);
    return to - from;
}

std::uint64_t DataManager::TapeBytes() const {
    return tape_ ? static_cast<std::uint64_t>(tape_->SizeWhenOpened()) : 0;
}

std::uint64_t DataManager::InputOverrideDigest() const {
    if (!inputOverride_) return 0;
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
    if (!state) throw std::bad_alloc();
    XXH3_64bits_reset(state.get());
    constexpr std::size_t kPiece = 1 << 20;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
    for (std::int64_t at = 0;;) {
        const std::size_t read = inputOverride_->Read(at, buffer.get(), kPiece);
        XXH3_64bits_update(state.get(), buffer.get(), read);
        if (read < kPiece) break;
        at += static_cast<std::int64_t>(read);
    }
    inputOverride_->CheckUnchanged();
    return XXH3_64bits_digest(state.get());
}

bool DataManager::NotesChunk(int chunkIndex) {
    if (!findings_ || chunkIndex != notedChunks_) return false;
    ++notedChunks_;
    return true;
}

void DataManager::NameNotedColumns(AlgoManager& manager) {
    if (!notes_.inputNames.empty()) return;
    const DataContainer& table = *manager.GetDataContainer();
    for (const auto& column : table.inputFields_) notes_.inputNames.push_back(column ? column->Name() : std::string());
    // The list columns whose empty cells are told: those the model reads in
    // this run, unless it reads an empty cell on purpose.
    std::set<std::string, std::less<>> told;
    // The columns whose cells not read whole are told: those the model
    // reads in this run.
    std::set<std::string, std::less<>> read;
    std::map<std::string, const LookupList*, std::less<>> itemLists;
    std::map<std::string, std::string_view, std::less<>> comparedWords;
    std::set<std::string, std::less<>> dateTexts;
    for (const TapeColumnRead& column : table.TapeColumnsTheModelReads()) {
        if (column.readIn != nullptr && !column.readIn(manager.GetAssumptions())) continue;
        read.emplace(column.name);
        if (column.emptyMeans.empty()) told.emplace(column.name);
        if (!column.itemOf.empty())
            itemLists.emplace(column.name, manager.GetAssumptions()->FindLookupList(std::string(column.itemOf)));
        if (!column.words.empty()) comparedWords.emplace(column.name, column.words);
        if (column.dateText) dateTexts.emplace(column.name);
    }
    // The words the steps' readers declare they compare (engine/loan_reads.h).
    const auto& declaredWords = loan_read::DeclaredWords(manager.GetAssumptions()->ModelAssumptionList());
    for (const auto& [column, words] : declaredWords)
        if (read.count(column) > 0) comparedWords.insert_or_assign(column, std::string_view(words));
    for (const auto& column : table.inputFields_) {
        notes_.tellsEmptyListCells.push_back(column && column->TypeCode() == DataFieldType::kList &&
                                             told.count(column->Name()) > 0);
        CellReading reading = ReadingOf(column.get());
        // A list column without its list is named where the configuration
        // is read (its texts are value codes): its cells are not counted.
        notes_.tellsCellsNotReadWhole.push_back(column && read.count(column->Name()) > 0 &&
                                                !(reading.type == DataFieldType::kList && reading.list == nullptr));
        if (column && column->TypeCode() == DataFieldType::kText)
            if (const auto found = itemLists.find(column->Name()); found != itemLists.end()) reading.list = found->second;
        if (column && column->TypeCode() == DataFieldType::kText)
            if (const auto found = comparedWords.find(column->Name()); found != comparedWords.end())
                reading.words = found->second;
        reading.dateText = column && dateTexts.count(column->Name()) > 0;
        notes_.inputReadings.push_back(reading);
    }
    const auto names = [](const std::vector<int>& positions, const std::vector<std::unique_ptr<DataFieldBase>>& columns,
                          std::vector<std::string>& named, std::vector<bool>& defaults,
                          std::vector<CellReading>& readings) {
        for (const int position : positions) {
            const auto slot = static_cast<std::size_t>(position);
            const DataFieldBase* column = slot < columns.size() ? columns[slot].get() : nullptr;
            named.push_back(column ? column->Name() : std::string());
            defaults.push_back(column && column->HasDefault());
            readings.push_back(ReadingOf(column));
        }
    };
    names(table.overriddenInput_, table.inputFields_, notes_.inputOverrideNames, notes_.inputOverrideDefaults,
          notes_.inputOverrideReadings);
    names(table.overriddenCalculated_, table.calculatedFields_, notes_.calculatedOverrideNames,
          notes_.calculatedOverrideDefaults, notes_.calculatedOverrideReadings);
}

void DataManager::CheckFilesUnchanged(bool fromCache) const {
    if (tape_ && !fromCache) tape_->CheckUnchanged();
    if (inputOverride_ && !fromCache) inputOverride_->CheckUnchanged();
    if (calculatedOverride_) calculatedOverride_->CheckUnchanged();
}

void DataManager::ReadDataAll(int dataFileIndex, int chunkIndex, LogicalGroups* groups, AlgoManager& manager) {
    const bool note = NotesChunk(chunkIndex);
    ReadLoans(dataFileIndex, ChunkLoans(chunkIndex), groups, manager, false, true, note);
    if (note && notedChunks_ == ChunkCount()) {
        findings_->TellTape(*tape_, inputOverridePath_, calculatedOverridePath_, notes_);
        // Once the whole tape is read: a field defined twice whose binding
        // definition the tape has no cell for.
        RefuseFieldsPastTheTape(notes_.inputNames, notes_.rows.widestLine, tape_->Path(),
                                name_findings::CountryPlace(manager.GetAssumptions()->countryCode_));
    }
    if (chunkIndex + 1 < ChunkCount()) return;
    // A tape of one chunk is read again by the second pass into the same
    // storage: its pages are not faulted in twice. The first pass's peak
    // lies below the second's, which holds the storage anyway.
    if (ChunkCount() == 1 && !textKeptForNextPass_) {
        textKeptForNextPass_ = true;
        return;
    }
    textKeptForNextPass_ = false;
    ReleaseChunkText();
}

void DataManager::ReleaseChunkText() {
    // The lines are parsed into the loan table: their text would only sit
    // beside it through the chunk's run, as large as the tape.
    chunkText_ = ChunkBytes();
    std::string().swap(chunkLinesAlone_);
}

void DataManager::ReadCompanionData(int dataFileIndex, int chunkIndex, LogicalGroups* groups, AlgoManager& manager) {
    const bool note = NotesChunk(chunkIndex);
    notes_.tellsInputOverride = false;
    ReadLoans(dataFileIndex, ChunkLoans(chunkIndex), groups, manager, true, false, note);
    if (note && notedChunks_ == ChunkCount())
        findings_->TellTape(*tape_, inputOverridePath_, calculatedOverridePath_, notes_);
}

void DataManager::ReadChunk(int dataFileIndex, int chunkIndex, const std::vector<LinePosition>& loans,
                            LogicalGroups* groups, AlgoManager& manager) {
    const auto [from, to] = GroupChunkRange(chunkIndex);
    ReadLoans(dataFileIndex, std::span(loans).subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
              groups, manager, false, false, false);
    if (chunkIndex + 1 >= GroupChunkCount()) ReleaseChunkText();
}

void DataManager::ReadLoans(int dataFileIndex, std::span<const LinePosition> loans, LogicalGroups* groups,
                            AlgoManager& manager, bool fromCache, bool profile, bool note) {
    std::unique_ptr<TextFile> tape, inputOverride, calculatedOverride;
    if (!fromCache) tape = std::make_unique<TextFile>(*tape_);
    if (!fromCache && inputOverride_) inputOverride = std::make_unique<TextFile>(*inputOverride_);
    if (calculatedOverride_) calculatedOverride = std::make_unique<TextFile>(*calculatedOverride_);
    const bool recordGroups = groups && manager.GetAssumptions()->aRptLogicalGroup;
    DataContainer& table = *manager.GetDataContainer();
    if (note) NameNotedColumns(manager);
    OverrideReadNotes* inputNotes = note ? &notes_.inputOverride : nullptr;
    OverrideReadNotes* calculatedNotes = note ? &notes_.calculatedOverride : nullptr;
    std::string_view line;
    notes_.rows.listColumnsNoted = &notes_.tellsEmptyListCells;
    notes_.rows.readColumnsNoted = &notes_.tellsCellsNotReadWhole;
    // The text columns the model reads as items of a list say, as the
    // chunk's first reading parses them, whether the list names each text.
    if (note)
        for (std::size_t k = 0; k < table.inputFields_.size() && k < notes_.inputReadings.size(); ++k)
            if (auto* text = dynamic_cast<DataFieldText*>(table.inputFields_[k].get())) {
                text->ReadAsItemsOf(notes_.inputReadings[k].list);
                text->ComparesWords(notes_.inputReadings[k].words);
                text->ReadsDates(notes_.inputReadings[k].dateText);
            }
    if (!fromCache)
        ParseChunkLines(loans, *tape, manager, profile, chunkText_, chunkLinesAlone_, note ? &notes_.rows : nullptr);
    int counter = 0;
    // Filing the chunk's rows counts as parsing, measured once for the whole
    // chunk: a profiler section per row cost more than the filing itself.
    // A model whose group steps run in parallel has all rows filed at once
    // (no row's filing reads another row), before the override lines.
    const bool fileAtOnce = !fromCache && manager.GroupStepsRunInParallel();
    const int firstRow = manager.CurrentRow() + 1;
    if (!fromCache && profile) TimeProfiler::Enter("DATA_PARSER", "DataManager::ReadDataAll");
    if (fileAtOnce) manager.FileParsedRows(static_cast<int>(loans.size()));
    for (const LinePosition& record : loans) {
        if (fromCache) {
            if (calculatedOverride && calculatedOverride->ReadAt(record.calculatedOverride, line))
                table.ParseCalculatedOverrideRow(line, counter, calculatedNotes, record.tape);
            ++counter;
        } else {
            ++counter;
            if (!fileAtOnce) manager.AddParsedDataRow();
            const int row = fileAtOnce ? firstRow + counter - 1 : manager.CurrentRow();
            if (inputOverride && inputOverride->ReadAt(record.inputOverride, line))
                table.ParseInputOverrideRow(line, row, inputNotes, record.tape);
            if (calculatedOverride && calculatedOverride->ReadAt(record.calculatedOverride, line))
                table.ParseCalculatedOverrideRow(line, row, calculatedNotes, record.tape);
        }
        if (recordGroups) AddLogicalGroupLoan(counter, dataFileIndex, record, *groups, manager);
    }
    if (!fromCache && profile) TimeProfiler::Leave();
    // Whatever was read of a file changed in place since the index may mix
    // its versions: the run ends before the chunk is run.
    CheckFilesUnchanged(fromCache);
}

void DataManager::AddLogicalGroupLoan(int counter, int dataFileIndex, const LinePosition& record,
                                      LogicalGroups& groups, AlgoManager& manager) {
    const std::string key = manager.GetAlgorithm()->GetLogicalGroupKey(counter - 1);
    groups[key][dataFileIndex].push_back(record);
}
