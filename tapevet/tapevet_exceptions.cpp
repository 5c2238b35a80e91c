/*
 * Puts the text of a Tapevet error together once, at construction, so that what() only hands out a
 * stored string and the detail stays readable on its own.
 */
#include "tapevet/tapevet_exceptions.h"

#include <string>
#include <utility>

// text_ is declared before detail_ and so is built first: it reads `detail` before the move
// empties it. Swapping the two fields in the class would lose the end of the text.
TapevetException::TapevetException(const std::string& className, const std::string& message,
                                   std::string detail)
    : text_("class " + className + " - " + message + "\n--> " + detail), detail_(std::move(detail)) {}

MapMultiEntryException::MapMultiEntryException(const std::string& fieldCode)
    : TapevetException("MapMultiEntryException", "You cannot define twice the same field code", fieldCode) {}

WrongFormatException::WrongFormatException(const std::string& dataPath)
    : TapevetException("WrongFormatException", "Wrong format exception", dataPath) {}

TransformRuleException::TransformRuleException(const std::string& ruleOrPattern)
    : TapevetException("TransformRuleException", "With TransformationRule", ruleOrPattern) {}

// Builds the detail only; the constructor it delegates to adds class name and message.
TransformRuleException::TransformRuleException(const std::string& rule, const std::string& field, int line,
                                               const std::string& sameButCase)
    : TransformRuleException(rule + " is no transformation rule (" + field +
                             (line > 0 ? ", line " + std::to_string(line) : "") + ")" +
                             (sameButCase.empty() ? "" : " (" + sameButCase + " differs only in letter case)")) {}
