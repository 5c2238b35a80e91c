#pragma once
// The HTML documentation of the transformation rules and the fields, written
// as a side effect of reading the configuration when a marker file
// "AUDIT_DEVELOPER" or "AUDIT_ANALYST" is in the working directory. The
// document is one of the run's output files (core/commit/run_files.h): it takes its
// name with the run's other files, or is kept incomplete with them.

#include <memory>
#include <string>
#include <string_view>

#include "core/commit/run_files.h"

class DocumentationWriter {
public:
    // The text and a line end, when the documentation is on. The first call
    // of the process tests the marker files and writes the document's head.
    static void WriteLine(const std::string& text);
    // WriteLine of the text followed by "<BR>".
    static void WriteLineBr(const std::string& text);
    // Closes the previous section (unless this is the first) and opens a new
    // one with the title.
    static void WriteHeading(const std::string& title);

    // The run's files, which the document joins when it is started; none
    // (null) writes no document. A document started before is left to the
    // files it joined, and nothing more is written to it.
    static void Attach(lumo::files::RunFiles* files);

    // Forgets the writer, so that the next write tests the marker files again
    // and starts a new document. The program never calls it; tests do.
    static void Reset();

    const std::string& FileName() const { return fileName_; }

private:
    DocumentationWriter(std::string fileName, bool developer);
    static DocumentationWriter* Instance();
    void WriteHead(const std::string& heading);
    void Put(const std::string& text);

    std::string fileName_;
    lumo::files::OutputFile* file_ = nullptr;  // one of files_; null when it could not be made
    [[maybe_unused]] bool developer_ = false;
    bool enabled_ = false;

    static std::unique_ptr<DocumentationWriter> instance_;
    static lumo::files::RunFiles* files_;
    static bool off_;
    static bool firstHeading_;
};

// Text from the configuration made safe for HTML: "&", "<", ">", '"' and "'"
// become entities; plain codes come out unchanged.
std::string HtmlEscape(std::string_view text);
