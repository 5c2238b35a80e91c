/*
 * Gives a test its own directory under the system's temporary one, and writes and reads whole
 * files in binary mode, so that carriage returns and line feeds reach the test unchanged. The
 * object owns the directory and everything put in it, hence no copies: two owners would delete the
 * same tree.
 */
#pragma once
// A fresh folder for one unit test, removed with the object, and small file
// helpers. Only the tests include this.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace partell_test {

class TestFolder {
public:
    TestFolder() {
        std::random_device rd;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto p = std::filesystem::temp_directory_path() /
                           ("partell_unit_" + std::to_string(rd()));
            // False means the name is already taken, so another random one is tried; other
            // failures throw.
            if (std::filesystem::create_directory(p)) {
                path_ = p;
                return;
            }
        }
        throw std::runtime_error("cannot create a test folder");
    }
    ~TestFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace partell_test
