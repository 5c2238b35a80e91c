#pragma once
// The result document: the configuration document with the counts, row
// numbers and findings of the data pass inserted next to the settings they
// belong to.

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "core/commit/run_files.h"
#include "tapevet/field_types.h"

class FieldDef;
class TapeEngine;

// Parses the configuration again, inserts the results and saves the document
// among the run's `files`, closed, to be committed last of them. A result
// document that cannot be written is an error, not a success.
int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath,
                        const std::string& configPath, lumo::files::RunFiles& files);
// The same for a document alone: it takes its name when written.
int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath,
                        const std::string& configPath);

// Whether `resultPath` holds a file that a run may not replace by its result
// document: a regular file, not empty, whose root element is not that of
// the configuration `configPath` (as every result document's is). False for
// a missing path, a folder, a device, and when the configuration's root
// cannot be read (the run then writes no result document).
bool HoldsOtherThanAResultDocument(const std::string& resultPath, const std::string& configPath);

// The document with pretty printing; 0 on success, -1 when the serialiser
// fails (its message goes to standard error).
int SerialiseResultDocument(xercesc::DOMDocument* document, std::string& text);

// The writers, one per kind of insertion.
class ResultWriter {
public:
    explicit ResultWriter(const TapeEngine& engine) : engine_(engine) {}

    void AppendCountAndRows(xercesc::DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                            Severity severity);
    void AppendListFieldErrors(xercesc::DOMElement* element, std::int32_t count, const std::vector<std::int32_t>& rows,
                               const FieldDef& field);
    void AppendIncorrectFieldCount(xercesc::DOMElement* section, const std::string& message,
                                   const std::vector<std::int32_t>& rows);
    void WriteFieldResults(xercesc::DOMElement* section);
    // The faults of whole rows (TapeEngine::RowFindings), after the fields
    // of the first section: per row finding its text as "ExceptionMessage"
    // and its row as "ExceptionMessageRowNumber", at most MaxDetailErrors of
    // them (at least one), then, when there were more, an
    // "ExceptionMessage" that says how many more.
    void AppendRowFindings(xercesc::DOMElement* section);
    // The warnings of whole rows (TapeEngine::RowWarnings), after the
    // faults: as above, "WarningMessage" and "WarningMessageRowNumber", at
    // most MaxDetailWarnings of them.
    void AppendRowWarnings(xercesc::DOMElement* section);
    // Rule positions run on over every section of the same severity.
    void AppendBusinessRuleResults(xercesc::DOMElement* section, Severity severity);

private:
    const TapeEngine& engine_;
    std::size_t transformationPosition_ = 0;
    std::size_t businessPosition_[kSeverityCount] = {0, 0, 0};
    bool rowFindingsWritten_ = false;
    bool rowWarningsWritten_ = false;
};
