/*
 * Ties each operator keyword to the function that creates its node and to the argument counts it
 * takes. One table serves creation, the count lookup, the keyword list and the wording of count
 * errors, so these cannot disagree about a keyword. The list of accumulating keywords is kept
 * apart from the table, so a new operator that accumulates over loans has to be entered in both
 * places.
 */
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

// The keyword is a view and owns no text. The table fills it from string literals, which last as
// long as the program; a view of a temporary string would dangle.
struct Entry {
    std::string_view keyword;
    Maker make;
    ArgumentCounts counts;
};

// Gives every node class the same plain function signature, so that its address fits in a table
// entry. The class needs a constructor without arguments.
template <class T>
std::unique_ptr<ResultFunctorExpr> Make() {
    return std::make_unique<T>();
}

// Built on the first call, so code that runs during static initialisation can use it too. The
// order of the entries is the order of the published keyword list. The pair of counts is a range,
// except for LISTSUM, where the third value makes it a choice between exactly 2 and exactly 3.
const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {"SUM", Make<ResultFunctorExprSum>, {1, 1}},
        {"*", Make<ResultFunctorExprMult>, {2, 2}},
        {"/", Make<ResultFunctorExprDiv>, {2, 2}},
        {"LISTSUM", Make<ResultFunctorExprListSum>, {2, 3, kByFirstArgument}},
        {"SPECTRUMSUM", Make<ResultFunctorExprSpectrumSum>, {3, 3}},
        {"IIF", Make<ResultFunctorExprIIF>, {3, 3}},
        {"IIFEQUAL", Make<ResultFunctorExprIIFEqual>, {4, 4}},
        // The tested value and one candidate at least: without one the
        // figure is 0 whatever the loans hold.
        {"IN", Make<ResultFunctorExprIN>, {2, kAnyNumber}},
        {"NOT", Make<ResultFunctorExprNOT>, {1, 1}},
        {"GT", Make<ResultFunctorExprGT>, {2, 2}},
        {"LT", Make<ResultFunctorExprLT>, {2, 2}},
        {"OR", Make<ResultFunctorExprOR>, {2, 2}},
        {"MAX", Make<ResultFunctorExprMax>, {1, 1}},
        {"MIN", Make<ResultFunctorExprMin>, {1, 1}},
        {"-", Make<ResultFunctorExprDiff>, {2, 2}},
        {"+", Make<ResultFunctorExprAddition>, {2, 2}},
        {"AND", Make<ResultFunctorExprAND>, {2, 2}},
        {"GETDATE", Make<ResultFunctorGetDate>, {2, 2}},
        {"FIRSTIF", Make<ResultFunctorExprFirstIf>, {2, 2}},
        {"LISTFIRSTIF", Make<ResultFunctorExprListFirstIf>, {3, 3}},
        {"SPECTRUMFIRSTIF", Make<ResultFunctorExprSpectrumFirstIf>, {4, 4}},
        {"ISNULL", Make<ResultFunctorExprIsNull>, {1, 1}},
        {"ISVALUEBYOMISSION", Make<ResultFunctorExprIsValueByOmission>, {1, 1}},
        {"TOP", Make<ResultFunctorExprTop>, {2, 4}},
        {"GETASSUMPTION", Make<ResultFunctorExprGetAssumption>, {1, 3}},
        {"CONVERTIF", Make<ResultFunctorExprConvertIf>, {3, 3}},
        {"=", Make<ResultFunctorExprEqual>, {2, 2}},
        {"AMORTSET", Make<ResultFunctorExprAmortSet>, {6, 6}},
        {"AMORTSETCOMMON", Make<ResultFunctorExprAmortSetCommon>, {2, 2}},
        {"SUMLISTITEMS", Make<ResultFunctorExprSumLstItms>, {2, 2}},
        {"NEWSUMLISTITEMS", Make<ResultFunctorExprNewSumLstItms>, {2, 2}},
        {"SUMPRODUCTLISTITEMS", Make<ResultFunctorExprSumProductLstItms>, {3, 3}},
        {"SUMSPECTRUMITEMS", Make<ResultFunctorExprSumSpecItms>, {2, 3}},
        {"MAXIMUM", Make<ResultFunctorExprMaximum>, {2, 2}},
        {"MINIMUM", Make<ResultFunctorExprMinimum>, {2, 2}},
        {"ACTIONSORT", Make<ResultFunctorActionSort>, {4, 4}},
        {"ACTIONTOPLIST", Make<ResultFunctorActionTopList>, {3, 3}},
        {"CEILING", Make<ResultFunctorExprCeiling>, {2, 2}},
        {"ROUNDUP", Make<ResultFunctorExprRoundUp>, {2, 2}},
        {"ROUND", Make<ResultFunctorExprRound>, {2, 2}},
        {"TRANSPOSESCENARIOS", Make<ResultFunctorExprTransposToScenarios>, {1, 1}},
        {"MAPRESULT", Make<ResultFunctorExprMapResult>, {2, 2}},
        // A cell at least: without one every cell is empty.
        {"SCALARTOMATRIX1D", Make<ResultFunctorExprAppendResults>, {1, kAnyNumber}},
        {"INTERPOLATE", Make<ResultFunctorExprInterpolate>, {1, 1}},
        {"ADJUST", Make<ResultFunctorExprAdjValue>, {2, 2}},
    };
    return table;
}

}  // namespace

