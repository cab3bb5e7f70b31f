/*
 * Encodes single modifiers into a byte buffer, low byte first, so the result does not depend on
 * the host's byte order. The fixed-size forms lay the operand out directly after the opcode, while
 * the colour form leaves the operand to WrdRecordWriter. Sizes are the same in the measuring and
 * the writing pass, which lets a caller size its buffer first.
 */
#include "formats/word/WrdSprmWriter.h"

#include "formats/word/WrdRecordWriter.h"

namespace {

// Storing byte by byte also allows odd addresses: 0x1234 becomes 34 12.
void put16(char* at, uint16_t v)
{
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}

} // namespace

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, char value, bool write)
{
    if (write) {
        put16(at, opcode);
        at[2] = value;
    }
    return 3;
}

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, char first, char second, bool write)
{
    if (write) {
        put16(at, opcode);
        at[2] = first;
        at[3] = second;
    }
    return 4;
}

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, uint16_t value, bool write)
{
    if (write) {
        put16(at, opcode);
        put16(at + 2, value);
    }
    return 4;
}

// The cast picks the uint16_t overload and keeps the bits, so -2 is stored as FE FF.
uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, int16_t value, bool write)
{
    return writeSprm(at, opcode, static_cast<uint16_t>(value), write);
}

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, char first, uint16_t second, bool write)
{
    if (write) {
        put16(at, opcode);
        at[2] = first;
        put16(at + 3, second);
    }
    return 5;
}

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, uint16_t first, uint16_t second, bool write)
{
    if (write) {
        put16(at, opcode);
        put16(at + 2, first);
        put16(at + 4, second);
    }
    return 6;
}

// The low word goes first: 0x12345678 becomes 78 56 34 12, the same as one little-endian long.
uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, int32_t value, bool write)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return writeSprm(at, opcode, static_cast<uint16_t>(v & 0xFFFF), static_cast<uint16_t>(v >> 16), write);
}

uint32_t WrdSprmWriter::writeSprm(char* at, uint16_t opcode, const CsColour& colour, bool write)
{
    if (write)
        put16(at, opcode);
    return 2 + WrdRecordWriter::writeBuffer(colour, write ? at + 2 : nullptr, write);
}

// The returned 3 leaves out the operand, whose size the caller has to add.
uint32_t WrdSprmWriter::writeSprmVar(char* at, uint16_t opcode, unsigned char length, bool write)
{
    if (write) {
        put16(at, opcode);
        at[2] = static_cast<char>(length);
    }
    return 3;
}
