/*
 * Turns one amortisation state and one result-set key into comma-separated text, a header line and
 * then a line per month, and builds the names such files go by. The text is put together in memory
 * and handed to the output file in one write. `AmortisationFileNames` gets each name from
 * `AmortisationFileName`, so a name listed for a run equals the one built later for the same key
 * and group.
 */
#include "models/ger/amortisation_file_ger.h"

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "config/assumptions.h"
#include "core/int_text.h"
#include "core/lookup_list.h"
#include "core/commit/output_file.h"
#include "engine/group_names.h"
#include "models/ger/assumptions_ger.h"

// The labels stand in the order of `columns` in `WriteAmortisationFile`; the two must be changed
// together.
const char* const kAmortisationFileHeader =
    "Portfolio Amortisation Profile,Cummulative Installment,Portfolio Cut-Off balance,Portfolio EAD Profile,"
    "FF Curve Loan,Portfolio FF Curve before DIA ,Marginal Default Timing after DIA ,"
    "Portfolio Cumulative Default Timing after DIA ,Recovery Rate Excl Carry Cost,Recovery Rate Incl Carry Cost,"
    "Cumulative WAFF after DIA,Cumulative Expected Loss Excl Carry Cost after DIA,"
    "Cumulative Expected Loss Incl Carry Cost after DIA,";

namespace {

const std::vector<double>& SetOf(const AlgoStateGER::ResultSets& sets, int key) {
    // A reference needs an object that outlives the call, so a missing key yields this shared
    // empty profile, which `ProfileEntry` then reads as 0 for every month.
    static const std::vector<double> kNone;
    const auto it = sets.find(key);
    return it == sets.end() ? kNone : it->second;
}

// Fixed notation with 20 decimals, as "%.20f" prints in the "C" locale.
void AppendFixed(std::string& line, double value) {
    // The widest double has 309 digits before the point; with a sign, the point and 20 decimals
    // that makes 331 characters, so the conversion cannot run out of room and its error code is
    // not looked at.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 20);
    line.append(buffer, result.ptr);
}

}  // namespace

void WriteAmortisationFile(lumo::files::OutputFile& file, const AlgoStateGER& state, int key, int months) {
    // Holds pointers into `state`, not copies, so the state must not change while the rows are
    // built.
    const std::vector<double>* columns[] = {
        &state.amortisationProfile_,
        &state.installment_,
        &state.cutOffBalance_,
        &state.eadProfile_,
        &state.ffCurveLoan_,
        &state.portfolioFFCurve_,
        &state.marginalDefaultTiming_,
        &state.cumulativeDefaultTiming_,
        &SetOf(state.rrExclCarryCost_, key),
        &SetOf(state.rrInclCarryCost_, key),
        &SetOf(state.cumWAFF_, key),
        &SetOf(state.cumLossExclCarryCost_, key),
        &SetOf(state.cumLossInclCarryCost_, key),
    };
    std::string text = kAmortisationFileHeader;
    text += '\n';
    // With `months` at 0 or below the file holds just the header line.
    for (int k = 0; k < months; ++k) {
        for (std::size_t c = 0; c < std::size(columns); ++c) {
            if (c != 0) text += ',';
            AppendFixed(text, ProfileEntry(*columns[c], k));
        }
        text += '\n';
    }

    file.Write(text);
    file.Close();
}

std::string SafeFileNamePart(const std::string& text) {
    std::string safe;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' || text[i] == '\\') {
            safe += '_';
        } else if (text[i] == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            // Two dots become one "_" and the second dot is skipped, while a single dot is kept:
            // "../x" gives "__x" and "..." gives "_.".
            safe += '_';
            ++i;
        } else {
            safe += text[i];
        }
    }
    return safe;
}

std::string AmortisationFileName(const Assumptions& assumptions, int key, const std::string& logicalGroup) {
    const LookupList& scenarios = assumptions.GetLookupList("lstStressScenarios");
    const std::vector<int>& codes = scenarios.ValueCodes();
    // not a loan's value: the scenario's name, by its key
    const std::string scenario = std::find(codes.begin(), codes.end(), key) != codes.end()
                                     ? scenarios.GetNameOfValue(key)
                                     : IntToString(key);
    // No separator is put before the scenario: key 3, when it is no value code of the list, gives
    // "Amortisation Results3.csv" outside a group run.
    std::string name = "Amortisation Results" + SafeFileNamePart(scenario);
    // A logical group's run writes a file of its own, the group's name (its
    // letters and digits, every other character "_") after the scenario.
    if (!logicalGroup.empty()) name += "_" + CleanGroupName(logicalGroup);
    return name + ".csv";
}

std::vector<std::string> AmortisationFileNames(const AssumptionsGER& assumptions, const std::string& logicalGroup) {
    std::vector<std::string> names;
    // Looks the list up with the call that may return null, because `GetLookupList`, used for the
    // single name, throws when the list is absent.
    const LookupList* scenarios = assumptions.FindLookupList("lstStressScenarios");
    if (!assumptions.aInternal || scenarios == nullptr) return names;
    for (const int key : scenarios->ValueCodes()) names.push_back(AmortisationFileName(assumptions, key, logicalGroup));
    return names;
}
