#pragma once
// The list files of the configuration: a List whose Items hold an
// ExternalSource takes items from the file "<Code>.csv" of the
// large-assumption folder (whatever the File says), one a line, "name,ID",
// where the ExternalSource stands among the Items. A line is read by the
// rule of every file of the configuration (config/external_table.h): the
// white space around a name or an ID is no part of it, an empty line is
// passed over.
//
// What a file holds that is not read as written is named with the file and
// its lines (config/file_line_findings.h): an ID that is not wholly a whole
// number (read as the number it starts with), an empty name, cells after the
// ID (ignored), a name given again with the same ID. What the list cannot
// take ends the run before any loan, naming the file and the line: a
// missing file ("Cannot open file <path>", as a missing table of a map
// does), a line without an ID that is a whole number (a header line), and
// two items of one name with other IDs, which the configuration's own
// items cannot hold either (config/list_reading.h).

#include <string>
#include <vector>

#include "core/lookup_list.h"

// The list `definition` with the items of its files in their places and its
// externalAfter emptied; `filesRead` takes each file's path. A list without
// an ExternalSource comes back as it is.
ListDefinition WithListFiles(const ListDefinition& definition, const std::string& folder,
                             std::vector<std::string>& filesRead);
