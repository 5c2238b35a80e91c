#pragma once
// The result document: the configuration document as the reading took it
// (tapevet/read_elements.h), with the counts, row numbers and findings of
// the data pass inserted into the very elements they belong to.

#include <xercesc/dom/DOMDocument.hpp>

#include <cstdint>
#include <string>

#include "core/commit/run_files.h"

// Fills the document the reading kept (Settings().configuration), once, and
// saves it among the run's `files`, closed, to be committed last of them. A
// result document that cannot be written is an error, not a success.
int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath,
                        lumo::files::RunFiles& files);
// The same for a document alone: it takes its name when written.
int WriteResultDocument(std::uint32_t rows, std::uint64_t sizeBytes, const std::string& resultPath);

// Whether `resultPath` holds a file that a run may not replace by its result
// document: a regular file, not empty, whose root element is not that of
// the configuration `configPath` (as every result document's is). False for
// a missing path, a folder, a device, and when the configuration's root
// cannot be read (the run then writes no result document).
bool HoldsOtherThanAResultDocument(const std::string& resultPath, const std::string& configPath);

// The document with pretty printing; 0 on success, -1 when the serialiser
// fails (its message goes to standard error).
int SerialiseResultDocument(xercesc::DOMDocument* document, std::string& text);
