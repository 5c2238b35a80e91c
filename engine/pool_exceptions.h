#pragma once
// The two pool checks of the US model stop a run with these error objects.
// They are thrown by pointer (heap objects); main logs their message.

#include <exception>
#include <string>

class MinLoanCountException : public std::exception {
public:
    const char* what() const noexcept override { return Text(); }
    virtual std::string Message() const { return Text(); }

private:
    // 0x92 is the right single quotation mark of the Windows-1252 code page,
    // which analysts' logs carry.
    static const char* Text() {
        return "Unable to create Pool Memo report. The pool doesn\x92t meet the minimum loan count "
               "requirements";
    }
};

class SameFofException : public std::exception {
public:
    const char* what() const noexcept override { return Text(); }
    virtual std::string Message() const { return Text(); }

private:
    static const char* Text() {
        return "Unable to create Pool Memo report. Too many loans with similar attributes";
    }
};
