/*
 * Shares one set of window settings between the file record and the in-memory window, both of
 * which inherit it. Settings can therefore be copied as a whole through the common base, leaving
 * the record or object part alone. The table holds windows by pointer and deletes them when
 * cleared or destroyed.
 */
#pragma once
// Workbook windows: the WINDOW1 record and the windows a workbook keeps.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

// The settings of one workbook window (a new workbook's by default).
struct XlWindowSettings
{
    int16_t selectedTab = 0;
    int16_t x = 0;
    int16_t y = 45;
    int16_t width = 15960;
    int16_t height = 14310;
    uint8_t hidden = 0;
    uint8_t minimised = 0;
    uint8_t horizontalScroll = 1;
    uint8_t verticalScroll = 1;
    uint8_t sheetTabs = 1;
    int16_t firstTab = 0;
    int16_t selectedCount = 1;
    int16_t tabRatio = 600;
};

// WINDOW1 (0x003D), 18 bytes.
class XlWindow1 : public XlRecord, public XlWindowSettings
{
public:
    XlWindow1() : XlRecord(0x003D, 18, 9) {}
    explicit XlWindow1(XlHeader& h) : XlRecord(h) {}
    bool accept(XlDataModelVisitor& visitor) override;
};

class XlDocumentPresentation : public XlObject, public XlWindowSettings
{
public:
    XlDocumentPresentation() { setDefault(); }
    ~XlDocumentPresentation() override {}
    // Assigning a fresh settings object restores each field's initialiser, so a field added to the
    // struct is reset without a change here.
    void setDefault() { static_cast<XlWindowSettings&>(*this) = XlWindowSettings(); }
    void setTabSelectInfo(short selected, short count)
    {
        selectedTab = selected;
        selectedCount = count;
    }
    // Copies the settings only; the XlObject part of the target keeps its state.
    XlDocumentPresentation& operator=(const XlDocumentPresentation& other)
    {
        static_cast<XlWindowSettings&>(*this) = other;
        return *this;
    }
};

class XlDocumentPresentationTable : public XlObject
{
public:
    XlDocumentPresentationTable() : windows(10) {}
    ~XlDocumentPresentationTable() override { clear(); }
    // null throws 1003; a position past the windows 1005.
    void appendDocumentPresentation(XlDocumentPresentation* w);
    XlDocumentPresentation* geDocumentPresentation(unsigned long i) const;
    void clear();
    // One default window.
    void setDefault();

    // Owned: clear deletes each entry, so a window must not be in two tables.
    ChVector<XlDocumentPresentation*> windows;

private:
    // Copying is ruled out because two tables would delete the same windows.
    XlDocumentPresentationTable(const XlDocumentPresentationTable&) = delete;
    XlDocumentPresentationTable& operator=(const XlDocumentPresentationTable&) = delete;
};
