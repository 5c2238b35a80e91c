#include "tapevet/data_pass.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "tapevet/run_settings.h"
#include "tapevet/tape_engine.h"
#include "tapevet/tape_reader.h"

namespace {

constexpr std::size_t kWriteBufferBytes = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void ReadHeader(TapeEngine& engine, const std::string& headerPath) {
    TapeReader header;
    if (!header.Open(headerPath)) throw std::runtime_error("Cannot open file: " + headerPath);
    TapeLine line;
    if (!header.Next(line)) throw std::runtime_error(headerPath + " is incorrect.");
    engine.CheckHeaderLine(line);
}

}  // namespace

int RunDataPass(const std::string& dataPath, const std::string& normalisedPath, const std::string& headerPath,
                std::uint32_t& rows, std::uint64_t& sizeBytes) {
    if (!Settings().engine)
        throw std::runtime_error("No field definitions: the configuration has no readable FieldsAndBaseValidation section");
    TapeEngine& engine = *Settings().engine;

    TapeReader data;
    if (!data.Open(dataPath)) throw std::runtime_error("Cannot open file: " + dataPath);
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(normalisedPath.c_str(), "wb"));
    if (!out) throw std::runtime_error("Cannot write in file: " + normalisedPath);
    std::setvbuf(out.get(), nullptr, _IOFBF, kWriteBufferBytes);
    if (!headerPath.empty()) ReadHeader(engine, headerPath);

    const std::uint32_t rowLimit = Settings().RowLimit;
    TapeLine line;
    while (data.Next(line)) {
        ++rows;
        const auto row = static_cast<std::int32_t>(rows);
        const std::string* normalised = engine.NormaliseRow(line, row);
        if (normalised && !normalised->empty()) {
            std::fwrite(normalised->data(), 1, normalised->size(), out.get());
            std::fputc('\n', out.get());
            sizeBytes += static_cast<std::uint64_t>(engine.CheckRow(row));
        }
        if (rows >= rowLimit) break;
    }
    if (std::ferror(out.get()) || std::fclose(out.release()) != 0)
        throw std::runtime_error("Cannot write in file: " + normalisedPath);
    return 0;
}
