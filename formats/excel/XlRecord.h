#pragma once
// The base of every BIFF record object and the small classes every record
// table builds on: the header, the generic record that carries an id without
// a class of its own, the CONTINUE record, the owning record collection, a
// run of copied stream bytes, the reader's mark and a formula token.
#include <cstdint>

#include "formats/common/OcMark.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/containers/CsSimpleHeapVector.h"

class XlDataModelVisitor;

// The header of one record: body length, record id and the version code of
// the layout the body follows (0 unknown, 2, 4, 8 BIFF5/7, 9 BIFF8).
class XlHeader
{
public:
    XlHeader() : length(0), type(0), version(0) {}
    XlHeader(short t, unsigned long l, unsigned char v)
        : length(static_cast<uint32_t>(l)), type(t), version(v)
    {
    }
    XlHeader(const XlHeader&) = default;
    XlHeader& operator=(const XlHeader&) = default;
    virtual ~XlHeader() {}

    uint32_t length;
    int16_t type;
    uint8_t version;
};

// Root of the model objects that are not records (tables, rows, cells ...).
class XlObject : public ChAutoPointable
{
public:
    ~XlObject() override {}
};

class XlRecord : public ChAutoPointable
{
public:
    // The 16-bit length is widened with its sign: -1 gives 0xFFFFFFFF.
    XlRecord(short type, short length, unsigned char version);
    explicit XlRecord(XlHeader& header) : m_header(header) {}
    ~XlRecord() override {}

    XlHeader* getHeader() const { return const_cast<XlHeader*>(&m_header); }
    // Copies only the header.
    XlRecord& operator=(const XlRecord& other)
    {
        m_header = other.m_header;
        return *this;
    }
    // Calls the visitor's overload for the record's own class.
    virtual bool accept(XlDataModelVisitor& visitor) = 0;

protected:
    XlRecord(const XlRecord& other) : ChAutoPointable(), m_header(other.m_header) {}
    XlHeader m_header;
};

// A record of an id without a class of its own: its id lives in recordType,
// its header type is 0, and its body travels unchanged.
class XlGenericRecord : public XlRecord
{
public:
    XlGenericRecord(short type, short length, unsigned char version);
    explicit XlGenericRecord(XlHeader& header);
    ~XlGenericRecord() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Frees the previous body and owns p (array new) of n bytes.
    void takeContents(unsigned char* p, unsigned long n);

    int16_t recordType;
    unsigned char* contents;
    uint32_t contentsLength;
};

// A CONTINUE record held on its own (ordinary continuations are joined).
class XlContinue : public XlRecord
{
public:
    explicit XlContinue(XlHeader& header);
    ~XlContinue() override;

    bool accept(XlDataModelVisitor& visitor) override;
    // Owns p from now on (the previous owned buffer is freed).
    void takeContent(unsigned char* p, unsigned short n);
    // Points to p, owned elsewhere (the previous owned buffer is freed).
    void setContent(unsigned char* p, unsigned short n);

    unsigned char* content;
    uint16_t contentLength;
    uint8_t ownsContent;
};

// An owning list of records in the order of appending.
class XlCollection : public XlObject
{
public:
    XlCollection() : records(10) {}
    ~XlCollection() override {}

    // Owns the record; null throws 1004.
    void append(XlRecord* record);

    CsSimpleHeapVector<XlRecord> records;
};

// A run of workbook-stream bytes copied through unchanged.
class XlBinaryData : public XlObject
{
public:
    XlBinaryData() : streamOffset(0), limit(0), firstRecordType(0) {}
    ~XlBinaryData() override {}

    OcBinaryData data;
    uint32_t streamOffset;
    uint32_t limit;
    int16_t firstRecordType;
};

// The spreadsheet reader's mark: one workbook-stream position.
class XlMark : public OcMark
{
public:
    XlMark() : position(0) {}
    ~XlMark() override {}

    uint32_t position;
};

// One formula token as the token parser builds it; its values are byte
// buffers made with array new, owned by the token.
class XlPtg
{
public:
    XlPtg() : values(nullptr), valueCount(0), tokenId(0), kind(3) {}
    virtual ~XlPtg() { setValue(nullptr, 0); }

    // Frees each of the old valueCount buffers and the old array, then holds
    // the new array of unsigned char* buffers and its count.
    void setValue(void* array, long count);

    unsigned char** values;
    int32_t valueCount;
    uint8_t tokenId;
    uint8_t kind;

private:
    XlPtg(const XlPtg&) = delete;
    XlPtg& operator=(const XlPtg&) = delete;
};
