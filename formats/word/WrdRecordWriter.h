#pragma once
// Writers of the value records (colours, date-times, shadings, borders),
// in the measure-then-write convention: each returns its size and writes
// only when write is true. The record writers of the document come later.
#include <cstdint>

class CsColour;
class CsString;
class SsrwOOStream;
class WrdAutoNumberLevelDescriptor;
class WrdAutoNumberListDescriptor;
class WrdBorder;
class WrdDateTime;
class WrdDropCap;
class WrdLineSpaceDescriptor;
class WrdNumberRevisionMarkData;
class WrdOutlineListData;
class WrdShading;
class WrdTabDescriptor;

class WrdRecordWriter
{
public:
    // COLORREF, 4 bytes: the fourth is 255 - alpha.
    static uint32_t writeBuffer(const CsColour& colour, char* at, bool write);
    // DTTM, 4 bytes, each field masked to its width; null with write: 1004.
    static uint32_t writeBuffer(const WrdDateTime& dateTime, char* at, bool write);
    static void write(const WrdDateTime& dateTime, SsrwOOStream& stream);
    // SHD, 10 bytes; null with write: 1004.
    static uint32_t writeBuffer(const WrdShading& shading, char* at, bool write);
    // SHD80, 2 bytes; 0 for the nil pattern.
    static uint32_t writeSHD80(const WrdShading& shading, char* at, bool write);
    // BRC, 8 bytes; a nil border (253 or 255) as all ones; null with write: 1004.
    static uint32_t writeBuffer(const WrdBorder& border, char* at, bool write);
    // BRC80, 4 bytes; 26 as 18, 27 as 17, a nil border as all ones.
    static uint32_t writeBRC80(const WrdBorder& border, char* at, bool write);
    static void writeBRC80(const WrdBorder& border, SsrwOOStream& stream);

    // The records of paragraph and section modifiers; null with write: 1004,
    // except the TBD, whose callers always give a destination. Texts are
    // written as their first 32 units, padded with zero units.
    // TBD, 1 byte: alignment | leader << 3.
    static uint32_t writeBuffer(const WrdTabDescriptor& tab, char* at, bool write);
    // DCS, 2 bytes: kind | lines << 3.
    static uint32_t writeBuffer(const WrdDropCap& dropCap, char* at, bool write);
    // LSPD, 4 bytes.
    static uint32_t writeBuffer(const WrdLineSpaceDescriptor& lineSpace, char* at, bool write);
    // ANLV, 16 bytes; any underline as single, indent and space as 16 bits.
    static uint32_t writeANLV80(const WrdAutoNumberLevelDescriptor& level, char* at, bool write);
    // ANLD, 84 bytes.
    static uint32_t writeANLD80(const WrdAutoNumberListDescriptor& list, char* at, bool write);
    // OLST, 212 bytes; bytes 145-147 of the destination are left as they are.
    static uint32_t writeOLST80(const WrdOutlineListData& outline, char* at, bool write);
    // NUMRM, 128 bytes.
    static uint32_t write(const WrdNumberRevisionMarkData& numberRevision, char* at, bool write);
    // 32 UTF-16 units.
    static void writeText32(const CsString& text, char* at);
};
