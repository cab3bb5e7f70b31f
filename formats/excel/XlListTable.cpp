/*
 * Guards the properties of a list column by its data type, and reads a sheet's run of list
 * records. The checked setters ask the matching predicate first and throw if the property does not
 * apply, so the order of calls matters: the type, then a has flag, then the value that depends on
 * it. The reader lets each list fill itself from the stream through accept and stops at the first
 * other record.
 */
#include "formats/excel/XlListTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlParserVisitor.h"
#include "formats/excel/XlRecordFactory.h"
#include "formats/excel/XlRecordTypes.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/storage/SsrwOOStream.h"
#include "foundation/base/CsException.h"

#include <initializer_list>

namespace {

using namespace XlRecordType;

bool oneOf(uint32_t type, std::initializer_list<uint32_t> types)
{
    for (uint32_t t : types)
        if (t == type)
            return true;
    return false;
}

void require(bool applies)
{
    if (!applies)
        throw CsException(1010);
}

} // namespace

bool XlListDataFormat::isDecimalPlaceCountValid() const
{
    return oneOf(type, {2, 6});
}

bool XlListDataFormat::isShowAsPercentageValid() const
{
    return type == 2;
}

bool XlListDataFormat::isIsRequiredValid() const
{
    return type != 0;
}

bool XlListDataFormat::isHasMinimumBoundValid() const
{
    return oneOf(type, {2, 6});
}

bool XlListDataFormat::isHasMaximumBoundValid() const
{
    return type != 1;
}

bool XlListDataFormat::isHasDefaultValid() const
{
    // These types split by the kind of default they take: 3 a checkbox, 2, 4 and 6 a number, 1, 8
    // and 11 a string.
    return oneOf(type, {1, 2, 3, 4, 6, 8, 11});
}

bool XlListDataFormat::isHasFormulaValid() const
{
    return oneOf(type, {1, 2, 3, 4, 6});
}

bool XlListDataFormat::isFormulaValid() const
{
    // Both tests are needed, as setType leaves hasFormula alone: a type 2 column with a formula
    // that becomes type 8 still has the flag set.
    return isHasFormulaValid() && hasFormula;
}

bool XlListDataFormat::isDefaultCheckboxValid() const
{
    return isHasDefaultValid() && hasDefault && type == 3;
}

bool XlListDataFormat::isDefaultNumberValid() const
{
    return isHasDefaultValid() && hasDefault && oneOf(type, {2, 4, 6});
}

bool XlListDataFormat::isDefaultStringValid() const
{
    return isHasDefaultValid() && hasDefault && oneOf(type, {1, 8, 11});
}

void XlListDataFormat::setDecimalPlaceCount(unsigned long n)
{
    require(isDecimalPlaceCountValid());
    // Tested before the narrowing cast, so a huge count cannot wrap into range; 30 is the largest
    // accepted.
    if (n >= 31)
        throw CsException(1004);
    decimalPlaceCount = static_cast<uint32_t>(n);
}

void XlListDataFormat::setShowAsPercentage(bool v)
{
    require(isShowAsPercentageValid());
    showAsPercentage = v;
}

void XlListDataFormat::setIsRequired(bool v)
{
    require(isIsRequiredValid());
    isRequired = v;
}

void XlListDataFormat::setHasMinimumBound(bool v)
{
    require(isHasMinimumBoundValid());
    hasMinimumBound = v;
}

void XlListDataFormat::setHasMaximumBound(bool v)
{
    require(isHasMaximumBoundValid());
    hasMaximumBound = v;
}

void XlListDataFormat::setHasDefault(bool v)
{
    require(isHasDefaultValid());
    hasDefault = v;
}

void XlListDataFormat::setHasFormula(bool v)
{
    require(isHasFormulaValid());
    hasFormula = v;
}

void XlListDataFormat::setDefaultCheckbox(bool v)
{
    require(isDefaultCheckboxValid());
    defaultCheckbox = v;
}

void XlListDataFormat::setDefaultNumber(double v)
{
    // A type 2 format throws here until setHasDefault(true) has been called.
    require(isDefaultNumberValid());
    defaultNumber = v;
}

bool XlListDataFormat::getHasFormula() const
{
    require(isHasFormulaValid());
    return hasFormula;
}

bool XlListDataFormat::getHasDefault() const
{
    require(isHasDefaultValid());
    return hasDefault;
}

XlString& XlListDataFormat::getFormulaReference()
{
    require(isFormulaValid());
    return formula;
}

XlString& XlListDataFormat::getDefaultStringReference()
{
    require(isDefaultStringValid());
    return defaultString;
}

XlAutoFilterData& XlListColumn::getFilterReference()
{
    require(hasFilter);
    return filter;
}

XlListXmlMap& XlListColumn::getXmlMapReference()
{
    require(hasXmlMap);
    return xmlMap;
}

void XlList::append(ChAutoPtr<XlListColumn> column)
{
    columns.pushBack(column);
}

void XlReadListTable(XlParserVisitor& parser, XlListTable& table)
{
    table.clear();
    SsrwOOStream& s = *parser.getStream();
    while (true)
    {
        // Taken before the header is read, so that a header of another type can be given back to
        // the next reader.
        const long at = static_cast<long>(s.getPos());
        XlHeader header;
        parser.getHeader(header, 9);
        if (header.type != kList)
        {
            s.seek(static_cast<int32_t>(at), STG_START);
            return;
        }
        // The holder frees the list if reading it throws; the lists appended earlier then stay in
        // the table.
        ChAutoPtr<XlList> list(new XlList(header));
        list.getValue()->accept(parser);
        table.append(list);
    }
}

ZV_XL_ACCEPT(XlList)
