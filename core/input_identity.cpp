#include "core/input_identity.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace input_identity {
namespace {

struct Identity {
    dev_t device = 0;
    ino_t number = 0;
    off_t size = 0;
    struct timespec change {};
};

struct Seen {
    std::mutex lock;
    bool enabled = false;
    std::map<std::string, Identity> files;
};

Seen& TheSeen() {
    static Seen seen;
    return seen;
}

}  // namespace

void Enable() {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    seen.enabled = true;
    seen.files.clear();
}

void Disable() {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    seen.enabled = false;
    seen.files.clear();
}

void Check(const std::string& path, int descriptor) {
    Seen& seen = TheSeen();
    std::lock_guard guard(seen.lock);
    if (!seen.enabled) return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return;
    const Identity now{status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    const auto [first, isNew] = seen.files.emplace(path, now);
    if (isNew) return;
    const Identity& was = first->second;
    const bool sameFile = was.device == now.device && was.number == now.number;
    const bool sameTime = was.change.tv_sec == now.change.tv_sec && was.change.tv_nsec == now.change.tv_nsec;
    if (sameFile && was.size == now.size && sameTime) return;
    std::string what = std::to_string(static_cast<long long>(was.size)) + " bytes when first read, ";
    if (!sameFile)
        what += "another file now";
    else if (was.size != now.size)
        what += std::to_string(static_cast<long long>(now.size)) + " bytes now";
    else
        what += "written again since";
    throw std::runtime_error("Input file " + path + " was changed while the run read it (" + what +
                             "): run again once it is written");
}

}  // namespace input_identity
