/*
 * Refuses a run that has no tapes or names one file twice, and reports DataFiles lacking an
 * override file that the overridden fields call for. The three checks share no state. Their lists
 * run in DataFile order, so one index ties a tape to its override files and gives its number in
 * messages. The first two throw on the first fault; the third hands each finding to name_findings
 * and goes on.
 */
#include "config/data_file_check.h"

#include <stdexcept>
#include <unordered_map>

#include "config/config_element.h"
#include "config/config_parser.h"
#include "config/name_findings.h"

#include "core/file_identity.h"
#include "core/int_text.h"

namespace {

// Takes the position from 0 and prints it from 1: index 0 with a.csv gives "DataFile 1
// (FileNameInput a.csv)".
std::string DataFileName(std::size_t index, const std::string& tape) {
    return "DataFile " + IntToString(static_cast<int>(index + 1)) + " (FileNameInput " + tape + ")";
}

// An empty `where` leaves just "CONFIG,", with no stray comma and blank after it.
std::string Prefix(const std::string& where) { return "CONFIG," + (where.empty() ? std::string() : where + ", "); }

}  // namespace

void CheckEachTapeOnce(const std::vector<std::string>& tapes, const std::string& where) {
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < tapes.size(); ++i) {
        // DataFiles without a tape are no duplicates of each other. They are skipped but still
        // counted, so later numbers stay right.
        if (tapes[i].empty()) continue;
        // emplace leaves an existing entry alone and returns it, so `at` holds the earlier
        // DataFile's index. For b.csv, a.csv, sub/../a.csv, index 2 finds 1 and the message names
        // DataFile 2 and 3.
        const auto [at, added] = first.emplace(lumo::files::IdentityKey(tapes[i]), i);
        if (added) continue;
        const std::size_t earlier = at->second;
        throw std::runtime_error(Prefix(where) + "RunOptions/DataFiles: " + DataFileName(earlier, tapes[earlier]) + " and " +
                                 DataFileName(i, tapes[i]) +
                                 " name one tape: each of its loans would count twice; name each tape once");
    }
}

void CheckSomeTapeIsRun(const ConfigElement& options, const std::vector<std::string>& tapes,
                        const std::string& where) {
    // Tests the number of entries alone: a list holding one empty tape passes.
    if (!tapes.empty()) return;
    throw std::runtime_error(Prefix(where) +
                             (options.Has("DataFiles") ? "RunOptions/DataFiles: it holds no DataFile"
                                                       : "RunOptions: it has no DataFiles") +
                             ": the run would read no loan and write no result file; give a DataFile for each tape");
}

void NameOverrideFilesLeftOut(const OverriddenFieldCodes& overridden,
                              const std::function<bool(bool input, const std::string& code)>& namesColumn,
                              const std::vector<std::string>& tapes, const std::vector<std::string>& inputOverrides,
                              const std::vector<std::string>& calculatedOverrides, const std::string& where) {
    const struct {
        bool input;
        const char* group;
        const std::vector<std::string>& codesOfGroup;
        const std::vector<std::string>& files;
        const char* key;
        const char* locked;
    } kinds[] = {{true, "InputFields", overridden.input, inputOverrides, "FileNameInputOverride",
                  "keep the tape's cells in those columns, locked against the model's steps"},
                 {false, "CalculatedFields", overridden.calculated, calculatedOverrides, "FileNameCalculatedOverride",
                  "read those columns locked at their start values, not as the model works them out"}};
    for (const auto& kind : kinds) {
        std::string codes;
        int named = 0;
        for (const std::string& code : kind.codesOfGroup) {
            if (!namesColumn(kind.input, code)) continue;
            // Counts every code but lists the first three: five codes A to E read "A, B, C and 2
            // more".
            if (named++ < 3) codes += (codes.empty() ? "" : ", ") + code;
        }
        if (named == 0) continue;
        if (named > 3) codes += " and " + IntToString(named - 3) + " more";
        for (std::size_t f = 0; f < tapes.size(); ++f) {
            // The size test must come first: a list shorter than `tapes` counts as having no file
            // for the rest.
            if (f < kind.files.size() && !kind.files[f].empty()) continue;
            name_findings::Add("NameOverrideFilesLeftOut", __LINE__,
                               (where.empty() ? std::string() : where + ", ") + "RunOptions/DataFiles: " +
                                   DataFileName(f, tapes[f]) + " has no " + kind.key + ", but Model/OverriddenFields/" +
                                   kind.group + " names " + codes + ": its loans " + kind.locked +
                                   ", as a loan past the end of an override file does");
        }
    }
}
