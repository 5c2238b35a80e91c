/*
 * Turns large assumption tables, and the record that describes where they came from, into flat
 * byte strings and back. Writer appends values to one growing string; Reader walks a view of such
 * bytes with a position that only moves forward and throws LargeTableFormatError when a read would
 * pass the end. Nothing in the bytes names a field or its type, so each decoder must read in
 * exactly the order and widths its encoder wrote. A record is decoded first, which leaves the
 * caller's view at the table's bytes for DecodeLargeTable.
 */
#include "config/large_table_codec.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

static_assert(std::endian::native == std::endian::little, "the cache holds the raw little-endian bytes of each value");

constexpr std::string_view kRecordMarker = "LUMOLTAB";
// The decoder accepts this number alone, so a change to the record's fields, order or widths needs
// a new one; otherwise older bytes would be read by the wrong layout.
constexpr std::uint32_t kRecordFormat = 2;

class Writer {
public:
    void PutCount(std::size_t count) { Raw(static_cast<std::uint64_t>(count)); }
    void PutRaw(std::string_view bytes) { bytes_.append(bytes); }
    // Copies the value's memory as it stands, so the width in the file is the width of the
    // argument's type. Callers cast or pass fixed-width fields for that reason.
    template <class T>
    void Raw(T value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void Put(int value) { Raw(static_cast<std::int32_t>(value)); }
    void Put(unsigned int value) { Raw(static_cast<std::uint32_t>(value)); }
    // Widened to 64 bits because unsigned long has only 4 bytes on some platforms.
    void Put(unsigned long value) { Raw(static_cast<std::uint64_t>(value)); }
    void Put(double value) { Raw(value); }
    void Put(const std::string& text) {
        PutCount(text.size());
        bytes_.append(text);
    }
    std::string Take() { return std::move(bytes_); }

    template <class Map>
    void PutMap(const Map& map) {
        // Nothing sorts the entries, so the bytes follow the map's own iteration order.
        PutCount(map.size());
        for (const auto& [key, value] : map) {
            Put(key);
            Put(value);
        }
    }
    void PutVector(const DoubleVector& values) {
        PutCount(values.size());
        bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
    }

private:
    std::string bytes_;
};

// The fewest bytes a value of each type takes.
template <class T>
constexpr std::uint64_t kLeastBytes = std::is_same_v<T, std::string> ? sizeof(std::uint64_t)
                                      : std::is_same_v<T, unsigned long> ? sizeof(std::uint64_t)
                                                                         : sizeof(T);

// A cursor over bytes it does not own: the buffer behind the view must outlive the Reader and any
// view Rest() returns.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    void Get(int& value) { value = Raw<std::int32_t>("a value"); }
    void Get(unsigned int& value) { value = Raw<std::uint32_t>("a value"); }
    void Get(unsigned long& value) { value = static_cast<unsigned long>(Raw<std::uint64_t>("a value")); }
    void Get(double& value) { value = Raw<double>("a value"); }
    void Get(std::string& text) {
        const std::uint64_t length = Raw<std::uint64_t>("a text length");
        // The length comes from the bytes themselves, so it is checked before assign allocates or
        // reads that much.
        Need(length, "a text of " + std::to_string(length) + " bytes");
        text.assign(bytes_.data() + position_, static_cast<std::size_t>(length));
        position_ += static_cast<std::size_t>(length);
    }

    // A count of elements of at least `leastBytes` bytes each, checked
    // against the bytes left before the caller makes room for them.
    std::uint64_t Count(std::uint64_t leastBytes, const char* what) {
        const std::uint64_t count = Raw<std::uint64_t>("the count");
        // Dividing avoids the overflow that count * leastBytes could have: a count of 2^61 with
        // 8-byte elements would multiply to 2^64, wrap to 0 and pass. leastBytes must not be 0.
        if (count > Left() / leastBytes)
            throw LargeTableFormatError("it counts " + std::to_string(count) + " " + what + " of at least " +
                                        std::to_string(leastBytes) + " bytes, but " + std::to_string(Left()) +
                                        " bytes are left");
        return count;
    }
    void CopyTo(void* target, std::size_t n) {
        Need(n, std::to_string(n) + " bytes");
        // An empty vector may give a null data(), which memcpy must not be passed even for 0
        // bytes.
        if (n) std::memcpy(target, bytes_.data() + position_, n);
        position_ += n;
    }
    void ExpectEnd() const {
        if (Left() != 0) throw LargeTableFormatError(std::to_string(Left()) + " bytes follow the table");
    }
    // Whether the bytes go on with `text`; takes it when they do.
    bool Takes(std::string_view text) {
        // With fewer bytes left than the text has, substr returns a shorter piece, which compares
        // unequal, so no length check is needed.
        if (bytes_.substr(position_, text.size()) != text) return false;
        position_ += text.size();
        return true;
    }
    template <class T>
    T Raw(const char* what) {
        Need(sizeof(T), what);
        T value;
        // Copied rather than read through a cast pointer, since a text of any length may come
        // before and leave the position unaligned for T.
        std::memcpy(&value, bytes_.data() + position_, sizeof value);
        position_ += sizeof value;
        return value;
    }
    std::string_view Rest() const { return bytes_.substr(position_); }

private:
    // Cannot wrap below zero: position_ advances only after Need or a match in Takes has shown
    // that the bytes are there.
    std::uint64_t Left() const { return bytes_.size() - position_; }
    void Need(std::uint64_t n, const std::string& what) const {
        // Compares with what is left instead of adding n to the position, which a huge n could
        // overflow.
        if (n > Left())
            throw LargeTableFormatError("it ends before " + what + " (" + std::to_string(Left()) + " bytes left)");
    }

