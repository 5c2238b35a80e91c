#include "engine/fof_hit_failure.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "config/assumption_list.h"
#include "config/assumptions.h"
#include "core/cell_number.h"
#include "core/data_container.h"
#include "core/data_field_columns.h"
#include "core/int_text.h"
#include "engine/algo_country_base_reads.h"
#include "engine/loan_reads_declared.h"

namespace fof_hit_failure {

namespace {

// A hit that a shared step sets: the step (by the fragment of its reads,
// which a model that runs the step splices into its list), the assumption
// table it reads and the tape column whose cell picks the table's entry.
struct HitSource {
    const char* column;
    const AssumptionFragment& (*step)();
    const char* assumption;
    const char* tapeColumn;
};

namespace reads = algo_country_base_reads;

const HitSource kSources[] = {
    {"cUnderwriterHit", &reads::UnderwriterHit, "aUnderwriterHit", "loanOriginator"},
    {"cCertificationHit", &reads::EmploymentHit, "aCertificationTypeHit", "borrCertificationType"},
    {"cEmploymentHit", &reads::EmploymentHit, "aEmploymentTypeHit", "borrEmplType"},
    {"cFXHit", &reads::FXHit, "aFXHit", "loanDenominationCurrency"},
    {"cLoanPurposeHit", &reads::LoanPurposeHit, "aLoanPurposeHit", "loanPurposeType"},
    {"cMortgageTypeHit", &reads::MortgageTypeHit, "aMortgageRepaymentType", "loanMortgageType"},
    {"cPayFreqHit", &reads::PayFreqHit, "aPayFreqHit", "loanPayFreq"},
    {"cArrearHit", &reads::ArrearHit, "aArrearHit", "loanArrsMonths"},
    {"cIRHit", &reads::IRHit, "aIRHit", "loanIRType"},
    {"cPropPurposeTypeHit", &reads::PropPurposeTypeHit, "aPropertyPurposeHit", "propPurposeType"},
    {"cPriorMortgArrHit", &reads::PriorMortgArrHitOfArrearsBands, "aPriorMtgArrs1to6Hit or aPriorMtgArrs7to12Hit",
     nullptr},
    {"cFTBHit", &reads::FTBHit, "aFTBHit", "loanFlagFTB"},
    {"cPayHolidayHit", &reads::FTBHit, "aPayHolidayHit", "loanPayHoliday"},
    {"cPaymethodHit", &reads::PaymethodHit, "aPaymethodHit", nullptr},
    {"cPropValuerHit", &reads::PaymethodHit, "aPropValuerHit", nullptr},
    {"cSeasoningHit", &reads::SeasoningHit, "aSeasoningHit", nullptr},
    {"cAggressiveLendingHit", &reads::AggressiveLendingHit, "aAggressiveLendingHit", nullptr},
    {"cOther1Hit", &reads::FlaggedOtherHits, "aOther1Hit", "loanOther1"},
    {"cOther2Hit", &reads::FlaggedOtherHits, "aOther2Hit", "loanOther2"},
    {"cOther3Hit", &reads::FlaggedOtherHits, "aOther3Hit", "loanOther3"},
    {"cOther4Hit", &reads::FlaggedOtherHits, "aOther4Hit", "loanOther4"},
    {"cOther5Hit", &reads::FlaggedOtherHits, "aOther5Hit", "loanOther5"},
};

bool BreaksProduct(double value) { return !(value > 0); }

std::string Number(double value) {
    if (std::isnan(value)) return "nan";
    return cellnumber::FormatGeneral14(value);
}

// The tape cell that picked a table entry, as the step read it.
std::string CellText(const DataContainer& table, const std::string& name, int row) {
    const DataFieldBase* field = table.GetInputField(name);
    if (field == nullptr || row >= field->RowCount()) return name + ", which the field definitions leave out";
    std::string text = name + " ";
    if (field->IsNull(row)) {
        text += "empty";
        if (dynamic_cast<const DataFieldList*>(field) != nullptr) text += " (ID " + IntToString(field->GetInt(row)) + ")";
    } else if (const auto* list = dynamic_cast<const DataFieldList*>(field)) {
        const std::string item = list->GetItemName(row);
        text += "ID " + IntToString(list->GetInt(row));
        if (!item.empty() && item != IntToString(list->GetInt(row))) text += " (" + item + ")";
    } else {
        text += field->GetText(row);
    }
    if (field->IsReadOnly()) text += ", from the input override file";
    return text;
}

// The tape columns behind a loan's column, as the model declares them: the
// column itself where it is a tape column; a calculated code, the tape
// column its Through names, or the columns of the read of the table it
// names (a region derived by a table's read from the province), followed
// as far as the declarations go.
void TapeColumnsBehind(const DataContainer& table, const std::vector<const loan_read::Declared*>& declared,
                       std::string_view column, int depth, std::vector<std::string>& tape);

// The tape columns the reads of `assumption` the model declares take their
// code from: not the scenario's dimension, nor one read from either of two
// columns.
void TapeColumnsOfReads(const DataContainer& table, const std::vector<const loan_read::Declared*>& declared,
                        std::string_view assumption, int depth, std::vector<std::string>& tape) {
    for (const loan_read::Declared* read : declared) {
        if (read->kind() != loan_read::Kind::kTable || read->what() != assumption) continue;
        const auto& slots = static_cast<const loan_read::SlotRead&>(*read);
        for (int k = 0; k < slots.dimensions(); ++k) {
            const std::string_view column = slots.dim(k).column;
            // A band of a calculated figure is no entry at the cells the
            // figure is derived from (its Throughs name them where the read
            // is refused).
            if (slots.dim(k).from == loan_read::From::kBand && table.GetInputField(std::string(column)) == nullptr)
                continue;
            if (!column.empty() && column.find('|') == std::string_view::npos)
                TapeColumnsBehind(table, declared, column, depth, tape);
        }
    }
}

void TapeColumnsBehind(const DataContainer& table, const std::vector<const loan_read::Declared*>& declared,
                       std::string_view column, int depth, std::vector<std::string>& tape) {
    const std::string name(column);
    if (table.GetInputField(name) != nullptr) {
        if (std::find(tape.begin(), tape.end(), name) == tape.end()) tape.push_back(name);
        return;
    }
    // A declaration naming itself, or a chain of them, ends somewhere.
    if (depth >= 4) return;
    for (const loan_read::Declared* through : declared) {
        if (through->kind() != loan_read::Kind::kThrough || through->what() != column) continue;
        const std::string_view from = through->columns().front();
        if (table.GetInputField(std::string(from)) != nullptr)
            TapeColumnsBehind(table, declared, from, depth + 1, tape);
        else
            TapeColumnsOfReads(table, declared, from, depth + 1, tape);
    }
}

// A hit that a model's own step takes from a table (the one a Through of
// the hit column names, the shared step's, or the one of the hit's name:
// "cPaymethodHit" from "aPaymethodHit"): the entry of that table at the
// loan's tape cells the model's loan reader of it declares, as the step
// read them; a calculated code by the tape cell its declarations lead back
// to.
std::string DeclaredSourceOf(const DataContainer& table, const AssumptionList& list, std::string_view assumption,
                             int row) {
    const std::vector<const loan_read::Declared*> declared = loan_read::DeclaredFor(list);
    std::vector<std::string> tape;
    TapeColumnsOfReads(table, declared, assumption, 0, tape);
    if (tape.empty()) return {};
    std::string cells;
    for (const std::string& column : tape) cells += (cells.empty() ? " at " : " and ") + CellText(table, column, row);
    return ", the entry of " + std::string(assumption) + cells;
}

// The table a Through of the model declares a hit column to be read from
// (a hit of a name other than its table's); empty where none does.
std::string_view DeclaredTableOf(const AssumptionList& list, std::string_view column) {
    for (const loan_read::Declared* through : loan_read::DeclaredFor(list))
        if (through->kind() == loan_read::Kind::kThrough && through->what() == column)
            return through->columns().front();
    return {};
}

// Where the factor's value came from, after its column and value.
std::string SourceOf(const DataContainer& table, const AssumptionList& list, const std::string& column, int row) {
    const DataFieldBase* field = table.GetCalculatedField(column);
    if (field != nullptr && field->IsReadOnly()) return ", from the calculated override file";
    if (const std::string_view from = DeclaredTableOf(list, column);
        !from.empty() && table.GetInputField(std::string(from)) == nullptr)
        return DeclaredSourceOf(table, list, from, row);
    for (const HitSource& source : kSources) {
        if (column != source.column) continue;
        const std::vector<const AssumptionFragment*>& fragments = list.Fragments();
        // A model that sets the hit in a step of its own reads other names.
        if (std::find(fragments.begin(), fragments.end(), &source.step()) == fragments.end())
            return DeclaredSourceOf(table, list, source.assumption, row);
        std::string text = ", the entry of " + std::string(source.assumption);
        if (source.tapeColumn != nullptr) text += " at " + CellText(table, source.tapeColumn, row);
        return text;
    }
    if (column.size() < 2 || column.front() != 'c') return {};
    return DeclaredSourceOf(table, list, "a" + column.substr(1), row);
}

std::string Described(const DataContainer& table, const AssumptionList& list, const Factor& factor, int row) {
    return factor.column + " " + Number(factor.value) + SourceOf(table, list, factor.column, row);
}

// The hit columns of the table that hold 0, a negative value or no number on
// the row, where none of the shared factors did as the shared step
// multiplied them: the model's own factors, then the shared hits a model's
// own step set afterwards (the Spanish concentration hit of the loan's
// region, read once the chunk's concentration is known).
std::vector<Factor> OwnHits(const DataContainer& table, const std::vector<std::string>& sharedColumns, int row) {
    std::vector<Factor> own, setAfter;
    for (const auto& [name, position] : table.calculatedIndex_) {
        if (name.size() < 4 || name.compare(name.size() - 3, 3, "Hit") != 0) continue;
        // A report's copy of a hit ("cRpt...") is no factor.
        if (name.compare(0, 4, "cRpt") == 0) continue;
        const auto* column = dynamic_cast<const DataFieldDecimal*>(table.GetCalculatedField(position));
        if (column == nullptr || row >= column->RowCount() || !BreaksProduct(column->GetValue(row))) continue;
        const bool shared = std::find(sharedColumns.begin(), sharedColumns.end(), name) != sharedColumns.end();
        (shared ? setAfter : own).push_back({name, column->GetValue(row)});
    }
    own.insert(own.end(), setAfter.begin(), setAfter.end());
    return own;
}

// The assumptions of the model's list whose absence makes a hit 0 (their
// note says that it ends the run so) and which the configuration does not
// give: a misspelt name of a model's own step shows here.
std::string AbsentHitAssumptions(const Assumptions& assumptions, const AssumptionList& list) {
    std::vector<std::string> given;
    for (const LoadedAssumption& loaded : assumptions.LoadedAssumptions()) given.push_back(loaded.name);
    std::string names;
    for (const AssumptionListEntry& entry : list.Entries()) {
        if (entry.note.find("cFoFHitTotal<=0") == std::string_view::npos) continue;
        const std::optional<AssumptionDescription> bound = assumptions.DescribeAssumption(std::string(entry.name));
        const std::string name = bound ? bound->name : std::string(entry.name);
        if (std::find(given.begin(), given.end(), name) != given.end()) continue;
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

}  // namespace

std::string Text(const DataContainer& table, const Assumptions& assumptions, int row, double total,
                 const std::vector<Factor>& factors, const std::vector<std::string>& sharedColumns) {
    std::string text = "CALC,cFoFHitTotal<=0,Loan: " + IntToString(row);
    if (table.loanID != nullptr && row < table.loanID->RowCount() && !table.loanID->IsNull(row)) {
        const std::string id = table.loanID->GetText(row);
        if (!id.empty()) text += ",loan ID " + id;
    }
    text += ": the hit product is " + Number(total);
    const AssumptionList& list = assumptions.ModelAssumptionList();
    const DataFieldBase* totalColumn = table.GetCalculatedField("cFoFHitTotal");
    if (totalColumn != nullptr && totalColumn->IsReadOnly()) return text + ", from the calculated override file";
    std::vector<Factor> named = factors;
    std::string which = "the factors of 0 or less or no number: ";
    if (named.empty()) {
        named = OwnHits(table, sharedColumns, row);
        which = "the model's own hits of 0 or less or no number: ";
    }
    if (named.empty()) {
        text += ", though no hit column holds 0 or less";
    } else {
        text += ", " + which;
        for (std::size_t i = 0; i < named.size(); ++i) text += (i ? "; " : "") + Described(table, list, named[i], row);
    }
    const std::string absent = AbsentHitAssumptions(assumptions, list);
    if (!absent.empty()) text += " (the configuration leaves out " + absent + ", whose absence makes a hit 0)";
    return text;
}

}  // namespace fof_hit_failure
