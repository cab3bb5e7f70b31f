/*
 * Builds the default sheet list, answers queries about a sheet by index, and sets the defaults of
 * the per-sheet state. The queries go through one checked lookup.
 */
#include "formats/excel/XlSheetInfoTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <memory>

const char XlSheetInfoTable::DEFAULT_SHEET_NAME[] = "Sheet1";

XlBoundSheet::~XlBoundSheet()
{
    delete name;
}

void XlBoundSheet::setName(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

// Without a name the result is 5; a name that takes 8 bytes gives 13.
unsigned short XlBoundSheet::getPersistLength() const
{
    return static_cast<unsigned short>((name ? name->getSizeInStream() : 0) + 5);
}

void XlSheetInfoTable::setDefault()
{
    records.clear();
    std::unique_ptr<XlBoundSheet> sheet(new XlBoundSheet());
    std::unique_ptr<XlString> name(new XlString());
    name->setString(DEFAULT_SHEET_NAME);
    sheet->setName(name.release());
    append(sheet.release());
}

XlBoundSheet& XlSheetInfoTable::sheet(unsigned i) const
{
    // The collection holds general records, so an entry that is not a sheet record ends in 1004
    // instead of a bad cast.
    XlBoundSheet* s = dynamic_cast<XlBoundSheet*>(records.at(i));
    if (!s)
        throw CsException(1004);
    return *s;
}

OcText* XlSheetInfoTable::getSheetName(unsigned i) const
{
    XlBoundSheet& s = sheet(i);
    if (!s.name)
        throw CsException(1003);
    // Points into the sheet's own name, so it is valid only until that name is replaced or the
    // sheet is deleted.
    return &s.name->text;
}

uint32_t XlSheetInfoTable::getSheetType(unsigned i) const
{
    return sheet(i).sheetType;
}

uint32_t XlSheetInfoTable::getSheetHiddenState(unsigned i) const
{
    return sheet(i).hiddenState;
}

uint32_t XlSheetInfoTable::getSheetLocation(unsigned i) const
{
    return sheet(i).streamPosition;
}

void XlSheetInfoTable::getSheetNames(ChVector<OcText>& out) const
{
    // Earlier contents of the list are dropped. A sheet without a name throws midway, leaving the
    // names gathered so far and one unfilled entry.
    out.resize(0);
    for (uint32_t i = 0; i < records.count(); ++i)
    {
        out.resize(out.m_count + 1);
        out.back() = *getSheetName(i);
    }
}

void XlSubstreamProperties::setDefault()
{
    sheetInfo.setDefault();
    // Must follow setDefault, which puts 0x0010 here.
    sheetInfo.substreamType = 0x0020;
    pageProperties.setDefault();
    cellTableInfo.setDefault();
    nextDrawingPosition = -1;
    drawingDataOffset = -1;
}

ZV_XL_ACCEPT(XlBoundSheet)
