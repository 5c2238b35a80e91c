#include "core/commit/run_end.h"

#include <cstdio>

namespace lumo::files {

void CommitWithLog(PendingFile& log, const std::string& logName,
                   const std::function<void(CommitTransaction&)>& commitOutputs) {
    CommitTransaction transaction;
    if (!log.InPlace()) transaction.Remove(log.Target(), logName);
    commitOutputs(transaction);
    const int error = log.Sync();
    if (error != 0) throw FileError("Cannot write file ", logName, error);
    transaction.Move(log);
    transaction.Apply();
    transaction.Finish();
}

bool StoreFailure(PendingFile& log, std::vector<std::string>& incomplete,
                  const std::function<bool(const std::vector<std::string>&)>& store) {
    bool stored = store(incomplete);
    if (!stored && !incomplete.empty()) {
        for (const std::string& name : incomplete) std::remove(name.c_str());
        incomplete.clear();
        stored = store(incomplete);
    }
    if (!stored && !log.InPlace()) {
        std::remove(log.Target().c_str());
        stored = store(incomplete);
    }
    if (!stored) log.Discard();
    return stored;
}

}  // namespace lumo::files
