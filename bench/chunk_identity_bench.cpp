// What the binary loan cache's chunk identity costs a chunk, without the rest
// of a run: a chunk file of the given bytes (default 38,600,000, a chunk of
// 50,000 loans of the UK example at 772 bytes a loan, of which a cache of
// 1,000,000 loans holds 20), in the page cache as a run finds it after
// writing it.
//
// - ChunkDigest: the writer's digest of the chunk's bytes, in the pieces of
//   its write buffer; what writing a chunk costs more.
// - ChunkCountRead/0 and /1: the loan count's read that precedes each chunk,
//   without and with the check of the identity alone (its 32 bytes);
//   ChunkTableRead/0 and /1: the table's read, every byte copied out as the
//   loan table's reader does, without and with the whole check (every byte
//   digested). A run reads each chunk in both its passes, so that reading a
//   chunk costs twice the two differences more.
//
//   build/bench/chunk_identity_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//   LUMO_BENCH_CHUNK_BYTES=... build/bench/chunk_identity_bench
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/serialised_stream.h"
#include "engine/loan_cache.h"

namespace {

constexpr std::uint64_t kCommit = 0x0123456789abcdef;

std::size_t ChunkBytes() {
    const char* given = std::getenv("LUMO_BENCH_CHUNK_BYTES");
    return given ? static_cast<std::size_t>(std::atoll(given)) : 38600000;
}

// Bytes that do not repeat in any short period.
const std::string& Table() {
    static const std::string table = [] {
        std::string bytes(ChunkBytes(), '\0');
        std::uint64_t state = 88172645463325252ull;
        for (char& byte : bytes) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            byte = static_cast<char>(state);
        }
        return bytes;
    }();
    return table;
}

// The base path of a cache whose chunk (0, 0) holds Table() and its identity.
const std::string& Cache() {
    static const std::string base = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("chunk_identity_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / "rmbs").string();
        rmbs::global::OutputSerialisedStream out(50, path);
        out.getFileName(0, 0);
        out.write(Table().data(), Table().size());
        loan_cache::WriteChunkIdentity(out, 0, 0, kCommit);
        out.close();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(Cache()).parent_path(), ignored);
        });
        return path;
    }();
    return base;
}

void ChunkDigest(benchmark::State& state) {
    const std::string& table = Table();
    const std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> digest(XXH3_createState(), XXH3_freeState);
    constexpr std::size_t kPiece = 1 << 20;
    for (auto _ : state) {
        XXH3_64bits_reset(digest.get());
        for (std::size_t at = 0; at < table.size(); at += kPiece)
            XXH3_64bits_update(digest.get(), table.data() + at, std::min(kPiece, table.size() - at));
        benchmark::DoNotOptimize(XXH3_64bits_digest(digest.get()));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(table.size()));
}
BENCHMARK(ChunkDigest)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opens chunk (0, 0) of the cache, checked when `checked` (its checksum when
// `whole`).
void Open(rmbs::global::InputSerialisedStream& in, bool checked, bool whole) {
    if (checked) {
        loan_cache::OpenChunk(in, 0, 0, kCommit, "record", whole);
        return;
    }
    in.getFileName(0, 0);
    if (!in.open()) std::abort();
}

void ChunkCountRead(benchmark::State& state) {
    const std::string& base = Cache();
    for (auto _ : state) {
        rmbs::global::InputSerialisedStream in(base);
        Open(in, state.range(0) != 0, false);
        std::int32_t count = 0;
        rmbs::global::readInt32(in, count);
        benchmark::DoNotOptimize(count);
        in.close();
    }
}
BENCHMARK(ChunkCountRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void ChunkTableRead(benchmark::State& state) {
    const std::string& base = Cache();
    std::vector<char> copy(Table().size());
    for (auto _ : state) {
        rmbs::global::InputSerialisedStream in(base);
        Open(in, state.range(0) != 0, true);
        in.read(copy.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        in.close();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(copy.size()));
}
BENCHMARK(ChunkTableRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
