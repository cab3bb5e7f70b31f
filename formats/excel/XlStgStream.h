#pragma once
// Drawing data spread over host records, presented as one logical stream.
// A workbook keeps each OfficeArt drawing in host records (MSODRAWINGGROUP,
// MSODRAWING, MSODRAWINGSELECTION, HFPICTURE) with continuation records, and
// in a sheet the data of one shape is followed by that shape's OBJ (and TXO,
// IMDATA or a chart substream) before the drawing goes on. The reading
// stream joins the payloads and skips everything else; the writing stream
// cuts what is written into a host record and its continuations. The
// logical position of the first data byte equals its file position; later
// positions fall behind by the headers and records skipped.
#include <cstdint>
#include <vector>

#include "formats/storage/SsrwOOStream.h"

enum XlHostEnums : int32_t
{
    kXlHostNone = 0,
    kXlHostDrawingGroup = 235,
    kXlHostDrawing = 236,
    kXlHostDrawingSelection = 237,
    kXlHostHFPicture = 2150
};

// Writes a logical stream into host records. Every record but the last is
// full (8224 data bytes, 8210 for HFPICTURE), so record k's header lies
// 8228 bytes after record k-1's. A boundary is crossed only when more bytes
// follow; writing again over bytes already written steps over the headers
// that lie between them.
class XlWriteStgStream : public SsrwOOStream
{
public:
    XlWriteStgStream();
    ~XlWriteStgStream() override;

    // The target must stand right after the first host record's header (and
    // prefix); host type 0, no target or a position inside the first header
    // throw 3002. The caller writes that first header.
    void start(SsrwOOStream* target, XlHostEnums hostType);
    // Puts the length of the last record written into its header and
    // forgets the target.
    void finish();
    XlHostEnums getHostType() const { return m_hostType; }

    // File position of a logical one, and the room left in its record; a
    // position on a boundary lies at the end of the earlier record.
    uint32_t translateObjMemLocation(uint32_t logical, uint16_t& room) const;
    uint32_t getFilePos(uint32_t logical) const;
    // The inverse; a file position inside a header throws 3002.
    uint32_t translateObjFileLocation(uint32_t filePos) const;
    // Begins the next continuation record at the target's position.
    void writeHostRecordHeader();

    using SsrwOOStream::read;
    using SsrwOOStream::write;
    // From the start only to a positive position, from the current one by
    // any amount, from the end never (3002).
    void seek(int32_t offset, SsrwOOSeekPos origin) override;
    uint32_t getPos() override;
    void read(void* buffer, uint32_t* ioCount) override;
    uint8_t readByte() override;
    int16_t readLEshort() override;
    uint16_t readLEword() override;
    int32_t readLElong() override;
    uint32_t readLEdword() override;
    float readLEfloat() override;
    double readLEdouble() override;
    unsigned short readLEwchar() override;
    void readLEwstring(int32_t* ioCount, unsigned short* out) override;
    void readString(int32_t* ioCount, char* out) override;
    void close(bool ignoreErrors) override;
    void setClass(const _SsrwOO_GUID* clsid) override;
    SsrwOOStgInfo* getInfo() override;
    uint32_t getBytesAvailableToRead() override;
    void write(const void* buffer, uint32_t* ioCount) override;
    void writeByte(unsigned char value) override;
    void writeLEshort(int16_t value) override;
    void writeLEword(uint16_t value) override;
    void writeLElong(int32_t value) override;
    void writeLEdword(uint32_t value) override;
    void writeLEfloat(float value) override;
    void writeLEdouble(double value) override;
    void writeLEwchar(unsigned short value) override;
    void writeLEwstring(const unsigned short* text, int32_t* ioCount) override;

private:
    XlWriteStgStream(const XlWriteStgStream&) = delete;
    XlWriteStgStream& operator=(const XlWriteStgStream&) = delete;

    SsrwOOStream& target() const;
    uint32_t headerSize() const;
    uint32_t fullRoom() const;

    SsrwOOStream* m_target;
    XlHostEnums m_hostType;
    uint16_t m_room;
    // File position of the first record's header; logical position of the
    // first data byte.
    uint32_t m_firstHeader;
    uint32_t m_firstData;
    // Headers written so far (the first included) and the file end reached.
    uint32_t m_recordCount;
    uint32_t m_fileEnd;
};

