/*
 * Frees and replaces the areas and strings that the consolidation source records own, and defines
 * accept for the concrete record classes.
 */
#include "formats/excel/XlDataConsolidationInfo.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"

XlDConRef::~XlDConRef()
{
    delete area;
    delete book;
}

void XlDConRef::setConsolidationArea(XlRef* r)
{
    // Passing the pointer already held keeps it alive; a different value, null included, frees the
    // old area first.
    if (area != r)
        delete area;
    area = r;
}

void XlDConRef::setBookString(XlString* s)
{
    if (book != s)
        delete book;
    book = s;
}

XlDConNameBase::~XlDConNameBase()
{
    delete name;
    delete book;
}

void XlDConNameBase::setNameString(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

void XlDConNameBase::setBookString(XlString* s)
{
    if (book != s)
        delete book;
    book = s;
}

ZV_XL_ACCEPT(XlDCon)
ZV_XL_ACCEPT(XlDConRef)
ZV_XL_ACCEPT(XlDConName)
ZV_XL_ACCEPT(XlDConBin)
