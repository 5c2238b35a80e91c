#pragma once
// Tapevet's own errors. Their text reads "<class name> - <message>\n--> <detail>";
// analysts' tools match the class names as the Windows build printed them
// ("class MapMultiEntryException"), so the names are written out by hand
// instead of coming from the platform's type information.

#include <exception>
#include <string>

class TapevetException : public std::exception {
public:
    ~TapevetException() override = default;
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& Detail() const { return detail_; }

protected:
    TapevetException(const std::string& className, const std::string& message, std::string detail);

private:
    std::string text_;
    std::string detail_;
};

// A field code defined twice.
class MapMultiEntryException : public TapevetException {
public:
    explicit MapMultiEntryException(const std::string& fieldCode);
};

// A data file that is not a CSV file.
class WrongFormatException : public TapevetException {
public:
    explicit WrongFormatException(const std::string& dataPath);
};

// An unknown transformation rule name, or a rule pattern that does not compile.
class TransformRuleException : public TapevetException {
public:
    explicit TransformRuleException(const std::string& ruleOrPattern);
    // A rule the configuration switches on that does not exist, with where it
    // stands: "<rule> is no transformation rule (<field>, line <n>)"; the line
    // is left out when it is 0 (unknown). `sameButCase`, when not empty, is
    // the rule the name spells in another letter case: " (<it> differs only
    // in letter case)" follows.
    TransformRuleException(const std::string& rule, const std::string& field, int line,
                           const std::string& sameButCase = {});
};
