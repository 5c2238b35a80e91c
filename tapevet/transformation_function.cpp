/*
 * Builds sub-rule definitions and keeps the process-wide run counters. Construction compiles
 * whichever patterns are given and turns a compile failure into a TransformRuleException, so a
 * finished definition holds only patterns that compiled. Batches count privately and add their
 * totals to the shared atomics in one call.
 */
#include "tapevet/transformation_function.h"

#include <iostream>
#include <stdexcept>
#include <utility>

std::atomic<uint32_t> TransformationCounters::searchTests{0};
std::atomic<uint32_t> TransformationCounters::matchSearches{0};
std::atomic<uint32_t> TransformationCounters::bodyCalls{0};

// Each addition is atomic, but the three are not one step: a reader running meanwhile may see only
// some of a batch. The batch's own counts are not reset, so a second call would add them again.
void TransformationCounts::AddToProcess() const {
    TransformationCounters::searchTests.fetch_add(searchTests);
    TransformationCounters::matchSearches.fetch_add(matchSearches);
    TransformationCounters::bodyCalls.fetch_add(bodyCalls);
}

std::string TransformationCountersText() {
    return "m,s,t: " + std::to_string(TransformationCounters::searchTests.load()) + ", " +
           std::to_string(TransformationCounters::matchSearches.load()) + ", " +
           std::to_string(TransformationCounters::bodyCalls.load());
}

namespace {

const char kWhere[] = "TransformationFunctionSharedImpl::TransformationFunctionSharedImpl";

// The exception carries only the pattern; the label and the engine's reason go to standard error
// alone. The catch needs no return because ThrowTransformRuleException is [[noreturn]].
TransformationRegex CompileOrThrow(const std::string& pattern, const char* label) {
    try {
        return TransformationRegex(pattern);
    } catch (const std::runtime_error& e) {
        std::cerr << kWhere << ": " << label << pattern << '\n';
        std::cerr << kWhere << ": " << e.what() << '\n';
        ThrowTransformRuleException(pattern);
    }
}

}  // namespace

TransformationFunctionSharedImpl::TransformationFunctionSharedImpl(std::string name, std::string searchPattern,
                                                                   std::string matchPattern,
                                                                   std::string sourcePattern,
                                                                   std::string targetPattern,
                                                                   TransformationBody body)
    : name_(std::move(name)),
      searchPattern_(std::move(searchPattern)),
      matchPattern_(std::move(matchPattern)),
      sourcePattern_(std::move(sourcePattern)),
      targetPattern_(std::move(targetPattern)),
      body_(std::move(body)) {
    // The tests read the members because the parameters have been moved from.
    if (!searchPattern_.empty()) {
        searchRegex_ = CompileOrThrow(searchPattern_, "SOURCE REGEX");
        noSearch_ = false;
    }
    if (!matchPattern_.empty()) {
        matchRegex_ = CompileOrThrow(matchPattern_, "TRANSFORMATION REGEX");
        noMatch_ = false;
    }
    // A match pattern feeds a body; without one the sub-rule has no outcome.
    if (!noMatch_ && !body_) ThrowTransformRuleException(matchPattern_);
}