// Reads the payloads of a drawing's host records as one logical stream.
// Runs of records are mapped as reading reaches them: each run is a host
// record and its continuations; between runs lie the OBJ of the shape
// before, its TXO with text and runs, an IMDATA with its continuations or a
// whole chart substream.
class XlReadStgStream : public SsrwOOStream
{
public:
    XlReadStgStream();
    ~XlReadStgStream() override;

    // Maps the run that begins at the source's position (a host record
    // header); no source or nothing to map throws 3002.
    void start(SsrwOOStream* source);
    void finish();
    // Maps the run of records beginning with the header at the file
    // position: true when mapped (or mapped already).
    bool mapStreamChunk(uint32_t filePos);
    // Maps the next run of the same drawing after the records that follow
    // the last mapped one; false when there is none.
    bool processNextStreamChunk();
    // Logical bytes mapped, less the 8 of a client-text-box piece.
    uint32_t getStreamSize() const;
    // File position of the first mapped header (3002 with nothing mapped).
    uint32_t getStreamLocation() const;
    uint32_t getStreamMaxFileOffset() const;
    uint32_t getStart() const { return m_start; }
    uint32_t getEnd() const { return m_end; }
    XlHostEnums getHostType() const { return m_hostType; }
    bool hasTextBoxPiece() const { return m_textBoxPiece; }
    uint32_t getPieceCount() const { return static_cast<uint32_t>(m_pieces.size()); }

    // Logical to file position and the room there (3002 outside what is
    // mapped); a position on a boundary lies at the end of the earlier
    // record.
    uint32_t translateStreamLocation(uint32_t logical, uint16_t& room) const;
    uint32_t translateStreamFileLocation(uint32_t filePos) const;
    // Moves to the next mapped piece after the current one.
    void readNextHostRecordHeader();

    using SsrwOOStream::read;
    using SsrwOOStream::write;
    // A target past what is mapped maps further runs first.
    void seek(int32_t offset, SsrwOOSeekPos origin) override;
    uint32_t getPos() override;
    void read(void* buffer, uint32_t* ioCount) override;
    uint8_t readByte() override;
    int16_t readLEshort() override;
    uint16_t readLEword() override;
    int32_t readLElong() override;
    uint32_t readLEdword() override;
    float readLEfloat() override;
    double readLEdouble() override;
    unsigned short readLEwchar() override;
    void readLEwstring(int32_t* ioCount, unsigned short* out) override;
    void readString(int32_t* ioCount, char* out) override;
    void close(bool ignoreErrors) override;
    void setClass(const _SsrwOO_GUID* clsid) override;
    SsrwOOStgInfo* getInfo() override;
    uint32_t getBytesAvailableToRead() override;
    void write(const void* buffer, uint32_t* ioCount) override;
    void writeByte(unsigned char value) override;
    void writeLEshort(int16_t value) override;
    void writeLEword(uint16_t value) override;
    void writeLElong(int32_t value) override;
    void writeLEdword(uint32_t value) override;
    void writeLEfloat(float value) override;
    void writeLEdouble(double value) override;
    void writeLEwchar(unsigned short value) override;
    void writeLEwstring(const unsigned short* text, int32_t* ioCount) override;

private:
    XlReadStgStream(const XlReadStgStream&) = delete;
    XlReadStgStream& operator=(const XlReadStgStream&) = delete;

    struct Piece
    {
        uint32_t header;  // file position of the record header
        uint32_t data;    // file position of the first data byte
        uint32_t logical; // logical position of the first data byte
        uint32_t length;  // data bytes
    };

    SsrwOOStream& source() const;
    // Reads the header at a file position: false when the source cannot
    // hold it and its body.
    bool headerAt(uint32_t filePos, uint16_t& type, uint32_t& length) const;
    void moveTo(uint32_t logical);
    // Reads up to n bytes; the count read.
    uint32_t readSome(unsigned char* out, uint32_t n);
    void readExactly(unsigned char* out, uint32_t n);

    SsrwOOStream* m_source;
    XlHostEnums m_hostType;
    uint32_t m_start;
    uint32_t m_end;
    bool m_textBoxPiece;
    std::vector<Piece> m_pieces;
    // The read position: logical, its piece and the room left there.
    uint32_t m_pos;
    uint32_t m_piece;
    uint32_t m_room;
};
