#pragma once
// The values a unique rule has seen. The set is cut into shards by the top
// bits of each value's hash: a value always falls in the same shard, so the
// shards can be filled on different threads, each in row order, and every
// value still meets the rows before it exactly as in one pass over the tape.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A typed cell value as a unique rule compares it: whole numbers and day
// numbers by value, decimals by value (0.0 and -0.0 are one value), texts
// byte by byte. The hash is worked out once, where the cell is checked.
struct UniqueKey {
    std::uint64_t hash = 0;
    std::uint64_t bits = 0;   // the number, for number keys
    std::string_view text;    // the text, for text keys
};

UniqueKey MakeUniqueKey(int value);
UniqueKey MakeUniqueKey(double value);
UniqueKey MakeUniqueKey(const std::string& value);

class UniqueValueSet {
public:
    static constexpr int kShardBits = 6;
    static constexpr int kShards = 1 << kShardBits;

    static int ShardOf(std::uint64_t hash) { return static_cast<int>(hash >> (64 - kShardBits)); }

    explicit UniqueValueSet(bool texts) : texts_(texts), shards_(kShards) {}

    // Adds the key to its shard; false when it was there already. Calls for
    // different shards may run on different threads at the same time.
    bool Insert(const UniqueKey& key) { return shards_[static_cast<std::size_t>(ShardOf(key.hash))].Insert(key, texts_); }

private:
    // Open addressing with linear probing; texts are kept in one block per
    // shard, so a new value costs no allocation of its own.
    class Shard {
    public:
        bool Insert(const UniqueKey& key, bool texts);

    private:
        struct Slot {
            std::uint64_t hash;   // 0: empty
            std::uint64_t bits;   // the number, or the text's offset in `texts_`
            std::uint64_t length; // the text's length
        };
        void Grow();

        std::vector<Slot> slots_;
        std::size_t used_ = 0;
        std::string texts_;
    };

    bool texts_;
    std::vector<Shard> shards_;
};
