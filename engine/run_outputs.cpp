#include "engine/run_outputs.h"

#include <exception>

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
    std::exception_ptr failure;
    for (auto& [path, file] : files_) {
        try {
            file->Commit();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    files_.clear();
    if (failure) std::rethrow_exception(failure);
}
