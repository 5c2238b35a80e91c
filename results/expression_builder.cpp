/*
 * Turns a calculation's arguments into a tree of nodes. Leaves come from the ReportArgumentSource
 * or are made here, a nested operator is built by recursion, and a reference to a sub-result or an
 * earlier report is linked without being owned. Nodes made here go into ExpressionNodes::owned, so
 * the raw pointers between them hold as long as that does. BuildCalculation enters at the root;
 * CreateFunctor wraps a failure among its arguments in the calculation's code and its own keyword,
 * once per level.
 */
#include "results/expression_builder.h"

#include "config/value_reading.h"
#include "results/operator_factory.h"
#include "results/result_functor_algo_method.h"
#include "results/result_functor_assumption.h"
#include "results/result_functor_leaves.h"

#include <stdexcept>
#include <string_view>

namespace {

using report_definitions::Argument;

// " (getX differs only in letter case)" when one of `names` does.
std::string LetterCaseHint(const std::string& name, const std::vector<std::string>& names) {
    // An exact match is skipped, and the first name that matches without regard to case wins. The
    // result starts with a space so that the caller can append it; with no match it is empty and
    // the text stays as it was.
    for (const std::string& known : names)
        if (known != name && value_reading::SameIgnoringCase(known, name))
            return " (" + known + " differs only in letter case)";
    return {};
}

// What an argument that names nothing names nothing of.
std::string NamesNothing(std::string_view kind, const std::string& name) {
    const std::string argument = std::string(kind) + " " + name;
    // These words must match the ones CreateFunctor hands to Keep; any other falls to the general
    // text at the end.
    if (kind == "Var")
        return argument + " names no column of the loan table: no field of RezaDedi and no calculated column of the "
                          "model has this Code";
    if (kind == "AlgoMethod")
        return argument + " names no pool result of a model's getters" +
               LetterCaseHint(name, ResultFunctorAlgoMethod::AllNames());
    if (kind == "Assumption")
        return argument + " names no assumption or report value that a report reads" +
               LetterCaseHint(name, ResultFunctorAssumption::AllNames());
    if (kind == "List") return argument + " names no list of Lists";
    if (kind == "Spectrum") return argument + " names no spectrum of Lists";
    return argument + " names nothing the run has";
}

// Checks for null before storing, so that no null reaches an operator's arguments. Growth of
// `owned` moves the unique_ptrs and not the nodes, so pointers returned earlier stay valid.
ResultFunctorBase* Keep(ExpressionNodes& nodes, std::unique_ptr<ResultFunctorBase> node, std::string_view kind,
                        const std::string& name) {
    if (!node) throw ReportArgumentError("unknown " + std::string(kind) + " " + name, NamesNothing(kind, name));
    nodes.owned.push_back(std::move(node));
    return nodes.owned.back().get();
}

}  // namespace

ResultFunctorExpr* CreateFunctor(ReportArgumentSource& source, ExpressionNodes& nodes,
                                 const std::vector<Argument>& args, int scenario, const std::string& keyword,
                                 const std::string& calcCode, const std::string& reportCode) {
    // Outside the try, so an unknown outermost keyword keeps its own text. For a nested one the
    // enclosing call's catch replaces that text.
    std::unique_ptr<ResultFunctorExpr> created = CreateOperator(keyword);
    ResultFunctorExpr* node = created.get();
    // Owned before its arguments are bound: after a failure the half-built node is still released
    // with the others, though it never enters `operators`.
    nodes.owned.push_back(std::move(created));
    node->SetReportCode(reportCode);
    try {
        for (const Argument& arg : args) {
            const std::string& text = arg.text;
            switch (arg.kind) {
                case Argument::Kind::kVar:
                    node->AddArg(Keep(nodes, source.MakeVar(text), "Var", text));
                    break;
                case Argument::Kind::kVal:
                    node->AddArg(Keep(nodes, std::make_unique<ResultFunctorVal>(arg.flag, arg.number), "Val", text));
                    break;
                case Argument::Kind::kValText:
                    node->AddArg(Keep(nodes, std::make_unique<ResultFunctorValText>(text), "ValText", text));
                    break;
                case Argument::Kind::kSpectrum:
                    node->AddArg(Keep(nodes, source.MakeSpectrum(text), "Spectrum", text));
                    break;
                case Argument::Kind::kList:
                    node->AddArg(Keep(nodes, source.MakeList(text), "List", text));
                    break;
                case Argument::Kind::kAssumption:
                    node->AddArg(Keep(nodes, source.MakeAssumption(text), "Assumption", text));
                    break;
                case Argument::Kind::kAlgoMethod:
                    node->AddArg(Keep(nodes, source.MakeAlgoMethod(text), "AlgoMethod", text));
                    break;
                case Argument::Kind::kSubResult: {
                    // An AllScenarios report and a report of one scenario
                    // find it alike, among the calculations before this one.
                    ResultFunctorBase* sub = source.FindSubResult(text, scenario);
                    if (sub == nullptr)
                        throw ReportArgumentError("unknown SubResult " + text,
                                                  "SubResult " + text +
                                                      " names no Calculation before it in the report");
                    // Linked without Keep, as the source hands out a bare pointer to a node built
                    // before; several trees may share it.
                    node->AddArg(sub);
                    break;
                }
                case Argument::Kind::kResult: {
                    ResultFunctorBase* result = source.FindReportResult(text, scenario, calcCode, keyword);
                    // A plain error, whose text the catch-all below drops.
                    if (result == nullptr) throw std::runtime_error("unknown Result " + text);
                    node->AddArg(result);
                    break;
                }
                case Argument::Kind::kOperator:
                    node->AddArg(CreateFunctor(source, nodes, arg.args, scenario, text, calcCode, reportCode));
                    break;
            }
        }
        // An operator short of its operands would be evaluated without them,
        // and arguments past its last would be ignored.
        const std::string slip = ArgumentCountSlip(
            keyword, static_cast<int>(args.size()), !args.empty() && args.front().kind == Argument::Kind::kVar);
        // Checked after the loop, so an argument that names nothing is reported ahead of a wrong
        // count. The slip travels in Argument(), since the next catch replaces the other text.
        if (!slip.empty()) throw ReportArgumentError("argument count", "Calculation " + calcCode + ": " + slip);
    } catch (const ReportArgumentError& error) {
        // Must precede the catch-all, which would lose Argument().
        throw ReportArgumentError("REPORTCALCDEF," + calcCode + "," + keyword, error.Argument());
    } catch (...) {
        throw std::runtime_error("REPORTCALCDEF," + calcCode + "," + keyword);
    }
    // Nested calls have returned by now, so operands precede their operator and the root comes
    // last.
    nodes.operators.push_back(node);
    return node;
}

ResultFunctorExpr* BuildCalculation(ReportArgumentSource& source, ExpressionNodes& nodes,
                                    const report_definitions::Calculation& calculation, int scenario,
                                    const std::string& reportCode) {
    // An empty Args still goes on to CreateFunctor, where the operands are counted.
    if (!calculation.hasArgs) return nullptr;
    return CreateFunctor(source, nodes, calculation.args, scenario, calculation.op, calculation.code, reportCode);
}
