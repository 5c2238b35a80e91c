#pragma once
// Numbers key texts in the order of their first occurrence: 0, 1, 2, ...
// An open-addressed table of numbers (a power of two in size, at most half
// full) over the keys kept in order, so that numbering a chunk's or a tape's
// keys, mostly one of their own, allocates no node per key.
//
// Each slot holds the key's number beside the high half of its hash, so that
// a probe past other keys compares hashes in the slot itself rather than
// looking each of those keys up.
//
// A large table is cut into regions of consecutive slots, and a probe wraps
// round within the region of its key's first slot. The keys of one region
// never meet those of another, so that many keys can be numbered at once,
// one region per thread (InsertAll).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/uninitialized_vector.h"

class KeyNumbering {
public:
    // The hash the table files a key under; a caller may work it out ahead
    // (on another thread) and hand it to Insert.
    static std::size_t Hash(std::string_view key);

    // The number of the key and whether it was new (then it is numbered
    // next).
    std::pair<std::size_t, bool> Insert(std::string_view key) { return Insert(key, Hash(key)); }
    // The same with the key's Hash.
    std::pair<std::size_t, bool> Insert(std::string_view key, std::size_t hash);

    // A key and its Hash, to be numbered with many others at once.
    // (A plain pair of pointer and length rather than a string_view, so that
    // a long list of them can be made without writing them first.)
    struct KeyText {
        const char* data;
        std::size_t size;
        std::size_t hash;
        static KeyText Of(std::string_view text, std::size_t hash) { return {text.data(), text.size(), hash}; }
        std::string_view Text() const { return {data, size}; }
    };
    // What InsertAll found for its keys, by their place in its list.
    struct Numbered {
        UninitializedVector<std::uint32_t> numbers;  // each key's number
        // The next key in the list with the same text; -1 for the last one.
        UninitializedVector<std::int32_t> nextSame;
        // The first place in the list of each key that was new, in the
        // order of their numbers.
        UninitializedVector<std::int32_t> firstOfNew;
    };
    // Inserts the keys in list order and tells what Insert of each, one
    // after the other, would have numbered them: the same numbers and the
    // same table. Into an empty table the regions' keys are numbered on all
    // threads, and then given their numbers by their first places in the
    // list; otherwise the keys are inserted one after the other. The list
    // holds fewer than 2^31 keys.
    void InsertAll(std::span<const KeyText> keys, Numbered& out);

    // Asks for the first slot of a key of that hash to be brought into the
    // cache, a few keys before it is inserted.
    void Prefetch(std::size_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    // The number of the key; `npos` when it has none.
    std::size_t Find(std::string_view key) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void Clear();
    // Room for that many keys without growing.
    void Reserve(std::size_t keys);

    std::size_t size() const { return hashes_.size(); }
    std::string_view KeyAt(std::size_t number) const {
        return {text_.data() + starts_[number], static_cast<std::size_t>(starts_[number + 1] - starts_[number])};
    }

private:
    // The slot of the key: where its number is, or the empty slot where it goes.
    std::size_t SlotOf(std::string_view key, std::size_t hash) const;
    void Rehash(std::size_t slotCount);
    std::size_t RegionOf(std::size_t hash) const { return (hash & (slots_.size() - 1)) >> regionShift_; }
    // Whether a region of this many keys has room for one more.
    bool RegionHasRoom(std::uint32_t keys) const {
        return (static_cast<std::size_t>(keys) + 1) * 4 <= (std::size_t{1} << regionShift_) * 3;
    }
    void InsertOneByOne(std::span<const KeyText> keys, Numbered& out);
    // InsertAll into an empty table; false (the table left empty) when a
    // region would fill up, as only keys of colliding hashes make it.
    bool InsertAllByRegion(std::span<const KeyText> keys, Numbered& out);
    static std::uint64_t Entry(std::size_t number, std::size_t hash) {
        return (static_cast<std::uint64_t>(hash) >> 32 << 32) | static_cast<std::uint64_t>(number + 1);
    }

    // number + 1 in the low half (0 is an empty slot), the hash's high half
    // above it
    UninitializedVector<std::uint64_t> slots_;
    UninitializedVector<std::size_t> hashes_;
    // The keys' texts one after the other, key n from starts_[n] to
    // starts_[n + 1] (starts_ is empty while no key is numbered): a key
    // costs no allocation of its own.
    UninitializedVector<char> text_;
    UninitializedVector<std::uint64_t> starts_;
    // The keys in each region, whose slots number 2^regionShift_.
    std::vector<std::uint32_t> regionKeys_;
    unsigned regionShift_ = 0;

public:
    // Where the first slot of a key of that hash is (null while the table
    // has no slots), for a caller to prefetch without a branch of its own:
    // GCC drops a prefetch that stands behind a condition, as in Prefetch.
    const void* SlotAddress(std::size_t hash) const {
        return slots_.empty() ? nullptr : &slots_[hash & (slots_.size() - 1)];
    }
};
