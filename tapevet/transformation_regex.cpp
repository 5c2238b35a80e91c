#define PCRE2_CODE_UNIT_WIDTH 8
#include "tapevet/transformation_regex.h"

#include <pcre2.h>

#include <stdexcept>

namespace {

// Compile options shared by both forms of a pattern: byte matching, newline
// convention CR, LF or CRLF (so "." stops at either), "$" at the very end only.
constexpr uint32_t kCompileOptions = PCRE2_DOLLAR_ENDONLY;

struct CompileContext {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    CompileContext() { pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF); }
    ~CompileContext() { pcre2_compile_context_free(context); }
};

// Per-thread match state: match data with room for every group the catalogue
// uses, and a JIT stack large enough for backtracking over a 32,000-character
// cell (it grows on demand up to the maximum).
struct MatchState {
    pcre2_match_data* data = pcre2_match_data_create(RegexGroups::kMaxGroups, nullptr);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, 256 * 1024 * 1024, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    MatchState() {
        pcre2_jit_stack_assign(context, nullptr, stack);
        // The interpreter (used where the JIT is unavailable) keeps its
        // backtracking frames on the heap; allow enough for the longest cell.
        pcre2_set_heap_limit(context, 1024 * 1024);  // in KiB: 1 GiB
    }
    ~MatchState() {
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
        pcre2_match_data_free(data);
    }
};

MatchState& State() {
    thread_local MatchState state;
    return state;
}

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0) return "regular expression error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

pcre2_code* Compile(const std::string& pattern, uint32_t options) {
    static const CompileContext context;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     kCompileOptions | options, &error, &offset, context.context);
    if (!code)
        throw std::runtime_error(ErrorText(error) + " at offset " + std::to_string(offset));
    uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    if (captures + 1 > RegexGroups::kMaxGroups) {
        pcre2_code_free(code);
        throw std::runtime_error("too many capture groups");
    }
    // Without JIT support the interpreter runs instead; that is slower but
    // gives the same results, so a failed JIT compile is not an error.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return code;
}

int Run(const pcre2_code* code, std::string_view subject) {
    MatchState& state = State();
    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0,
                         state.data, state.context);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH)
        throw std::runtime_error("regular expression match failed: " + ErrorText(rc));
    return rc;
}

}  // namespace

struct TransformationRegex::Code {
    pcre2_code* whole = nullptr;   // anchored at both ends: the whole value must match
    pcre2_code* search = nullptr;  // unanchored: the first match anywhere
    std::size_t groups = 0;        // capture groups plus the whole match
    ~Code() {
        pcre2_code_free(whole);
        pcre2_code_free(search);
    }
};

TransformationRegex::TransformationRegex(const std::string& pattern) : pattern_(pattern) {
    auto code = std::make_shared<Code>();
    code->whole = Compile(pattern, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
    code->search = Compile(pattern, 0);
    uint32_t captures = 0;
    pcre2_pattern_info(code->search, PCRE2_INFO_CAPTURECOUNT, &captures);
    code->groups = captures + 1;
    code_ = std::move(code);
}

bool TransformationRegex::FullMatch(std::string_view subject) const {
    return code_ && Run(code_->whole, subject) >= 0;
}

bool TransformationRegex::Search(std::string_view subject, RegexGroups& groups) const {
    groups.count_ = 0;
    if (!code_ || Run(code_->search, subject) < 0) return false;
    pcre2_match_data* data = State().data;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const std::size_t count = code_->groups;
    for (std::size_t k = 0; k < count; ++k) {
        PCRE2_SIZE start = ovector[2 * k];
        PCRE2_SIZE end = ovector[2 * k + 1];
        groups.groups_[k] = start == PCRE2_UNSET ? std::string_view() : subject.substr(start, end - start);
    }
    groups.count_ = count;
    return true;
}
