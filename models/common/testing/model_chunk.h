#pragma once
// What the models' test chunks share: the data type codes of the field
// definitions, and the chunk's assumption set, made before its loan table and
// algorithm, with the parser its spectra are read with.

#include "config/testing/config_fragment.h"
#include <string>
#include <utility>
#include <vector>

#include "config/testing/assumptions_test_support.h"
#include "core/data_field.h"
#include "core/xml_dom.h"

namespace modeltest {

// Data type codes of the field definitions.
namespace datatypes {
inline constexpr int kDecimal = 0;
inline constexpr int kInteger = 1;
inline constexpr int kDate = 2;
inline constexpr int kText = 3;
inline constexpr int kList = 4;
inline constexpr int kBoolean = 5;
}  // namespace datatypes

// The base of a chunk: a chunk's table and algorithm, declared after it, are
// built on `set`.
template <class Set>
struct ChunkSet {
    config_test::Fragment Parse(const std::string& xml) {
        return parser.ParseMemory("<?xml version=\"1.0\"?>" + xml, "fragment")->getDocumentElement();
    }
    // A spectrum of (lower bound, ID) bands given to the set.
    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        set.SetSpectrum(Parse(assumptions_test::SpectrumXml(code, bands)));
    }
    // Sets an input cell from its tape text.
    void Cell(DataFieldBase* column, const std::string& text, int row = 0) { column->SetText(text, row); }

    xmldom::SafeParser parser;
    Set set;
};

}  // namespace modeltest
