#include "config/secure_model_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Secured files delivered so far were produced with this key; a deployment
// that has its own key sets LUMO_SECURE_MODEL_KEY instead.
constexpr const char* kDefaultSecureModelKey = "qvbrtmlkzhxw";

}  // namespace

std::string SecureModelKey() {
    const char* setting = std::getenv("LUMO_SECURE_MODEL_KEY");
    if (setting && *setting) return setting;
    return kDefaultSecureModelKey;
}

std::string ReadModelSecureFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    if (file) content << file.rdbuf();
    return UnscrambleModelSecureFile(content.str(), SecureModelKey());
}

std::string UnscrambleModelSecureFile(const std::string& bytes, const std::string& key) {
    std::string result = bytes;
    if (key.empty()) return result;
    std::size_t j = 0;
    for (char& byte : result) {
        byte = static_cast<char>(byte ^ key[j]);
        if (++j == key.size()) j = 0;
    }
    return result;
}
