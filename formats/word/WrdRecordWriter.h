#pragma once
// Writers of the value records (colours, date-times, shadings, borders),
// in the measure-then-write convention: each returns its size and writes
// only when write is true. The record writers of the document come later.
#include <cstdint>

class CsColour;
class SsrwOOStream;
class WrdBorder;
class WrdDateTime;
class WrdShading;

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
};
