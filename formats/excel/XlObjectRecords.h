#pragma once
// The records of a sheet's drawing objects: OBJ with its sub-records, TXO
// with the text of a text box or comment, NOTE anchoring a comment to a
// cell, COORDLIST with a polygon's vertices; the note table; and
// XlGraphicsInfo, the reader's summary of one drawing object.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlString;

// OBJ (0x005D). Each sub-record is a generic record holding its id (ft) as
// recordType, its declared size (cb) as the header length and its bytes.
class XlObjBiff8 : public XlRecord
{
public:
    XlObjBiff8();
    explicit XlObjBiff8(XlHeader& header);
    ~XlObjBiff8() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Owns the sub-record; null throws 1003.
    void appendSubRecord(XlGenericRecord* subRecord);
    // 1005 out of range.
    XlGenericRecord* getSubRecord(unsigned long i) const;
    uint32_t getSubRecordCount() const { return m_subRecords.m_count; }
    void clearSubRecords();
    // Forgets every sub-record's bytes without freeing them (another owner
    // holds them now); the lengths stay.
    void releaseSubRecords();
    // Bytes + 4 for each sub-record, in 16 bits.
    uint16_t getPersistLength() const;

    // From the common object sub-record (0x0015); 48 until one is read.
    int32_t objectType;
    uint16_t objectId;
    uint16_t objectFlags;

private:
    ChVector<XlGenericRecord*> m_subRecords;
};

// TXO (0x01B6).
class XlTxo : public XlRecord
{
public:
    XlTxo();
    explicit XlTxo(XlHeader& header);
    ~XlTxo() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setText(XlString* text);
    // Frees the previous bytes and owns p (array new) of n bytes.
    void setFormula(unsigned char* p, unsigned short n);

    XlString* text;
    // 0 none, 1 stacked, 2 counter-clockwise, 3 clockwise.
    int32_t rotation;
    // The file value less 1: 0 top, 1 centre, 2 bottom, 3 justify, 6 distributed.
    int32_t verticalAlignment;
    // The file value (1 left, 2 centred, 3 right, 7 distributed); justify,
    // 4 in the file, is held as 5.
    int32_t horizontalAlignment;
    uint8_t lockText;
    uint16_t reserved;
    uint16_t emptyTextFont;
    uint16_t formulaLength;
    unsigned char* formula;
};

// NOTE (0x001C).
class XlNote : public XlRecord
{
public:
    explicit XlNote(XlHeader& header);
    ~XlNote() override;

    bool accept(XlDataModelVisitor& visitor) override;
    void setAuthor(XlString* author);
    void setComment(XlString* comment);
    // The author's size in the stream + 8, or 10 without an author.
    uint16_t getPersistLength() const;

    // The BIFF8 author; the BIFF8 text is the TXO of the note's object.
    XlString* author;
    // The text of the older layout.
    XlString* comment;
    uint16_t row;
    uint16_t column;
    uint16_t objectId;
    uint8_t shown;
};

// The notes of one sheet.
class XlNoteTable : public XlCollection
{
public:
    XlNoteTable() {}
    ~XlNoteTable() override {}
};

// One vertex of a polygon.
class XlVertex
{
public:
    XlVertex() : x(0), y(0) {}
    virtual ~XlVertex() {}

    uint16_t x;
    uint16_t y;
};

// COORDLIST (0x00A9).
class XlCoordList : public XlRecord
{
public:
    explicit XlCoordList(XlHeader& header);
    ~XlCoordList() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Owns the vertex; null throws 1003.
    void appendVertex(XlVertex* vertex);
    // 1005 out of range.
    XlVertex* getVertex(unsigned long i) const;
    uint32_t getVertexCount() const { return m_vertices.m_count; }
    void clearVertices();

private:
    ChVector<XlVertex*> m_vertices;
};

// One drawing object of a sheet as the reader summarises it: its OBJ
// values and sub-records, its text (TXO), and where its chart substream or
// picture (IMDATA) lies in the stream that was read.
class XlGraphicsInfo : public XlObject
{
public:
    // One OBJ sub-record.
    class XlObjData
    {
    public:
        XlObjData() : subRecordType(0), declaredLength(0), dataLength(0), data(nullptr) {}
        virtual ~XlObjData() { delete[] data; }

        int32_t subRecordType;
        uint16_t declaredLength;
        uint16_t dataLength;
        unsigned char* data;

    private:
        XlObjData(const XlObjData&) = delete;
        XlObjData& operator=(const XlObjData&) = delete;
    };

    XlGraphicsInfo();
    ~XlGraphicsInfo() override;

    // Owns the element; null throws 1003.
    void appendStateElement(XlObjData* element);
    // 1005 out of range.
    XlObjData* getStateElement(unsigned long i) const;
    uint32_t getStateElementCount() const { return m_stateElements.m_count; }
    void clearStateElements();
    void takeText(XlString* text);
    void takeTextFormula(unsigned char* p, unsigned short n);
    // Every default back, except the text's reserved word.
    void clear();

    int32_t objectType;
    uint16_t objectId;
    uint8_t locked;
    uint8_t printable;
    uint8_t flag13;
    uint8_t flag14;
    uint8_t hasText;
    XlString* text;
    int32_t rotation;
    int32_t verticalAlignment;
    int32_t horizontalAlignment;
    uint8_t lockText;
    uint16_t textReserved;
    uint16_t emptyTextFont;
    uint16_t textFormulaLength;
    unsigned char* textFormula;
    int32_t chartOffset;
    int32_t chartLength;
    uint8_t hasPicture;
    int32_t pictureOffset;
    int32_t pictureLength;
    int32_t pictureFormat;
    int32_t pictureEnvironment;

private:
    XlGraphicsInfo(const XlGraphicsInfo&) = delete;
    XlGraphicsInfo& operator=(const XlGraphicsInfo&) = delete;

    ChVector<XlObjData*> m_stateElements;
};
