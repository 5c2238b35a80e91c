#include "core/data_container.h"
#include "core/row_read_notes.h"
#include "core/tape_line.h"

namespace {

constexpr std::string_view kEmptyCell = "-9999";

// Whether an empty cell of the column reads as no item: a list column
// without a value by omission.
bool ReadsAsNoItem(const DataFieldBase& column) {
    return column.TypeCode() == DataFieldType::kList && !column.HasDefault();
}

// Notes what an override line holds that its values do not show: nothing
// but line ends, a carriage return that ends no line, the names of the
// overridden columns in their places (a header line: more than half the
// fields after the key).
// Notes a cell not read whole, out of the line's loop. A header line's cell
// names its column: the line is told as one.
[[gnu::noinline]] void NoteCellNotReadWhole(RowReadNotes& notes, const DataFieldBase& column, std::size_t i,
                                            std::size_t count, std::int64_t place, std::string_view text) {
    if (text != column.Name()) notes.NoteCellNotReadWhole(i, count, place, text);
}

void NoteOverrideLine(std::string_view line, const std::vector<int>& positions,
                      const std::vector<std::unique_ptr<DataFieldBase>>& columns, OverrideReadNotes& notes,
                      std::int64_t place) {
    if (IsBlankTapeLine(line)) {
        notes.blankLines.Add(place);
        return;
    }
    std::string_view content = line;
    if (content.ends_with('\n')) {
        content.remove_suffix(1);
        if (content.ends_with('\r')) content.remove_suffix(1);
    }
    if (content.find('\r') != std::string_view::npos) notes.carriageReturnLines.Add(place);
    TapeLineSplitter splitter(line);
    if (splitter.Next().unclosed) notes.unclosedQuoteLines.Add(place);  // the key
    std::size_t fields = 0;
    std::size_t named = 0;
    for (; splitter.HasField(); ++fields) {
        const TapeLineSplitter::Field field = splitter.Next();
        if (field.unclosed) notes.unclosedQuoteLines.Add(place);
        const std::string_view text = field.text;
        if (fields >= positions.size()) continue;
        const auto slot = static_cast<std::size_t>(positions[fields]);
        if (slot < columns.size() && columns[slot] && !text.empty() && text == columns[slot]->Name()) ++named;
    }
    if (named * 2 > fields) notes.headerLines.Add(place);
}

void ApplyOverrideLine(std::string_view line, int row, const std::vector<int>& positions,
                       const std::vector<std::unique_ptr<DataFieldBase>>& columns, OverrideReadNotes* notes,
                       std::int64_t place) {
    if (notes) NoteOverrideLine(line, positions, columns, *notes, place);
    TapeLineSplitter splitter(line);
    if (splitter.Empty()) return;
    splitter.Next();  // the companion file's key
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (!splitter.HasField()) return;  // the remaining columns keep their cells
        const TapeLineSplitter::Field field = splitter.Next();
        const auto slot = static_cast<std::size_t>(positions[k]);
        if (slot >= columns.size() || !columns[slot]) continue;
        DataFieldBase& column = *columns[slot];
        const bool whole = column.SetText(field.text, row);
        if (notes && field.text.empty()) {
            if (notes->emptyFields.size() < positions.size()) notes->emptyFields.resize(positions.size());
            notes->emptyFields[k].Add(place, column.GetText(row));
        }
        // A header line's field names its column: the line is told as one.
        if (notes && !whole && field.text != column.Name()) {
            if (notes->fieldsNotReadWhole.size() < positions.size())
                notes->fieldsNotReadWhole.resize(positions.size());
            notes->fieldsNotReadWhole[k].Add(place, field.text);
        }
    }
}

}  // namespace

void DataContainer::ParseDataRow(std::string_view line, int row, RowReadNotes* notes, std::int64_t place) {
    // A byte-order mark at the start of a line (a tape saved with one,
    // joined after another) is no part of its first cell.
    const std::string_view unmarked = WithoutBom(line);
    if (notes && unmarked.size() != line.size()) notes->bomLines.Add(place);
    TapeLineSplitter splitter(unmarked);
    if (splitter.Empty()) return;
    const std::size_t count = inputFields_.size();
    // A line whose first cell is the name of the first column may be a
    // header line: it is one when more than half its cells name their
    // columns.
    bool mayBeHeader = false;
    std::size_t namedCells = 0;
    std::size_t fields = 0;
    for (std::size_t i = 0; i < count; ++i) {
        DataFieldBase* column = inputFields_[i].get();
        if (!splitter.HasField()) {
            // A short line: the columns without a field are set as empty.
            if (column != nullptr) {
                column->SetText(std::string_view(), row);
                if (notes && ReadsAsNoItem(*column)) notes->NoteEmptyListCell(i, count, place);
            }
            continue;
        }
        const TapeLineSplitter::Field field = splitter.Next();
        ++fields;
        if (notes) {
            // A quoted field runs to the line's end: a line end the tape
            // meant inside it cut the loan in two.
            if (field.unclosed) notes->unclosedQuoteLines.Add(place);
            if (i == 0) mayBeHeader = column != nullptr && !field.text.empty() && field.text == column->Name();
            if (mayBeHeader && column != nullptr && field.text == column->Name()) ++namedCells;
        }
        if (column == nullptr) continue;
        const bool lastColumn = i + 1 == count;
        const bool endsShortLine = field.endsLine && !field.quoted && !lastColumn;
        // "-9999" means an empty cell only in the last input column and in an
        // unquoted field that ends a short line; elsewhere it is a value.
        // Built from its parts: copied whole, the view is loaded as one word
        // from the two halves the splitter has just stored, a stall on
        // every cell of the tape.
        std::string_view text(field.text.data(), field.text.size());
        if ((lastColumn || endsShortLine) && text == kEmptyCell) text = std::string_view();
        const bool whole = column->SetText(text, row);
        if (!notes) continue;
        if (text.empty()) {
            if (ReadsAsNoItem(*column)) notes->NoteEmptyListCell(i, count, place);
        } else if (!whole) {
            NoteCellNotReadWhole(*notes, *column, i, count, place, text);
        }
    }
    if (!notes) return;
    if (fields > notes->widestLine) notes->widestLine = fields;
    if (fields < count) notes->shortLines.Add(place);
    // The last column takes its field up to the next comma; the fields after
    // it are not read.
    const bool more = splitter.HasField();
    if (count > 0 && more) notes->longLines.Add(place);
    if (mayBeHeader && namedCells * 2 > fields + (more ? 1 : 0)) notes->headerLines.Add(place);
    // A quote that opens a field past the last column cuts the line too.
    while (splitter.HasField())
        if (splitter.Next().unclosed) notes->unclosedQuoteLines.Add(place);
}

void DataContainer::ParseInputOverrideRow(std::string_view line, int row, OverrideReadNotes* notes,
                                          std::int64_t place) {
    ApplyOverrideLine(line, row, overriddenInput_, inputFields_, notes, place);
}

void DataContainer::ParseCalculatedOverrideRow(std::string_view line, int row, OverrideReadNotes* notes,
                                               std::int64_t place) {
    ApplyOverrideLine(line, row, overriddenCalculated_, calculatedFields_, notes, place);
}
