/*
 * Keeps a worksheet's settings and manual page breaks, and converts the WSBOOL options between
 * separate fields and one word. The break lists hold raw pointers, and the helpers at the top do
 * the checking, deleting and deep copying for both XlPageBreaks and XlWorksheetProperties.
 * XlWorksheetProperties always owns its breaks, while XlPageBreaks deletes its own only when
 * ownsBreaks is set.
 */
#include "formats/excel/XlWorksheetProperties.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

#include <memory>

namespace {

// Refusing null here lets copyBreaks dereference entries unchecked. The list stays unchanged when
// this throws.
void appendBreak(ChVector<XlBrk*>& list, XlBrk* b)
{
    if (!b)
        throw CsException(1003);
    list.push_back(b);
}

// The index is checked before it is narrowed: where unsigned long has 64 bits, 4294967296 would
// otherwise turn into 0 and return the first break.
XlBrk* breakAt(ChVector<XlBrk*>& list, unsigned long i)
{
    if (i >= list.m_count)
        throw CsException(1005);
    return list.at(static_cast<uint32_t>(i));
}

// Emptying the list after the deletes keeps stale pointers out of it, so a second call does
// nothing.
void deleteBreaks(ChVector<XlBrk*>& list)
{
    for (uint32_t i = 0; i < list.m_count; ++i)
        delete list.at(i);
    list.resize(0);
}

// Appends to the target, so callers empty it first.
void copyBreaks(ChVector<XlBrk*>& to, const ChVector<XlBrk*>& from)
{
    for (uint32_t i = 0; i < from.m_count; ++i)
    {
        // The unique_ptr holds the copy until the list has taken it; if push_back throws, the copy
        // is freed.
        std::unique_ptr<XlBrk> copy(new XlBrk());
        *copy = *const_cast<ChVector<XlBrk*>&>(from).at(i);
        to.push_back(copy.get());
        copy.release();
    }
}

} // namespace

XlBrk& XlBrk::operator=(const XlBrk& other)
{
    if (this != &other)
    {
        position = other.position;
        first = other.first;
        last = other.last;
        shortForm = other.shortForm;
    }
    return *this;
}

XlWsBool::XlWsBool()
    : XlRecord(0x0081, 2, 9), showAutoBreaks(0), dialogSheet(0), applyStyles(0), summaryRowsBelow(0),
      summaryColumnsRight(0), fitToPage(0), showOutlineSymbols(0), altExpressionEval(0), altFormulaEntry(0)
{
}

XlWsBool::XlWsBool(XlHeader& header)
    : XlRecord(header), showAutoBreaks(0), dialogSheet(0), applyStyles(0), summaryRowsBelow(0),
      summaryColumnsRight(0), fitToPage(0), showOutlineSymbols(0), altExpressionEval(0), altFormulaEntry(0)
{
}

// Any nonzero field sets its bit. Automatic breaks, both summary options and outline symbols
// together give 0x0001 + 0x0040 + 0x0080 + 0x0400 = 0x04C1.
uint16_t XlWsBool::getWord() const
{
    return static_cast<uint16_t>((showAutoBreaks ? 0x0001 : 0) | (dialogSheet ? 0x0010 : 0) |
                                 (applyStyles ? 0x0020 : 0) | (summaryRowsBelow ? 0x0040 : 0) |
                                 (summaryColumnsRight ? 0x0080 : 0) | (fitToPage ? 0x0100 : 0) |
                                 (showOutlineSymbols ? 0x0400 : 0) | (altExpressionEval ? 0x4000 : 0) |
                                 (altFormulaEntry ? 0x8000 : 0));
}

// Bits without a field are dropped, so setWord(0x04C3) followed by getWord() gives 0x04C1.
void XlWsBool::setWord(uint16_t w)
{
    showAutoBreaks = w & 0x0001 ? 1 : 0;
    dialogSheet = w & 0x0010 ? 1 : 0;
    applyStyles = w & 0x0020 ? 1 : 0;
    summaryRowsBelow = w & 0x0040 ? 1 : 0;
    summaryColumnsRight = w & 0x0080 ? 1 : 0;
    fitToPage = w & 0x0100 ? 1 : 0;
    showOutlineSymbols = w & 0x0400 ? 1 : 0;
    altExpressionEval = w & 0x4000 ? 1 : 0;
    altFormulaEntry = w & 0x8000 ? 1 : 0;
}

void XlPageBreaks::appendPageBreak(XlBrk* b)
{
    appendBreak(breaks, b);
}

XlBrk* XlPageBreaks::getPageBreak(unsigned long i)
{
    return breakAt(breaks, i);
}

// Borrowed breaks are only forgotten, not deleted. The destructor comes through here too, so
// ownsBreaks must be right by then.
void XlPageBreaks::clearPageBreaks()
{
    if (ownsBreaks)
        deleteBreaks(breaks);
    else
        breaks.resize(0);
}

// The lists are constructed before the body runs, which setDefault relies on when it empties them.
XlWorksheetProperties::XlWorksheetProperties() : horizontalBreaks(10), verticalBreaks(10)
{
    setDefault();
}

XlWorksheetProperties::~XlWorksheetProperties()
{
    deleteBreaks(verticalBreaks);
    deleteBreaks(horizontalBreaks);
}

