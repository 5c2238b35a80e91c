#pragma once
// The two pool checks of the US model stop a run with these error objects.
// They are thrown by pointer (heap objects); main logs their message.

#include <string>

#include "engine/country_registry.h"

class MinLoanCountException : public ModelRunStop {
public:
    const char* what() const noexcept override { return Text(); }
    std::string Message() const override { return Text(); }

private:
    // 0x92 is the right single quotation mark of the Windows-1252 code page,
    // which analysts' logs carry.
    static const char* Text() {
        return "Unable to create Pool Memo report. The pool doesn\x92t meet the minimum loan count "
               "requirements";
    }
};

class SameFofException : public ModelRunStop {
public:
    const char* what() const noexcept override { return Text(); }
    std::string Message() const override { return Text(); }

private:
    static const char* Text() {
        return "Unable to create Pool Memo report. Too many loans with similar attributes";
    }
};
