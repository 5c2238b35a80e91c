#pragma once
// The binary loan cache of a data file: its chunk files "<base>_<file>_<chunk>.lumobin"
// (core/serialised_stream.h) and a record "<base>_<file>.lumobin" beside them,
// which the run that writes the chunks writes with them.
//
// The record says how many chunks the cache holds and which tape and chunk
// size they were cut from: its size in bytes and its loans (lines that are not
// blank). A run that reads the cache reads only the chunks the record counts,
// and only when the tape it indexes and its chunk size are those of the
// record: a cache written for another tape, or one a later write cut short,
// is refused instead of being read as loans.
//
// The record's bytes: the marker "LUMOLOAN", then little-endian the format
// (u32, 1), the chunk count (u32), the chunk size (i64), the tape's bytes
// (u64) and its loans (u64); 40 bytes in all.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loan_cache {

struct Record {
    std::uint32_t chunks = 0;
    std::int64_t chunkSize = 0;
    std::uint64_t tapeBytes = 0;
    std::uint64_t tapeLoans = 0;
    bool operator==(const Record&) const = default;
};

// "<base>_<file>.lumobin": no chunk's name, which has two numbers.
std::string RecordPath(const std::string& base, int dataFile);
// "<base>_<file>_<chunk>.lumobin", as the serialised streams name it.
std::string ChunkPath(const std::string& base, int dataFile, int chunk);

std::string Encode(const Record& record);
// The record of `bytes`; none when they are not one.
std::optional<Record> Decode(const std::string& bytes);

// The record in the file `path`. Throws "Binary loan cache <path> is
// missing: write the cache again" when there is no such file, and "Binary
// loan cache <path> is not a cache record of this program: write the cache
// again" when the file is not one.
Record Read(const std::string& path);
// The same, none instead of the failures.
std::optional<Record> TryRead(const std::string& path);

// Throws "Binary loan cache <recordPath> was not written for the tape
// <tapePath> (cache: loans L, bytes B, chunk size K, chunks C; now: ...):
// write the cache again" unless the two are the same.
void Check(const Record& stored, const Record& now, const std::string& recordPath, const std::string& tapePath);

// The size in bytes of the file at `path`; 0 when it cannot be known.
std::uint64_t FileBytes(const std::string& path);

// The chunk files of data file `dataFile` beside the cache that are numbered
// `first` or more, spelt as ChunkPath spells them, in the order of their
// numbers. Only names that ChunkPath gives count.
std::vector<std::string> ChunksFrom(const std::string& base, int dataFile, int first);

}  // namespace loan_cache