    std::string_view bytes_;
    std::size_t position_ = 0;
};

template <class Map>
void GetMap(Reader& in, Map& map) {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    // For int keys and double values an entry takes at least 4 + 8 = 12 bytes, so with 100 bytes
    // left a count of 8 passes and 9 throws before reserve runs.
    const std::uint64_t count = in.Count(kLeastBytes<Key> + kLeastBytes<Value>, "entries");
    map.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        Key key{};
        Value value{};
        in.Get(key);
        in.Get(value);
        // A key that occurs twice keeps its later value, so the map can end up with fewer entries
        // than the count.
        map.insert_or_assign(std::move(key), std::move(value));
    }
}

void GetVector(Reader& in, DoubleVector& values) {
    const std::uint64_t count = in.Count(sizeof(double), "values");
    values.resize(static_cast<std::size_t>(count));
    in.CopyTo(values.data(), values.size() * sizeof(double));
}

}  // namespace

std::string EncodeLargeTable(const LargeAssumptionRef& ref) {
    Writer out;
    std::visit(
        [&out](auto table) {
            using Table = std::remove_pointer_t<decltype(table)>;
            if constexpr (std::is_same_v<Table, DoubleVector>) {
                // A null pointer or monostate writes nothing at all, while an existing but empty
                // table still writes its 8-byte count of 0.
                if (table) out.PutVector(*table);
            } else if constexpr (!std::is_same_v<decltype(table), std::monostate>) {
                if (table) out.PutMap(*table);
            }
        },
        ref);
    return out.Take();
}

void DecodeLargeTable(std::string_view bytes, const LargeAssumptionRef& ref) {
    std::visit(
        [bytes](auto table) {
            if constexpr (!std::is_same_v<decltype(table), std::monostate>) {
                if (!table) return;
                // GetMap only inserts, so entries from before would otherwise mix with the decoded
                // ones.
                table->clear();
                try {
                    Reader in(bytes);
                    using Table = std::remove_pointer_t<decltype(table)>;
                    if constexpr (std::is_same_v<Table, DoubleVector>)
                        GetVector(in, *table);
                    else
                        GetMap(in, *table);
                    // Kept inside the try so that bytes left over also empty the table, even
                    // though it was read in full.
                    in.ExpectEnd();
                } catch (...) {
                    // Entries read before the failure are dropped, whatever was thrown, including
                    // a failed allocation; the rethrow passes on the original exception.
                    table->clear();
                    throw;
                }
            }
        },
        ref);
}

std::string EncodeLargeTableRecord(const LargeTableRecord& record) {
    Writer out;
    out.PutRaw(kRecordMarker);
    out.Raw(kRecordFormat);
    out.Put(record.name);
    out.Raw(record.kind);
    // This byte tells the decoder whether the source fields follow; without a source they are left
    // out, not written as zeros.
    out.Raw(static_cast<std::uint8_t>(record.source ? 1 : 0));
    if (const std::optional<LargeTableSource>& source = record.source) {
        out.Raw(source->code);
        out.Raw(source->cellCode);
        out.Put(source->file);
        // The order in these braces is part of the format and must match the pointer lists in
        // DecodeLargeTableRecord.
        for (const std::uint64_t value : {source->size, source->digest, source->device, source->number})
            out.Raw(value);
        for (const std::int64_t value : {source->modifiedSeconds, source->modifiedNanoseconds, source->changedSeconds,
                                         source->changedNanoseconds})
            out.Raw(value);
    }
    out.Raw(record.definitions.digest);
    out.Put(record.definitions.said);
    return out.Take();
}

LargeTableRecord DecodeLargeTableRecord(std::string_view& bytes) {
    // Works on its own copy of the view; the caller's `bytes` changes only once the whole record
    // has been read, so a throw leaves it where it was.
    Reader in(bytes);
    if (!in.Takes(kRecordMarker)) throw LargeTableFormatError("it holds no record of what its table was made from");
    const auto format = in.Raw<std::uint32_t>("the record's format");
    if (format != kRecordFormat)
        throw LargeTableFormatError("its record is of format " + std::to_string(format) + ", not " +
                                    std::to_string(kRecordFormat));
    LargeTableRecord record;
    in.Get(record.name);
    record.kind = in.Raw<std::uint32_t>("the table's kind");
    const auto fromFile = in.Raw<std::uint8_t>("the table's source");
    // Checked before it is used as a yes or no, so that a damaged byte such as 7 is refused
    // instead of being taken for either.
    if (fromFile > 1) throw LargeTableFormatError("its record's source mark is " + std::to_string(fromFile));
    if (fromFile == 1) {
        LargeTableSource source;
        source.code = in.Raw<std::int32_t>("the data type");
        source.cellCode = in.Raw<std::int32_t>("the CellDatatype");
        in.Get(source.file);
        // Pointers let one loop fill the fields in the order they were written.
        for (std::uint64_t* value : {&source.size, &source.digest, &source.device, &source.number})
            *value = in.Raw<std::uint64_t>("the file's identity");
        for (std::int64_t* value : {&source.modifiedSeconds, &source.modifiedNanoseconds, &source.changedSeconds,
                                    &source.changedNanoseconds})
            *value = in.Raw<std::int64_t>("the file's times");
        record.source = std::move(source);
    }
    record.definitions.digest = in.Raw<std::uint64_t>("the digest of the table's definitions");
    in.Get(record.definitions.said);
    bytes = in.Rest();
    return record;
}
