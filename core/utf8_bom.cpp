#include "core/utf8_bom.h"

namespace lumo::files {

std::size_t Utf8BomLength(std::string_view text) { return text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0; }

void SkipUtf8Bom(std::FILE* file) {
    if (!file) return;
    char start[3];
    const std::size_t n = std::fread(start, 1, sizeof start, file);
    if (Utf8BomLength(std::string_view(start, n)) == 0) std::rewind(file);
}

}  // namespace lumo::files
