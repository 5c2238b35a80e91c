#pragma once
// Compiled regular expressions of the transformation catalogue.
//
// The patterns are written in ECMAScript syntax and run on PCRE2 with its JIT:
// the standard library's engine recurses once per character and overflows the
// stack on the long cells a tape may hold. The options below make PCRE2 agree
// with ECMAScript on what the catalogue uses: "." matches neither carriage
// return nor line feed, "$" only at the very end, "^" only at the start, and
// matching works on bytes (no UTF mode), so "\d" is the ten ASCII digits.

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Capture groups of a match, as views into the subject. Group 0 is the whole
// match; a group that did not take part, or one beyond the pattern's groups,
// reads as the empty text.
class RegexGroups {
public:
    static constexpr std::size_t kMaxGroups = 16;

    std::string_view operator[](std::size_t k) const { return k < count_ ? groups_[k] : std::string_view(); }
    std::size_t Count() const { return count_; }
    bool Matched() const { return count_ > 0; }

private:
    friend class TransformationRegex;
    std::array<std::string_view, kMaxGroups> groups_{};
    std::size_t count_ = 0;
};

class TransformationRegex {
public:
    // An empty regex: matches nothing and is never run (the callers test
    // Empty() first).
    TransformationRegex() = default;
    // Compiles `pattern`; throws std::runtime_error with PCRE2's error text
    // (and the offset) when it does not compile.
    explicit TransformationRegex(const std::string& pattern);

    bool Empty() const { return !code_; }
    const std::string& Pattern() const { return pattern_; }

    // True when the whole subject matches (ECMAScript regex_match).
    bool FullMatch(std::string_view subject) const;
    // Searches the subject for the first, leftmost match (ECMAScript
    // regex_search) and fills `groups`; false and no groups when none.
    bool Search(std::string_view subject, RegexGroups& groups) const;

private:
    struct Code;
    std::string pattern_;
    std::shared_ptr<const Code> code_;  // shared by every copy; compiled once
};
