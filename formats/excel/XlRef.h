#pragma once
// Two value objects records embed: a cell range in its two stored forms
// (16-bit columns, 8 bytes; 8-bit columns, 6 bytes) and the 36-byte edition
// section of the publishing records, carried uninterpreted.
#include <cstdint>

class XlRef
{
public:
    XlRef() : firstRow(-1), lastRow(-1), firstColumn(-1), lastColumn(-1), byteColumns(false) {}
    explicit XlRef(bool shortForm)
        : firstRow(-1), lastRow(-1), firstColumn(-1), lastColumn(-1), byteColumns(shortForm)
    {
    }
    virtual ~XlRef() {}

    // Bytes the stored form takes.
    unsigned getStoredSize() const { return byteColumns ? 6u : 8u; }

    int16_t firstRow;
    int16_t lastRow;
    int16_t firstColumn;
    int16_t lastColumn;
    bool byteColumns;
};

class XlSec
{
public:
    XlSec()
        : version(1), kind(0), mode(0), modificationDate(0), sectionId(0), referenceConstant(0), alias(0),
          subPart(0), nextSection(-1), controlBlock(0), referenceNumber(0)
    {
    }
    virtual ~XlSec() {}

    static constexpr unsigned kStoredSize = 36;

    uint8_t version;
    uint8_t kind;
    int16_t mode;
    int32_t modificationDate;
    int32_t sectionId;
    int32_t referenceConstant;
    int32_t alias;
    int32_t subPart;
    int32_t nextSection;
    int32_t controlBlock;
    int32_t referenceNumber;
};
