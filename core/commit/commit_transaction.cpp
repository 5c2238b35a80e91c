#include "core/commit/commit_transaction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/commit/output_file.h"

namespace lumo::files {

CommitTransaction::~CommitTransaction() {
    if (!ended_) RollBack();
}

bool CommitTransaction::MoveAside(const std::string& target, Step& step) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) return errno == ENOENT;
    if (S_ISDIR(status.st_mode)) return false;
    step.aside = AsidePathFor(target);
    if (std::rename(target.c_str(), step.aside.c_str()) == 0) return true;
    step.aside.clear();
    return false;
}

bool CommitTransaction::Move(PendingFile& file) {
    if (file.committed_) return true;
    if (file.ended_) return false;
    if (file.inPlace_) {
        file.committed_ = true;
        file.ended_ = true;
        return true;
    }
    Step step;
    step.file = &file;
    step.target = file.target_;
    if (!MoveAside(step.target, step)) return false;
    if (std::rename(file.path_.c_str(), step.target.c_str()) != 0) {
        bool whole = true;
        step.file = nullptr;
        PutBack(step, whole);
        return false;
    }
    file.registered_.reset();
    file.committed_ = true;
    file.ended_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
    return true;
}

bool CommitTransaction::Remove(const std::string& path) {
    Step step;
    step.target = path;
    if (!MoveAside(path, step)) return false;
    if (step.aside.empty()) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    steps_.push_back(std::move(step));
    return true;
}

void CommitTransaction::RemoveWhenDone(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    obsolete_.push_back(path);
}

void CommitTransaction::PutBack(Step& step, bool& whole) {
    if (step.file) {
        PendingFile& file = *step.file;
        if (std::rename(step.target.c_str(), file.path_.c_str()) == 0) {
            file.registered_.emplace(file.path_);
            file.committed_ = false;
            file.ended_ = false;
        } else {
            whole = false;
        }
    }
    if (!step.aside.empty() && std::rename(step.aside.c_str(), step.target.c_str()) != 0) whole = false;
}

void CommitTransaction::Finish() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Step& step : steps_)
        if (!step.aside.empty()) ::unlink(step.aside.c_str());
    for (const std::string& path : obsolete_) ::unlink(path.c_str());
    steps_.clear();
    obsolete_.clear();
    ended_ = true;
}

bool CommitTransaction::RollBack() {
    std::lock_guard<std::mutex> lock(mutex_);
    bool whole = true;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) PutBack(*step, whole);
    steps_.clear();
    obsolete_.clear();
    ended_ = true;
    return whole;
}

}  // namespace lumo::files
