/*
 * Moves window settings between the model's XlDocumentPresentation and the XlWindow1 record.
 * createRecord copies the settings out to a new record and takeRecord copies them back in, while
 * the record packs its five flags into one option word and unpacks them again. The table owns its
 * windows through the shared list helpers, and its setDefault leaves exactly one.
 */
#include "formats/excel/XlDocumentPresentation.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedList.h"

#include <memory>

XlWindow1::XlWindow1()
    : XlRecord(0x003D, 18, 9), selectedTab(0), x(0), y(45), width(15960), height(14310), hidden(0), minimised(0),
      horizontalScrollBar(1), verticalScrollBar(1), sheetTabs(1), firstVisibleTab(0), selectedTabCount(1),
      tabRatio(600)
{
}

XlWindow1::XlWindow1(XlHeader& header)
    : XlRecord(header), selectedTab(0), x(0), y(45), width(15960), height(14310), hidden(0), minimised(0),
      horizontalScrollBar(1), verticalScrollBar(1), sheetTabs(1), firstVisibleTab(0), selectedTabCount(1),
      tabRatio(600)
{
}

bool XlWindow1::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

uint16_t XlWindow1::getOptionWord() const
{
    // Any nonzero flag counts as set. With the constructor's defaults the two scroll bars and the
    // tabs are on: 0x08 | 0x10 | 0x20 = 0x38.
    return static_cast<uint16_t>((hidden ? 0x01 : 0) | (minimised ? 0x02 : 0) | (horizontalScrollBar ? 0x08 : 0) |
                                 (verticalScrollBar ? 0x10 : 0) | (sheetTabs ? 0x20 : 0));
}

void XlWindow1::setOptionWord(uint16_t word)
{
    // Bit 2 and bits 6 to 15 are not kept, so a word of 0x003C comes back from getOptionWord as
    // 0x0038.
    hidden = word & 1;
    minimised = (word >> 1) & 1;
    horizontalScrollBar = (word >> 3) & 1;
    verticalScrollBar = (word >> 4) & 1;
    sheetTabs = (word >> 5) & 1;
}

void XlDocumentPresentation::setDefault()
{
    selectedTab = 0;
    selectedTabCount = 1;
    sheetTabs = 1;
    firstVisibleTab = 0;
    tabRatio = 600;
    x = 0;
    y = 45;
    width = 15960;
    height = 14310;
    hidden = 0;
    minimised = 0;
    horizontalScrollBar = 1;
    verticalScrollBar = 1;
}

// The caller owns the result. A field added to the window has to be copied here and in takeRecord,
// or it is lost in one direction.
XlWindow1* XlDocumentPresentation::createRecord() const
{
    XlWindow1* r = new XlWindow1();
    r->selectedTab = selectedTab;
    r->selectedTabCount = selectedTabCount;
    r->sheetTabs = sheetTabs;
    r->firstVisibleTab = firstVisibleTab;
    r->tabRatio = tabRatio;
    r->x = x;
    r->y = y;
    r->width = width;
    r->height = height;
    r->hidden = hidden;
    r->minimised = minimised;
    r->horizontalScrollBar = horizontalScrollBar;
    r->verticalScrollBar = verticalScrollBar;
    r->getHeader()->length = 18;
    return r;
}

void XlDocumentPresentation::takeRecord(const XlWindow1& r)
{
    selectedTab = r.selectedTab;
    selectedTabCount = r.selectedTabCount;
    sheetTabs = r.sheetTabs;
    firstVisibleTab = r.firstVisibleTab;
    tabRatio = r.tabRatio;
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    hidden = r.hidden;
    minimised = r.minimised;
    horizontalScrollBar = r.horizontalScrollBar;
    verticalScrollBar = r.verticalScrollBar;
}

XlDocumentPresentationTable::~XlDocumentPresentationTable()
{
    clear();
}

void XlDocumentPresentationTable::appendDocumentPresentation(XlDocumentPresentation* window)
{
    XlAppendOwned(windows, window);
}

XlDocumentPresentation* XlDocumentPresentationTable::geDocumentPresentation(unsigned long i) const
{
    return XlGetOwned(windows, i);
}

void XlDocumentPresentationTable::clear()
{
    XlClearOwned(windows);
}

void XlDocumentPresentationTable::setDefault()
{
    clear();
    // The unique_ptr holds the window until the append has returned, so a throw there deletes it.
    // release() comes last because the table owns the window from then on, and two owners would
    // delete it twice.
    std::unique_ptr<XlDocumentPresentation> w(new XlDocumentPresentation());
    appendDocumentPresentation(w.get());
    w.release();
}
