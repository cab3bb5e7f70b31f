/*
 * Implements the checked, owning window list: appended windows belong to the table and are deleted
 * by clear, which setDefault runs first.
 */
#include "formats/excel/XlWindow1.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

bool XlWindow1::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlDocumentPresentationTable::appendDocumentPresentation(XlDocumentPresentation* w)
{
    if (!w)
        throw CsException(1003);
    windows.push_back(w);
}

XlDocumentPresentation* XlDocumentPresentationTable::geDocumentPresentation(unsigned long i) const
{
    if (i >= windows.m_count)
        throw CsException(1005);
    return windows[static_cast<uint32_t>(i)];
}

void XlDocumentPresentationTable::clear()
{
    for (uint32_t i = 0; i < windows.m_count; ++i)
    {
        // Deleting here ends the life of pointers that geDocumentPresentation gave out earlier.
        delete windows[i];
        windows[i] = nullptr;
    }
    windows.m_count = 0;
}

void XlDocumentPresentationTable::setDefault()
{
    clear();
    appendDocumentPresentation(new XlDocumentPresentation());
}
