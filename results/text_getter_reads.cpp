#include "results/text_getter_reads.h"

#include "results/expression_builder.h"
#include "results/result_functor_algo_method.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using report_definitions::Argument;
using report_definitions::Report;

// How a getter of no number form gives its text: whole, by an index (a
// window, a position), or both.
struct TextForms {
    bool whole = false;
    bool byIndex = false;
};

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::binary_search(names.begin(), names.end(), name);
}

std::optional<TextForms> TextGetter(const std::string& name) {
    static const std::vector<std::string> whole = ResultFunctorAlgoMethod::Names(AlgoGetter::Text);
    static const std::vector<std::string> byIndex = ResultFunctorAlgoMethod::Names(AlgoGetter::TextAt);
    static const std::vector<std::string> numbers = SortedUnion(
        {ResultFunctorAlgoMethod::Names(AlgoGetter::Whole), ResultFunctorAlgoMethod::Names(AlgoGetter::Row),
         ResultFunctorAlgoMethod::Names(AlgoGetter::At), ResultFunctorAlgoMethod::Names(AlgoGetter::Int),
         ResultFunctorAlgoMethod::Names(AlgoGetter::BoolRow), ResultFunctorAlgoMethod::Names(AlgoGetter::Adjust)});
    const TextForms forms{Lists(whole, name), Lists(byIndex, name)};
    if ((!forms.whole && !forms.byIndex) || Lists(numbers, name)) return std::nullopt;
    return forms;
}

// How the deal result writer reads the figure of a report.
enum class Reading { kNone, kNumber, kText, kTextByCell };

Reading ReadingOf(const Report& report) {
    if (!report.filled) return Reading::kNone;
    if (report.allScenarios) return Reading::kNumber;
    switch (report.target) {
        case Report::Target::kValue:
            return report.dataType == "TEXT" ? Reading::kText : Reading::kNumber;
        case Report::Target::kMatrix1D:
            return report.cellDataType == "TEXT" ? Reading::kTextByCell : Reading::kNumber;
        case Report::Target::kMatrix2D:
            return Reading::kNumber;
        case Report::Target::kNone:
            break;
    }
    return Reading::kNone;
}

const char* const kForms =
    ": a text getter is written through GETASSUMPTION, in a Result of Datatype TEXT (the text whole) or of a "
    "Matrix1D of CellDatatype TEXT (the text of each cell's IDX1), or through SCALARTOMATRIX1D in a Matrix1D of "
    "CellDatatype TEXT (each argument whole, a cell)";

std::string Gives(const TextForms& forms) {
    if (forms.whole && forms.byIndex) return "a text (whole and by index)";
    return forms.whole ? "a text" : "a text by index (one for each IDX1)";
}

// A text getter an argument reads: the getter itself, or a SubResult of a
// calculation that hands one on (GETASSUMPTION of it, as its first
// argument), which reads as the getter does.
struct TextRead {
    std::string getter;
    TextForms forms;
    // "AlgoMethod getX", or "SubResult t (AlgoMethod getX through
    // GETASSUMPTION)".
    std::string named;
};

// The calculations of a report read so far that hand on a getter's text,
// by Code (the last of a Code, as a SubResult finds it).
using HandedOn = std::map<std::string, TextRead>;

std::optional<TextRead> TextOf(const Argument& arg, const HandedOn& handedOn) {
    if (arg.kind == Argument::Kind::kAlgoMethod) {
        const std::optional<TextForms> forms = TextGetter(arg.text);
        if (!forms) return std::nullopt;
        return TextRead{arg.text, *forms, "AlgoMethod " + arg.text};
    }
    if (arg.kind != Argument::Kind::kSubResult) return std::nullopt;
    const auto handed = handedOn.find(arg.text);
    if (handed == handedOn.end()) return std::nullopt;
    TextRead read = handed->second;
    read.named = "SubResult " + arg.text + " (" + handed->second.named + " through GETASSUMPTION)";
    return read;
}

