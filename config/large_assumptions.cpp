// Lookup lists of the configuration and the binary cache of large tables: one
// ".dat" file per table, a Boost binary archive header followed by the table
// in the checked layout of large_table_codec.h.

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

}  // namespace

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
                const std::string table = EncodeLargeTable(ref);
                archive.save_binary(table.data(), table.size());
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
            auto registered = largeAssumptions_.find(name);
            if (registered != largeAssumptions_.end())
                DecodeLargeTable(std::string_view(bytes + header, region.get_size() - static_cast<std::size_t>(header)),
                                 registered->second);
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot read the large assumption cache file " + path + ": " + error.what());
        }
    }
}
