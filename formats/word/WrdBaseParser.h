#pragma once
// Readers of the value records that modifiers and tables carry: colours,
// date-times, shadings and borders. Each buffer reader is given the bytes
// available and leaves its target untouched (answering false) when they are
// fewer than the record; a null buffer throws 1004 (2001 for BRC80).
#include <cstdint>

class CsColour;
class CsString;
class SsrwOOStream;
class WrdAutoNumberLevelDescriptor;
class WrdBorder;
class WrdDateTime;
class WrdDropCap;
class WrdLineSpaceDescriptor;
class WrdNumberRevisionMarkData;
class WrdOutlineListData;
class WrdShading;

class WrdBaseParser
{
public:
    WrdBaseParser() {}
    virtual ~WrdBaseParser();

    // COLORREF, 4 bytes: alpha = 255 - fAuto byte.
    bool parseBuffer(CsColour& colour, const unsigned char* buffer, uint32_t size) const;
    // DTTM, 4 bytes, not validated.
    bool parseBuffer(WrdDateTime& dateTime, const unsigned char* buffer, uint32_t size) const;
    // DTTM from a stream, validated: an impossible field makes all six 0.
    void parseStream(WrdDateTime& dateTime, SsrwOOStream& stream) const;
    // SHD, 10 bytes; the colour indices are left.
    bool parseBuffer(WrdShading& shading, const unsigned char* buffer, uint32_t size) const;
    // SHD80, 2 bytes.
    bool parseSHD80(WrdShading& shading, const unsigned char* buffer, uint32_t size) const;
    // BRC, 8 bytes, no nil test; the colour index is left.
    bool parseBuffer(WrdBorder& border, const unsigned char* buffer, uint32_t size) const;
    // BRC, 8 bytes; a second double word of all ones makes the type nil (253).
    bool parseBRMayBeNill(WrdBorder& border, const unsigned char* buffer, uint32_t size) const;
    // BRC80, 4 bytes; both words 0xFFFF make only the type nil (253).
    bool parseBRC80(WrdBorder& border, const unsigned char* buffer, uint32_t size) const;
    void parseBRC80(WrdBorder& border, SsrwOOStream& stream) const;
    // BRC70, 4 bytes, and BRC10, 2 bytes: the older forms, read only.
    bool parseBRC70(WrdBorder& border, const unsigned char* buffer, uint32_t size) const;
    bool parseBRC10(WrdBorder& border, const unsigned char* buffer, uint32_t size) const;

    // The records of paragraph and section modifiers. The texts of ANLD, OLST
    // and NUMRM are read as all 32 units, zero units included.
    // DCS, 2 bytes: kind in bits 0-2, lines in bits 3-7; the high byte is ignored.
    bool parseBuffer(WrdDropCap& dropCap, const unsigned char* buffer, uint32_t size) const;
    // LSPD, 4 bytes.
    bool parseBuffer(WrdLineSpaceDescriptor& lineSpace, const unsigned char* buffer, uint32_t size) const;
    // ANLV, 16 bytes.
    bool parseANLV80(WrdAutoNumberLevelDescriptor& level, const unsigned char* buffer, uint32_t size) const;
    // NUMRM, 128 bytes.
    bool parseBuffer(WrdNumberRevisionMarkData& numberRevision, const unsigned char* buffer, uint32_t size) const;
    // OLST, 212 bytes: nine ANLVs, the restart flag and the text.
    bool parseOLST80(WrdOutlineListData& outline, const unsigned char* buffer, uint32_t size) const;
    // 32 UTF-16 units.
    static void parseText32(CsString& text, const unsigned char* buffer);

private:
    static void applyBRC80(WrdBorder& border, uint16_t first, uint16_t second);
    static void applyDTTM(WrdDateTime& dateTime, uint16_t first, uint16_t second);
};