[[noreturn]] void Refuse(const std::string& calculation, const TextRead& read, const std::string& what) {
    throw ReportArgumentError("text getter " + read.getter,
                              "Calculation " + calculation + ": " + read.named + " gives " + what + kForms);
}

// The arguments of an operator `keyword`: a text getter reaches a report
// only as GETASSUMPTION's first argument or as an argument of
// SCALARTOMATRIX1D, which reads it whole.
void CheckArguments(const std::vector<Argument>& args, const std::string& keyword, const std::string& calculation,
                    const HandedOn& handedOn) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Argument& arg = args[i];
        if (arg.kind == Argument::Kind::kOperator) CheckArguments(arg.args, arg.text, calculation, handedOn);
        const std::optional<TextRead> read = TextOf(arg, handedOn);
        if (!read || (keyword == "GETASSUMPTION" && i == 0)) continue;
        if (keyword == "SCALARTOMATRIX1D") {
            if (!read->forms.whole)
                Refuse(calculation, *read,
                       Gives(read->forms) +
                           ", and SCALARTOMATRIX1D reads each argument whole: its cell would be empty");
            continue;
        }
        Refuse(calculation, *read,
               Gives(read->forms) + ", and the operator " + keyword + " reads it as a number: it would read 0");
    }
}

// The figure's calculation (the last): the text its root hands on is read
// as the writer reads the report.
void CheckFigure(const Report& report, const HandedOn& handedOn) {
    const report_definitions::Calculation& figure = report.calculations.back();
    const bool getAssumption = figure.op == "GETASSUMPTION";
    if (!getAssumption && figure.op != "SCALARTOMATRIX1D") return;
    const Reading reading = ReadingOf(report);
    if (reading == Reading::kNone) return;
    for (std::size_t i = 0; i < figure.args.size(); ++i) {
        if (getAssumption && i > 0) continue;
        const std::optional<TextRead> read = TextOf(figure.args[i], handedOn);
        if (!read) continue;
        const TextForms& forms = read->forms;
        const std::string through = " through " + figure.op + ", and the Result ";
        if (reading == Reading::kNumber)
            Refuse(figure.code, *read,
                   Gives(forms) + through + "writes a number of it" +
                       (report.allScenarios ? " for each scenario (ExecuteFor AllScenarios)" : "") + ": it would write 0");
        if (getAssumption && reading == Reading::kText && !forms.whole)
            Refuse(figure.code, *read, Gives(forms) + through + "writes its text whole: it would write nothing");
        if (getAssumption && reading == Reading::kTextByCell && !forms.byIndex)
            Refuse(figure.code, *read,
                   Gives(forms) + through + "writes a text for each cell: each cell would be empty");
        if (!getAssumption && reading == Reading::kText)
            Refuse(figure.code, *read,
                   Gives(forms) + through + "writes one text, which SCALARTOMATRIX1D gives only cell by cell: it "
                                            "would write nothing");
    }
}

}  // namespace

void CheckTextGetterReads(const Report& report) {
    HandedOn handedOn;
    for (std::size_t c = 0; c < report.calculations.size(); ++c) {
        const report_definitions::Calculation& calculation = report.calculations[c];
        CheckArguments(calculation.args, calculation.op, calculation.code, handedOn);
        if (c + 1 == report.calculations.size() && calculation.hasArgs) CheckFigure(report, handedOn);
        // What a SubResult of this Code reads from here on.
        std::optional<TextRead> handed;
        if (calculation.op == "GETASSUMPTION" && !calculation.args.empty())
            handed = TextOf(calculation.args.front(), handedOn);
        if (handed) {
            // Named by the getter it hands on, however many SubResults lie
            // between.
            const std::string getter = "AlgoMethod " + handed->getter;
            handed->named = getter;
            handedOn[calculation.code] = *handed;
        } else {
            handedOn.erase(calculation.code);
        }
    }
}
