#include "engine/run_outputs.h"

#include <exception>
#include <vector>

#include "core/parallel_groups.h"

lumo::files::OutputFile& RunOutputs::Open(const std::string& path) {
    auto& file = files_[path];
    if (!file) {
        try {
            file = std::make_unique<lumo::files::OutputFile>(path);
        } catch (...) {
            files_.erase(path);
            throw;
        }
    }
    return *file;
}

void RunOutputs::CommitAll() {
    std::vector<lumo::files::OutputFile*> files;
    files.reserve(files_.size());
    for (auto& entry : files_) files.push_back(entry.second.get());
    // Each move is on a thread of its own: moving a large file over the
    // results of an earlier run makes the file system write the new file out
    // and drop the old one's pages, which takes the moving thread a while.
    std::vector<std::exception_ptr> failures(files.size());
    parallel_groups::ForEachGroupInBlocks(static_cast<int>(files.size()), 1, [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        try {
            files[at]->Commit();
        } catch (...) {
            failures[at] = std::current_exception();
        }
    });
    files_.clear();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}
