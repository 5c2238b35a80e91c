#pragma once
// Definitions that replace an earlier one of the same name without a word:
// a List or Spectrum of Lists given again under its Code (the later takes
// the Code over, and the earlier's items are read by nothing), and an
// assumption defined in two AssumptionGroup sections (the model's and the
// deal's: the later replaces the earlier). Each is named with both places,
// as a value not read as written (config/name_findings.h).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/config_element.h"

struct LoadedAssumption;

// The Lists and Spectra of a Country's Lists, in document order.
class ListRepeats {
public:
    // Notes one List or Spectrum element before it is registered; names it
    // when an earlier one of its tag had its Code.
    void Note(const ConfigElement& entry);

private:
    // The number of entries of each tag so far.
    std::map<std::string, int> counts_;
    // The number (from 1, among those of its tag) of the entry that first
    // had each tag and Code.
    std::map<std::pair<std::string, std::string>, int> first_;
};

// When `loaded` is the last definition of its name (an element of an
// AssumptionGroup) among `all`, and another AssumptionGroup section defined
// the name before it: names it with the earlier sections. `place` is where
// findings place `loaded` ("Country UK, Model/..., assumption aX").
void NameRedefinition(const LoadedAssumption& loaded, const std::vector<LoadedAssumption>& all,
                      const std::string& place);
