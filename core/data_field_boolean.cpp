#include <array>
#include <cstdint>
#include <ostream>

#include "core/data_field_columns.h"

namespace {

// Per first character of a cell: 1 for a true flag word, 2 for a false one
// (the words are that character alone), 0 for any other.
constexpr std::array<std::uint8_t, 256> kFlagWords = [] {
    std::array<std::uint8_t, 256> words{};
    for (const unsigned char c : {'1', 'Y', 'y', 'S', 's'}) words[c] = 1;
    for (const unsigned char c : {'0', 'N', 'n', 'F', 'f'}) words[c] = 2;
    return words;
}();

// A default text is true only as one of these whole texts.
bool DefaultTextIsTrue(std::string_view text) {
    return text == "1" || text == "TRUE" || text == "true" || text == "True" || text == "Y" ||
           text == "y" || text == "S" || text == "s";
}

}  // namespace

DataFieldBoolean::DataFieldBoolean(int rowCount, bool fill, const std::string& defaultText,
                                   std::string name)
    : DataFieldCells(rowCount, DataFieldType(DataFieldType::kBoolean), true, true, std::move(name)) {
    noDefault_ = defaultText.empty();
    default_ = DefaultTextIsTrue(defaultText) ? 1 : 0;
    SetInitial(fill ? default_ : 0);
}

bool DataFieldBoolean::CellReadsTrue(std::string_view text) {
    return kFlagWords[static_cast<unsigned char>(text.front())] == 1;
}

bool DataFieldBoolean::StoreParsedText(std::string_view text, int row) {
    // A cell is read by its first character only (so "TRUE" is false).
    const std::uint8_t word = kFlagWords[static_cast<unsigned char>(text.front())];
    StoreCell(row, word == 1 ? 1 : 0);
    return text.size() == 1 && word != 0;
}

void DataFieldBoolean::WriteValue(int row, std::ostream& out) const {
    out << (CellAt(row) == 1 ? 1 : 0);
}

void DataFieldBoolean::AppendText(int row, std::string& out) const {
    out.push_back(CellAt(row) == 1 ? '1' : '0');
}
