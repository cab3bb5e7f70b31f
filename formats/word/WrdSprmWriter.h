#pragma once
// Writes one modifier: the opcode word, then the operand. Every form returns
// its size and writes only when write is true (the measuring pass passes
// false and may pass a null destination).
#include <cstdint>

class CsColour;

class WrdSprmWriter
{
public:
    static uint32_t writeSprm(char* at, uint16_t opcode, char value, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, char first, char second, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, uint16_t value, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, int16_t value, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, char first, uint16_t second, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, uint16_t first, uint16_t second, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, int32_t value, bool write);
    static uint32_t writeSprm(char* at, uint16_t opcode, const CsColour& colour, bool write);
    // The opcode and the length byte of a variable-length modifier; the
    // caller writes the operand after it. Returns 3.
    static uint32_t writeSprmVar(char* at, uint16_t opcode, unsigned char length, bool write);
};
