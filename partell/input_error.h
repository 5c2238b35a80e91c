#pragma once
// An input that Partell cannot split as it is: the text names the file, and
// the line where the fault lies.

#include <stdexcept>

class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
