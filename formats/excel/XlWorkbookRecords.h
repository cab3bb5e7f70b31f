#pragma once
// Small workbook-level holders: printer driver settings (PLS), a custom
// function category name, print options and records with an empty body.
#include <cstdint>

#include "formats/excel/XlSimpleRecords.h"

class XlString;

// PLS: the environment bit and the driver's settings bytes, kept as read.
class XlPls : public XlRecord
{
public:
    explicit XlPls(XlHeader& header);
    ~XlPls() override;
    bool accept(XlDataModelVisitor& visitor) override;

    // Frees the previous bytes and owns p (array new) of n bytes.
    void setRgb(unsigned char* p, unsigned short n);

    uint32_t environment;
    uint16_t settingsLength;
    unsigned char* settings;

private:
    XlPls(const XlPls&) = delete;
    XlPls& operator=(const XlPls&) = delete;
};

class XlFnGroupName : public XlRecord
{
public:
    explicit XlFnGroupName(XlHeader& header);
    ~XlFnGroupName() override;
    bool accept(XlDataModelVisitor& visitor) override;

    void setCategoryName(XlString* s);

    XlString* categoryName;

private:
    XlFnGroupName(const XlFnGroupName&) = delete;
    XlFnGroupName& operator=(const XlFnGroupName&) = delete;
};

ZV_XL_VALUE_RECORD(XlGridSet, XlFlagRecord, 0x0082, 0)
ZV_XL_VALUE_RECORD(XlPrintSize, XlWordRecord, 0x0033, 0)
ZV_XL_EMPTY_RECORD(XlModify)
ZV_XL_EMPTY_RECORD(XlTemplate)
ZV_XL_EMPTY_RECORD(XlAddIn)
