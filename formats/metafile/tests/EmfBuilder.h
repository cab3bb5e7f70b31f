#pragma once
// Builds small enhanced metafiles record by record for the player tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace emftest {

struct Emf
{
    std::vector<unsigned char> bytes;

    void put32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    void put16(uint16_t v)
    {
        bytes.push_back(static_cast<unsigned char>(v));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    }
    void set32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
    // An 88-byte header: frame in 0.01 mm on a reference device of 96 pixels
    // per inch (so a frame of 2540 is 96 pixels), the given handle count.
    Emf& header(int32_t l = 0, int32_t t = 0, int32_t r = 2540, int32_t b = 2540, uint16_t handles = 8,
                uint32_t records = 0)
    {
        put32(1);
        put32(88);
        for (int32_t v : {0, 0, 96, 96, l, t, r, b})
            put32(uint32_t(v));
        put32(0x464D4520u);
        put32(0x10000);
        put32(0); // byte count, fixed by finish()
        put32(records);
        put16(handles);
        put16(0);
        put32(0); // description length
        put32(0); // description offset
        put32(0); // palette entries
        for (uint32_t v : {960u, 960u, 254u, 254u})
            put32(v);
        return *this;
    }
    // A record of the type with 32-bit fields; size = 8 + 4 x fields.
    Emf& rec(uint32_t type, std::initializer_list<uint32_t> fields)
    {
        put32(type);
        put32(uint32_t(8 + 4 * fields.size()));
        for (uint32_t v : fields)
            put32(v);
        return *this;
    }
    // A record with raw bytes after type and size.
    Emf& raw(uint32_t type, const std::vector<unsigned char>& body)
    {
        put32(type);
        put32(uint32_t(8 + body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    Emf& eof() { return rec(14, {0, 16, 20}); }
    std::vector<unsigned char> finish()
    {
        if (bytes.size() >= 52)
            set32(48, uint32_t(bytes.size()));
        return bytes;
    }
};

} // namespace emftest
