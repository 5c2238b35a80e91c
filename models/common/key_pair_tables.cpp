/*
 * Reads the value of an external table line as a number and files cells under one joined text key.
 */
#include "models/common/key_pair_tables.h"

#include <type_traits>
#include <variant>

#include "core/int_text.h"

double LargeValueNumber(const LargeAssumptionValue& value) {
    return std::visit(
        [](const auto& v) -> double {
            // This has to be decided at compile time: the cast in the other branch would not
            // compile for a std::string.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return AtofLike(v);
            else
                return static_cast<double>(v);
        },
        value);
}

void StoreKeyPairCell(TextDoubleMap* table, const std::string& key1, const std::string& key2, double value) {
    if (table != nullptr) (*table)[key1 + "." + key2] = value;
}
