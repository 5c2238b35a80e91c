/*
 * Maps key texts to consecutive numbers through an open-addressed table whose slots point at keys
 * stored in number order. Insert grows the table when needed and then lets SlotOf find either the
 * key's slot or the empty one to fill. InsertAll numbers a whole list: an empty table is filled
 * region by region on several threads, while a table with keys, or one with a crowded region,
 * takes the keys one by one. The slots, the region shift and the region counts describe one
 * layout, so they have to be replaced together.
 */
#include "engine/key_numbering.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>

#include "core/parallel_groups.h"

namespace {

// Tables below this many slots are one region; larger ones have regions of
// at least this many slots, and at most kMostRegions of them.
constexpr std::size_t kLeastRegionSlots = 1024;
constexpr std::size_t kMostRegions = 64;

// Expects a power of two. 512 slots give shift 9, a single region; 4096 give 10, four regions of
// 1024; 131072 give 11, 64 regions of 2048. The subtraction cannot wrap, because the shift is at
// least 10 by then.
unsigned RegionShiftOf(std::size_t slots) {
    const auto shift = static_cast<unsigned>(std::countr_zero(slots));
    if (slots < kLeastRegionSlots) return shift;
    const auto least = static_cast<unsigned>(std::countr_zero(kLeastRegionSlots));
    const auto fewest = shift - static_cast<unsigned>(std::countr_zero(kMostRegions));
    return std::max(least, fewest);
}

// Keys per block of the passes over InsertAll's list.
constexpr int kKeysPerBlock = 4096;

}  // namespace

// Find hashes with this as well, so a key inserted under some other hash is not found by its text
// alone.
std::size_t KeyNumbering::Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

// Needs a table that has slots, and an empty slot in the key's region: the search for an absent
// key ends only there.
std::size_t KeyNumbering::SlotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::size_t regionMask = (std::size_t{1} << regionShift_) - 1;
    const std::uint64_t high = static_cast<std::uint64_t>(hash) >> 32 << 32;
    // Steps to the next slot but stays in the region: with regions of 1024 slots, slot 2047 is
    // followed by 1024, not 2048.
    for (std::size_t slot = hash & mask;; slot = (slot & ~regionMask) | ((slot + 1) & regionMask)) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0) return slot;
        if ((entry >> 32 << 32) != high) continue;
        const std::size_t number = static_cast<std::uint32_t>(entry) - 1;
        // Equal high halves prove little: the low halves may differ, and two texts may share a
        // whole hash, so both are compared, the cheaper one first.
        if (hashes_[number] == hash && KeyAt(number) == key) return slot;
    }
}

// Rounds up to a power of two of at least 16, so 36 becomes 64. The slots are rebuilt from hashes_
// alone; the stored keys all differ, so no texts need comparing.
void KeyNumbering::Rehash(std::size_t slotCount) {
    std::size_t size = 16;
    while (size < slotCount) size *= 2;
    slots_.assign(size, 0);
    regionShift_ = RegionShiftOf(size);
    regionKeys_.assign(size >> regionShift_, 0);
    const std::size_t mask = size - 1;
    const std::size_t regionMask = (std::size_t{1} << regionShift_) - 1;
    for (std::size_t number = 0; number < hashes_.size(); ++number) {
        std::size_t slot = hashes_[number] & mask;
        while (slots_[slot] != 0) slot = (slot & ~regionMask) | ((slot + 1) & regionMask);
        slots_[slot] = Entry(number, hashes_[number]);
        ++regionKeys_[slot >> regionShift_];
    }
}

std::pair<std::size_t, bool> KeyNumbering::Insert(std::string_view key, std::size_t hash) {
    // Sixteen slots take eight keys; the ninth asks for 36 and gets 64. This runs before the
    // lookup, so a key already present can also cause growth, and a slot found earlier would no
    // longer hold after it.
    if ((size() + 1) * 2 > slots_.size()) Rehash((size() + 1) * 4);
    // Only keys of colliding hashes crowd a region while the table is at
    // most half full; a larger table has larger regions.
    while (!RegionHasRoom(regionKeys_[RegionOf(hash)])) Rehash(slots_.size() * 2);
    const std::size_t slot = SlotOf(key, hash);
    if (slots_[slot] != 0) return {static_cast<std::uint32_t>(slots_[slot]) - 1, false};
    const std::size_t number = size();
    slots_[slot] = Entry(number, hash);
    ++regionKeys_[slot >> regionShift_];
    hashes_.push_back(hash);
    // starts_ holds one offset more than there are keys, which KeyAt needs for the last key's end:
    // after "ab" and "c" it is 0, 2, 3.
    if (starts_.empty()) starts_.push_back(0);
    text_.insert(text_.end(), key.begin(), key.end());
    starts_.push_back(text_.size());
    return {number, true};
}

