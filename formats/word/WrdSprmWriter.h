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

// The running end of a modifier group being measured (write false, the
// destination may be null) or written.
class WrdGrpprlOut
{
public:
    WrdGrpprlOut(char* at, bool write) : m_at(at), m_write(write), m_size(0) {}
    char* here() const { return m_at ? m_at + m_size : nullptr; }
    bool write() const { return m_write; }
    void add(uint32_t n) { m_size += n; }
    uint32_t size() const { return m_size; }

    // A modifier with a byte, word or long operand (the value's low bits).
    void byte(uint16_t opcode, unsigned value)
    {
        add(WrdSprmWriter::writeSprm(here(), opcode, static_cast<char>(value & 0xFFu), m_write));
    }
    void word(uint16_t opcode, unsigned value)
    {
        add(WrdSprmWriter::writeSprm(here(), opcode, static_cast<uint16_t>(value & 0xFFFFu), m_write));
    }
    void dword(uint16_t opcode, int32_t value) { add(WrdSprmWriter::writeSprm(here(), opcode, value, m_write)); }
    // The opcode and length byte of a variable-length modifier.
    void var(uint16_t opcode, unsigned char length)
    {
        add(WrdSprmWriter::writeSprmVar(here(), opcode, length, m_write));
    }
    void rawByte(unsigned value)
    {
        if (m_write)
            *here() = static_cast<char>(value & 0xFFu);
        add(1);
    }
    void rawWord(unsigned value)
    {
        rawByte(value);
        rawByte(value >> 8);
    }
    void rawDword(int32_t value)
    {
        const uint32_t v = static_cast<uint32_t>(value);
        rawWord(v & 0xFFFFu);
        rawWord(v >> 16);
    }

private:
    char* m_at;
    bool m_write;
    uint32_t m_size;
};
