#pragma once
// A sheet's auto filter: FILTERMODE, AUTOFILTERINFO and one AUTOFILTER per
// filtered column, each with up to two conditions (DOPER) or a top-N setting.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlString;

class XlDoper : public XlObject
{
public:
    XlDoper() : valueType(0), comparison(2), number(0.0), stringLength(0), string(nullptr), isError(0), value(0) {}
    ~XlDoper() override;

    void setString(XlString* s);

    static constexpr unsigned kSize = 10;

    uint32_t valueType; // 0 none, 2 RK, 4 IEEE, 6 string, 8 boolean or error, 12 blanks, 14 non-blanks
    uint32_t comparison;
    double number;
    uint8_t stringLength;
    XlString* string;
    uint8_t isError;
    uint8_t value;

private:
    XlDoper(const XlDoper&) = delete;
    XlDoper& operator=(const XlDoper&) = delete;
};

class XlAutoFilterData : public XlObject
{
public:
    XlAutoFilterData()
        : columnIndex(0), joinOr(0), firstSimple(0), secondSimple(0), topN(0), top(0), percent(0), topNCount(0),
          firstCondition(nullptr), secondCondition(nullptr)
    {
    }
    ~XlAutoFilterData() override;

    void setFirstCondDoper(XlDoper* d);
    void setSecondCondDoper(XlDoper* d);
    // 24 plus each condition's string without its count.
    unsigned short getPersistLength() const;
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

    uint16_t columnIndex;
    uint8_t joinOr;
    uint8_t firstSimple;
    uint8_t secondSimple;
    uint8_t topN;
    uint8_t top;
    uint8_t percent;
    uint16_t topNCount;
    XlDoper* firstCondition;
    XlDoper* secondCondition;

private:
    XlAutoFilterData(const XlAutoFilterData&) = delete;
    XlAutoFilterData& operator=(const XlAutoFilterData&) = delete;
};

// AUTOFILTER: both a record and the filter's criterion; it is owned and
// deleted as a record (XlRecord*) or as filter data, never as a bare
// ChAutoPointable, which both bases derive from.
class XlAutoFilter : public XlRecord, public XlAutoFilterData
{
public:
    explicit XlAutoFilter(XlHeader& header) : XlRecord(header), tail(nullptr), tailLength(0) {}
    ~XlAutoFilter() override { takeTail(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;

    // The filter's length plus the bytes kept after its strings.
    unsigned short getPersistLength() const
    {
        return static_cast<unsigned short>(XlAutoFilterData::getPersistLength() + tailLength);
    }
    // Frees the previous bytes and owns p (array new) of n bytes.
    void takeTail(unsigned char* p, uint16_t n);

    // Bytes some writers leave after the strings, written back as read.
    unsigned char* tail;
    uint16_t tailLength;

private:
    XlAutoFilter(const XlAutoFilter&) = delete;
    XlAutoFilter& operator=(const XlAutoFilter&) = delete;
};

class XlAutoFilterInfo : public XlRecord
{
public:
    XlAutoFilterInfo() : XlRecord(0x009D, 2, 9), dropDownCount(0) {}
    explicit XlAutoFilterInfo(XlHeader& header) : XlRecord(header), dropDownCount(0) {}
    ~XlAutoFilterInfo() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    int16_t dropDownCount;
};

class XlFilterMode : public XlRecord
{
public:
    XlFilterMode() : XlRecord(0x009B, 0, 9) {}
    explicit XlFilterMode(XlHeader& header) : XlRecord(header) {}
    ~XlFilterMode() override {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlAutoFilterTable : public XlObject
{
public:
    XlAutoFilterTable() : dropDownCount(0), filterMode(0), filters(10) {}
    ~XlAutoFilterTable() override { clear(); }

    // Null throws 1003; past the count 1005.
    void appendAutoFilter(XlAutoFilter* f);
    XlAutoFilter* getAutoFilter(unsigned long i);
    void clear();

    int16_t dropDownCount;
    uint8_t filterMode;
    ChVector<XlAutoFilter*> filters;

private:
    XlAutoFilterTable(const XlAutoFilterTable&) = delete;
    XlAutoFilterTable& operator=(const XlAutoFilterTable&) = delete;
};
