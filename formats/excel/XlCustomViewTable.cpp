/*
 * Packs and unpacks the option words of custom-view records and manages the memory that these
 * records and the table of views own. Setters take over the pointer given to them and destructors
 * free it. The option words are not stored: setOptions spreads one over separate fields and
 * getOptions rebuilds it from them.
 */
#include "formats/excel/XlCustomViewTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <cstring>

XlUserBView::XlUserBView(XlHeader& header)
    : XlRecord(header), values1{}, guid(nullptr), values2{}, value3(0), flags{}, twoBits(0), moreFlags{1, 1, 1, 0, 0},
      value4(0), value5(0), name(nullptr)
{
}

XlUserBView::~XlUserBView()
{
    delete[] guid;
    delete name;
}

void XlUserBView::setName(XlString* s)
{
    // Handing in the pointer already held must not free it, or the record would keep a dangling
    // pointer. Null simply empties the slot.
    if (name != s)
        delete name;
    name = s;
}

void XlUserBView::setGuid(unsigned char* p)
{
    if (guid != p)
        delete[] guid;
    guid = p;
}

namespace {

// Maps moreFlags[i] to its bit in the word; bits 9 and 12 have no field, so a round trip writes
// them as 0.
const unsigned kUserBViewHigh[5] = {10, 11, 13, 14, 15};

} // namespace

uint16_t XlUserBView::getOptions() const
{
    // A newly built record has only the first three moreFlags set, which gives bits 10, 11 and 13:
    // 0x2C00.
    uint32_t w = 0;
    for (unsigned i = 0; i < 7; ++i)
        if (flags[i])
            w |= 1u << i;
    w |= (twoBits & 3u) << 7;
    for (unsigned i = 0; i < 5; ++i)
        if (moreFlags[i])
            w |= 1u << kUserBViewHigh[i];
    return static_cast<uint16_t>(w);
}

void XlUserBView::setOptions(uint16_t w)
{
    for (unsigned i = 0; i < 7; ++i)
        flags[i] = (w >> i) & 1u;
    twoBits = (w >> 7) & 3u;
    for (unsigned i = 0; i < 5; ++i)
        moreFlags[i] = (w >> kUserBViewHigh[i]) & 1u;
}

XlUsersViewBegin::XlUsersViewBegin(XlHeader& header)
    : XlRecord(header), guid(nullptr), tabIndex(0), zoom(0), gridlineColour(0), selectedPane(0), flags{}, bit17(0),
      bit18(0), twoBits(0), bit21(0), bit24(0), bit25(0), bit26(0), topLeftPane(nullptr), horizontalSplit(0),
      verticalSplit(0), rightPaneColumn(0), bottomPaneRow(0)
{
}

XlUsersViewBegin::~XlUsersViewBegin()
{
    delete[] guid;
    delete topLeftPane;
}

void XlUsersViewBegin::setGuid(unsigned char* p)
{
    if (guid != p)
        delete[] guid;
    guid = p;
}

void XlUsersViewBegin::setTopLeftPaneArea(XlRef* r)
{
    if (topLeftPane != r)
        delete topLeftPane;
    topLeftPane = r;
}

uint32_t XlUsersViewBegin::getOptions() const
{
    uint32_t w = 0;
    for (unsigned i = 0; i < 15; ++i)
        if (flags[i])
            w |= 1u << i;
    w |= (bit17 ? 1u : 0u) << 17;
    w |= (bit18 ? 1u : 0u) << 18;
    // Either bit of the two-bit value comes back as bit 19 alone.
    w |= (twoBits ? 1u : 0u) << 19;
    w |= (bit21 ? 1u : 0u) << 21;
    w |= (bit24 ? 1u : 0u) << 24;
    w |= (bit25 ? 1u : 0u) << 25;
    w |= (bit26 ? 1u : 0u) << 26;
    return w;
}

void XlUsersViewBegin::setOptions(uint32_t w)
{
    for (unsigned i = 0; i < 15; ++i)
        flags[i] = (w >> i) & 1u;
    bit17 = (w >> 17) & 1u;
    bit18 = (w >> 18) & 1u;
    twoBits = (w >> 19) & 3u;
    bit21 = (w >> 21) & 1u;
    bit24 = (w >> 24) & 1u;
    bit25 = (w >> 25) & 1u;
    bit26 = (w >> 26) & 1u;
}

void XlCustomViewTable::clear()
{
    // The vector holds plain pointers, so the views are deleted while the count still covers them.
    for (uint32_t i = 0; i < views.m_count; ++i)
        delete views.at(i);
    views.resize(0);
}

void XlCustomViewTable::append(XlCustomView* v)
{
    if (!v)
        throw CsException(1003);
    views.push_back(v);
}

XlCustomView* XlCustomViewTable::at(unsigned long i) const
{
    // Tested at full width, before the index is narrowed to 32 bits, so a huge index cannot wrap
    // round to a valid one.
    if (i >= views.m_count)
        throw CsException(1005);
    return const_cast<ChVector<XlCustomView*>&>(views).at(static_cast<uint32_t>(i));
}

ZV_XL_ACCEPT(XlUserBView)
ZV_XL_ACCEPT(XlUsersViewBegin)
ZV_XL_ACCEPT(XlUsersViewEnd)
