/*
 * Manages the objects that the scenario records own: result ranges in one record, and three
 * strings and the cell values in the other. Setters and append calls take ownership, and the clear
 * methods and destructors delete.
 */
#include "formats/excel/XlScenarioTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRef.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

void XlScenMan::appendResultArea(XlRef* r)
{
    if (!r)
        throw CsException(1003);
    resultAreas.push_back(r);
}

XlRef* XlScenMan::getResultArea(unsigned long i)
{
    if (i >= resultAreas.m_count)
        throw CsException(1005);
    return resultAreas.at(static_cast<uint32_t>(i));
}

void XlScenMan::clearResultAreas()
{
    for (uint32_t i = 0; i < resultAreas.m_count; ++i)
        delete resultAreas.at(i);
    resultAreas.resize(0);
}

XlScenario::~XlScenario()
{
    delete name;
    delete comment;
    delete user;
    clearCells();
}

// The old string is deleted unless it is the one passed in, so setting the same string twice is
// harmless. Null clears the name.
void XlScenario::setNameString(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

void XlScenario::setCommentString(XlString* s)
{
    if (comment != s)
        delete comment;
    comment = s;
}

void XlScenario::setUserString(XlString* s)
{
    if (user != s)
        delete user;
    user = s;
}

void XlScenario::appendCellValue(XlString* s)
{
    if (!s)
        throw CsException(1003);
    cellValues.push_back(s);
}

XlString* XlScenario::getCellValue(unsigned long i) const
{
    if (i >= cellValues.m_count)
        throw CsException(1005);
    return const_cast<ChVector<XlString*>&>(cellValues).at(static_cast<uint32_t>(i));
}

// Deletes the values alone; changingCells and cellFormats keep their entries.
void XlScenario::clearCells()
{
    for (uint32_t i = 0; i < cellValues.m_count; ++i)
        delete cellValues.at(i);
    cellValues.resize(0);
}

ZV_XL_ACCEPT(XlScenMan)
ZV_XL_ACCEPT(XlScenario)
