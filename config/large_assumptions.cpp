// Lookup lists of the configuration and the binary cache of large tables: one
// ".dat" file per table holding one Boost binary archive of the container.

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream_buffer.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/unordered_map.hpp>
#include <boost/serialization/vector.hpp>

#include "config/assumptions.h"
#include "core/time_profiler.h"

namespace {

template <class Archive>
void SaveTable(Archive& archive, const LargeAssumptionRef& ref) {
    std::visit(
        [&archive](auto table) {
            if constexpr (!std::is_same_v<decltype(table), std::monostate>) {
                if (table) archive << *table;
            }
        },
        ref);
}

template <class Archive>
void LoadTable(Archive& archive, const LargeAssumptionRef& ref) {
    std::visit(
        [&archive](auto table) {
            if constexpr (!std::is_same_v<decltype(table), std::monostate>) {
                if (table) archive >> *table;
            }
        },
        ref);
}

}  // namespace

void Assumptions::AddLookupList(const xercesc::DOMElement* element) {
    LookupList* list = RegisterLookupList(std::make_unique<LookupList>(element, LargeAssumptionFolder()));
    SetLookupList(list);
}

std::string Assumptions::LargeAssumptionFolder() const {
    if (!largeAssumptionFilesPath_.empty()) return largeAssumptionFilesPath_ + "/";
    return filesPath_ + "/../../xml/LargeAssumptions/";
}

std::string Assumptions::LargeAssumptionCacheFile(const std::string& name) const {
    return LargeAssumptionFolder() + name + ".dat";
}

void Assumptions::serialise() const {
    for (const auto& [name, ref] : largeAssumptions_) {
        const std::string path = LargeAssumptionCacheFile(name);
        std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Cannot create the large assumption cache file " + path);
        try {
            boost::archive::binary_oarchive archive(out);
            SaveTable(archive, ref);
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot write the large assumption cache file " + path + ": " + error.what());
        }
        out.close();
        if (!out) throw std::runtime_error("Cannot write the large assumption cache file " + path);
    }
}

void Assumptions::deserialise() {
    namespace ipc = boost::interprocess;
    TimeProfiler::Section section("LARGE_ASSUMPTION", "Assumptions::deserialise");
    for (const std::string& name : cachedLargeAssumptions_) {
        const std::string path = LargeAssumptionCacheFile(name);
        try {
            // The archive decodes straight from the mapped bytes, without a copy.
            ipc::file_mapping mapping(path.c_str(), ipc::read_only);
            ipc::mapped_region region(mapping, ipc::read_only);
            boost::iostreams::stream_buffer<boost::iostreams::array_source> buffer(
                static_cast<const char*>(region.get_address()), region.get_size());
            boost::archive::binary_iarchive archive(buffer);
            auto registered = largeAssumptions_.find(name);
            if (registered != largeAssumptions_.end()) LoadTable(archive, registered->second);
        } catch (const std::exception& error) {
            throw std::runtime_error("Cannot read the large assumption cache file " + path + ": " + error.what());
        }
    }
}
