// The chunk-file reader: the input is a chunk file (".lumobin") for a loan
// table of three rows with a column of every type, ending in the identity of
// chunk 0 of data file 0 of the cache whose record is an empty one. A file
// the reader takes must give rows whose texts can be built, and must be
// written back so that it reads again to the same bytes.
//
// A changed byte fails the chunk's checksum, which a fuzzer cannot forge:
// the input's table is also read under an identity of its own (the input less
// an identity's bytes), so that the table reader sees every mutation.

#include <omp.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/serialised_stream.h"
#include "engine/loan_cache.h"
#include "fuzz/fuzz_loan_table.h"
#include "fuzz/fuzz_support.h"

namespace {

constexpr int kRows = 3;
constexpr std::size_t kIdentityBytes = 32;

std::uint64_t Commit() { return loan_cache::Commit(loan_cache::Record{}); }

// Writes chunk (0, 0) of `base`: the table's input columns, or `table`'s
// bytes, then the chunk's identity.
void Write(DataContainer& table, const std::string& base) {
    rmbs::global::OutputSerialisedStream out(50, base);
    out.getFileName(0, 0);
    table.serialiseInputFields(out);
    loan_cache::WriteChunkIdentity(out, 0, 0, Commit());
    out.close();
}
void Write(std::string_view table, const std::string& base) {
    rmbs::global::OutputSerialisedStream out(50, base);
    out.getFileName(0, 0);
    out.write(table.data(), table.size());
    loan_cache::WriteChunkIdentity(out, 0, 0, Commit());
    out.close();
}

// Reads chunk (0, 0) of `base` into the table, or only checks its identity
// without one; false when the reader refuses it.
bool Read(DataContainer* table, const std::string& base) {
    rmbs::global::InputSerialisedStream in(base);
    try {
        loan_cache::OpenChunk(in, 0, 0, Commit(), base + "_0.lumobin");
        if (table) table->deserialiseInputFields(in);
    } catch (const std::runtime_error& e) {
        if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "refused: %s\n", e.what());
        return false;
    }
    in.close();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One input is small: the thread team of the loan table's column storage
    // would cost more than the input.
    omp_set_num_threads(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = fuzz::ScratchFile("input");
    fuzz::WriteFile(input + "_0_0.lumobin", bytes);
    std::string base = input;
    if (!Read(nullptr, input)) {
        base = fuzz::ScratchFile("sealed");
        Write(bytes.substr(0, size >= kIdentityBytes ? size - kIdentityBytes : size), base);
    }
    fuzz::LoanTable loans(kRows);
    DataContainer& table = *loans.table;
    if (!Read(&table, base)) return 0;

    // What the run does with a chunk from the cache: the calculated
    // override lines, the locks and the resets of its scenarios.
    table.ParseCalculatedOverrideRow("k,12,1\n", 0);
    table.LockOverriddenFields();
    table.ResetCalculatedFields();
    for (int row = 0; row < kRows; ++row) {
        table.cLoanCount->SetInt(row, 1);
        loans.assumptions.runMode_ = 0;
        table.GetRowText(row);
        loans.assumptions.runMode_ = 1;
        table.GetInvestorRowText(row);
        std::ostringstream out;
        table.WriteRow(row, out);
    }

    // What was read is written back, and reads again to the same file.
    const std::string first = fuzz::ScratchFile("first");
    const std::string second = fuzz::ScratchFile("second");
    Write(table, first);
    fuzz::LoanTable again(kRows);
    FUZZ_CHECK(Read(again.table.get(), first));
    Write(*again.table, second);
    FUZZ_CHECK(fuzz::ReadFile(first + "_0_0.lumobin") == fuzz::ReadFile(second + "_0_0.lumobin"));
    return 0;
}
