#pragma once
#include <fstream>
#include <iterator>
#include <string>

namespace zutiltest {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zutiltest
