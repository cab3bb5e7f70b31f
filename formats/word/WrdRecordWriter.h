#pragma once
// Writers of the records of a Word document. The value records (colours,
// date-times, shadings, borders) follow the measure-then-write convention:
// each returns its size and writes only when write is true. The records of
// the file's core (FIB, text, pages, bin tables, PLCs) are written at the
// stream's current position; a table writer given an FCLCB sets its offset
// to where the table begins and its length to the bytes written.
#include "formats/word/WrdFileInformationBlock.h"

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
class WrdBinTable;
class WrdDocumentFileRecord;
class WrdEmbeddedTTFRecordTable;
class WrdFontFamilyName;
class WrdFontFamilyNameTable;
class WrdListFormat;
class WrdListFormatOverride;
class WrdListFormatOverrideTable;
class WrdListFormatTable;
class WrdListLevelFormat;
class WrdListLevelFormatOverride;
class WrdBookmarkFirstDescriptorTable;
class WrdFieldDescriptor;
class WrdFieldDescriptorTable;
class WrdStringTable;
class WrdStringWithDataTable;
class WrdBreakDescriptorTable;
class WrdCPTable;
class WrdFormattedDiskPage;
class WrdSectionDescriptor;
class WrdSectionDescriptorTable;
class WrdText;
class WrdTextBoxStory;
class WrdTextBoxStoryTable;

class WrdRecordWriter
{
public:
    WrdRecordWriter();
    ~WrdRecordWriter();
    WrdRecordWriter(const WrdRecordWriter&) = delete;
    WrdRecordWriter& operator=(const WrdRecordWriter&) = delete;

    // The FIB, then cswNew 2 and nFibNew, then zeros to the next multiple of
    // 512. fcMin is stored as the start of the text less 512.
    void write(const WrdFileInformationBlock& fib, SsrwOOStream& stream);
    // The UTF-16 characters of a text at the file offset of their document
    // CP, padding with zeros up to it; 2005 when the stream is already past
    // it, 1004 for a text without characters.
    void write(const WrdText& text, const WrdFileInformationBlock& fib, SsrwOOStream& stream);
    // Zero bytes, at most 256 at a time, until the position reaches n.
    void padTo(uint32_t n, SsrwOOStream& stream);
    // The page's 512 bytes at the next multiple of 512.
    void write(const WrdFormattedDiskPage& page, SsrwOOStream& stream);
    // count + 1 FCs, then count page numbers, all 32-bit.
    void write(const WrdBinTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdCPTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // The start CPs, the upper limit, then a Sed per section; nothing for
    // a table without sections.
    void write(const WrdSectionDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
               SsrwOOStream& stream);
    // A Sed of 12 bytes.
    void write(const WrdSectionDescriptor& descriptor, SsrwOOStream& stream);
    // The FTXBXS of every entry; adds the bytes to the entry's length.
    void write(const WrdTextBoxStoryTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdTextBoxStory& story, SsrwOOStream& stream);
    // A BKD of 6 bytes per descriptor; adds the bytes to the entry's length.
    void write(const WrdBreakDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // A piece table of one piece covering all the text (and the extra
    // paragraph mark); unicode false stores the text as 8-bit.
    void writeDefaultClx(const WrdFileInformationBlock& fib, WrdFileInformationBlock::FCLCB& entry,
                         SsrwOOStream& stream, bool unicode);
    // The count (32-bit when wide, else 16-bit), the units, a 16-bit 0.
    void writeString(const CsString& text, bool wide, uint32_t count, SsrwOOStream& stream);

    // Lists, overrides, fonts, embedded-font records and the document file
    // record. The list table's entry covers the count and the LSTFs; the
    // levels follow it. A list without levels throws 2000 after the LSTFs.
    void write(const WrdListFormatTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdListFormat& list, SsrwOOStream& stream);
    // An LVL; modifier groups over 255 bytes throw 2001 before anything is
    // written.
    void write(const WrdListLevelFormat& level, SsrwOOStream& stream);
    void write(const WrdListFormatOverrideTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdListFormatOverride& entry, SsrwOOStream& stream);
    void write(const WrdListLevelFormatOverride& entry, SsrwOOStream& stream);
    void write(const WrdFontFamilyNameTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // An FFN; one that would pass 255 bytes drops its alternate name, then
    // cuts its name.
    void write(const WrdFontFamilyName& font, SsrwOOStream& stream);
    void write(const WrdEmbeddedTTFRecordTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdDocumentFileRecord& record, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // A plain string table: each string's characters (its last unit, the
    // terminating zero, is not written) after their 16-bit count.
    void write(const WrdStringTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // A string table with data, always in the UTF-16 form; an entry with
    // less data than the table's size is filled with zeros. Counts a 16-bit
    // field cannot hold: 2001.
    void write(const WrdStringWithDataTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // One FLD, 2 bytes.
    void write(const WrdFieldDescriptor& descriptor, SsrwOOStream& stream);
    // The FLDs or BKFs of a PLC; adds the bytes to the entry's length.
    void write(const WrdFieldDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdBookmarkFirstDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
               SsrwOOStream& stream);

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

private:
    int32_t m_version;
    unsigned char* m_pScratch; // only while padTo runs
};
