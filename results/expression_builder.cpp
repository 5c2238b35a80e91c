#include "results/expression_builder.h"

#include "config/name_findings.h"
#include "config/value_reading.h"
#include "results/operator_factory.h"
#include "results/result_functor_leaves.h"

#include <stdexcept>
#include <string_view>

namespace {

ResultFunctorBase* Keep(ExpressionNodes& nodes, std::unique_ptr<ResultFunctorBase> node, const char* kind,
                        const std::string& name) {
    if (!node) {
        const std::string argument = std::string(kind) + " " + name;
        throw ReportArgumentError("unknown " + argument,
                                  std::string_view(kind) == "Var"
                                      ? argument + " names no column of the loan table: no field of RezaDedi and no "
                                                   "calculated column of the model has this Code"
                                      : argument + " names nothing the run has");
    }
    nodes.owned.push_back(std::move(node));
    return nodes.owned.back().get();
}

}  // namespace

ResultFunctorExpr* CreateFunctor(ReportArgumentSource& source, ExpressionNodes& nodes, const ConfigElement& args,
                                 int scenario, const std::string& keyword, const std::string& calcCode,
                                 const std::string& reportCode) {
    std::unique_ptr<ResultFunctorExpr> created = CreateOperator(keyword);
    ResultFunctorExpr* node = created.get();
    nodes.owned.push_back(std::move(created));
    node->SetReportCode(reportCode);
    try {
        for (const ConfigElement& arg : args.Children("Arg")) {
            for (const ConfigElement& child : arg.Children()) {
                const std::string kind = child.Tag();
                const std::string text = child.Text();
                if (kind == "Var") {
                    node->AddArg(Keep(nodes, source.MakeVar(text), "Var", text));
                } else if (kind == "Val") {
                    node->AddArg(Keep(nodes, std::make_unique<ResultFunctorVal>(text), "Val", text));
                } else if (kind == "ValText") {
                    node->AddArg(Keep(nodes, std::make_unique<ResultFunctorValText>(text), "ValText", text));
                } else if (kind == "Spectrum") {
                    node->AddArg(Keep(nodes, source.MakeSpectrum(text), "Spectrum", text));
                } else if (kind == "List") {
                    node->AddArg(Keep(nodes, source.MakeList(text), "List", text));
                } else if (kind == "Assumption") {
                    node->AddArg(Keep(nodes, source.MakeAssumption(text), "Assumption", text));
                } else if (kind == "AlgoMethod") {
                    node->AddArg(Keep(nodes, source.MakeAlgoMethod(text), "AlgoMethod", text));
                } else if (kind == "SubResult") {
                    ResultFunctorBase* sub = source.FindSubResult(text, scenario);
                    if (sub == nullptr) throw std::runtime_error("unknown SubResult " + text);
                    node->AddArg(sub);
                } else if (kind == "Result") {
                    ResultFunctorBase* result = source.FindReportResult(text, scenario, calcCode, keyword);
                    if (result == nullptr) throw std::runtime_error("unknown Result " + text);
                    node->AddArg(result);
                } else if (kind == "Args") {
                    node->AddArg(CreateFunctor(source, nodes, child, scenario, arg.ChildText("Operator"), calcCode,
                                               reportCode));
                }
            }
            // An Arg's Operator is the operator of its Args alone.
            if (arg.Has("Operator") && !arg.Has("Args"))
                name_findings::Add("CreateFunctor", __LINE__,
                                   arg.Place() + ": " + value_reading::Element("Operator", arg.ChildText("Operator")) +
                                       " is not read: the Arg holds no Args for it to apply to, it is ignored");
        }
    } catch (const ReportArgumentError& error) {
        throw ReportArgumentError("REPORTCALCDEF," + calcCode + "," + keyword, error.Argument());
    } catch (...) {
        throw std::runtime_error("REPORTCALCDEF," + calcCode + "," + keyword);
    }
    nodes.operators.push_back(node);
    return node;
}

ResultFunctorExpr* BuildCalculation(ReportArgumentSource& source, ExpressionNodes& nodes,
                                    const ConfigElement& calculation, int scenario, const std::string& reportCode) {
    const ConfigElement args = calculation.Child("Args");
    if (!args) return nullptr;
    return CreateFunctor(source, nodes, args, scenario, calculation.ChildText("Operator"),
                         calculation.ChildText("Code"), reportCode);
}

std::string ReadCalculationCode(const ConfigElement& calculation) { return calculation.ChildText("Code"); }

std::string ReadCalculationTrigger(const ConfigElement& calculation) {
    const std::string trigger = calculation.ChildText("Trigger");
    if (trigger.empty() || trigger == "EndDatarow" || trigger == "StartDatarow" || trigger == "EndModel")
        return trigger;
    name_findings::Add("ReadCalculationTrigger", __LINE__,
                       calculation.Place() + ": " + value_reading::Element("Trigger", trigger) +
                           " is none of EndDatarow, StartDatarow and EndModel: the calculation is read without a "
                           "trigger, evaluated when the figure is written");
    return {};
}
