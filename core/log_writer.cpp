#include "core/log_writer.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <locale>
#include <regex>
#include <sstream>

#include "core/debug_log.h"
#include "core/timestamp.h"

namespace rmbs::logWriter {

namespace {

std::shared_ptr<Writer>& ProcessWriter() {
    static std::shared_ptr<Writer> writer;
    return writer;
}

std::string FormatNumber(double value) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    s << value;
    return s.str();
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

Writer::Writer(const std::string& path, const std::string& name)
    : path_(path), name_(name.empty() ? path : name), stream_(path, std::ios::out | std::ios::trunc) {
    if (!stream_.is_open()) {
        std::cout << std::strerror(errno) << std::endl;
        throw "LOG FILE NOT OPENED";
    }
}

Writer::~Writer() {
    if (stream_.is_open()) {
        stream_.flush();
        stream_.close();
    }
}

void CreateWriter(const std::string& path, const std::string& name) {
    auto& writer = ProcessWriter();
    if (writer) return;
    const std::tm local = LocalNow();
    writer = std::make_shared<Writer>(path, name);
    if (DebugLogEnabled) {
        char dateText[64];
        // The C library's fixed date form, which carries its own line feed.
        std::strftime(dateText, sizeof dateText, "%a %b %e %H:%M:%S %Y\n", &local);
        WriteLine(writer->Name());
        WriteLine(dateText);
        WriteLine("");
        WriteLine("<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>\n");
    } else {
        Write(Timestamp());
    }
}

void OpenLog(const std::string& path, const std::string& name) { CreateWriter(path.empty() ? "log.csv" : path, name); }

bool LooksLikeRunLog(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The first lines are short; a file of another kind may have no line end.
    std::string lines[5];
    for (std::string& line : lines) {
        char c;
        while (line.size() < 4096 && in.get(c) && c != '\n') line.push_back(c);
    }
    static const std::regex timestamp(R"(\d{4}-\d{1,2}-\d{1,2} \d{1,2}:\d{1,2}:\d.*)");
    static const std::regex classicDate(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d{2}:\d{2}:\d{2} \d{4})");
    if (std::regex_match(lines[0], timestamp)) return true;
    return std::regex_match(lines[1], classicDate) && lines[2].empty() && lines[3].empty() &&
           lines[4] == "<TIME>,<MODE>,<FILE>,<LINE>,<COMMENTARY>";
}

std::shared_ptr<Writer> GetWriter(const std::string& path) {
    CreateWriter(path);
    return ProcessWriter();
}

std::shared_ptr<Writer> CurrentWriter() { return ProcessWriter(); }

void Write(const std::string& text) {
    if (!ProcessWriter()) CreateWriter("log.csv");
    auto& stream = ProcessWriter()->Stream();
    if (!stream.is_open()) return;
    stream << text;
    stream.flush();
}

void WriteLine(const std::string& text) {
    if (!ProcessWriter()) CreateWriter("log.csv");
    auto& stream = ProcessWriter()->Stream();
    if (!stream.is_open()) return;
    stream << text << std::endl;
    stream.flush();
}

void WriteNumber(double value) { Write(FormatNumber(value)); }

void WriteLineNumber(double value) { WriteLine(FormatNumber(value)); }

std::string Timestamp() { return ::Timestamp(); }

}  // namespace rmbs::logWriter
