/*
 * Keeps a sheet's page setup values with the header and footer texts, and packs the SETUP flags
 * into a word and back. XlPageProperties creates its texts on demand through getHeaderString and
 * getFooterString, which the setters and assignment also use, and deletes them in its destructor.
 * XlSetupFields supplies the defaults and flag bits for both the page properties and the XlSetup
 * record.
 */
#include "formats/excel/XlPageProperties.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "formats/storage/OcText.h"

namespace {

void emptyText(OcText* t)
{
    if (!t)
        return;
    t->clearBuffer();
    t->m_length = 0;
}

} // namespace

// noPrinterData starts as 1 and the other flags as 0, so getOptions on fresh defaults returns
// 0x04.
void XlSetupFields::setDefault(int16_t defaultScale)
{
    paperSize = 0;
    scale = defaultScale;
    firstPageNumber = 1;
    fitWidth = 1;
    fitHeight = 1;
    leftToRight = 0;
    portrait = 0;
    noPrinterData = 1;
    blackAndWhite = draft = printNotes = noOrientation = useFirstPageNumber = 0;
    horizontalResolution = verticalResolution = copies = 0;
    headerMargin = 0.5;
    footerMargin = 0.5;
}

uint16_t XlSetupFields::getOptions() const
{
    return static_cast<uint16_t>((leftToRight ? 0x01 : 0) | (portrait ? 0x02 : 0) | (noPrinterData ? 0x04 : 0) |
                                 (blackAndWhite ? 0x08 : 0) | (draft ? 0x10 : 0) | (printNotes ? 0x20 : 0) |
                                 (noOrientation ? 0x40 : 0) | (useFirstPageNumber ? 0x80 : 0));
}

// Bits above 7 are dropped: 0x0182 sets portrait and useFirstPageNumber, and getOptions then
// returns 0x82.
void XlSetupFields::setOptions(uint16_t w)
{
    leftToRight = w & 0x01 ? 1 : 0;
    portrait = w & 0x02 ? 1 : 0;
    noPrinterData = w & 0x04 ? 1 : 0;
    blackAndWhite = w & 0x08 ? 1 : 0;
    draft = w & 0x10 ? 1 : 0;
    printNotes = w & 0x20 ? 1 : 0;
    noOrientation = w & 0x40 ? 1 : 0;
    useFirstPageNumber = w & 0x80 ? 1 : 0;
}

// Both pointers must be null before setDefault, which empties any text they point to.
XlPageProperties::XlPageProperties() : headerText(nullptr), footerText(nullptr)
{
    setDefault();
}

XlPageProperties::~XlPageProperties()
{
    delete headerText;
    delete footerText;
}

void XlPageProperties::setDefault()
{
    emptyText(headerText);
    emptyText(footerText);
    bottomMargin = 1.0;
    topMargin = 1.0;
    leftMargin = 0.75;
    rightMargin = 0.75;
    centreHorizontally = 0;
    centreVertically = 0;
    setup.setDefault(255);
    printSize = 0;
}

OcText* XlPageProperties::getHeaderString()
{
    if (!headerText)
        headerText = new OcText();
    return headerText;
}

OcText* XlPageProperties::getFooterString()
{
    if (!footerText)
        footerText = new OcText();
    return footerText;
}

// Assigns into the text object owned here, so t itself stays with the caller.
void XlPageProperties::setHeaderString(OcText& t)
{
    *getHeaderString() = t;
}

void XlPageProperties::setFooterString(OcText& t)
{
    *getFooterString() = t;
}

XlPageProperties& XlPageProperties::operator=(const XlPageProperties& o)
{
    if (this == &o)
        return *this;
    // Makes sure both texts exist, so the assignments below have an object to write into and the
    // two page properties do not end up sharing one.
    getHeaderString();
    getFooterString();
    if (o.headerText)
        *headerText = *o.headerText;
    if (o.footerText)
        *footerText = *o.footerText;
    bottomMargin = o.bottomMargin;
    topMargin = o.topMargin;
    leftMargin = o.leftMargin;
    rightMargin = o.rightMargin;
    centreHorizontally = o.centreHorizontally;
    centreVertically = o.centreVertically;
    setup = o.setup;
    printSize = o.printSize;
    return *this;
}

XlHeaderFooterRecord::~XlHeaderFooterRecord()
{
    delete text;
}

void XlHeaderFooterRecord::setText(XlString* s)
{
    if (text != s)
        delete text;
    text = s;
}

unsigned short XlHeaderFooterRecord::getPersistLength() const
{
    return text ? static_cast<unsigned short>(text->getSizeInStream()) : 0;
}

// XlHdr, XlFooter and XlSetup declare accept in the header without a body, so each needs its line
// here to link.
ZV_XL_ACCEPT(XlHdr)
ZV_XL_ACCEPT(XlFooter)
ZV_XL_ACCEPT(XlLeftMargin)
ZV_XL_ACCEPT(XlRightMargin)
ZV_XL_ACCEPT(XlTopMargin)
ZV_XL_ACCEPT(XlBottomMargin)
ZV_XL_ACCEPT(XlHCenter)
ZV_XL_ACCEPT(XlVCenter)
ZV_XL_ACCEPT(XlSetup)