void KeyNumbering::InsertAll(std::span<const KeyText> keys, Numbered& out) {
    out.numbers.resize(keys.size());
    out.nextSame.resize(keys.size());
    out.firstOfNew.clear();
    if (keys.empty()) return;
    if (size() != 0) {
        InsertOneByOne(keys, out);
        return;
    }
    try {
        // A false return comes before firstOfNew is touched, so InsertOneByOne appends to a list
        // that is still empty and overwrites whatever the other two lists hold.
        if (!InsertAllByRegion(keys, out)) InsertOneByOne(keys, out);
    } catch (...) {
        // A table left half filled would answer wrongly.
        Clear();
        throw;
    }
}

void KeyNumbering::InsertOneByOne(std::span<const KeyText> keys, Numbered& out) {
    // Indexed by key number. Keys numbered before this call start at -1, as they have no earlier
    // place in this list to link from; a new key's number equals the current length, so push_back
    // files it correctly. The list A, B, A gives nextSame 2, -1, -1.
    std::vector<std::int32_t> lastPlace(size(), -1);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto [number, isNew] = Insert(keys[i].Text(), keys[i].hash);
        const auto place = static_cast<std::int32_t>(i);
        out.numbers[i] = static_cast<std::uint32_t>(number);
        out.nextSame[i] = -1;
        if (isNew) {
            out.firstOfNew.push_back(place);
            lastPlace.push_back(place);
        } else {
            if (lastPlace[number] >= 0) out.nextSame[static_cast<std::size_t>(lastPlace[number])] = place;
            lastPlace[number] = place;
        }
    }
}

