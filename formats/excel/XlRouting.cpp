/*
 * Implements ownership and option packing for the routing, query and menu records. The setters
 * take over the string or byte block they are given and release the one held before, and the
 * destructors release what is left. Option words are split into one byte per known bit and joined
 * again through the bit tables below.
 */
#include "formats/excel/XlRouting.h"

#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

namespace {

// Entry i is the bit that flags[i] stands for, so the order here must match the flags arrays. For
// XlDocRoute the word 0x8A has bits 1, 3 and 7 set and gives the flags 0, 1, 0, 1, 1.
const unsigned kDocRouteBits[5] = {0, 1, 2, 3, 7};
const unsigned kQsiBits[6] = {0, 1, 2, 7, 8, 10};

} // namespace

XlDocRoute::XlDocRoute(XlHeader& header)
    : XlRecord(header), recipientCount(0), currentRecipient(0), deliveryKind(0), flags{}, textLength{},
      addressLength(0), texts{}, address(nullptr)
{
}

XlDocRoute::~XlDocRoute()
{
    for (XlString*& t : texts)
        replaceOwned(t, static_cast<XlString*>(nullptr));
    replaceOwnedArray(address, nullptr);
}

void XlDocRoute::setText(Text which, XlString* s)
{
    // The matching textLength is not changed here. The index is not checked, so kTextCount must
    // not be passed.
    replaceOwned(texts[which], s);
}

void XlDocRoute::setOriginatorAddress(unsigned char* p, unsigned long n)
{
    replaceOwnedArray(address, p);
    // A null block always has length 0, whatever n says.
    addressLength = p ? static_cast<uint32_t>(n) : 0;
}

uint16_t XlDocRoute::getOptions() const
{
    uint16_t w = 0;
    for (unsigned i = 0; i < 5; ++i)
        if (flags[i])
            w = static_cast<uint16_t>(w | (1u << kDocRouteBits[i]));
    return w;
}

void XlDocRoute::setOptions(uint16_t w)
{
    // Bits outside the table are dropped: 0x0010 sets no flag, and getOptions then returns 0.
    for (unsigned i = 0; i < 5; ++i)
        flags[i] = (w >> kDocRouteBits[i]) & 1u;
}

XlRecipName::~XlRecipName()
{
    delete name;
    delete[] address;
}

void XlRecipName::setRecipientName(XlString* s)
{
    replaceOwned(name, s);
}

void XlRecipName::setRecipientAddress(unsigned char* p, unsigned long n)
{
    replaceOwnedArray(address, p);
    addressLength = p ? static_cast<uint32_t>(n) : 0;
}

XlQsi::~XlQsi()
{
    delete name;
}

void XlQsi::setName(XlString* s)
{
    replaceOwned(name, s);
}

uint16_t XlQsi::getOptions() const
{
    uint16_t w = 0;
    for (unsigned i = 0; i < 6; ++i)
        if (flags[i])
            w = static_cast<uint16_t>(w | (1u << kQsiBits[i]));
    return w;
}

void XlQsi::setOptions(uint16_t w)
{
    // The word 0x0480 has bits 7 and 10 set, which are flags[3] and flags[5].
    for (unsigned i = 0; i < 6; ++i)
        flags[i] = (w >> kQsiBits[i]) & 1u;
}

XlParamQry::~XlParamQry()
{
    delete[] rgb;
}

void XlParamQry::setRgb(unsigned char* p, uint32_t n)
{
    replaceOwnedArray(rgb, p);
    rgbLength = p ? n : 0;
}

XlAddMenu::~XlAddMenu()
{
    for (XlString*& s : strings)
        replaceOwned(s, static_cast<XlString*>(nullptr));
}

void XlAddMenu::setText(Text which, XlString* s)
{
    replaceOwned(strings[which], s);
}

XlDelMenu::~XlDelMenu()
{
    delete menuItem;
}

void XlDelMenu::setMenuItem(XlString* s)
{
    replaceOwned(menuItem, s);
}

ZV_XL_ACCEPT(XlDocRoute)
ZV_XL_ACCEPT(XlRecipName)
ZV_XL_ACCEPT(XlQsi)
ZV_XL_ACCEPT(XlParamQry)
ZV_XL_ACCEPT(XlAddMenu)
ZV_XL_ACCEPT(XlDelMenu)
