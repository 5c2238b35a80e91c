#pragma once
// The process-wide settings of a Tapevet run and the objects the
// configuration creates for it.

#include <cstdint>
#include <memory>

#include "tapevet/item_list.h"

class TapeEngine;
class AutoListRegistry;
struct ReadConfiguration;

struct RunSettings {
    double SampleFraction = 1.0;      // share of the data file's lines to read
    std::uint32_t RowLimit = 10000000;  // the data pass stops after this row
    std::int32_t MaxDetailErrors = 50000;
    std::int32_t MaxDetailWarnings = 50000;

    // The document as read, which the result document fills.
    std::shared_ptr<ReadConfiguration> configuration;
    std::shared_ptr<ListRegistry> lists;
    std::shared_ptr<AutoListRegistry> autoLists;
    std::shared_ptr<TapeEngine> engine;

    // Back to the defaults of a new run, without configured objects.
    void Reset();
};

RunSettings& Settings();

// MaxDetailWarnings as it stood when the field definitions were read: caps the
// row numbers kept per business rule and per transformation sub-rule.
std::int32_t WarningDetailLimit();
void SetWarningDetailLimit(std::int32_t limit);
