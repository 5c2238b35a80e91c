#pragma once
// A hash index from names to item indexes that any number of threads read
// without a lock while one thread at a time adds to it.
//
// A look-up takes only loads: no atomic read-modify-write and no write to
// memory that other threads read, so threads that look up names at the same
// time never slow one another down. Writers (Put) must be serialised by the
// caller, typically with the mutex that guards the owner of the name texts.
//
// The index does not own the names: it keeps the address of each key's text,
// which must stay where it is, unchanged, until the index is cleared or
// destroyed (the keys of a std::map do). Tables outgrown by an insertion are
// kept until then too, since a reader may still be walking one; together they
// take less room than the current table.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NameIndex {
public:
    NameIndex() = default;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;

    // The item index of a name; false when the index does not hold it. Safe
    // from any thread, at the same time as a Put.
    bool Find(std::string_view name, int& item) const;

    // Makes `key` stand for `item`, whether it is new or not. One writer at a
    // time; `key` must stay in place until Clear (see above).
    void Put(const std::string& key, int item);

    // Forgets every name, making room for `expected` of them. No look-up may
    // run at the same time.
    void Clear(std::size_t expected = 0);

    // The number of names held; for the writer.
    std::size_t Size() const { return count_; }

private:
    struct Slot {
        std::atomic<const std::string*> key{nullptr};
        std::atomic<std::uint32_t> tag{0};
        std::atomic<int> item{0};
    };
    struct Table {
        explicit Table(std::size_t capacity);
        std::size_t mask;
        std::unique_ptr<Slot[]> slots;
    };

    static std::size_t CapacityFor(std::size_t names);
    // Where `key` is in the table, or the free slot where it belongs.
    static Slot& Probe(Table& table, std::size_t hash, std::string_view key);
    static void Insert(Table& table, std::size_t hash, const std::string& key, int item);

    // The table the readers use; only ever replaced by a larger one holding
    // every name of the one before (or by Clear).
    std::atomic<Table*> current_{nullptr};
    // The writer's side, on a cache line of its own so that a writer does not
    // disturb the readers of current_.
    alignas(64) std::vector<std::unique_ptr<Table>> tables_;
    std::size_t count_ = 0;
};
