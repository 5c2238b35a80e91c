#include "partell/fileutil.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "core/commit/commit_lock.h"
#include "core/commit/disk_steps.h"
#include "core/commit/run_end.h"
#include "core/commit/output_file.h"
#include "core/file_identity.h"
#include "core/commit/temporary_files.h"
#include "partell/earlier_parts.h"
#include "partell/input_error.h"
#include "partell/part_file.h"
#include "partell/record_reader.h"

namespace {

// Eight bytes from `p` as one word, the first byte lowest.
inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, p, 8);
    } else {
        for (int k = 0; k < 8; ++k) word |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
    }
    return word;
}

// Whether two keys are equal: the same length and the same bytes, compared
// a word at a time, the last word overlapping the one before.
inline bool SameKey(std::string_view a, std::string_view b) {
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    if (size < 8) {
        for (std::size_t k = 0; k < size; ++k) {
            if (a[k] != b[k]) return false;
        }
        return true;
    }
    for (std::size_t k = 0; k + 8 < size; k += 8) {
        if (LoadWord(a.data() + k) != LoadWord(b.data() + k)) return false;
    }
    return LoadWord(a.data() + size - 8) == LoadWord(b.data() + size - 8);
}


}  // namespace

std::string MakePartFileName(const std::string& inputPath, int partNumber) {
    const std::size_t folderEnd = inputPath.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::size_t stemEnd = inputPath.rfind(".csv");
    if (stemEnd == std::string::npos || stemEnd < nameStart) stemEnd = inputPath.size();
    return inputPath.substr(0, stemEnd) + "_" + std::to_string(partNumber) + ".csv";
}

CsvSplitter::CsvSplitter(std::uint32_t linesPerPart, std::size_t maxRecordBytes)
    : linesPerPart_(linesPerPart), maxRecordBytes_(maxRecordBytes) {}

void CsvSplitter::WritePendingRun(PartFile& part, HeldLines&& taken) {
    taken.ForEachLine([&](std::string_view line) { part.WriteNumberedLine(++writtenToPart_, line); });
    part.Recycle(std::move(taken));
}