// Copied from the table once. The returned reference and the views in it stay valid for the rest
// of the program.
const std::vector<std::string_view>& OperatorKeywords() {
    static const std::vector<std::string_view> keywords = [] {
        std::vector<std::string_view> out;
        for (const Entry& entry : Table()) out.push_back(entry.keyword);
        return out;
    }();
    return keywords;
}

bool AccumulatesOverLoans(std::string_view keyword) {
    static constexpr std::string_view kAccumulators[] = {"SUM",         "MAX",         "MIN",
                                                         "FIRSTIF",     "LISTSUM",     "SPECTRUMSUM",
                                                         "LISTFIRSTIF", "SPECTRUMFIRSTIF", "TOP"};
    // The whole keyword has to match: MAX accumulates, MAXIMUM does not. An unknown keyword
    // answers false here, while the table lookup throws.
    for (const std::string_view accumulator : kAccumulators)
        if (accumulator == keyword) return true;
    return false;
}

namespace {

// The lookups by keyword for creation and for counts both pass through here and so fail with the
// same text. The first match wins, so a second entry with the same keyword would never be reached.
// The reference stays valid because the table is static and constant.
const Entry& EntryOf(std::string_view keyword) {
    for (const Entry& entry : Table())
        if (entry.keyword == keyword) return entry;
    throw std::runtime_error("ResultFunctorbase - unknown operation: " + std::string(keyword));
}

// Only 1 takes the singular, so 0 reads "0 arguments".
std::string Arguments(int count) { return std::to_string(count) + (count == 1 ? " argument" : " arguments"); }

}  // namespace

// Each call makes a separate node, which the caller owns and has still to give its arguments.
std::unique_ptr<ResultFunctorExpr> CreateOperator(std::string_view keyword) { return EntryOf(keyword).make(); }

ArgumentCounts ArgumentCountsOf(std::string_view keyword) { return EntryOf(keyword).counts; }

// Returns an empty text when the count is accepted. An unknown keyword throws from the count
// lookup before any wording is built.
std::string ArgumentCountSlip(std::string_view keyword, int count, bool firstIsVar) {
    const ArgumentCounts counts = ArgumentCountsOf(keyword);
    const std::string given = ", and its Args give " + std::to_string(count);
    const std::string op = "the operator " + std::string(keyword) + " takes ";
    if (counts.byFirstArgument) {
        // Here the two counts are alternatives, not the ends of a range. LISTSUM with 2 arguments
        // passes if the first is a Var; without a Var the same 2 are refused, because 3 are
        // needed.
        if (count > 0 && count == (firstIsVar ? counts.least : counts.most)) return {};
        return op + Arguments(counts.least) + " when the first is a Var and " + std::to_string(counts.most) +
               " otherwise" + given + (count == 0 ? "" : firstIsVar ? ", the first a Var" : ", the first not a Var");
    }
    const bool under = count < counts.least;
    // The mark for no limit is -1, so it has to be excluded before comparing. Otherwise IN with 9
    // arguments would count as too many, as 9 is greater than -1.
    const bool over = counts.most != kAnyNumber && count > counts.most;
    if (!under && !over) return {};
    // Tested before the range wordings, which would print the -1 as an upper limit.
    if (counts.most == kAnyNumber) return op + Arguments(counts.least) + " or more" + given;
    if (counts.least == counts.most) return op + Arguments(counts.least) + given;
    // Neighbouring counts read better with "or": 2 and 3 give "2 or 3 arguments", while 1 and 3
    // fall through to "1 to 3 arguments".
    if (counts.most == counts.least + 1)
        return op + std::to_string(counts.least) + " or " + Arguments(counts.most) + given;
    return op + std::to_string(counts.least) + " to " + Arguments(counts.most) + given;
}
