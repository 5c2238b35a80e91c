#pragma once
// The binary loan cache of a data file: its chunk files "<base>_<file>_<chunk>.lumobin"
// (core/serialised_stream.h) and a record "<base>_<file>.lumobin" beside them,
// which the run that writes the chunks writes with them.
//
// The record says how many chunks the cache holds and what decided their
// content: the tape's size in bytes, its loans (lines that are not blank)
// and a digest of its bytes (XXH3, 64 bits), the chunk size, the loan
// selection, the borrower key column (which groups a borrower's loans into
// one chunk), a digest of the field definitions (each field's code, data
// type, value by omission and list with the list's items, and the
// overridden fields, in order) and a digest of the input override file,
// whose values the chunks hold. A run that reads the cache reads only the
// chunks the record counts, and only when all of that is what it has now: a
// cache written for another tape, selection or definitions, or one a later
// write cut short, is refused instead of being read as loans.
//
// The record's bytes: the marker "LUMOLOAN", then little-endian the format
// (u32, 2), the chunk count (u32), the chunk size (i64), the tape's bytes
// (u64), its loans (u64), its digest (u64), the selected tape line (i64, 0
// for every loan), the key column (i64), the definitions' digest (u64) and
// the input override's digest (u64, 0 without one); 80 bytes in all.
//
// Each chunk file ends in the chunk's identity, which a run checks before it
// reads a byte of the chunk's table: a chunk put in another chunk's place,
// one of another cache, one cut short or one with a byte changed is refused
// by name instead of being read as loans. The identity's bytes: the marker
// "LUMOCHNK", then little-endian the data file (u32), the chunk (u32), the
// commit of the record written with the chunk (u64: the XXH3 digest of the
// record's bytes, which the run knows before it writes the first chunk) and
// the XXH3 digest of every byte of the file before it (u64); 32 bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LookupList;

namespace rmbs::global {
class InputSerialisedStream;
class OutputSerialisedStream;
}  // namespace rmbs::global

namespace loan_cache {

struct Record {
    std::uint32_t chunks = 0;
    std::int64_t chunkSize = 0;
    std::uint64_t tapeBytes = 0;
    std::uint64_t tapeLoans = 0;
    std::uint64_t tapeDigest = 0;
    std::int64_t loanSelected = 0;  // the tape line selected; 0: every loan
    std::int64_t keyColumn = 0;
    std::uint64_t fieldsDigest = 0;
    std::uint64_t inputOverrideDigest = 0;  // 0: no input override file
    bool operator==(const Record&) const = default;
};

// The field definitions of a loan table as they are read, gathered for their
// digest: what decides the columns a chunk holds and how a tape cell turns
// into a cell of the table.
class FieldDefinitions {
public:
    // A field definition; `list` is the list its list code names, if any.
    void AddField(int datatypeCode, const std::string& code, const std::string& defaultText,
                  const std::string& listCode, const LookupList* list);
    // A field of the input (or calculated) override file.
    void AddOverridden(bool input, const std::string& code);
    std::uint64_t Digest() const;

private:
    void Add(const std::string& text);
    std::string text_;
};

// The XXH3 digest (64 bits) of the file at `path`. Throws "Cannot open file
// <path>" when it cannot be read.
std::uint64_t FileDigest(const std::string& path);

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
// write the cache again" unless the two are the same. After the four figures
// each side names the items of the record that differ: "tape digest <16 hex
// digits>", "loan selection <line or ALL>", "key column <n>", "field
// definitions <16 hex digits>", "input override <16 hex digits or none>".
void Check(const Record& stored, const Record& now, const std::string& recordPath, const std::string& tapePath);

// The commit of the record: the XXH3 digest of its bytes (Encode).
std::uint64_t Commit(const Record& record);

// Ends the chunk `chunk` of data file `dataFile`, whose table `stream` has
// written, with the chunk's identity.
void WriteChunkIdentity(rmbs::global::OutputSerialisedStream& stream, int dataFile, int chunk, std::uint64_t commit);

// Opens on `stream` the chunk `chunk` of data file `dataFile` of the cache
// whose record, at `recordPath`, has the commit `commit`, and checks the
// chunk's identity; the stream then reads the chunk's table and ends where
// the identity starts. Without `checksum` the chunk's bytes are digested only
// when its identity is not the one looked for (a chunk that holds the loan
// count read before the chunk is, and is checked whole when read). Throws,
// naming the chunk file and ending ": write the cache again":
// - "Binary loan cache file <chunk> is missing" when it cannot be opened;
// - "... is cut short or is not a chunk of this program" when it does not
//   end in an identity;
// - "... was changed after it was written (its bytes give the checksum <16
//   hex digits>, it holds <16 hex digits>)";
// - "... holds chunk <c> of data file <f> where chunk <c> of data file <f>
//   is read" for a chunk in another's place;
// - "... was written with another record than <recordPath> (commit <16 hex
//   digits> where the record's is <16 hex digits>)" for a chunk of another
//   cache.
void OpenChunk(rmbs::global::InputSerialisedStream& stream, int dataFile, int chunk, std::uint64_t commit,
               const std::string& recordPath, bool checksum = true);

// The size in bytes of the file at `path`; 0 when it cannot be known.
std::uint64_t FileBytes(const std::string& path);

// The chunk files of data file `dataFile` beside the cache that are numbered
// `first` or more, spelt as ChunkPath spells them, in the order of their
// numbers. Only names that ChunkPath gives count.
std::vector<std::string> ChunksFrom(const std::string& base, int dataFile, int first);

}  // namespace loan_cache
