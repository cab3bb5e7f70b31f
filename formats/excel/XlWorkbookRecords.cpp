/*
 * Gives the two records that own heap data their setters and destructors, and supplies the accept
 * methods through which visitors reach this header's records.
 */
#include "formats/excel/XlWorkbookRecords.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"

XlPls::XlPls(XlHeader& header) : XlRecord(header), environment(0), settingsLength(0), settings(nullptr) {}

XlPls::~XlPls()
{
    setRgb(nullptr, 0);
}

void XlPls::setRgb(unsigned char* p, unsigned short n)
{
    // Passing the pointer already held frees nothing and only updates the length; null drops the
    // bytes.
    if (settings != p)
        delete[] settings;
    settings = p;
    settingsLength = p ? n : 0;
}

XlFnGroupName::XlFnGroupName(XlHeader& header) : XlRecord(header), categoryName(nullptr) {}

XlFnGroupName::~XlFnGroupName()
{
    delete categoryName;
}

void XlFnGroupName::setCategoryName(XlString* s)
{
    if (categoryName != s)
        delete categoryName;
    categoryName = s;
}

ZV_XL_ACCEPT(XlPls)
ZV_XL_ACCEPT(XlFnGroupName)
ZV_XL_ACCEPT(XlGridSet)
ZV_XL_ACCEPT(XlPrintSize)
ZV_XL_ACCEPT(XlModify)
ZV_XL_ACCEPT(XlTemplate)
ZV_XL_ACCEPT(XlAddIn)
