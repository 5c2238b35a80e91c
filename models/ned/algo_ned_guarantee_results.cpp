// The guarantee (NHG) results: weighted-average recovery rate and loss
// severity including the guarantee per scenario value through the default
// timing curves, the weighted-average foreclosure frequency and the credit
// enhancement, the two result files and the result getters.

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/commit/run_files.h"
#include "engine/group_names.h"
#include "models/ned/algo_ned.h"
#include "results/deal_result_ids.h"

namespace {

// A year's weight sum this small counts as no borrower outstanding.
constexpr double kWeightThreshold = 1e-13;
// Scenario values 5 and 6 take the first two default timing curves only.
constexpr int kFirstTwoCurvesFrom = 5;

// The weighted ratio of a year: the weighted sum over the weights, or 0 when
// no borrower is outstanding in that year.
double YearRatio(double weighted, double weight) { return weight - kWeightThreshold > 0 ? weighted / weight : 0.0; }

// A double as the standard stream writes it by default: general notation
// with six significant digits.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    out.append(buffer, static_cast<std::size_t>(n));
}

std::string GuaranteeFileName(const std::string& stem, const std::string& group) {
    return group.empty() ? stem + ".csv" : stem + "_" + CleanGroupName(group) + ".csv";
}

}  // namespace

std::string AlgoNED::LossSeverityFileName() const { return GuaranteeFileName("Result_NHG_LS", logicalGroupName_); }

std::string AlgoNED::RecoveryRateFileName() const { return GuaranteeFileName("Result_NHG_RR", logicalGroupName_); }

std::vector<std::string> GuaranteeFileNames(const std::string& logicalGroup) {
    return {GuaranteeFileName("Result_NHG_LS", logicalGroup), GuaranteeFileName("Result_NHG_RR", logicalGroup)};
}

void AlgoNED::WriteScenarioResults(const std::vector<int>& scenarios) {
    AlgoStateNED& state = *state_;
    state.ScenarioCallCount_ += 1;
    if (state.ScenarioCallCount_ != static_cast<double>(scenarios.size())) return;

    const Matrix2D& curves = Dutch().aNHGDefaultDistribution;
    for (std::size_t j = 0; j < static_cast<std::size_t>(AlgoStateNED::kScenarioValues); ++j) {
        double rr[4] = {0, 0, 0, 0};
        double ls[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < static_cast<std::size_t>(kYears); ++k) {
            const double weight = state.NHGWeightByYear_[j][k];
            if (!(weight - kWeightThreshold > 0)) continue;
            const double rrYear = state.NHGRRWeightByYear_[j][k] / weight;
            const double lsYear = state.NHGLSWeightByYear_[j][k] / weight;
            // Row k + 1 of the curves is year k; the set refused a table
            // without rows 1 to 31 and columns 1 to 3 after loading.
            const std::vector<double>& curveRow = curves[k + 1];
            for (std::size_t d = 1; d <= 3; ++d) {
                rr[d] += rrYear * curveRow[d];
                ls[d] += lsYear * curveRow[d];
            }
        }
        if (static_cast<int>(j) >= kFirstTwoCurvesFrom) {
            state.NHGWARR_[j] = std::min(rr[1], rr[2]);
            state.NHGWALS_[j] = std::max(ls[1], ls[2]);
        } else {
            state.NHGWARR_[j] = std::min({rr[1], rr[2], rr[3]});
            state.NHGWALS_[j] = std::max({ls[1], ls[2], ls[3]});
        }
        state.NHGWAFoF_[j] = state.BalRRTotal_[j] == 0 ? 0.0 : state.FoFWeightedBalRR_[j] / state.BalRRTotal_[j];
        state.NHGCreditEnhancement_[j] = state.NHGWALS_[j] * state.NHGWAFoF_[j];
    }

    WriteGuaranteeFile(LossSeverityFileName(), "WA LS (incl. NHG benefit)", state.NHGWALS_, state.NHGLSWeightByYear_);
    WriteGuaranteeFile(RecoveryRateFileName(), "WA RR (incl. NHG benefit)", state.NHGWARR_, state.NHGRRWeightByYear_);
    state.ScenarioCallCount_ = 0.0;
}

void AlgoNED::WriteGuaranteeFile(const std::string& path, const char* title, const AlgoStateNED::ScenarioVector& wa,
                                 const AlgoStateNED::ScenarioYearTable& weighted) const {
    const AlgoStateNED& state = *state_;
    // Scenario value 0 is computed but not written.
    std::string text = title;
    for (std::size_t j = 1; j < static_cast<std::size_t>(AlgoStateNED::kScenarioValues); ++j) {
        text.push_back(',');
        AppendNumber(text, wa[j]);
    }
    text += "\n\n";
    for (std::size_t k = 0; k < static_cast<std::size_t>(kYears); ++k) {
        text += "Year " + std::to_string(k) + " ";
        for (std::size_t j = 1; j < static_cast<std::size_t>(AlgoStateNED::kScenarioValues); ++j) {
            text.push_back(',');
            AppendNumber(text, YearRatio(weighted[j][k], state.NHGWeightByYear_[j][k]));
        }
        text.push_back('\n');
    }
    // A file that cannot be written ends the run instead of leaving the
    // figures of an earlier run in place. Each chunk writes the file whole
    // again; it takes its name with the run's other files.
    try {
        lumo::files::OutputFile& file = OutputFiles().Replace(path);
        file.Write(text);
        file.Close();
    } catch (const lumo::files::FileError& e) {
        throw std::runtime_error("Cannot write file " + path + e.Detail());
    } catch (const std::runtime_error&) {
        throw std::runtime_error("Cannot write file " + path);
    }
}

double AlgoNED::GetDealResult(int index, int resultId) {
    using namespace deal_result;
    const AlgoStateNED& state = *state_;
    // Scenario values outside 0 to 6 and years outside 0 to 30 have no figure.
    const bool scenarioIndex = index >= 0 && index < AlgoStateNED::kScenarioValues;
    const auto j = static_cast<std::size_t>(index);
    switch (resultId) {
        case kNedNhgComplianceRatio: {
            const std::vector<double>& compliance = Dutch().aNHGComplianceRatio;
            return scenarioIndex && j < compliance.size() ? compliance[j] : 0.0;
        }
        case kNedNhgRr:
            return scenarioIndex ? state.NHGWARR_[j] : 0.0;
        case kNedNhgRrVectorAaa:
        case kNedNhgRrVectorAa:
        case kNedNhgRrVectorA:
        case kNedNhgRrVectorBbb:
        case kNedNhgRrVectorBb:
        case kNedNhgRrVectorB: {
            if (index < 0 || index >= kYears) return 0.0;
            // Scenario 1 (AAA) to 6 (B).
            const auto scenario = static_cast<std::size_t>(resultId - kNedNhgRrVectorAaa + 1);
            return YearRatio(state.NHGRRWeightByYear_[scenario][j], state.NHGWeightByYear_[scenario][j]);
        }
        case kNedNhgLs:
            return scenarioIndex ? state.NHGWALS_[j] : 0.0;
        case kNedNhgFf:
            return scenarioIndex ? state.NHGWAFoF_[j] : 0.0;
        case kNedNhgCe:
            return scenarioIndex ? state.NHGCreditEnhancement_[j] : 0.0;
        default:
            return 0.0;
    }
}
