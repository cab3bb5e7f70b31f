/*
 * Manages the memory behind the shared string table: body bytes that may be borrowed, a bucket
 * array owned by its record, and a container that owns its strings. Index lookups check their
 * range and throw 1005, and releasing goes through the same setters that replace the data.
 */
#include "formats/excel/XlSst.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <algorithm>

void XlSst::setDefaults()
{
    totalCount = 0;
    uniqueCount = 0;
    content = nullptr;
    contentLength = 0;
    // Harmless while content is null; setContent clears the flag.
    ownsContent = 1;
    firstPosition = 0;
    endPosition = 0;
}

bool XlSst::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlSst::registerTablePart(long position, long length)
{
    // Two entries go in per part, so position 100 and length 50 append 100 and 150.
    parts.push_back(position);
    parts.push_back(position + length);
}

void XlSst::setContent(unsigned char* p, unsigned short n)
{
    // Old bytes are freed only if the flag marks them as owned. The destructor relies on this by
    // passing null.
    if (ownsContent && content != p)
        delete[] content;
    content = p;
    contentLength = n;
    ownsContent = 0;
}

bool XlExtSst::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlExtSst::setBucketCount(unsigned short n)
{
    delete[] buckets;
    buckets = n ? new XlSstInf[n]() : nullptr;
    bucketCount = n;
}

void XlExtSst::setBuckets(const XlSstInf* array, unsigned short n)
{
    // This frees the old buckets before the copy, so array must not point into them. A null array
    // leaves no buckets, whatever n says.
    setBucketCount(array ? n : 0);
    if (array && n)
        std::copy(array, array + n, buckets);
}

XlExtSst::XlSstInf& XlExtSst::getBucket(unsigned short i)
{
    if (i >= bucketCount)
        throw CsException(1005);
    return buckets[i];
}

bool XlLabelSst::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlStringTable::append(XlString* s)
{
    if (!s)
        throw CsException(1003);
    strings.push_back(s);
}

XlString* XlStringTable::getString(unsigned long position) const
{
    if (position >= strings.m_count)
        throw CsException(1005);
    return strings[static_cast<uint32_t>(position)];
}

unsigned long XlStringTable::getDocumentStringCount() const
{
    return windowMode ? documentCount : strings.m_count;
}

void XlStringTable::reserve(unsigned long n)
{
    // The cap of 0x100000 entries keeps a huge count from forcing a huge allocation up front;
    // append can still go beyond it.
    strings.reserve(static_cast<uint32_t>(std::min<unsigned long>(n, 0x100000)));
}

void XlStringTable::clear()
{
    for (uint32_t i = 0; i < strings.m_count; ++i)
    {
        delete strings[i];
        strings[i] = nullptr;
    }
    strings.m_count = 0;
}
