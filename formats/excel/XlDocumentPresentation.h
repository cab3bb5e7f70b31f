#pragma once
// Workbook windows: the WINDOW1 record and the model's list of windows, with
// one default window for a new workbook.
#include <cstdint>

#include "formats/excel/XlRecord.h"
#include "foundation/containers/ChVector.h"

class XlWindow1 : public XlRecord
{
public:
    XlWindow1();
    explicit XlWindow1(XlHeader& header);
    ~XlWindow1() override {}

    bool accept(XlDataModelVisitor& visitor) override;
    // The option word as written: bits 0, 1, 3, 4 and 5.
    uint16_t getOptionWord() const;
    void setOptionWord(uint16_t word);

    int16_t selectedTab;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    uint8_t hidden;
    uint8_t minimised;
    uint8_t horizontalScrollBar;
    uint8_t verticalScrollBar;
    uint8_t sheetTabs;
    int16_t firstVisibleTab;
    int16_t selectedTabCount;
    int16_t tabRatio;
};

class XlDocumentPresentation : public XlObject
{
public:
    XlDocumentPresentation() { setDefault(); }
    ~XlDocumentPresentation() override {}
    XlDocumentPresentation& operator=(const XlDocumentPresentation& other) = default;

    void setDefault();
    void setTabSelectInfo(short selected, short count)
    {
        selectedTab = selected;
        selectedTabCount = count;
    }
    // The WINDOW1 record of this window (body length 18); the reverse.
    XlWindow1* createRecord() const;
    void takeRecord(const XlWindow1& record);

    int16_t selectedTab;
    int16_t selectedTabCount;
    uint8_t sheetTabs;
    int16_t firstVisibleTab;
    int16_t tabRatio;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    uint8_t hidden;
    uint8_t minimised;
    uint8_t horizontalScrollBar;
    uint8_t verticalScrollBar;
};

class XlDocumentPresentationTable : public XlObject
{
public:
    XlDocumentPresentationTable() : windows(10) {}
    ~XlDocumentPresentationTable() override;

    void appendDocumentPresentation(XlDocumentPresentation* window);
    XlDocumentPresentation* geDocumentPresentation(unsigned long i) const;
    void clear();
    // One default window.
    void setDefault();
    uint32_t size() const { return windows.m_count; }

    ChVector<XlDocumentPresentation*> windows;
};
