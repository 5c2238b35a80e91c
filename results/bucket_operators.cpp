/*
 * Collects per-row amounts or first matches into one slot per list code or spectrum band, and adds
 * up such slots on request. BindArgs checks the kinds of the argument nodes and, for the
 * accumulating operators, sizes values_, so it has to run before the first CalcDatarow.
 * CalcDatarow turns a row into a slot number, updates that slot and returns 0.0; the results are
 * read through GetResultAt. MergeResult reads another instance's slots the same way and folds them
 * into this one. The item sums keep no slots themselves: their GetResult walks the slots of an
 * argument node.
 */
#include "results/bucket_operators.h"

#include "core/checked_read.h"
#include "results/logic_operators.h"
#include "results/result_functor_leaves.h"
#include "results/row_output.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// A negative index wraps to a huge unsigned value, -1 to the largest std::size_t, so a single
// upper bound test also rejects indexes below zero.
std::size_t Slot(int index) { return static_cast<std::size_t>(static_cast<long long>(index)); }

}  // namespace

ResultFunctorList* RequireList(ResultFunctorBase* node, const char* op) {
    // A null node gives a null cast result as well, so it ends in the same definition error as a
    // node of another kind.
    auto* list = dynamic_cast<ResultFunctorList*>(node);
    if (list == nullptr) ThrowDefinitionError(std::string(op) + " needs a List");
    return list;
}
ResultFunctorSpectrum* RequireSpectrum(ResultFunctorBase* node, const char* op) {
    auto* spectrum = dynamic_cast<ResultFunctorSpectrum*>(node);
    if (spectrum == nullptr) ThrowDefinitionError(std::string(op) + " needs a Spectrum");
    return spectrum;
}
ResultFunctorVar* RequireVar(ResultFunctorBase* node, const char* op) {
    auto* var = dynamic_cast<ResultFunctorVar*>(node);
    if (var == nullptr) ThrowDefinitionError(std::string(op) + " needs a Var");
    return var;
}

double ResultFunctorExprBuckets::GetResultAt(int index) { return CheckedAt(values_, Slot(index)); }

void ResultFunctorExprListSum::AddArg(ResultFunctorBase* node) {
    args_.push_back(node);
    // The first argument picks the form: a Var brings its own list, so key and value are enough,
    // while any other node is taken as the list and two more arguments must follow.
    if (args_.size() == 1) arity_ = dynamic_cast<ResultFunctorVar*>(node) != nullptr ? 2 : 3;
    if (static_cast<int>(args_.size()) == arity_) BindArgs();
}
void ResultFunctorExprListSum::BindArgs() {
    int items;
    if (arity_ == 2) {
        auto* var = RequireVar(args_[0], "LISTSUM");
        key_ = var;
        value_ = args_[1];
        items = var->GetListItemCount();
    } else {
        items = RequireList(args_[0], "LISTSUM")->GetItemCount();
        key_ = args_[1];
        value_ = args_[2];
    }
    // Code 0 has a slot of its own, so 4 items need 5 slots.
    values_.assign(static_cast<std::size_t>(items) + 1, 0.0);
}
double ResultFunctorExprListSum::CalcDatarow(int row) {
    const double value = value_->CalcDatarow(row);
    const int key = ToInt(key_->CalcDatarow(row));
    // Tested here and not left to CheckedAt, so that the offending key can be written out before
    // the exception; with 5 slots both 7 and -1 end here.
    if (key < 0 || Slot(key) >= values_.size()) {
        row_output::Err() << "\nResultFunctorExprListSum::operator ()for access at index:"
                  << DefaultDoubleText(key_->CalcDatarow(row)) << std::endl;
        ThrowVectorSubscriptError();
    }
    values_[Slot(key)] += value;
    return 0.0;
}
void ResultFunctorExprListSum::MergeResult(ResultFunctorBase* other) {
    // Sums start at 0.0, so an instance that has seen no rows simply takes over the chunk's sums.
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] += other->GetResultAt(static_cast<int>(i));
}

void ResultFunctorExprSpectrumSum::BindArgs() {
    banded_ = args_[0];
    spectrum_ = RequireSpectrum(args_[1], "SPECTRUMSUM");
    amount_ = args_[2];
    // Band 0 lies below the first bound, hence one slot more than there are bounds.
    values_.assign(static_cast<std::size_t>(spectrum_->GetBoundCount()) + 1, 0.0);
}
double ResultFunctorExprSpectrumSum::CalcDatarow(int row) {
    const int band = ToInt(spectrum_->GetBandID(banded_->CalcDatarow(row)));
    // Fetching the slot first makes a bad band throw before the amount is evaluated.
    double& sum = CheckedAt(values_, Slot(band));
    sum += amount_->CalcDatarow(row);
    return 0.0;
}
void ResultFunctorExprSpectrumSum::MergeResult(ResultFunctorBase* other) {
    for (std::size_t i = 0; i < values_.size(); ++i) values_[i] += other->GetResultAt(static_cast<int>(i));
}

