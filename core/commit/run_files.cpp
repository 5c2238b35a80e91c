/*
 * Keeps the list of files a run writes and turns it into the steps of one commit. Open and Replace
 * both go through Create, which finds a path's entry by its index or adds one at the end, so the
 * list stays in the order of first opening. Commit closes and syncs the files before it plans a
 * single move. After a failure the list is still there for KeepIncomplete, which renames what was
 * written and then empties it.
 */
#include "core/commit/run_files.h"

#include <unistd.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace lumo::files {

RunFiles::~RunFiles() {
    for (Entry& entry : entries_)
        if (entry.file) entry.file->Discard();
}

RunFiles::Entry& RunFiles::Create(const std::string& finalPath, CommitOrder order, bool replace) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto known = byPath_.find(finalPath);
    if (known != byPath_.end()) {
        Entry& entry = entries_[known->second];
        if (!replace && entry.file) return entry;
        // Dropped first: a file that cannot be made again leaves no stale one.
        if (entry.file) entry.file->Discard();
        // The constructor on the next line may throw. The entry then stays in its place with no
        // file: closing and committing pass over it, and a later Open tries again.
        entry.file.reset();
        entry.file = std::make_unique<OutputFile>(finalPath);
        entry.order = order;
        return entry;
    }
    auto file = std::make_unique<OutputFile>(finalPath);
    if (!file->Pending().InPlace()) stale_.RemoveFor(file->Pending().Target());
    // The map holds positions because the vector may move its entries as it grows: the first path
    // gets 0, the second 1.
    byPath_.emplace(finalPath, entries_.size());
    entries_.push_back(Entry{finalPath, order, std::move(file)});
    return entries_.back();
}

// Where the path already has a file, `order` has no effect: the one given first stands.
OutputFile& RunFiles::Open(const std::string& finalPath, CommitOrder order) {
    return *Create(finalPath, order, false).file;
}

OutputFile& RunFiles::Replace(const std::string& finalPath, CommitOrder order) {
    return *Create(finalPath, order, true).file;
}

void RunFiles::CloseAll() {
    std::exception_ptr first;
    for (Entry& entry : entries_) {
        try {
            if (entry.file) entry.file->Close();
        } catch (...) {
            // The remaining files are still closed after a failure; only the first exception is
            // kept for the caller.
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void RunFiles::Commit(CommitTransaction& transaction, const ForEach& forEach) {
    CloseAll();
    std::vector<Entry*> firstOrder;
    std::vector<Entry*> lastOrder;
    std::vector<Entry*> all;
    for (Entry& entry : entries_) {
        if (!entry.file || entry.file->Committed()) continue;
        if (!entry.file->Whole()) throw FileError("Cannot write file ", entry.finalPath);
        (entry.order == CommitOrder::kFirst ? firstOrder : lastOrder).push_back(&entry);
        all.push_back(&entry);
    }
    // Every file's data goes to the disk before any file takes its name;
    // writing out a large file takes its thread a while, so the files are
    // flushed side by side.
    std::vector<int> errors(all.size(), 0);
    const auto sync = [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        // Each call writes only its own slot, so the threads need no lock, and errors are looked
        // at after all have returned.
        errors[at] = all[at]->file->Pending().Sync();
    };
    if (forEach && all.size() > 1) {
        forEach(static_cast<int>(all.size()), sync);
    } else {
        for (std::size_t i = 0; i < all.size(); ++i) sync(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        if (errors[i] != 0) throw FileError("Cannot write file ", all[i]->finalPath, errors[i]);
    for (const std::string& path : removals_) transaction.Remove(path);
    for (const std::vector<Entry*>* order : {&firstOrder, &lastOrder}) {
        for (Entry* entry : *order) {
            transaction.Move(entry->file->Pending());
            if (!entry->file->Pending().InPlace()) transaction.RemoveWhenDone(IncompletePathFor(entry->finalPath));
        }
    }
}

void RunFiles::Commit(const ForEach& forEach) {
    CommitTransaction transaction;
    Commit(transaction, forEach);
    transaction.Apply();
    transaction.Finish();
    // Reached only when Apply has not thrown; otherwise the entries stay, so that KeepIncomplete
    // can still save the files.
    removals_.clear();
    entries_.clear();
    byPath_.clear();
}

void RunFiles::RemoveAtCommit(const std::string& finalPath) {
    NoteOutputFolder(finalPath);
    std::lock_guard<std::mutex> lock(mutex_);
    removals_.push_back(finalPath);
}

std::vector<std::string> RunFiles::KeepIncomplete() {
    std::vector<std::string> kept;
    for (Entry& entry : entries_) {
        // A file written in place has no temporary to rename, so it is never listed as incomplete.
        if (!entry.file || entry.file->Committed() || entry.file->Pending().InPlace()) continue;
        if (entry.file->KeepIncomplete()) kept.push_back(IncompletePathFor(entry.finalPath));
    }
    removals_.clear();
    entries_.clear();
    byPath_.clear();
    return kept;
}

std::vector<std::string> RunFiles::FinalPaths() const {
    std::vector<std::string> paths;
    for (const Entry& entry : entries_) paths.push_back(entry.finalPath);
    return paths;
}

}  // namespace lumo::files
