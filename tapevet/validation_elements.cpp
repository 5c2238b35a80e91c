/*
 * Finds a rule element's name in a hash table that is built on the first call and kept for later
 * ones.
 */
#include "tapevet/validation_elements.h"

#include <unordered_map>

FindingKind ValidationElementKind(const std::string& elementName) {
    // The inclusive and exclusive forms of a bound share one kind, so the kind alone does not tell
    // whether the bound itself is allowed.
    static const std::unordered_map<std::string, FindingKind> kinds = {
        {"IsMandatory", finding::Mandatory},
        {"IsUnique", finding::Unique},
        {"IsGreaterThan", finding::GreaterThan},
        {"IsGreaterEqualThan", finding::GreaterEqualThan},
        {"IsLessThan", finding::LessThan},
        {"IsLessEqualThan", finding::LessEqualThan},
        {"IfEmptyOneFieldIsSet", finding::IfEmptyOneFieldIsSet},
        {"IfEmptyOneFieldIsNoSet", finding::IfEmptyOneFieldIsNoSet},
        {"IfNoEmptyOneFieldIsSet", finding::IfNoEmptyOneFieldIsSet},
        {"IfNoEmptyOneFieldIsNoSet", finding::IfNoEmptyOneFieldIsNoSet},
        {"IsIn", finding::IsIn},
        {"MinInclusive", finding::Minimum},
        {"MinExclusive", finding::Minimum},
        {"MaxInclusive", finding::Maximum},
        {"MaxExclusive", finding::Maximum},
    };
    // The match is exact, including upper and lower case.
    const auto it = kinds.find(elementName);
    return it == kinds.end() ? -1 : it->second;
}
