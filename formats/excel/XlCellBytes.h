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

} // namespace XlCellBytes
