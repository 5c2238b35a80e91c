/*
 * Turns values into spectrum bands and cells into text, the item-name read falling back on the
 * printed text for columns without a list, so both share one buffer per thread.
 */
#include "models/common/cell_reads.h"

#include <string>

#include "core/data_field_columns.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"
#include "engine/algo_step_checks.h"

double BandID(const SpectrumClass* spectrum, std::string_view name, double value, int row) {
    return BoundSpectrum(spectrum, name, row).GetBandID(value);
}

int Band(const SpectrumClass* spectrum, std::string_view name, double value, int row) {
    return TruncatedIndex(BandID(spectrum, name, value, row));
}

std::string_view PrintedText(const DataFieldBase& column, int row) {
    if (column.TypeCode() == DataFieldType::kText) return static_cast<const DataFieldText&>(column).GetTextRef(row);
    // One buffer per thread: the steps run on many loans in parallel loops.
    thread_local std::string buffer;
    // Without clearing, the appended value would follow the text of the previous call.
    buffer.clear();
    column.AppendText(row, buffer);
    return buffer;
}

std::string_view ItemText(const DataFieldBase& column, int row) {
    // Tested first, since an empty list cell would otherwise still be looked up by its code.
    if (column.IsNull(row)) return {};
    if (column.TypeCode() == DataFieldType::kList) {
        const auto& list = static_cast<const DataFieldList&>(column);
        if (list.list_ != nullptr) return list.list_->GetNameOfValue(list.GetInt(row));
    }
    return PrintedText(column, row);
}
