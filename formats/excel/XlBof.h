#pragma once
// The bounds of every substream: BOF, whose id and body length give the
// version code of the substream's records, and EOF.
#include <cstdint>

#include "formats/excel/XlRecord.h"

class XlBof : public XlRecord
{
public:
    XlBof();
    explicit XlBof(XlHeader& header);
    ~XlBof() override {}

    bool accept(XlDataModelVisitor& visitor) override;
    // The version code from the header's id and length, stored in the
    // header: 0x0809 with 16 bytes 9, with 8 bytes 8; 0x0209 / 0x0409 with 6
    // bytes 2 / 4; anything else 0.
    unsigned char verifyExcelVersion();
    // The version code of the records that follow this BOF once it is read:
    // for 0x0809 the version word decides, 0x0600 BIFF8 (9) and 0x0500
    // BIFF5/BIFF7 (8), whatever the body length and the build fields (early
    // BIFF8 writers wrote the 8-byte BOF); otherwise the header's code.
    unsigned char substreamVersion() const;
    // Body bytes for the current version code: 0 gives 4, 2 and 4 give 6, 8
    // gives 8, others 16.
    unsigned long getPersistLength() const;

    uint32_t lowestVersion;
    uint32_t historyFlags;
    uint16_t biffVersion;
    uint32_t substreamType;
    uint16_t build;
    uint16_t year;

private:
    void setDefaults();
};

class XlEof : public XlRecord
{
public:
    XlEof() : XlRecord(0x000A, 0, 9) {}
    explicit XlEof(XlHeader& header) : XlRecord(header) {}
    ~XlEof() override {}

    bool accept(XlDataModelVisitor& visitor) override;
};
