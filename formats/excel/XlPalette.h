#pragma once
// The workbook's colours: the PALETTE record and the table that resolves a
// colour index (0-7 fixed colours, 8 on the palette, 0x7FFF automatic) to a
// 0x00BBGGRR value.
#include <cstdint>

#include "formats/excel/XlRecord.h"

// PALETTE (0x0092): the colours of indexes 8 and up.
class XlPalette : public XlRecord
{
public:
    XlPalette() : XlRecord(0x0092, 2, 9), colors(nullptr), count(0), ownsColors(1) {}
    explicit XlPalette(XlHeader& h) : XlRecord(h), colors(nullptr), count(0), ownsColors(1) {}
    ~XlPalette() override { setColors(nullptr, 0); }
    bool accept(XlDataModelVisitor& visitor) override;
    // Owns the array (array new) from now on.
    void takeColors(int32_t* array, short n);
    // Points to an array the caller keeps.
    void setColors(int32_t* array, short n);

    int32_t* colors;
    int16_t count;
    uint8_t ownsColors;
};

class XlColorTable : public XlObject
{
public:
    XlColorTable() : palette(nullptr), paletteCount(0), fixed(nullptr), version(9), isDefault(0) {}
    ~XlColorTable() override;

    // Makes the eight fixed colours.
    void init();
    // The default palette of the version code (56 entries; 47 differs for
    // code 8; 16 entries below 8).
    void setDefault();
    // Owns the array; null installs the default palette.
    void setColors(int32_t* array, unsigned short n);
    // 0 without a palette, else the palette count + 8.
    int16_t getSize() const;
    // 0xFFFFFFFF for the automatic colour and for any index the table does
    // not hold (negative ones included).
    uint32_t getColor(int16_t index) const;
    uint8_t getRed(int16_t index) const { return static_cast<uint8_t>(getColor(index)); }
    uint8_t getGreen(int16_t index) const { return static_cast<uint8_t>(getColor(index) >> 8); }
    uint8_t getBlue(int16_t index) const { return static_cast<uint8_t>(getColor(index) >> 16); }

    int32_t* palette;
    uint16_t paletteCount;
    int32_t* fixed;
    uint8_t version;
    uint8_t isDefault;

private:
    XlColorTable(const XlColorTable&) = delete;
    XlColorTable& operator=(const XlColorTable&) = delete;
};
