#pragma once
// Writers of the records of a Word document. The value records (colours,
// date-times, shadings, borders) follow the measure-then-write convention:
// each returns its size and writes only when write is true. The records of
// the file's core (FIB, text, pages, bin tables, PLCs) are written at the
// stream's current position; a table writer given an FCLCB sets its offset
// to where the table begins and its length to the bytes written.
#include "formats/word/WrdFileInformationBlock.h"

#include <cstdint>
#include <vector>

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
class WrdStyle;
class WrdStyleSheet;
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
class WrdAnnotationDateTimeTable;
class WrdAnnotationReferenceDescriptor;
class WrdAnnotationReferenceDescriptorTable;
class WrdFormFieldBinaryData;
class WrdNoteReferencePositionTable;
class WrdXmlSchema;
class WrdXmlSchemaTable;
class WrdFileShapeAddress;
class WrdFileShapeAddressTable;
class WrdPictureProperties;
class WrdCustomization;
class WrdDocumentProperties;
class WrdRoutingSlip;
class WrdUserRestrictionTable;
class WrdVariableTable;
class WrdVersionInfoTable;
class WrdWorkBookTable;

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
    // The 68-byte picture header (cbHeader always 68).
    void write(const WrdPictureProperties& properties, SsrwOOStream& stream);
    // One 26-byte FSPA; every FSPA of a table, whose bytes are added to the
    // entry's lcb (the CPs were written before them).
    void write(const WrdFileShapeAddress& address, SsrwOOStream& stream);
    void write(const WrdFileShapeAddressTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdTextBoxStory& story, SsrwOOStream& stream);
    // A BKD of 6 bytes per descriptor; adds the bytes to the entry's length.
    void write(const WrdBreakDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // A piece table of one piece covering all the text (and the extra
    // paragraph mark); unicode false stores the text as 8-bit.
    void writeDefaultClx(const WrdFileInformationBlock& fib, WrdFileInformationBlock::FCLCB& entry,
                         SsrwOOStream& stream, bool unicode);
    // The count (32-bit when wide, else 16-bit), the units, a 16-bit 0.
    void writeString(const CsString& text, bool wide, uint32_t count, SsrwOOStream& stream);

    // Notes and annotations. The note reference PLC: the CPs, the limit
    // CP, the FRDs; sets the entry.
    void write(const WrdNoteReferencePositionTable& table, WrdFileInformationBlock::FCLCB& entry,
               SsrwOOStream& stream);
    // Every 30-byte author descriptor; adds the bytes to the entry's length.
    void write(const WrdAnnotationReferenceDescriptorTable& table, WrdFileInformationBlock::FCLCB& entry,
               SsrwOOStream& stream);
    // Initials past the 9 characters the field holds are cut to 9.
    void write(const WrdAnnotationReferenceDescriptor& descriptor, SsrwOOStream& stream);
    // The 18-byte extra records: each DTTM and 14 zero bytes; sets the entry.
    void write(const WrdAnnotationDateTimeTable& table, WrdFileInformationBlock::FCLCB& entry,
               SsrwOOStream& stream);

    // A form-field data block at the stream's position (returned in offset):
    // a raw block byte for byte, a hyperlink as a header and hyperlink object
    // whose lcb is patched at the end.
    void write(const WrdFormFieldBinaryData& data, SsrwOOStream& stream, uint32_t& offset);
    // The custom XML schema list; sets the entry. A name of more than 65,535
    // units throws 18.
    void write(const WrdXmlSchemaTable& table, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdXmlSchema& schema, SsrwOOStream& stream);

    // ---- Document-level records ----
    // Each writes at the stream's position and sets the entry; a record with
    // nothing to hold (no raw customization, no recipients, no variables,
    // ranges, versions or subdocuments) writes nothing and gets length 0.
    // The DOP: the stored bytes (or zeros) with the modelled fields laid
    // over them, 616 bytes.
    void write(const WrdDocumentProperties& dop, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // The raw record, its offset pairs pointing at its new place.
    void write(const WrdCustomization& c, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdRoutingSlip& slip, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdVariableTable& variables, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    void write(const WrdVersionInfoTable& versions, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // 1005 when an entry has no position.
    void write(const WrdWorkBookTable& workbooks, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream);
    // The user map, the start positions and the sorted end positions.
    void write(const WrdUserRestrictionTable& restrictions, WrdFileInformationBlock::FCLCB& map,
               WrdFileInformationBlock::FCLCB& starts, WrdFileInformationBlock::FCLCB& ends, SsrwOOStream& stream);

    // The stored forms themselves.
    static std::vector<unsigned char> recordBytes(const WrdDocumentProperties& dop);
    static std::vector<unsigned char> recordBytes(const WrdRoutingSlip& slip);
    static std::vector<unsigned char> recordBytes(const WrdVariableTable& variables);
    static std::vector<unsigned char> recordBytes(const WrdVersionInfoTable& versions);
    static std::vector<unsigned char> recordBytes(const WrdWorkBookTable& workbooks);
    // The three records of the protection ranges: map, starts, ends.
    static void recordBytes(const WrdUserRestrictionTable& restrictions, std::vector<unsigned char>& map,
                            std::vector<unsigned char>& starts, std::vector<unsigned char>& ends);
    // The style sheet: the header (a sheet read from a file keeps its other
    // header bytes), then every slot. A negative limit means none; a style
    // that does not fit what is left of it is written empty.
    void write(WrdStyleSheet& sheet, WrdFileInformationBlock::FCLCB& entry, SsrwOOStream& stream, int32_t limit);
    // One description: 0 for a style not defined, else cbStd, the fixed part
    // of the base size (18 bytes or more, over what the reader kept of it),
    // writeBuffer's bytes and what the reader kept after the groups.
    void write(WrdStyle& style, SsrwOOStream& stream, int32_t& limit, uint16_t baseSize = 18);
    // The name and the groups; the size. Writing without a buffer: 1004.
    uint32_t writeBuffer(WrdStyle& style, char* at, bool write);
    // The groups of the style's type, each padded to an even size, with the
    // revision block and the previous definition of a revised style.
    uint32_t writeUPXs(WrdStyle& style, char* at, bool write);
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
