#pragma once
// The shared string table: the SST record as read (its counts and the
// stream positions of its parts, never its strings), EXTSST with its
// buckets, the LABELSST cell, and the container of strings.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlString;

// SST (0x00FC).
class XlSst : public XlRecord
{
public:
    XlSst() : XlRecord(0x00FC, 8, 9) { setDefaults(); }
    explicit XlSst(XlHeader& h) : XlRecord(h) { setDefaults(); }
    ~XlSst() override { setContent(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Appends a part [position, position + length).
    void registerTablePart(long position, long length);
    // Points to body bytes (after the counts) owned elsewhere.
    void setContent(unsigned char* p, unsigned short n);

    uint32_t totalCount;
    uint32_t uniqueCount;
    ChVector<long> parts; // start and end of each part, alternating
    unsigned char* content;
    uint16_t contentLength;
    uint8_t ownsContent;
    int32_t firstPosition; // the SST's header
    int32_t endPosition;   // past the last CONTINUE of the table

private:
    void setDefaults();
};

// EXTSST (0x00FF): where every n-th string begins.
class XlExtSst : public XlRecord
{
public:
    struct XlSstInf
    {
        uint32_t position;
        uint16_t offset;
        uint16_t reserved;
    };

    XlExtSst() : XlRecord(0x00FF, 2, 9), buckets(nullptr), bucketCount(0), bucketSize(0) {}
    explicit XlExtSst(XlHeader& h) : XlRecord(h), buckets(nullptr), bucketCount(0), bucketSize(0) {}
    ~XlExtSst() override { setBucketCount(0); }
    bool accept(XlDataModelVisitor& visitor) override;
    void setBuckets(const XlSstInf* array, unsigned short n);
    // n zeroed buckets.
    void setBucketCount(unsigned short n);
    // 1005 past the buckets.
    XlSstInf& getBucket(unsigned short i);

    XlSstInf* buckets;
    uint16_t bucketCount;
    uint16_t bucketSize;
};

// LABELSST (0x00FD): a cell showing a shared string, 10 bytes.
class XlLabelSst : public XlRecord
{
public:
    XlLabelSst() : XlRecord(0x00FD, 10, 9), index(0), row(0), column(0), xf(0) {}
    explicit XlLabelSst(XlHeader& h) : XlRecord(h), index(0), row(0), column(0), xf(0) {}
    bool accept(XlDataModelVisitor& visitor) override;

    int32_t index;
    uint16_t row;
    int16_t column;
    int16_t xf;
};

class XlStringTable : public XlObject
{
public:
    XlStringTable() : documentCount(0), windowMode(0), windowSize(0), windowStart(0), strings(10) {}
    ~XlStringTable() override { clear(); }

    // Owns the string; null throws 1003.
    void append(XlString* s);
    // 1005 at or past the strings held.
    XlString* getString(unsigned long position) const;
    // The document's count in window mode, else the strings held.
    unsigned long getDocumentStringCount() const;
    void reserve(unsigned long n);
    void clear();
    uint32_t size() const { return strings.m_count; }

    uint32_t documentCount;
    uint8_t windowMode;
    uint32_t windowSize;
    uint32_t windowStart;
    ChVector<XlString*> strings;

private:
    XlStringTable(const XlStringTable&) = delete;
    XlStringTable& operator=(const XlStringTable&) = delete;
};
