#pragma once
// The CP array of a PLC, and its variant for the header and footer positions.
#include "formats/word/WrdObject.h"
#include "foundation/containers/ChVector.h"

#include <cstdint>

class WrdCPTable : public WrdObject
{
public:
    WrdCPTable() : cps(10) {}
    ~WrdCPTable() override;
    WrdCPTable& operator=(const WrdCPTable& other);
    virtual WrdCPTable* clone() const;

    // Replaces a CP; 1005 past the end.
    void setCP(uint32_t i, int32_t cp);

    ChVector<int32_t> cps;

private:
    WrdCPTable(const WrdCPTable&) = delete;
};

// The entries of the header and footer table: six separators, then six per section.
enum CPTableHeadersEnums : int32_t
{
    eFootnoteSeparator = 0,
    eFootnoteContinuationSeparator = 1,
    eFootnoteContinuationNotice = 2,
    eEndnoteSeparator = 3,
    eEndnoteContinuationSeparator = 4,
    eEndnoteContinuationNotice = 5,
    eEvenPageHeader = 6,
    eOddPageHeader = 7,
    eEvenPageFooter = 8,
    eOddPageFooter = 9,
    eFirstPageHeader = 10,
    eFirstPageFooter = 11,
};

class WrdCPTableHeaders : public WrdCPTable
{
public:
    WrdCPTableHeaders() {}
    WrdCPTableHeaders* clone() const override;

    // 1005 when the index lies past the table.
    int32_t getStartCP(CPTableHeadersEnums kind, uint16_t section) const;
    int32_t getNumberOfCharacters(CPTableHeadersEnums kind, uint16_t section) const;
    uint16_t getNumberOfSections() const;

private:
    static uint32_t indexOf(CPTableHeadersEnums kind, uint16_t section);
};

// For sorting records that begin with a signed 32-bit CP.
int CPCompare(const void* a, const void* b);