namespace {

// A part, and the name a failed split keeps it under, must not be the
// input: the one would be written over it, the other renamed over it or
// removed by a later split.
void RefuseInputAsPart(const std::string& partName, const std::string& inputPath) {
    for (const std::string& name : {partName, lumo::files::IncompletePathFor(partName)})
        if (lumo::files::SameFile(name, inputPath))
            throw PartFileError("part file '" + name + "' is the same file as the input '" + inputPath + "'");
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

void CsvSplitter::CheckPartsAgainstInput(const std::string& inputPath) {
    // Every part name that a file holds already, as a part or as an
    // incomplete part, up to the first free one: a link to the input among
    // them ends the split before any part is made.
    for (int number = 1;; ++number) {
        const std::string name = MakePartFileName(inputPath, number);
        if (!Exists(name) && !Exists(lumo::files::IncompletePathFor(name))) return;
        RefuseInputAsPart(name, inputPath);
    }
}

void CsvSplitter::OpenPart(PartFile& part, const std::string& inputPath) {
    const std::string name = MakePartFileName(inputPath, partNumber_);
    RefuseInputAsPart(name, inputPath);
    part.Open(files_, name);
}

void CsvSplitter::Split(const std::string& inputPath) {
    RecordReader input(inputPath, kLineReadSize, maxRecordBytes_);
    // The first record is the header and is written to no part, nor is a
    // byte-order mark before it: it belongs to the header's text.
    input.Header();
    CheckPartsAgainstInput(inputPath);

    partNumber_ = 1;
    writtenToPart_ = 0;
    PartFile part;
    OpenPart(part, inputPath);

    bool inRun = false;
    bool runPending = false;
    std::string_view record;
    std::string_view key;
    while (input.Next(record, key)) {
        if (!inRun || !SameKey(key, runKey_)) {
            // A new run: the run before it has ended and is written for good.
            runKey_.assign(key);
            inRun = true;
            runPending = writtenToPart_ != 0;
            if (runPending) part.Hold();
            else part.Release();
        }
        if (writtenToPart_ + 1 > linesPerPart_) {
            // The part is full. A run that opened it has filled it by itself
            // and goes on in the next part; a run that followed others in it
            // moves whole to the next part, numbered there from 1.
            HeldLines taken = part.TakeHeld();
            part.Close();
            ++partNumber_;
            writtenToPart_ = 0;
            OpenPart(part, inputPath);
            WritePendingRun(part, std::move(taken));
            runPending = false;
        }
        part.WriteNumberedLine(++writtenToPart_, record);
        if (input.Joined()) part.HeldLineHasLineFeeds();
    }
    part.Close();
}

void CsvSplitter::PlanCommit(lumo::files::CommitTransaction& transaction) { files_.Commit(transaction); }

std::vector<std::string> CsvSplitter::KeepIncomplete() { return files_.KeepIncomplete(); }

namespace {

// Partell's words at the end of a split (lumo::files::EndRun): everything on
// standard error, as there is no log.
class PartellEnd : public lumo::files::RunEndSteps {
public:
    // `inputRefused`: the split stopped at a fault of the input.
    PartellEnd(CsvSplitter& splitter, bool inputRefused) : splitter_(splitter), inputRefused_(inputRefused) {}

    void TellReplay(const std::string& report, bool) override { std::fprintf(stderr, "%s\n", report.c_str()); }
    std::string WriteSuccess() override { return ""; }
    void PlanOutputs(lumo::files::CommitTransaction& transaction) override { splitter_.PlanCommit(transaction); }
    std::string FailureText(const std::exception& failure) override {
        const auto* file = dynamic_cast<const lumo::files::FileError*>(&failure);
        if (!file) return failure.what();
        const std::string reason = lumo::files::ReasonField(file->SystemError());
        std::string text;
        if (file->IsFolder())
            text = "cannot write the parts' folder '" + file->Path() + "' to disk" + reason;
        else if (lumo::files::NameOf(file->Path()) == lumo::files::kCommitLockName)
            text = "cannot lock the parts' folder: '" + file->Path() + "'" + reason;
        else
            text = "cannot rename part file '" + file->Path() + "'" + reason;
        if (!file->NotPutBack().empty()) text += "\n" + lumo::files::NotPutBackField(file->NotPutBack()).substr(1);
        return text;
    }
    // The parts before a fault of the input are of no use: the input is
    // split again once mended. They go, as the parts of a split that never
    // started.
    std::vector<std::string> KeepIncomplete() override {
        return inputRefused_ ? std::vector<std::string>{} : splitter_.KeepIncomplete();
    }
    bool StoreFailure(const std::string& failure, const std::vector<std::string>& incomplete) override {
        // Lines meant for a part would be lost: the analyst must know.
        if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
        // No part of a failed split replaces one of an earlier split; what
        // it wrote is kept under names that say so.
        if (!incomplete.empty()) {
            std::string line = "incomplete files:";
            for (std::size_t i = 0; i < incomplete.size(); ++i) line += (i ? "; " : " ") + incomplete[i];
            std::fprintf(stderr, "%s\n", line.c_str());
        }
        return true;
    }

private:
    CsvSplitter& splitter_;
    bool inputRefused_;
};

}  // namespace

int SplitFile(const std::string& inputPath, std::uint32_t linesPerPart, std::size_t maxRecordBytes) {
    // A split of these parts that was stopped in its commit is undone (or
    // finished) before anything else: the previous parts are whole again.
    try {
        lumo::files::PutBackStoppedCommits({MakePartFileName(inputPath, 1)});
    } catch (const lumo::files::CommitRefused& refused) {
        std::fprintf(stderr, "%s\n", refused.what());
        return -1;
    }
    CsvSplitter splitter(linesPerPart, maxRecordBytes);
    std::optional<std::string> failure;
    bool inputRefused = false;
    try {
        splitter.Split(inputPath);
    } catch (const PartFileError& e) {
        failure = e.what();
    } catch (const InputError& e) {
        failure = e.what();
        inputRefused = true;
    } catch (const std::bad_alloc&) {
        failure = "cannot split '" + inputPath + "': out of memory";
    } catch (const std::exception& e) {
        failure = "cannot split '" + inputPath + "': " + e.what();
    } catch (...) {
        failure = "cannot split '" + inputPath + "'";
    }
    PartellEnd steps(splitter, inputRefused);
    const lumo::files::RunEnding end = lumo::files::EndRun(steps, nullptr, "", failure);
    if (end.unfinished != 0)
        std::fprintf(stderr, "the parts set aside could not all be removed for good (%s): the next split removes them\n",
                     lumo::files::SystemReason(end.unfinished).c_str());
    if (end.kind == lumo::files::RunEnding::Kind::kRefused) std::fprintf(stderr, "%s\n", end.failure.c_str());
    if (end.kind != lumo::files::RunEnding::Kind::kCommitted) return -1;
    const int parts = splitter.PartsWritten();
    const std::string earlier = EarlierPartsText(EarlierParts(inputPath, parts), parts);
    if (!earlier.empty()) std::fprintf(stderr, "%s\n", earlier.c_str());
    return 0;
}