// Gives both vectors the same length, which Offer relies on when it checks the bucket against
// values_ alone.
void ResultFunctorExprFirstMatches::Start(int buckets) {
    values_.assign(static_cast<std::size_t>(buckets), kNothingFound);
    pending_.assign(static_cast<std::size_t>(buckets), true);
}
void ResultFunctorExprFirstMatches::Offer(int bucket, int row, ResultFunctorBase* condition,
                                          ResultFunctorBase* value) {
    double& result = CheckedAt(values_, Slot(bucket));
    // The condition is evaluated only while the bucket is pending, and the value only for the row
    // that matches. The flag, not the stored value, closes the bucket to later rows.
    if (pending_[Slot(bucket)] && condition->CalcBoolDatarow(row)) {
        result = value->CalcDatarow(row);
        pending_[Slot(bucket)] = false;
    }
}

void ResultFunctorExprListFirstIf::BindArgs() {
    key_ = RequireVar(args_[0], "LISTFIRSTIF");
    condition_ = args_[1];
    value_ = args_[2];
    Start(key_->GetListItemCount() + 1);
}
double ResultFunctorExprListFirstIf::CalcDatarow(int row) {
    Offer(key_->CalcIntDatarow(row), row, condition_, value_);
    return 0.0;
}
void ResultFunctorExprListFirstIf::MergeResult(ResultFunctorBase* other) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const double theirs = other->GetResultAt(static_cast<int>(i));
        // A chunk slot at or below kNothingFound counts as empty. Merge order matters: the first
        // chunk with a value fills the bucket, and clearing the flag keeps later chunks out.
        if (theirs > kNothingFound && pending_[i]) {
            values_[i] = theirs;
            pending_[i] = false;
        }
    }
}

void ResultFunctorExprSpectrumFirstIf::BindArgs() {
    banded_ = args_[0];
    spectrum_ = RequireSpectrum(args_[1], "SPECTRUMFIRSTIF");
    condition_ = args_[2];
    value_ = args_[3];
    Start(spectrum_->GetBoundCount() + 1);
}
double ResultFunctorExprSpectrumFirstIf::CalcDatarow(int row) {
    const int band = ToInt(spectrum_->GetBandID(banded_->CalcDatarow(row)));
    Offer(band, row, condition_, value_);
    return 0.0;
}
void ResultFunctorExprSpectrumFirstIf::MergeResult(ResultFunctorBase* other) {
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // A filled band is recognised by its stored value, so a merged 200 stays when a later
        // chunk brings 400. An empty band copies the chunk's slot even if that is empty too.
        if (values_[i] > kNothingFound)
            pending_[i] = false;
        else
            values_[i] = other->GetResultAt(static_cast<int>(i));
    }
}

void ResultFunctorExprSumLstItms::BindArgs() {
    spectrum_ = RequireSpectrum(args_[0], "SUMLISTITEMS");
    values_ = args_[1];
}
double ResultFunctorExprSumLstItms::GetResult() {
    double total = 0.0;
    const int m = spectrum_->GetBoundCount();
    // Slot 0, the band below the first bound, is left out: with 3 bounds and slots 1000, 1, 2, 4
    // the total is 7.
    for (int i = 1; i <= m; ++i) total += values_->GetResultAt(i);
    return total;
}

void ResultFunctorExprNewSumLstItms::BindArgs() {
    list_ = RequireList(args_[0], "NEWSUMLISTITEMS");
    values_ = args_[1];
}
double ResultFunctorExprNewSumLstItms::GetResult() {
    double total = 0.0;
    const int n = list_->GetItemCount();
    for (int i = 1; i <= n; ++i) total += values_->GetResultAt(i);
    return total;
}

void ResultFunctorExprSumProductLstItms::BindArgs() {
    spectrum_ = RequireSpectrum(args_[0], "SUMPRODUCTLISTITEMS");
    a_ = args_[1];
    b_ = args_[2];
}
double ResultFunctorExprSumProductLstItms::GetResult() {
    double total = 0.0;
    const int m = spectrum_->GetBoundCount();
    for (int i = 1; i <= m; ++i) {
        const double a = a_->GetResultAt(i);
        // a was read in a statement of its own, which fixes the order of the two reads; within one
        // product C++ leaves it open.
        total += a * b_->GetResultAt(i);
    }
    return total;
}

void ResultFunctorExprSumSpecItms::AddArg(ResultFunctorBase* node) {
    args_.push_back(node);
    // Two arguments are enough to bind; a third is only stored, and GetResult looks it up in
    // args_.
    if (args_.size() == 2 || args_.size() >= 4) BindArgs();
}
void ResultFunctorExprSumSpecItms::BindArgs() {
    spectrum_ = RequireSpectrum(args_[0], "SUMSPECTRUMITEMS");
    values_ = args_[1];
}
double ResultFunctorExprSumSpecItms::GetResult() {
    // The start is evaluated on each call. With 3 bounds, a start of 2 adds slots 2 and 3, and a
    // start above 3 gives 0.
    const int first = args_.size() >= 3 ? ToInt(args_[2]->GetResult()) : 1;
    double total = 0.0;
    const int m = spectrum_->GetBoundCount();
    for (int i = first; i <= m; ++i) total += values_->GetResultAt(i);
    return total;
}
