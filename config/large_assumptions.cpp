// Lookup lists of the configuration and the binary cache of large tables: one
// ".dat" file per table, a Boost binary archive header followed by the table
// in the checked layout of large_table_codec.h.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ios>
#include <stdexcept>
#include <string>
#include <string_view>

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/iostreams/stream_buffer.hpp>

#include "config/assumptions.h"
#include "config/large_table_codec.h"
#include "config/list_file.h"
#include "config/value_reading.h"
#include "core/codes.h"
#include "core/input_identity.h"
#include "core/commit/output_file.h"
#include "core/commit/run_files.h"
#include "core/time_profiler.h"

namespace {

// The archive library reads the length of its signature from the file and
// makes room for that many bytes before it compares them: a foreign file
// must not get that far.
void CheckArchiveSignature(std::string_view file) {
    const std::string_view signature = boost::archive::BOOST_ARCHIVE_SIGNATURE();
    std::uint64_t length = 0;
    if (file.size() >= sizeof length) std::memcpy(&length, file.data(), sizeof length);
    if (file.size() < sizeof length + signature.size() || length != signature.size() ||
        file.substr(sizeof length, signature.size()) != signature)
        throw std::runtime_error("it does not start with the archive signature");
}

const std::string kWriteAgain =
    ": write the cache again (General/SerializeLargeAssumptionsData TRUE), or read the file "
    "(UseBinaryLargeAssumptionsData FALSE)";

// Whether the file at `path` still holds the bytes `made` was read from:
// the same file, size and times say so at once; another file or other times
// of the same size leave it to the digest of the bytes. Empty when it does,
// or when there is no file there to compare (the cache is then all the run
// has of the table); else what differs.
std::string ChangeSince(const LargeTableSource& made, const std::string& path) {
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return {};
    const std::optional<input_identity::FileState> now = input_identity::StateOf(file.fd);
    if (!now) return {};
    const auto held = [&](std::uint64_t size) {
        return "it was written from " + path + " when the file held " + std::to_string(made.size) + " bytes, and it holds " +
               std::to_string(size) + " now";
    };
    if (static_cast<std::uint64_t>(now->size) != made.size) return held(static_cast<std::uint64_t>(now->size));
    if (static_cast<std::uint64_t>(now->device) == made.device &&
        static_cast<std::uint64_t>(now->number) == made.number && now->modified.tv_sec == made.modifiedSeconds &&
        now->modified.tv_nsec == made.modifiedNanoseconds && now->changed.tv_sec == made.changedSeconds &&
        now->changed.tv_nsec == made.changedNanoseconds)
        return {};
    const std::optional<std::uint64_t> digest = input_identity::DigestOf(file.fd);
    if (digest && *digest == made.digest) return {};
    return "it was written from " + path + ", which holds other bytes now (of the same number, " +
           std::to_string(made.size) + ")";
}

}  // namespace

void Assumptions::CheckMadeFrom(const LargeTableRecord& record, const std::string& name, const LargeAssumptionRef* registered,
                                const ExternalTableFile* expected, const LargeTableDefinitions& definitions) {
    if (record.name != name)
        throw std::runtime_error("it holds the table " + record.name + ", not " + name +
                                 ": it is the cache file of another table" + kWriteAgain);
    if (registered != nullptr && record.kind != registered->index())
        throw std::runtime_error("it holds a table of kind " + std::to_string(record.kind) + ", and " + name +
                                 " is of kind " + std::to_string(registered->index()) + kWriteAgain);
    if (expected == nullptr) return;
    const LargeTableSource& now = expected->source;
    if (!record.source)
        throw std::runtime_error("it was written from the cells the configuration gave " + name +
                                 ", not from a file" + kWriteAgain);
    const LargeTableSource& made = *record.source;
    if (made.code != now.code)
        throw std::runtime_error("it holds " + name + " as a " + DataTypeName(made.code) +
                                 ", and the configuration gives a " + DataTypeName(now.code) + kWriteAgain);
    if (made.file != now.file)
        throw std::runtime_error("it was written from the file " + value_reading::Shown(made.file) +
                                 ", and the configuration names " + value_reading::Shown(now.file) + kWriteAgain);
    if (made.cellCode != now.cellCode)
        throw std::runtime_error("it was written with the CellDatatype " + DataTypeName(made.cellCode) +
                                 ", and the configuration gives " + DataTypeName(now.cellCode) + kWriteAgain);
    const std::string change = ChangeSince(made, expected->path);
    if (!change.empty()) throw std::runtime_error(change + kWriteAgain);
    // The table the run reads is what every definition of it made, the
    // cells and keys the configuration gives beside or after the file too.
    if (record.definitions == definitions) return;
    const auto shown = [](const LargeTableDefinitions& d) {
        return d.said.empty() ? std::string("no definition") : d.said;
    };
    if (record.definitions.said == definitions.said)
        throw std::runtime_error("it was written when the configuration defined " + name + " as " +
                                 shown(definitions) + " with other cells or keys than it gives now" + kWriteAgain);
    throw std::runtime_error("it was written when the configuration defined " + name + " as " +
                             shown(record.definitions) + ", and it defines it as " + shown(definitions) + " now" +
                             kWriteAgain);
}

