#include "results/operator_factory.h"

#include "results/accumulator_operators.h"
#include "results/arithmetic_operators.h"
#include "results/bucket_operators.h"
#include "results/logic_operators.h"
#include "results/top_operators.h"
#include "results/value_operators.h"
#include "results/vector_operators.h"

#include <stdexcept>
#include <utility>

namespace {

using Maker = std::unique_ptr<ResultFunctorExpr> (*)();

template <class T>
std::unique_ptr<ResultFunctorExpr> Make() {
    return std::make_unique<T>();
}

const std::vector<std::pair<std::string_view, Maker>>& Table() {
    static const std::vector<std::pair<std::string_view, Maker>> table = {
        {"SUM", Make<ResultFunctorExprSum>},
        {"*", Make<ResultFunctorExprMult>},
        {"/", Make<ResultFunctorExprDiv>},
        {"LISTSUM", Make<ResultFunctorExprListSum>},
        {"SPECTRUMSUM", Make<ResultFunctorExprSpectrumSum>},
        {"IIF", Make<ResultFunctorExprIIF>},
        {"IIFEQUAL", Make<ResultFunctorExprIIFEqual>},
        {"IN", Make<ResultFunctorExprIN>},
        {"NOT", Make<ResultFunctorExprNOT>},
        {"GT", Make<ResultFunctorExprGT>},
        {"LT", Make<ResultFunctorExprLT>},
        {"OR", Make<ResultFunctorExprOR>},
        {"MAX", Make<ResultFunctorExprMax>},
        {"MIN", Make<ResultFunctorExprMin>},
        {"-", Make<ResultFunctorExprDiff>},
        {"+", Make<ResultFunctorExprAddition>},
        {"AND", Make<ResultFunctorExprAND>},
        {"GETDATE", Make<ResultFunctorGetDate>},
        {"FIRSTIF", Make<ResultFunctorExprFirstIf>},
        {"LISTFIRSTIF", Make<ResultFunctorExprListFirstIf>},
        {"SPECTRUMFIRSTIF", Make<ResultFunctorExprSpectrumFirstIf>},
        {"ISNULL", Make<ResultFunctorExprIsNull>},
        {"ISVALUEBYOMISSION", Make<ResultFunctorExprIsValueByOmission>},
        {"TOP", Make<ResultFunctorExprTop>},
        {"GETASSUMPTION", Make<ResultFunctorExprGetAssumption>},
        {"CONVERTIF", Make<ResultFunctorExprConvertIf>},
        {"=", Make<ResultFunctorExprEqual>},
        {"AMORTSET", Make<ResultFunctorExprAmortSet>},
        {"AMORTSETCOMMON", Make<ResultFunctorExprAmortSetCommon>},
        {"SUMLISTITEMS", Make<ResultFunctorExprSumLstItms>},
        {"NEWSUMLISTITEMS", Make<ResultFunctorExprNewSumLstItms>},
        {"SUMPRODUCTLISTITEMS", Make<ResultFunctorExprSumProductLstItms>},
        {"SUMSPECTRUMITEMS", Make<ResultFunctorExprSumSpecItms>},
        {"MAXIMUM", Make<ResultFunctorExprMaximum>},
        {"MINIMUM", Make<ResultFunctorExprMinimum>},
        {"ACTIONSORT", Make<ResultFunctorActionSort>},
        {"ACTIONTOPLIST", Make<ResultFunctorActionTopList>},
        {"CEILING", Make<ResultFunctorExprCeiling>},
        {"ROUNDUP", Make<ResultFunctorExprRoundUp>},
        {"ROUND", Make<ResultFunctorExprRound>},
        {"TRANSPOSESCENARIOS", Make<ResultFunctorExprTransposToScenarios>},
        {"MAPRESULT", Make<ResultFunctorExprMapResult>},
        {"SCALARTOMATRIX1D", Make<ResultFunctorExprAppendResults>},
        {"INTERPOLATE", Make<ResultFunctorExprInterpolate>},
        {"ADJUST", Make<ResultFunctorExprAdjValue>},
    };
    return table;
}

}  // namespace

const std::vector<std::string_view>& OperatorKeywords() {
    static const std::vector<std::string_view> keywords = [] {
        std::vector<std::string_view> out;
        for (const auto& entry : Table()) out.push_back(entry.first);
        return out;
    }();
    return keywords;
}

bool AccumulatesOverLoans(std::string_view keyword) {
    static constexpr std::string_view kAccumulators[] = {"SUM",         "MAX",         "MIN",
                                                         "FIRSTIF",     "LISTSUM",     "SPECTRUMSUM",
                                                         "LISTFIRSTIF", "SPECTRUMFIRSTIF", "TOP"};
    for (const std::string_view accumulator : kAccumulators)
        if (accumulator == keyword) return true;
    return false;
}

std::unique_ptr<ResultFunctorExpr> CreateOperator(std::string_view keyword) {
    for (const auto& [name, make] : Table())
        if (name == keyword) return make();
    throw std::runtime_error("ResultFunctorbase - unknown operation: " + std::string(keyword));
}