// Also serves as a reset of a filled object: the breaks are deleted, so pointers obtained from the
// getters dangle afterwards.
void XlWorksheetProperties::setDefault()
{
    defaultColumnWidth = 8;
    standardWidth = -1;
    defaultRowHeight = 255;
    gridSet = 1;
    rowGutter = columnGutter = rowLevels = columnLevels = 0;
    defaultRowCustomHeight = defaultRowZeroHeight = defaultRowThickTop = defaultRowThickBottom = 0;
    showAutoBreaks = 1;
    internationalMacroSheet = 0;
    dialogSheet = 0;
    applyStyles = 0;
    summaryRowsBelow = 1;
    summaryColumnsRight = 1;
    fitToPage = 0;
    showOutlineSymbols = 1;
    altExpressionEval = 0;
    altFormulaEntry = 0;
    printHeadings = 0;
    printGridlines = 0;
    tabColour = -1;
    hasTabColourForm = false;
    tabFlags = 0;
    tabColourForm = XlTabColour();
    deleteBreaks(verticalBreaks);
    deleteBreaks(horizontalBreaks);
    codeName.clearBuffer();
    codeName.m_length = 0;
}

XlWorksheetProperties& XlWorksheetProperties::operator=(const XlWorksheetProperties& o)
{
    // Without this check, self-assignment would delete the breaks before they could be copied.
    if (this == &o)
        return *this;
    defaultColumnWidth = o.defaultColumnWidth;
    standardWidth = o.standardWidth;
    defaultRowHeight = o.defaultRowHeight;
    gridSet = o.gridSet;
    rowGutter = o.rowGutter;
    columnGutter = o.columnGutter;
    rowLevels = o.rowLevels;
    columnLevels = o.columnLevels;
    defaultRowCustomHeight = o.defaultRowCustomHeight;
    defaultRowZeroHeight = o.defaultRowZeroHeight;
    defaultRowThickTop = o.defaultRowThickTop;
    defaultRowThickBottom = o.defaultRowThickBottom;
    showAutoBreaks = o.showAutoBreaks;
    internationalMacroSheet = o.internationalMacroSheet;
    dialogSheet = o.dialogSheet;
    applyStyles = o.applyStyles;
    summaryRowsBelow = o.summaryRowsBelow;
    summaryColumnsRight = o.summaryColumnsRight;
    fitToPage = o.fitToPage;
    showOutlineSymbols = o.showOutlineSymbols;
    altExpressionEval = o.altExpressionEval;
    altFormulaEntry = o.altFormulaEntry;
    printHeadings = o.printHeadings;
    printGridlines = o.printGridlines;
    tabColour = o.tabColour;
    hasTabColourForm = o.hasTabColourForm;
    tabFlags = o.tabFlags;
    tabColourForm = o.tabColourForm;
    deleteBreaks(verticalBreaks);
    deleteBreaks(horizontalBreaks);
    copyBreaks(verticalBreaks, o.verticalBreaks);
    copyBreaks(horizontalBreaks, o.horizontalBreaks);
    codeName.clearBuffer();
    codeName.m_length = 0;
    codeName = o.codeName;
    return *this;
}

// From here on the object owns the break and will delete it, so it must come from new and be in no
// other owning list.
void XlWorksheetProperties::appendHorizPageBreak(XlBrk* b)
{
    appendBreak(horizontalBreaks, b);
}

void XlWorksheetProperties::appendVertPageBreak(XlBrk* b)
{
    appendBreak(verticalBreaks, b);
}

// The pointer stays owned by this object and is valid until the breaks are cleared, reset or
// assigned over.
XlBrk* XlWorksheetProperties::getHorizPageBreak(unsigned long i)
{
    return breakAt(horizontalBreaks, i);
}

XlBrk* XlWorksheetProperties::getVertPageBreak(unsigned long i)
{
    return breakAt(verticalBreaks, i);
}

void XlWorksheetProperties::clearHorizPageBreaks()
{
    deleteBreaks(horizontalBreaks);
}

void XlWorksheetProperties::clearVertPageBreaks()
{
    deleteBreaks(verticalBreaks);
}

// Goes through a temporary XlWsBool so that the bit positions are kept in getWord alone. After
// setDefault the result is 0x04C1.
uint16_t XlWorksheetProperties::getWsBoolWord() const
{
    XlWsBool w;
    w.showAutoBreaks = showAutoBreaks;
    w.dialogSheet = dialogSheet;
    w.applyStyles = applyStyles;
    w.summaryRowsBelow = summaryRowsBelow;
    w.summaryColumnsRight = summaryColumnsRight;
    w.fitToPage = fitToPage;
    w.showOutlineSymbols = showOutlineSymbols;
    w.altExpressionEval = altExpressionEval;
    w.altFormulaEntry = altFormulaEntry;
    return w.getWord();
}

ZV_XL_ACCEPT(XlWsBool)
ZV_XL_ACCEPT(XlGuts)
ZV_XL_ACCEPT(XlSheetTab)
ZV_XL_ACCEPT(XlHorizPageBreaks)
ZV_XL_ACCEPT(XlVerticalPageBreaks)
ZV_XL_ACCEPT(XlPrintHeaders)
ZV_XL_ACCEPT(XlPrintGridlines)
