/*
 * Keeps the parts of hyperlink and tooltip records and works out the option word from them. The
 * setters hand their slot to replaceOwned, and the link's destructor empties the slots by passing
 * null to the same setters.
 */
#include "formats/excel/XlHyperlinkTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

XlHLink::XlHLink(XlHeader& header)
    : XlRecord(header), area(nullptr), type(kXlHLinkNone), absolute(0), savedAsString(0), textMark(nullptr),
      description(nullptr), targetFrame(nullptr), path(nullptr), shortPath(nullptr), upLevelCount(0), raw(nullptr),
      rawLength(0)
{
}

XlHLink::~XlHLink()
{
    setHyperlinkArea(nullptr);
    setTextMark(nullptr);
    setDescription(nullptr);
    setTargetFrame(nullptr);
    resetExtendedContent();
    takeRaw(nullptr, 0);
}

void XlHLink::setHyperlinkArea(XlRef* r)
{
    replaceOwned(area, r);
}

void XlHLink::setTextMark(XlString* s)
{
    replaceOwned(textMark, s);
}

void XlHLink::setDescription(XlString* s)
{
    replaceOwned(description, s);
}

void XlHLink::setTargetFrame(XlString* s)
{
    replaceOwned(targetFrame, s);
}

void XlHLink::setPath(XlString* s)
{
    replaceOwned(path, s);
}

void XlHLink::setPathDOS(XlString* s)
{
    replaceOwned(shortPath, s);
}

// Call it before setPath and setPathDOS, since a later call throws both paths away, even when the
// type stays the same.
void XlHLink::setType(XlHLinkTypeEnum t)
{
    type = t;
    resetExtendedContent();
}

void XlHLink::resetExtendedContent()
{
    setPath(nullptr);
    setPathDOS(nullptr);
    upLevelCount = 0;
}

void XlHLink::takeRaw(unsigned char* p, uint32_t n)
{
    // Handing in the buffer already held keeps it and only changes the length; null gives length
    // 0.
    if (raw != p)
        delete[] raw;
    raw = p;
    rawLength = p ? n : 0;
}

uint32_t XlHLink::getOptions() const
{
    uint32_t w = 0;
    if (type != kXlHLinkNone)
        w |= 0x01;
    if (absolute)
        w |= 0x02;
    // One field sets two bits, 0x10 and 0x04: an absolute URL link with only a description gives
    // 0x01 + 0x02 + 0x14 = 0x17.
    if (description)
        w |= 0x14;
    if (textMark)
        w |= 0x08;
    if (targetFrame)
        w |= 0x80;
    if (savedAsString)
        w |= 0x100;
    return w;
}

XlHLinkToolTip::~XlHLinkToolTip()
{
    delete area;
    delete text;
}

void XlHLinkToolTip::setToolTipArea(XlRef* r)
{
    replaceOwned(area, r);
}

void XlHLinkToolTip::setToolTipText(XlString* s)
{
    replaceOwned(text, s);
}

ZV_XL_ACCEPT(XlHLink)
ZV_XL_ACCEPT(XlHLinkToolTip)
