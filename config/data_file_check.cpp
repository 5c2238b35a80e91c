#include "config/data_file_check.h"

#include <stdexcept>
#include <unordered_map>

#include "core/file_identity.h"
#include "core/int_text.h"

namespace {

std::string DataFileName(std::size_t index, const std::string& tape) {
    return "DataFile " + IntToString(static_cast<int>(index + 1)) + " (FileNameInput " + tape + ")";
}

}  // namespace

void CheckEachTapeOnce(const std::vector<std::string>& tapes, const std::string& where) {
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < tapes.size(); ++i) {
        if (tapes[i].empty()) continue;
        const auto [at, added] = first.emplace(lumo::files::IdentityKey(tapes[i]), i);
        if (added) continue;
        const std::size_t earlier = at->second;
        throw std::runtime_error("CONFIG," + (where.empty() ? std::string() : where + ", ") +
                                 "RunOptions/DataFiles: " + DataFileName(earlier, tapes[earlier]) + " and " +
                                 DataFileName(i, tapes[i]) +
                                 " name one tape: each of its loans would count twice; name each tape once");
    }
}
