/*
 * Gathers the view records of one window into a presentation, and the presentations into a table.
 * Each presentation owns at most one window, zoom, pane and layout record, plus one selection for
 * each of four pane slots. Take methods replace and delete the old object, except that a second
 * selection for a slot is merged into the first. The window record also packs its flags into an
 * option word and checks its header's version against the body length.
 */
#include "formats/excel/XlSheetPresentation.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlDrawingRecords.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Any pane value but 0, 1 and 2 stands for the upper left pane.
unsigned slotOf(unsigned long pane)
{
    // A negative code becomes a very large unsigned value and so also lands in slot 3, which keeps
    // the index inside the four slots.
    return pane <= 2 ? static_cast<unsigned>(pane) : 3u;
}

} // namespace

XlWindow2::XlWindow2() : XlRecord(0x023E, 18, 9)
{
    // 0x06B6 sets bits 1, 2, 4, 5, 7, 9 and 10: gridlines, headings, zeros, default gridline
    // colour, outline symbols, selected and active. The other five flags become 0.
    setOptions(0x06B6);
    gridlineColour = 64;
    pageBreakZoom = 0;
    normalZoom = 0;
    topRow = 0;
    leftColumn = 0;
}

XlWindow2::XlWindow2(XlHeader& header) : XlRecord(header)
{
    setOptions(0x06B6);
    gridlineColour = 64;
    pageBreakZoom = 0;
    normalZoom = 0;
    topRow = 0;
    leftColumn = 0;
}

void XlWindow2::verifyVersion()
{
    XlHeader& h = m_header;
    // Version 0 needs 14 bytes, and 2, 4 and 8 need 10. Only version 9 is corrected from the
    // length, and codes not listed pass unchecked.
    switch (h.version)
    {
    case 0:
        if (h.length != 14)
            throw CsException(8003);
        break;
    case 2:
    case 4:
    case 8:
        if (h.length != 10)
            throw CsException(8003);
        break;
    case 9:
        if (h.length == 10)
            h.version = 8;
        else if (h.length == 14)
            h.version = 0;
        else if (h.length != 18)
            throw CsException(8003);
        break;
    default:
        break;
    }
}

uint16_t XlWindow2::getOptions() const
{
    // The position in this array is the bit number, so the order must match the one in setOptions.
    // Bits 12 to 15 are not stored and come back as 0.
    const uint8_t bits[12] = {showFormulas, showGridlines,      showHeadings,       frozen,
                              showZeros,    defaultGridlineColour, rightToLeft,     showOutlineSymbols,
                              frozenWithoutSplit, selected,     active,             pageBreakPreview};
    uint16_t w = 0;
    for (unsigned i = 0; i < 12; ++i)
        if (bits[i])
            w = static_cast<uint16_t>(w | (1u << i));
    return w;
}

void XlWindow2::setOptions(uint16_t w)
{
    uint8_t* bits[12] = {&showFormulas, &showGridlines,      &showHeadings, &frozen,
                         &showZeros,    &defaultGridlineColour, &rightToLeft, &showOutlineSymbols,
                         &frozenWithoutSplit, &selected,     &active,       &pageBreakPreview};
    for (unsigned i = 0; i < 12; ++i)
        *bits[i] = (w >> i) & 1u;
}

int XlPane::getSplitType() const
{
    // Both at 0xFFFF means no split and has to be tested first, because the last return would
    // otherwise report 3. After that, x = 2000 with y = 0 gives 1, x = 0 with y = 3000 gives 2,
    // and two nonzero values give 3.
    if (x == 0xFFFF && y == 0xFFFF)
        return 0;
    if (y == 0)
        return 1;
    if (x == 0)
        return 2;
    return 3;
}

bool XlPane::isDefault() const
{
    return x == 0xFFFF && y == 0xFFFF && topRow == 0xFFFF && leftColumn == 0xFFFF && activePane == 3;
}

void XlSelection::setDefaults()
{
    activeRow = 0;
    activeColumn = 0;
    activeArea = 0;
    pane = 3;
    ownsAreas = 1;
}

XlSelection::~XlSelection()
{
    // The flag is 0 once another selection has taken over the ranges, which must then survive this
    // object.
    if (ownsAreas)
        clearSelectionAreas();
}

