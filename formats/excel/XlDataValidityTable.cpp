/*
 * Manages the heap-allocated parts of a sheet's data validation: an XlDV owns its four strings,
 * two formulas and cell ranges, and the table owns the list head. The XlDV setters hand the old
 * and new values to replaceOwned. Its destructor and the table's reset pass null through the same
 * setters, so release follows one path.
 */
#include "formats/excel/XlDataValidityTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

XlSxFmla::~XlSxFmla()
{
    delete[] tokens;
}

XlSxFmla* XlSxFmla::make(uint16_t n)
{
    XlHeader h(0x00F9, static_cast<unsigned long>(n) + 4ul, 9);
    XlSxFmla* f = new XlSxFmla(h);
    f->size = n;
    return f;
}

// Passing the buffer already held keeps it and only renews the size. A null p forces the size to 0
// whatever n says, so the body length becomes 4; 10 bytes give 14.
void XlSxFmla::setFmla(unsigned char* p, uint16_t n)
{
    if (tokens != p)
        delete[] tokens;
    tokens = p;
    size = p ? n : 0;
    getHeader()->length = static_cast<uint32_t>(size) + 4u;
}

XlDV::~XlDV()
{
    setPromptTitle(nullptr);
    setErrorTitle(nullptr);
    setPrompt(nullptr);
    setError(nullptr);
    setMinFmla(nullptr);
    setMaxFmla(nullptr);
    clearRefs();
}

void XlDV::setPromptTitle(XlString* s)
{
    replaceOwned(promptTitle, s);
}

void XlDV::setErrorTitle(XlString* s)
{
    replaceOwned(errorTitle, s);
}

void XlDV::setPrompt(XlString* s)
{
    replaceOwned(prompt, s);
}

void XlDV::setError(XlString* s)
{
    replaceOwned(error, s);
}

void XlDV::setMinFmla(XlSxFmla* f)
{
    replaceOwned(minFormula, f);
}

void XlDV::setMaxFmla(XlSxFmla* f)
{
    replaceOwned(maxFormula, f);
}

void XlDV::appendRef(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    // clearRefs deletes each entry, so a range must come from new and be appended once only.
    ranges.push_back(r);
}

XlRef* XlDV::getRef(unsigned long i)
{
    if (i >= ranges.m_count)
        throw CsException(1005);
    return ranges.at(static_cast<uint32_t>(i));
}

void XlDV::clearRefs()
{
    for (uint32_t i = 0; i < ranges.m_count; ++i)
        delete ranges.at(i);
    ranges.resize(0);
}

void XlDataValidityTable::takeDataValidityList(XlDVal* d)
{
    replaceOwned(list, d);
}

void XlDataValidityTable::reset()
{
    takeDataValidityList(nullptr);
    records.clear();
}

ZV_XL_ACCEPT(XlDVal)
ZV_XL_ACCEPT(XlSxFmla)
ZV_XL_ACCEPT(XlDV)
