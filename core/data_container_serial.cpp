// The binary loan-data chunk files (".lumobin"): the input columns of one
// chunk's loan table, so that a later run loads the chunk without splitting
// the tape lines again.

#include <map>
#include <stdexcept>
#include <string>

#include "core/data_container.h"
#include "core/debug_log.h"
#include "core/time_profiler.h"

namespace {

[[noreturn]] void ThrowMismatch(const rmbs::global::InputSerialisedStream& in,
                                const std::string& fault) {
    throw std::runtime_error("Binary loan data file " + in.getCurrentFileName() +
                             " does not fit the loan table: " + fault);
}

void ExpectEqual(const rmbs::global::InputSerialisedStream& in, const char* what,
                 std::int64_t stored, std::int64_t expected) {
    if (stored != expected)
        ThrowMismatch(in, std::string(what) + " " + std::to_string(stored) + ", expected " +
                              std::to_string(expected));
}

}  // namespace

void DataContainer::serialiseInputFields(rmbs::global::OutputSerialisedStream& out) {
    using namespace rmbs::global;
    const auto entries = static_cast<std::int32_t>(inputIndex_.size());
    writeInt32(out, rowCount_);
    writeInt32(out, entries);
    writeInt32(out, overriddenInputCount_);
    writeInt32(out, overriddenCalculatedCount_);
    for (const auto& [name, position] : inputIndex_) {
        out.writeString(name);
        writeInt32(out, position);
        const DataFieldBase* column = GetInputField(position);
        writeFlag(out, column == nullptr);
        if (column != nullptr) column->serialise(out);
    }
    writeInt32(out, entries);
    serialiseStringIntMapEntries(out, inputIndex_);
    writeVectorInt32(out, overriddenInput_);
    writeVectorInt32(out, overriddenCalculated_);
}

void DataContainer::deserialiseInputFields(rmbs::global::InputSerialisedStream& in) {
    using namespace rmbs::global;
    static constexpr const char* kFunction = "DataContainer::deserialiseInputFields";
    rmbs::logWriter::WriteDebugRecord("Debug", kFunction, 57, "BEGIN");
    {
        TimeProfiler::Section section("DESERIALISE_CORE", kFunction);
        // The file must have been written for these field definitions and
        // this chunk: every column reads the layout of its own class, so a
        // foreign file would otherwise be read as garbage.
        std::int32_t rows = 0;
        readInt32(in, rows);
        ExpectEqual(in, "row count", rows, rowCount_);
        std::int32_t entries = 0;
        readInt32(in, entries);
        ExpectEqual(in, "column count", entries, static_cast<std::int64_t>(inputIndex_.size()));
        rowCount_ = rows;
        inputFieldCount_ = entries;
        readInt32(in, overriddenInputCount_);
        readInt32(in, overriddenCalculatedCount_);
        std::string name;
        for (std::int32_t entry = 0; entry < entries; ++entry) {
            name.clear();
            in.readString(name);
            std::int32_t position = 0;
            readInt32(in, position);
            if (position < 0 || static_cast<std::size_t>(position) >= inputFields_.size())
                ThrowMismatch(in, "column " + name + " at position " + std::to_string(position) +
                                      " of " + std::to_string(inputFields_.size()));
            bool noColumn = false;
            readFlag(in, noColumn);
            auto& slot = inputFields_[static_cast<std::size_t>(position)];
            if (noColumn) {
                ForgetInputColumn(slot.get());
                slot.reset();
            } else if (!slot) {
                ThrowMismatch(in, "column " + name + " stored at position " +
                                      std::to_string(position) + ", which holds no column");
            } else {
                slot->deserialise(in);
            }
        }
    }
    // The stored index is the index of the table that wrote the file: a
    // name or position of other field definitions would enter the table's
    // index and point a name at another column.
    std::map<std::string, int> storedIndex;
    deserialiseStringIntMap(in, storedIndex);
    if (storedIndex != inputIndex_) {
        auto stored = storedIndex.begin();
        auto own = inputIndex_.begin();
        while (stored != storedIndex.end() && own != inputIndex_.end() && *stored == *own) ++stored, ++own;
        ThrowMismatch(in, stored == storedIndex.end()
                              ? "the index lacks " + own->first
                              : "index entry " + stored->first + " at position " + std::to_string(stored->second));
    }
    readVectorInt32(in, overriddenInput_);
    readVectorInt32(in, overriddenCalculated_);
    if (in.position() != in.size())
        ThrowMismatch(in, std::to_string(in.size() - in.position()) + " bytes after the table");
    rmbs::logWriter::WriteDebugRecord("Debug", kFunction, 81, "END");
}

void DataContainer::ForgetInputColumn(const DataFieldBase* column) {
    if (column == nullptr) return;
#define LUMO_FORGET_MEMBER(member) \
    if (member == column) member = nullptr;
    LUMO_BASE_INPUT_FIELDS(LUMO_FORGET_MEMBER)
#undef LUMO_FORGET_MEMBER
    std::erase(outputFields_, column);
}
