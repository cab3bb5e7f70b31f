#pragma once
// Little-endian stores of record bodies written straight into a buffer: the
// row-block writer and the record visitor encode cell records with them. On
// a little-endian machine a store is a plain copy of the value's bytes.
#include <cstdint>
#include <cstring>

namespace XlCellBytes {

inline void put16(uint8_t* at, uint16_t v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(at, &v, sizeof v);
#else
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
#endif
}

inline void put32(uint8_t* at, uint32_t v)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(at, &v, sizeof v);
#else
    put16(at, static_cast<uint16_t>(v));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
#endif
}

// Row, column and format: the first six bytes of a cell body.
inline void putCell(uint8_t* at, uint16_t row, int16_t column, int16_t xf)
{
    put16(at, row);
    put16(at + 2, static_cast<uint16_t>(column));
    put16(at + 4, static_cast<uint16_t>(xf));
}

// The fixed cell records, header included, encoded at p; each returns the
// end of its record. None is longer than kLongestPlainRecord.
constexpr uint32_t kLongestPlainRecord = 18;

inline uint8_t* numberRecord(uint8_t* p, uint16_t row, int16_t column, int16_t xf, double value)
{
    put16(p, 0x0203);
    put16(p + 2, 14);
    putCell(p + 4, row, column, xf);
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    put32(p + 10, static_cast<uint32_t>(bits));
    put32(p + 14, static_cast<uint32_t>(bits >> 32));
    return p + 18;
}

inline uint8_t* sharedStringRecord(uint8_t* p, uint16_t row, int16_t column, int16_t xf, int32_t index)
{
    put16(p, 0x00FD);
    put16(p + 2, 10);
    putCell(p + 4, row, column, xf);
    put32(p + 10, static_cast<uint32_t>(index));
    return p + 14;
}

inline uint8_t* blankRecord(uint8_t* p, uint16_t row, int16_t column, int16_t xf)
{
    put16(p, 0x0201);
    put16(p + 2, 6);
    putCell(p + 4, row, column, xf);
    return p + 10;
}

inline uint8_t* boolErrRecord(uint8_t* p, uint16_t row, int16_t column, int16_t xf, uint8_t value, bool error)
{
    put16(p, 0x0205);
    put16(p + 2, 8);
    putCell(p + 4, row, column, xf);
    p[10] = value;
    p[11] = error ? 1 : 0;
    return p + 12;
}

} // namespace XlCellBytes