void XlSelection::appendSelectionArea(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    areas.push_back(r);
}

XlRef* XlSelection::getSelectionArea(unsigned long i)
{
    if (i >= areas.m_count)
        throw CsException(1005);
    return areas.at(static_cast<uint32_t>(i));
}

// Deletes the ranges without looking at ownsAreas; the destructor makes that check before calling.
void XlSelection::clearSelectionAreas()
{
    for (uint32_t i = 0; i < areas.m_count; ++i)
        delete areas.at(i);
    areas.resize(0);
}

void XlSheetPresentation::takeWindowInfo(XlWindow2* w)
{
    if (window != w)
        delete window;
    window = w;
}

void XlSheetPresentation::takeZoomInfo(XlScl* z)
{
    if (zoom != z)
        delete zoom;
    zoom = z;
}

void XlSheetPresentation::takeLayoutView(XlPageLayoutView* v)
{
    if (layoutView != v)
        delete layoutView;
    layoutView = v;
}

void XlSheetPresentation::takePaneInfo(XlPane* p)
{
    if (pane != p)
        delete pane;
    pane = p;
}

// Null when the slot has no selection.
XlSelection* XlSheetPresentation::getSelection(XlSplitPaneEnum p) const
{
    return selections[slotOf(static_cast<unsigned long>(p))];
}

void XlSheetPresentation::setSelection(XlSplitPaneEnum p, XlSelection* s)
{
    XlSelection*& slot = selections[slotOf(static_cast<unsigned long>(p))];
    if (slot != s)
        delete slot;
    slot = s;
}

// Takes ownership, and after a merge the object passed in is gone, so the caller must not use it
// again.
void XlSheetPresentation::takeSelection(XlSelection* s)
{
    if (!s)
        return;
    XlSelection*& slot = selections[slotOf(s->pane)];
    if (!slot)
    {
        slot = s;
        return;
    }
    if (slot == s)
        return;
    // Only the ranges move over; the active cell and active area of the selection already in the
    // slot stay. A slot with 2 ranges that takes a selection with 3 ends up with 5.
    for (uint32_t i = 0; i < s->areas.m_count; ++i)
        slot->appendSelectionArea(s->areas.at(i));
    // Must come before the delete, or the destructor would delete ranges the slot now holds.
    s->ownsAreas = 0;
    delete s;
}

void XlSheetPresentation::reset()
{
    takeWindowInfo(nullptr);
    takePaneInfo(nullptr);
    takeZoomInfo(nullptr);
    takeLayoutView(nullptr);
    for (XlSelection*& s : selections)
    {
        delete s;
        s = nullptr;
    }
}

// Only the window is made; zoom, pane, layout view and all four selections stay null.
void XlSheetPresentation::setDefault()
{
    reset();
    window = new XlWindow2();
}

// The table owns the presentation from here on and deletes it in reset.
void XlSheetPresentationTable::appendSheetPresentationr(XlSheetPresentation* p)
{
    if (!p)
        throw CsException(1003);
    presentations.push_back(p);
}

XlSheetPresentation* XlSheetPresentationTable::getSheetPresentation(unsigned long i)
{
    if (i >= presentations.m_count)
        throw CsException(1005);
    return presentations.at(static_cast<uint32_t>(i));
}

void XlSheetPresentationTable::takeGraphicsSelection(XlMsoDrawingSelection* s)
{
    if (drawingSelection != s)
        delete drawingSelection;
    drawingSelection = s;
}

void XlSheetPresentationTable::reset()
{
    takeGraphicsSelection(nullptr);
    for (uint32_t i = 0; i < presentations.m_count; ++i)
        delete presentations.at(i);
    presentations.resize(0);
}

void XlSheetPresentationTable::setDefault()
{
    reset();
    std::unique_ptr<XlSheetPresentation> p(new XlSheetPresentation());
    p->setDefault();
    // Appended before release, so if the list cannot grow, the pointer still deletes the
    // presentation.
    appendSheetPresentationr(p.get());
    p.release();
}

ZV_XL_ACCEPT(XlWindow2)
ZV_XL_ACCEPT(XlScl)
ZV_XL_ACCEPT(XlPageLayoutView)
ZV_XL_ACCEPT(XlPane)
ZV_XL_ACCEPT(XlSelection)
