#pragma once
// Builds small Windows metafiles record by record for the player tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace wmftest {

struct Wmf
{
    std::vector<unsigned char> bytes;

    void put16(uint32_t v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void put32(uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    }
    Wmf& placeable(int16_t l, int16_t t, int16_t r, int16_t b, uint16_t inch)
    {
        put32(0x9AC6CDD7u);
        put16(0);
        for (int16_t v : {l, t, r, b})
            put16(uint16_t(v));
        put16(inch);
        put32(0);
        put16(0);
        return *this;
    }
    // The standard header; the file size is fixed by finish().
    Wmf& header(uint16_t objects = 8)
    {
        m_header = bytes.size();
        put16(1);
        put16(9);
        put16(0x300);
        put32(0);
        put16(objects);
        put32(0);
        put16(0);
        return *this;
    }
    // A record of the function with 16-bit parameters as given (WMF order).
    Wmf& rec(uint16_t function, std::initializer_list<int32_t> params)
    {
        put32(uint32_t(3 + params.size()));
        put16(function);
        for (int32_t v : params)
            put16(uint16_t(v));
        return *this;
    }
    Wmf& eof() { return rec(0, {}); }
    std::vector<unsigned char> finish()
    {
        std::vector<unsigned char> b = bytes;
        const uint32_t words = uint32_t((b.size() - m_header) / 2);
        for (int i = 0; i < 4; ++i)
            b[m_header + 6 + i] = static_cast<unsigned char>(words >> (8 * i));
        return b;
    }

private:
    size_t m_header = 0;
};

} // namespace wmftest