void Assumptions::AddLookupList(const ListDefinition& definition) {
    LookupList* list = RegisterLookupList(
        std::make_unique<LookupList>(WithListFiles(definition, LargeAssumptionFolder(), externalFilesRead_)));
    SetLookupList(list);
}

std::string Assumptions::LargeAssumptionFolder() const {
    if (!largeAssumptionFilesPath_.empty()) return largeAssumptionFilesPath_ + "/";
    return filesPath_ + "/../../xml/LargeAssumptions/";
}

std::string Assumptions::LargeAssumptionCacheFile(const std::string& name) const {
    return LargeAssumptionFolder() + name + ".dat";
}

void Assumptions::serialise(const CacheFileOpener& open) const {
    for (const auto& [name, ref] : largeAssumptions_) {
        const std::string path = LargeAssumptionCacheFile(name);
        std::string bytes;
        try {
            boost::iostreams::stream<boost::iostreams::back_insert_device<std::string>> out(bytes);
            {
                boost::archive::binary_oarchive archive(out);
                LargeTableRecord record;
                record.name = name;
                record.kind = static_cast<std::uint32_t>(ref.index());
                if (const auto read = externalTableFiles_.find(name); read != externalTableFiles_.end())
                    record.source = read->second.source;
                if (const auto defined = tableDefinitions_.find(name); defined != tableDefinitions_.end())
                    record.definitions = defined->second;
                // The table as the model gives it, before the deal's overrides.
                const auto before = tablesBeforeOverride_.find(name);
                const std::string content = EncodeLargeTableRecord(record) +
                                            (before != tablesBeforeOverride_.end() ? before->second
                                                                                   : EncodeLargeTable(ref));
                archive.save_binary(content.data(), content.size());
            }
            out.flush();
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot write the large assumption cache file " + path + ": " + error.what());
        }
        // A later run reads the cache file it finds: the file takes its name
        // only with the files of the run that wrote it whole.
        lumo::files::OutputFile& file = open(path);
        file.Write(bytes);
        file.Close();
    }
}

void Assumptions::serialise() const {
    lumo::files::RunFiles files;
    serialise([&files](const std::string& path) -> lumo::files::OutputFile& { return files.Replace(path); });
    files.Commit();
}

void Assumptions::deserialise() {
    namespace ipc = boost::interprocess;
    TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::deserialise");
    for (const std::string& name : cachedLargeAssumptions_) {
        const std::string path = LargeAssumptionCacheFile(name);
        try {
            // The archive checks its header straight from the mapped bytes;
            // the table that follows is decoded from them without a copy,
            // every count checked before anything is allocated for it.
            ipc::file_mapping mapping(path.c_str(), ipc::read_only);
            ipc::mapped_region region(mapping, ipc::read_only);
            const char* const bytes = static_cast<const char*>(region.get_address());
            CheckArchiveSignature(std::string_view(bytes, region.get_size()));
            boost::iostreams::stream_buffer<boost::iostreams::array_source> buffer(bytes, region.get_size());
            boost::archive::binary_iarchive archive(buffer);
            const std::streamoff header = buffer.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
            if (header < 0 || static_cast<std::size_t>(header) > region.get_size())
                throw std::runtime_error("the archive header cannot be located");
            std::string_view content(bytes + header, region.get_size() - static_cast<std::size_t>(header));
            const LargeTableRecord record = DecodeLargeTableRecord(content);
            auto registered = largeAssumptions_.find(name);
            const auto expected = externalTableFiles_.find(name);
            const auto defined = tableDefinitions_.find(name);
            CheckMadeFrom(record, name, registered == largeAssumptions_.end() ? nullptr : &registered->second,
                          expected == externalTableFiles_.end() ? nullptr : &expected->second,
                          defined == tableDefinitions_.end() ? LargeTableDefinitions{} : defined->second);
            if (registered != largeAssumptions_.end()) DecodeLargeTable(content, registered->second);
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot read the large assumption cache file " + path + ": " + error.what());
        }
        // The cache holds the table as the model gives it: this run's
        // overrides go over it, as over the table read from its file.
        ApplyTableOverridesAgain(name);
    }
}
