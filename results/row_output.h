#pragma once
// Where the report operators print while they evaluate rows: standard output
// and standard error, or, while an end-of-row pass runs one of its tasks on
// the thread, that task's capture, which the pass writes out afterwards in
// the order of the rows.

#include <ostream>
#include <sstream>

namespace row_output {

struct Capture {
    std::ostringstream out;
    std::ostringstream err;
    bool used = false;  // something was written since the last Clear
    void Clear() {
        out.str(std::string());
        err.str(std::string());
        used = false;
    }
};

std::ostream& Out();
std::ostream& Err();

// While alive, Out and Err of this thread write into the capture.
class Capturing {
public:
    explicit Capturing(Capture& capture);
    ~Capturing();
    Capturing(const Capturing&) = delete;
    Capturing& operator=(const Capturing&) = delete;

private:
    Capture* previous_;
};

}  // namespace row_output