// Needs a table without keys and a list that is not empty. Places are first sorted by region, then
// each region numbers its own keys, and lastly those numbers are replaced by list-wide ones.
bool KeyNumbering::InsertAllByRegion(std::span<const KeyText> keys, Numbered& out) {
    const std::size_t count = keys.size();
    // A table too small is replaced by one whose slots the regions' threads
    // empty themselves.
    bool emptySlots = true;
    if (count * 2 > slots_.size()) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        // Swapping with an empty vector releases the old slots before the new ones are allocated,
        // so the two never take up memory together.
        UninitializedVector<std::uint64_t>().swap(slots_);
        slots_.resize(size);
        regionShift_ = RegionShiftOf(size);
        regionKeys_.assign(size >> regionShift_, 0);
        emptySlots = false;
    }
    const std::size_t regions = regionKeys_.size();
    const std::size_t mask = slots_.size() - 1;
    const std::size_t regionSlots = std::size_t{1} << regionShift_;
    const std::size_t regionMask = regionSlots - 1;
    const int blocks = static_cast<int>((count + kKeysPerBlock - 1) / kKeysPerBlock);
    const auto blockRange = [count](int block) {
        const std::size_t from = static_cast<std::size_t>(block) * kKeysPerBlock;
        return std::make_pair(from, std::min(count, from + kKeysPerBlock));
    };

    // The keys' places, region after region, in list order within each:
    // counted per block, then laid out by the counts of the blocks before.
    std::vector<std::uint32_t> perBlock(static_cast<std::size_t>(blocks) * regions);
    // Each block counts into its own row of perBlock, so the threads share no counter.
    parallel_groups::ForEachGroupInBlocks(blocks, 1, [&](int block) {
        std::uint32_t* const counts = &perBlock[static_cast<std::size_t>(block) * regions];
        const auto [from, to] = blockRange(block);
        for (std::size_t i = from; i < to; ++i) ++counts[RegionOf(keys[i].hash)];
    });
    std::vector<std::size_t> regionStart(regions + 1);
    // Turns counts into start positions. If block 0 has 2 and 1 keys for two regions and block 1
    // has 3 and 4, region 0 starts at 0 and 2 for the blocks, region 1 at 5 and 6, and regionStart
    // becomes 0, 5, 10.
    for (std::size_t r = 0, at = 0; r < regions; ++r) {
        regionStart[r] = at;
        for (int block = 0; block < blocks; ++block) {
            std::uint32_t& counted = perBlock[static_cast<std::size_t>(block) * regions + r];
            const std::uint32_t blockKeys = counted;
            counted = static_cast<std::uint32_t>(at);
            at += blockKeys;
        }
        regionStart[r + 1] = at;
    }
    UninitializedVector<std::uint32_t> byRegion(count);
    parallel_groups::ForEachGroupInBlocks(blocks, 1, [&](int block) {
        std::uint32_t* const next = &perBlock[static_cast<std::size_t>(block) * regions];
        const auto [from, to] = blockRange(block);
        // The start positions now serve as write cursors. Their ranges do not overlap, and going
        // through blocks in order keeps the list order within a region.
        for (std::size_t i = from; i < to; ++i) byRegion[next[RegionOf(keys[i].hash)]++] = static_cast<std::uint32_t>(i);
    });

    // Each region numbers its keys from 0 in list order, into its own slots;
    // `numbers` holds these numbers until the keys' own are known.
    std::vector<std::vector<std::uint32_t>> firstPlace(regions), numberOf(regions);
    std::atomic<bool> crowded{false};  // read after the loop, which every thread has left
    // Equal texts with equal hashes fall into the same region, so one thread meets all repeats of
    // a key and no slot needs a lock.
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(regions), 1, [&](int region) {
        const auto r = static_cast<std::size_t>(region);
        if (!emptySlots)
            std::fill(slots_.begin() + static_cast<std::ptrdiff_t>(r * regionSlots),
                      slots_.begin() + static_cast<std::ptrdiff_t>((r + 1) * regionSlots), 0);
        std::vector<std::uint32_t>& first = firstPlace[r];
        std::vector<std::uint32_t> last;
        const std::size_t expected = (regionStart[r + 1] - regionStart[r]) / 2 + 1;
        first.reserve(expected);
        last.reserve(expected);
        for (std::size_t at = regionStart[r]; at < regionStart[r + 1]; ++at) {
            const std::uint32_t place = byRegion[at];
            const KeyText& key = keys[place];
            const std::uint64_t high = static_cast<std::uint64_t>(key.hash) >> 32 << 32;
            out.nextSame[place] = -1;
            for (std::size_t slot = key.hash & mask;; slot = (slot & ~regionMask) | ((slot + 1) & regionMask)) {
                const std::uint64_t entry = slots_[slot];
                if (entry == 0) {
                    // Checked only when a new key needs a slot. The limit is three quarters, 768
                    // of 1024, so an empty slot remains to end each probe.
                    if (!RegionHasRoom(static_cast<std::uint32_t>(first.size()))) {
                        crowded.store(true, std::memory_order_relaxed);
                        return;
                    }
                    out.numbers[place] = static_cast<std::uint32_t>(first.size());
                    slots_[slot] = Entry(first.size(), key.hash);
                    first.push_back(place);
                    last.push_back(place);
                    break;
                }
                if ((entry >> 32 << 32) != high) continue;
                const std::uint32_t number = static_cast<std::uint32_t>(entry) - 1;
                // hashes_ and text_ are not filled yet, so the comparison goes through the key's
                // first place in the list.
                const KeyText& met = keys[first[number]];
                if (met.hash != key.hash || met.Text() != key.Text()) continue;
                out.numbers[place] = number;
                out.nextSame[last[number]] = static_cast<std::int32_t>(place);
                last[number] = place;
                break;
            }
        }
        regionKeys_[r] = static_cast<std::uint32_t>(first.size());
        numberOf[r].resize(first.size());
    });
    if (crowded.load(std::memory_order_relaxed)) {
        Clear();
        return false;
    }

    // A key's number counts the keys that first appear before it in the list.
    const auto isFirst = [&](std::size_t i) {
        // Reads the region's own numbers from out.numbers, so it holds only until the final pass
        // overwrites them.
        return firstPlace[RegionOf(keys[i].hash)][out.numbers[i]] == static_cast<std::uint32_t>(i);
    };
    // Its text follows those of the keys before it.
    struct Firsts {
        std::uint32_t keys = 0;
        std::uint64_t bytes = 0;
    };
    std::vector<Firsts> firstsBefore(static_cast<std::size_t>(blocks) + 1);
    parallel_groups::ForEachGroupInBlocks(blocks, 1, [&](int block) {
        const auto [from, to] = blockRange(block);
        Firsts firsts;
        for (std::size_t i = from; i < to; ++i)
            if (isFirst(i)) {
                ++firsts.keys;
                firsts.bytes += keys[i].size;
            }
        // Stored one entry further on, so that after the running sum entry b holds the totals
        // before block b and the last entry the totals of all. Blocks with 3 and 2 new keys give
        // 0, 3, 5.
        firstsBefore[static_cast<std::size_t>(block) + 1] = firsts;
    });
    for (std::size_t block = 1; block < firstsBefore.size(); ++block) {
        firstsBefore[block].keys += firstsBefore[block - 1].keys;
        firstsBefore[block].bytes += firstsBefore[block - 1].bytes;
    }
    const std::size_t newKeys = firstsBefore.back().keys;
    // Sized before the threads start, since they write straight to their elements and a growing
    // vector would move them. The closing offset is set here because no block writes it.
    hashes_.resize(newKeys);
    starts_.resize(newKeys + 1);
    starts_[newKeys] = firstsBefore.back().bytes;
    text_.resize(firstsBefore.back().bytes);
    out.firstOfNew.resize(newKeys);
    parallel_groups::ForEachGroupInBlocks(blocks, 1, [&](int block) {
        const auto [from, to] = blockRange(block);
        // Starting from the totals of the blocks before, each block numbers its first occurrences
        // without waiting for the others.
        std::uint32_t number = firstsBefore[static_cast<std::size_t>(block)].keys;
        std::uint64_t start = firstsBefore[static_cast<std::size_t>(block)].bytes;
        for (std::size_t i = from; i < to; ++i) {
            if (!isFirst(i)) continue;
            const std::string_view text = keys[i].Text();
            numberOf[RegionOf(keys[i].hash)][out.numbers[i]] = number;
            starts_[number] = start;
            std::copy(text.begin(), text.end(), text_.begin() + static_cast<std::ptrdiff_t>(start));
            start += text.size();
            hashes_[number] = keys[i].hash;
            out.firstOfNew[number] = static_cast<std::int32_t>(i);
            ++number;
        }
    });
    // The slots and the list take the keys' own numbers.
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(regions), 1, [&](int region) {
        const auto r = static_cast<std::size_t>(region);
        const std::vector<std::uint32_t>& own = numberOf[r];
        for (std::size_t slot = r * regionSlots; slot < (r + 1) * regionSlots; ++slot) {
            const std::uint64_t entry = slots_[slot];
            // The low half is number + 1 on both sides: a slot holding 1 means the region's key 0,
            // and if that key's own number is 7 the low half becomes 8.
            if (entry != 0)
                slots_[slot] = (entry >> 32 << 32) | (static_cast<std::uint64_t>(own[static_cast<std::uint32_t>(entry) - 1]) + 1);
        }
    });
    // Has to come after the pass that fills numberOf, which still looks keys up by the region's
    // numbers.
    parallel_groups::ForEachGroupInBlocks(blocks, 1, [&](int block) {
        const auto [from, to] = blockRange(block);
        for (std::size_t i = from; i < to; ++i) out.numbers[i] = numberOf[RegionOf(keys[i].hash)][out.numbers[i]];
    });
    return true;
}

std::size_t KeyNumbering::Find(std::string_view key) const {
    // SlotOf cannot probe a table without slots.
    if (slots_.empty()) return npos;
    const std::uint64_t entry = slots_[SlotOf(key, Hash(key))];
    return entry == 0 ? npos : static_cast<std::uint32_t>(entry) - 1;
}

// Counts all keys, not additional ones: 1000 lead to 2048 slots. Room for the texts is not
// reserved.
void KeyNumbering::Reserve(std::size_t keys) {
    if (keys * 2 > slots_.size()) Rehash(keys * 2);
    hashes_.reserve(keys);
    starts_.reserve(keys + 1);
}

// Keeps the table's size, so the next keys reuse it. InsertAllByRegion relies on the zeroed slots
// when it keeps the table, and Insert puts the leading 0 back into starts_.
void KeyNumbering::Clear() {
    std::fill(slots_.begin(), slots_.end(), 0);
    std::fill(regionKeys_.begin(), regionKeys_.end(), 0);
    hashes_.clear();
    starts_.clear();
    text_.clear();
}
