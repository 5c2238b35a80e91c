#include "partell/fileutil.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "partell/line_reader.h"
#include "partell/part_file.h"

std::string_view ExtractKeyField(std::string_view line) {
    // Only the first six fields are looked at; the rest of the line is never
    // scanned.
    int separators = 0;
    unsigned quotes = 0;
    std::size_t keyStart = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++quotes;
        } else if (c == ',' && (quotes & 1U) == 0) {
            quotes = 0;
            ++separators;
            if (separators == 5) {
                keyStart = i + 1;
            } else if (separators == 6) {
                return line.substr(keyStart, i - keyStart);
            }
        }
    }
    if (separators < 5) return {};
    return line.substr(keyStart);
}

std::string MakePartFileName(const std::string& inputPath, int partNumber) {
    const std::size_t folderEnd = inputPath.find_last_of("/\\");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::size_t stemEnd = inputPath.rfind(".csv");
    if (stemEnd == std::string::npos || stemEnd < nameStart) stemEnd = inputPath.size();
    return inputPath.substr(0, stemEnd) + "_" + std::to_string(partNumber) + ".csv";
}

CsvSplitter::CsvSplitter(std::uint32_t linesPerPart) : linesPerPart_(linesPerPart) {}

void CsvSplitter::AppendPending(std::string_view line) {
    pendingBytes_.append(line);
    pendingEnds_.push_back(pendingBytes_.size());
}

void CsvSplitter::WritePendingRun(PartFile& part) {
    std::size_t start = 0;
    for (const std::size_t end : pendingEnds_) {
        part.WriteNumberedLine(++writtenToPart_,
                               std::string_view(pendingBytes_).substr(start, end - start));
        start = end;
    }
    pendingBytes_.clear();
    pendingEnds_.clear();
}

void CsvSplitter::Split(const std::string& inputPath) {
    LineReader input(inputPath);
    std::string_view line;
    if (!input.IsOpen() || !input.Next(line)) {
        throw std::runtime_error("error fileutil:" + std::to_string(__LINE__) +
                                 " - can't read contents. looks like the file '" + inputPath +
                                 " is empty\n");
    }
    // The first line is the header and is written to no part.

    partNumber_ = 1;
    writtenToPart_ = 0;
    pendingBytes_.clear();
    pendingEnds_.clear();
    auto part = std::make_unique<PartFile>(MakePartFileName(inputPath, partNumber_));

    while (input.Next(line)) {
        const std::string_view key = ExtractKeyField(line);
        if (!pendingEnds_.empty() && key != runKey_) WritePendingRun(*part);
        if (pendingEnds_.empty()) runKey_.assign(key);
        if (std::uint64_t{writtenToPart_} + pendingEnds_.size() + 1 > linesPerPart_) {
            // A run that fills a whole part by itself is written here; any
            // shorter run moves whole to the next part.
            if (writtenToPart_ == 0) WritePendingRun(*part);
            part->Close();
            part.reset();
            ++partNumber_;
            writtenToPart_ = 0;
            part = std::make_unique<PartFile>(MakePartFileName(inputPath, partNumber_));
        }
        AppendPending(line);
    }
    if (input.Failed()) throw std::runtime_error("error reading '" + inputPath + "'");
    WritePendingRun(*part);
    part->Close();
}

int SplitFile(const std::string& inputPath) {
    try {
        CsvSplitter splitter;
        splitter.Split(inputPath);
        return 0;
    } catch (const PartFileError& e) {
        // Lines meant for this part would be lost: the analyst must know.
        std::fprintf(stderr, "%s\n", e.what());
        return -1;
    } catch (...) {
        return -1;
    }
}
