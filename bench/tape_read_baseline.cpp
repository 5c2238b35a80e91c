// The floor under any run over a data tape: read the file once, from start to
// end, and split every line into its fields with the tape splitter, nothing
// else. bench/models_run_bench.sh times it beside whole lumorun runs on the
// same tape.
//   tape_read_baseline <tape.csv>
// Prints the lines, the fields and the seconds (steady clock) it took.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/tape_line.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;

struct Counts {
    long long lines = 0;
    long long fields = 0;
    long long characters = 0;  // field text, so that no split can be left out
};

void Split(std::string_view line, Counts& counts) {
    ++counts.lines;
    TapeLineSplitter splitter(line);
    while (splitter.HasField()) {
        const TapeLineSplitter::Field field = splitter.Next();
        ++counts.fields;
        counts.characters += static_cast<long long>(field.text.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tape_read_baseline <tape.csv>\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    auto block = std::make_unique<char[]>(kBlock);
    std::string carried;  // the start of a line that runs into the next block
    Counts counts;
    std::size_t read;
    while ((read = std::fread(block.get(), 1, kBlock, file)) > 0) {
        const char* p = block.get();
        const char* end = p + read;
        while (const char* feed = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) {
            const std::string_view piece(p, static_cast<std::size_t>(feed + 1 - p));
            if (carried.empty()) {
                Split(piece, counts);
            } else {
                carried.append(piece);
                Split(carried, counts);
                carried.clear();
            }
            p = feed + 1;
        }
        carried.append(p, static_cast<std::size_t>(end - p));
    }
    if (!carried.empty()) Split(carried, counts);
    std::fclose(file);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("lines %lld fields %lld characters %lld seconds %.3f\n", counts.lines, counts.fields,
                counts.characters, seconds);
    return 0;
}
