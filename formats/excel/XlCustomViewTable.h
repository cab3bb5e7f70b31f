#pragma once
// Custom views: one USERBVIEW per view in the globals, and per sheet a run of
// records from USERSVIEWBEGIN to USERSVIEWEND for each view.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlRef;
class XlString;

class XlUserBView : public XlRecord
{
public:
    explicit XlUserBView(XlHeader& header);
    ~XlUserBView() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setName(XlString* s);
    // Frees the previous array and owns the 16 bytes (array new).
    void setGuid(unsigned char* p);
    uint16_t getOptions() const;
    void setOptions(uint16_t w);

    int32_t values1[2];
    unsigned char* guid;
    int32_t values2[4];
    int16_t value3;
    uint8_t flags[7];    // bits 0-6
    uint32_t twoBits;    // bits 7-8
    uint8_t moreFlags[5]; // bits 10, 11, 13, 14, 15
    int16_t value4;
    uint16_t value5;
    XlString* name;

private:
    XlUserBView(const XlUserBView&) = delete;
    XlUserBView& operator=(const XlUserBView&) = delete;
};

class XlUsersViewBegin : public XlRecord
{
public:
    explicit XlUsersViewBegin(XlHeader& header);
    ~XlUsersViewBegin() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setGuid(unsigned char* p);
    void setTopLeftPaneArea(XlRef* r);
    uint32_t getOptions() const;
    void setOptions(uint32_t w);

    unsigned char* guid;
    int32_t tabIndex;
    int32_t zoom;
    int32_t gridlineColour;
    int32_t selectedPane;
    uint8_t flags[15];     // bits 0-14
    uint8_t bit17, bit18;
    uint8_t twoBits;        // bits 19-20; written as bit 19 when set
    uint8_t bit21, bit24, bit25, bit26;
    XlRef* topLeftPane;
    double horizontalSplit;
    double verticalSplit;
    int16_t rightPaneColumn;
    int16_t bottomPaneRow;

private:
    XlUsersViewBegin(const XlUsersViewBegin&) = delete;
    XlUsersViewBegin& operator=(const XlUsersViewBegin&) = delete;
};

class XlUsersViewEnd : public XlRecord
{
public:
    explicit XlUsersViewEnd(XlHeader& header) : XlRecord(header), flag(0) {}
    ~XlUsersViewEnd() override {}
    bool accept(XlDataModelVisitor& visitor) override;

    uint8_t flag;
};

// The workbook's USERBVIEW records.
class XlCustomViewInfoTable : public XlCollection
{
};

// One view's sheet records, USERSVIEWBEGIN to USERSVIEWEND.
class XlCustomView : public XlCollection
{
};

class XlCustomViewTable : public XlObject
{
public:
    XlCustomViewTable() : views(10) {}
    ~XlCustomViewTable() override { clear(); }

    void clear();
    // Null throws 1003; past the count 1005.
    void append(XlCustomView* v);
    XlCustomView* at(unsigned long i) const;

    ChVector<XlCustomView*> views;

private:
    XlCustomViewTable(const XlCustomViewTable&) = delete;
    XlCustomViewTable& operator=(const XlCustomViewTable&) = delete;
};
