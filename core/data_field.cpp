/*
 * Implements what the columns share whatever their cell type: the per-row marks, the entry of a
 * text into a cell, the common head of the chunk record and the notices to the column registry.
 * Text entry settles the marks here and leaves parsing or storing the default to the column class.
 * Writing and reading a record must go through the fields in the same order, and the column
 * classes add their cells after this head.
 */
#include "core/data_field.h"

#include <algorithm>
#include <stdexcept>

#include "core/data_field_registry.h"

void DataFieldType::serialise(rmbs::global::OutputSerialisedStream& out) const {
    rmbs::global::writeInt32(out, code_);
}

// The registry gets the pointer while only the base part exists, so the column class's virtual
// functions are not yet reachable through it.
DataFieldBase::DataFieldBase(int rowCount, DataFieldType type, bool reset, std::string name)
    : type_(type),
      name_(std::move(name)),
      missing_(static_cast<std::size_t>(rowCount), 0),
      valueByOmission_(static_cast<std::size_t>(rowCount), 0),
      reset_(reset) {
    rmbs::data::ReferencerDataField::notifyDataFieldCreation(this);
}

DataFieldBase::~DataFieldBase() {
    rmbs::data::ReferencerDataField::notifyDataFieldDestruction(name_);
}

bool DataFieldBase::SetText(std::string_view text, int row) {
    const auto r = static_cast<std::size_t>(row);
    if (!text.empty()) {
        missing_.Set(r, 0);
        return StoreParsedText(text, row);
    }
    if (HasDefault()) {
        missing_.Set(r, 0);
        valueByOmission_.Set(r, 1);
        StoreDefault(row);
    } else {
        // The cell keeps its earlier value; only the mark tells that the row is missing.
        missing_.Set(r, 1);
    }
    return true;
}

std::string DataFieldBase::GetText(int row) const {
    std::string text;
    AppendText(row, text);
    return text;
}

int DataFieldBase::GetInt(int row) const { return static_cast<int>(GetNumber(row)); }

// The value-by-omission marks and the read-only flag are not part of the record.
void DataFieldBase::serialise(rmbs::global::OutputSerialisedStream& out) const {
    type_.serialise(out);
    out.writeString(name_);
    rmbs::global::writeFlag(out, noDefault_);
    rmbs::global::writeVectorChar(out, missing_.Values());
    rmbs::global::writeFlag(out, reset_);
}

void DataFieldBase::ThrowChunkMismatch(const rmbs::global::InputSerialisedStream& in,
                                       const std::string& fault) const {
    throw std::runtime_error("Binary loan data file " + in.getCurrentFileName() +
                             " does not fit the loan table: column " + name_ + ": " + fault);
}

void DataFieldBase::CheckStoredCount(const rmbs::global::InputSerialisedStream& in,
                                     std::size_t count) const {
    if (count != missing_.size())
        ThrowChunkMismatch(in, "holds " + std::to_string(count) + " cells for " +
                                   std::to_string(missing_.size()) + " rows");
}

void DataFieldBase::deserialise(rmbs::global::InputSerialisedStream& in) {
    // Each column reads the layout of its own class, so a stored column of
    // another type would be read as garbage: refuse it.
    std::int32_t code = 0;
    rmbs::global::readInt32(in, code);
    if (code != type_.code_)
        ThrowChunkMismatch(in, "stored type code " + std::to_string(code) + ", expected " +
                                   std::to_string(type_.code_));
    // A stored name of length 0 would leave the old name: start from empty.
    std::string name;
    in.readString(name);
    name_ = std::move(name);
    rmbs::global::readFlag(in, noDefault_);
    std::vector<std::uint8_t> marks;
    rmbs::global::readVectorChar(in, marks);
    CheckStoredCount(in, marks.size());
    // A file without a missing row leaves the marks without storage.
    if (missing_.HasStorage() ||
        std::find_if(marks.begin(), marks.end(), [](std::uint8_t m) { return m != 0; }) != marks.end())
        std::copy(marks.begin(), marks.end(), missing_.Storage().begin());
    rmbs::global::readFlag(in, reset_);
    readOnly_ = false;
    // The destructor reports the name held at that time, so the name just read is announced here.
    rmbs::data::ReferencerDataField::notifyDataFieldCreation(this);
}
