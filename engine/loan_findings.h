#pragma once
// What a model's steps read for a loan that the configuration lacks, and
// take as 0 where the model defines it so (a region beyond its list, an
// index key a loan's date needs): the figures stay as the model makes them,
// and the run says so once, as the reading of the tapes tells its findings
// (engine/tape_findings.h): a Warning record of the debug log per finding,
// naming its first loans by their tape rows, and one line of standard error
// that counts them.
//
// The steps note their loans from the parallel loops: a lock is taken only
// for a loan that is noted, one of several kept by tape row, so that threads
// noting many loans (a tenth of a tape whose originators a list lacks, in
// every scenario) seldom wait for each other; the loans kept are the
// smallest tape rows whatever the order the threads met them in.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/row_read_notes.h"

class DataContainer;

class LoanFindings {
public:
    // Notes the loan of `row` of `table` (named by its rowNumber) under the
    // finding `what` ("aIndexTableAustraliaH has no key Perth.2019.02").
    void Note(std::string_view what, const DataContainer& table, int row);
    // The same, a loan noted once under `what` however often its steps
    // read it (in every scenario, in both passes).
    void NoteOnce(std::string_view what, const DataContainer& table, int row);

    bool Empty() const;
    void Clear();
    // What was noted: each finding's text and the number of its loans, in
    // the order of their texts.
    std::vector<std::pair<std::string, long long>> Noted() const;

    // Writes, once, a Warning record for each finding, in the order of
    // their texts: the text, then `then` and the loans ("tape rows 3, 9 and
    // 12"); and sets the line of standard error kept under `key`, given by
    // `summary` from the number of findings and of loans noted (a loan
    // NoteOnce noted under two findings counted once). Nothing when
    // none was noted; nothing again after the first call that told some.
    void Tell(std::string_view function, const std::string& then, const std::string& key,
              const std::function<std::string(std::size_t findings, long long loans)>& summary);

private:
    // The findings of the loans whose tape rows fall to it: a loan noted
    // once under a finding is noted in one shard.
    struct Shard {
        mutable std::mutex mutex;
        std::map<std::string, RowPlaces, std::less<>> noted;
        // The tape rows NoteOnce noted, per finding: asked again for every
        // read of the loan in every scenario.
        std::map<std::string, std::unordered_set<std::int64_t>, std::less<>> notedOnce;
    };
    static constexpr std::size_t kShards = 64;
    Shard& ShardOf(std::int64_t tapeRow) { return shards_[static_cast<std::uint64_t>(tapeRow) % kShards]; }
    // Every shard's findings joined, each finding's loans counted and the
    // smallest tape rows kept.
    std::map<std::string, RowPlaces, std::less<>> Joined() const;

    std::array<Shard, kShards> shards_;
    std::mutex toldMutex_;
    bool told_ = false;
};
