#include "core/data_container.h"
#include "core/tape_line.h"

namespace {

constexpr std::string_view kEmptyCell = "-9999";

void ApplyOverrideLine(std::string_view line, int row, const std::vector<int>& positions,
                       const std::vector<std::unique_ptr<DataFieldBase>>& columns) {
    TapeLineSplitter splitter(line);
    if (splitter.Empty()) return;
    splitter.Next();  // the companion file's key
    for (int position : positions) {
        if (!splitter.HasField()) return;  // the remaining columns keep their cells
        const TapeLineSplitter::Field field = splitter.Next();
        const auto slot = static_cast<std::size_t>(position);
        if (slot < columns.size() && columns[slot]) columns[slot]->SetText(field.text, row);
    }
}

}  // namespace

void DataContainer::ParseDataRow(std::string_view line, int row) {
    TapeLineSplitter splitter(line);
    if (splitter.Empty()) return;
    const std::size_t count = inputFields_.size();
    for (std::size_t i = 0; i < count; ++i) {
        DataFieldBase* column = inputFields_[i].get();
        if (!splitter.HasField()) {
            // A short line: the columns without a field are set as empty.
            if (column != nullptr) column->SetText(std::string_view(), row);
            continue;
        }
        const TapeLineSplitter::Field field = splitter.Next();
        if (column == nullptr) continue;
        const bool lastColumn = i + 1 == count;
        const bool endsShortLine = field.endsLine && !field.quoted && !lastColumn;
        // "-9999" means an empty cell only in the last input column and in an
        // unquoted field that ends a short line; elsewhere it is a value.
        if ((lastColumn || endsShortLine) && field.text == kEmptyCell)
            column->SetText(std::string_view(), row);
        else
            column->SetText(field.text, row);
    }
}

void DataContainer::ParseInputOverrideRow(std::string_view line, int row) {
    ApplyOverrideLine(line, row, overriddenInput_, inputFields_);
}

void DataContainer::ParseCalculatedOverrideRow(std::string_view line, int row) {
    ApplyOverrideLine(line, row, overriddenCalculated_, calculatedFields_);
}
