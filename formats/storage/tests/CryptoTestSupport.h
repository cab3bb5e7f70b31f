#pragma once
// Small helpers shared by the cryptography tests: hex text and the tables
// written by make_crypto_tables.py.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace crypto_test {

typedef std::vector<unsigned char> Bytes;

inline Bytes FromHex(const std::string& hex)
{
    Bytes out;
    if (hex == "-")
        return out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string ToHex(const unsigned char* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

inline Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The lines of a table under tests/data, each split at spaces.
inline std::vector<std::vector<std::string>> ReadTable(const std::string& name)
{
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/formats/storage/tests/data/" + name);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> row;
        std::string f;
        while (fields >> f)
            row.push_back(f);
        if (!row.empty())
            rows.push_back(row);
    }
    return rows;
}

} // namespace crypto_test
