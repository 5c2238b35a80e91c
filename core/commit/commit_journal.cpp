#include "core/commit/commit_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string_view>

#include "core/commit/disk_steps.h"

namespace lumo::files {

namespace {

constexpr std::string_view kHeader = "lumo commit journal 1";

// Tabs and line ends would cut a line of the journal; names may hold them.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '%') out += "%25";
        else if (c == '\t') out += "%09";
        else if (c == '\n') out += "%0A";
        else out += c;
    }
    return out;
}

std::string Unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const std::string_view code = text.substr(i + 1, 2);
            if (code == "25") out += '%';
            else if (code == "09") out += '\t';
            else if (code == "0A") out += '\n';
            else out += text.substr(i, 3);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string IdentityText(const FileIdentity& identity) {
    if (!identity.known) return "-";
    return std::to_string(identity.device) + ":" + std::to_string(identity.number);
}

bool ReadIdentity(std::string_view text, FileIdentity& identity) {
    identity = {};
    if (text == "-") return true;
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const auto device = std::from_chars(text.data(), text.data() + colon, identity.device);
    const auto number = std::from_chars(text.data() + colon + 1, text.data() + text.size(), identity.number);
    if (device.ec != std::errc() || device.ptr != text.data() + colon || number.ec != std::errc() ||
        number.ptr != text.data() + text.size())
        return false;
    identity.known = true;
    return true;
}

// The tab-separated fields of a line.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool Exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

FileIdentity IdentityAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
}

FileIdentity IdentityOf(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
}

std::string EncodeJournal(const Journal& journal) {
    std::string text(kHeader);
    text += "\npoint\t" + Escaped(journal.pointPath) + "\t" + IdentityText(journal.point) + "\n";
    for (const JournalStep& step : journal.steps)
        text += "step\t" + Escaped(step.name) + "\t" + Escaped(step.aside) + "\t" + IdentityText(step.moved) + "\n";
    for (const std::string& name : journal.obsolete) text += "obsolete\t" + Escaped(name) + "\n";
    if (journal.done) text += DoneMark();
    return text;
}

std::string DoneMark() { return "done\n"; }

Journal DecodeJournal(const std::string& text) {
    Journal journal;
    std::string_view rest(text);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // A line without its end was cut short: it and what follows are none.
        if (end == std::string_view::npos) break;
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (first) {
            if (line != kHeader) return {};
            first = false;
            continue;
        }
        const std::vector<std::string_view> fields = Fields(line);
        if (fields[0] == "point" && fields.size() == 3) {
            journal.pointPath = Unescaped(fields[1]);
            if (!ReadIdentity(fields[2], journal.point)) break;
        } else if (fields[0] == "step" && fields.size() == 4) {
            JournalStep step;
            step.name = Unescaped(fields[1]);
            step.aside = Unescaped(fields[2]);
            if (step.name.empty() || !ReadIdentity(fields[3], step.moved)) break;
            journal.steps.push_back(std::move(step));
        } else if (fields[0] == "obsolete" && fields.size() == 2) {
            journal.obsolete.push_back(Unescaped(fields[1]));
        } else if (line == "done") {
            journal.done = true;
        } else {
            break;
        }
    }
    return journal;
}

ReplayOutcome Replay(const std::string& folder, const Journal& journal) {
    ReplayOutcome outcome;
    // Without the done mark, the renames were not all known to be on disk:
    // the commit point in place stands for them only where every file moved
    // in holds its name, whatever order the disk kept them in.
    bool stands = journal.done || (journal.point.known && IdentityAt(journal.pointPath) == journal.point);
    for (const JournalStep& step : journal.steps)
        if (!journal.done && step.moved.known && IdentityAt(Join(folder, step.name)) != step.moved) stands = false;
    if (stands) {
        for (const JournalStep& step : journal.steps) {
            if (step.aside.empty()) continue;
            const std::string aside = Join(folder, step.aside);
            if (::unlink(aside.c_str()) != 0 && errno != ENOENT) outcome.whole = false;
        }
        for (const std::string& name : journal.obsolete) ::unlink(Join(folder, name).c_str());
        return outcome;
    }
    for (auto step = journal.steps.rbegin(); step != journal.steps.rend(); ++step) {
        const std::string target = Join(folder, step->name);
        const std::string aside = step->aside.empty() ? std::string() : Join(folder, step->aside);
        if (!aside.empty() && Exists(aside)) {
            // Whatever stands at the name now is the stopped run's new file.
            if (Rename(aside, target) == 0) {
                outcome.putBack.push_back(target);
            } else {
                outcome.notPutBack.push_back(target + " (previous copy " + aside + ")");
                outcome.whole = false;
            }
        } else if (aside.empty() && step->moved.known && IdentityAt(target) == step->moved) {
            // A new file where there was none: the name is empty again.
            if (::unlink(target.c_str()) == 0) {
                outcome.putBack.push_back(target);
            } else {
                outcome.whole = false;
            }
        }
    }
    SyncFolder(folder);
    return outcome;
}

}  // namespace lumo::files
