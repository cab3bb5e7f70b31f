/*
 * Keeps the pivot cache records of a workbook and owns what hangs off them. Cache blocks and the
 * five lists of SXEXT share two templates, one refusing null on the way in, the other deleting the
 * elements on the way out. Single strings and the page index array go through setters that free
 * the value they replace, and the destructors run through these same paths.
 */
#include "formats/excel/XlPivotInfoTable.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlRouting.h"
#include "formats/excel/XlSimpleRecords.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

namespace {

template <class T>
void appendOwned(ChVector<T*>& v, T* p)
{
    if (!p)
        throw CsException(1003);
    v.push_back(p);
}

// Zeroing the count after the deletes hides the freed pointers, so an explicit clear followed by
// the destructor deletes nothing twice.
template <class T>
void clearOwned(ChVector<T*>& v)
{
    for (uint32_t i = 0; i < v.m_count; ++i)
        delete v[i];
    v.m_count = 0;
}

} // namespace

XlPivotInfoTable::~XlPivotInfoTable()
{
    clear();
}

void XlPivotInfoTable::clear()
{
    clearOwned(infos);
}

void XlPivotInfoTable::append(XlPivotInfo* info)
{
    appendOwned(infos, info);
}

XlPivotInfo* XlPivotInfoTable::at(unsigned long i) const
{
    // Capped before narrowing: where unsigned long has 64 bits, a bare cast would turn 0x100000000
    // into 0 and return the first block.
    return infos.at(static_cast<uint32_t>(i > 0xFFFFFFFFul ? 0xFFFFFFFFul : i));
}

XlSxDB::~XlSxDB()
{
    setWhoString(nullptr);
}

void XlSxDB::setWhoString(XlString* s)
{
    // Setting the string already held must not delete it. nameLength is a separate field and stays
    // as it was.
    if (whoString != s)
        delete whoString;
    whoString = s;
}

void XlSxTbPg::setPageItemIndices(unsigned short* p, unsigned short n)
{
    if (indices != p)
        delete[] indices;
    indices = p;
    // A null array forces the count to 0, whatever n says, so the two fields agree.
    count = p ? n : 0;
}

unsigned short XlSxTbPg::getPageItemIndex(unsigned short i) const
{
    if (!indices)
        throw CsException(1003);
    if (i >= count)
        throw CsException(1005);
    return indices[i];
}

XlSxString::~XlSxString()
{
    setString(nullptr);
}

void XlSxString::setString(XlString* s)
{
    if (string != s)
        delete string;
    string = s;
}

XlSxExt::XlSxExt(XlHeader& h)
    : XlRecord(h), sourceType(1), flags{0, 0, 0, 0, 0, 0}, queries(10), odbc(10), webPosts(10), params(10), sql(10)
{
}

XlSxExt::~XlSxExt()
{
    clearParams();
    clearQueries();
    clearWebPosts();
    clearSQLs();
    clearODBCs();
}

void XlSxExt::appendQuery(XlSxString* s)
{
    appendOwned(queries, s);
}
void XlSxExt::appendODBC(XlSxString* s)
{
    appendOwned(odbc, s);
}
void XlSxExt::appendWebPost(XlSxString* s)
{
    appendOwned(webPosts, s);
}
void XlSxExt::appendSQL(XlSxString* s)
{
    appendOwned(sql, s);
}
void XlSxExt::appendParam(XlParamQry* p)
{
    appendOwned(params, p);
}

namespace {

template <class T>
T* element(ChVector<T*>& v, unsigned long i)
{
    // Compared at full width, so an index that passes loses no bits in the cast below.
    if (i >= v.m_count)
        throw CsException(1005);
    return v[static_cast<uint32_t>(i)];
}

} // namespace

XlSxString* XlSxExt::getQuery(unsigned long i)
{
    return element(queries, i);
}
XlSxString* XlSxExt::getODBC(unsigned long i)
{
    return element(odbc, i);
}
XlSxString* XlSxExt::getWebPost(unsigned long i)
{
    return element(webPosts, i);
}
XlSxString* XlSxExt::getSQL(unsigned long i)
{
    return element(sql, i);
}
XlParamQry* XlSxExt::getParam(unsigned long i)
{
    return element(params, i);
}
void XlSxExt::clearQueries()
{
    clearOwned(queries);
}
void XlSxExt::clearODBCs()
{
    clearOwned(odbc);
}
void XlSxExt::clearWebPosts()
{
    clearOwned(webPosts);
}
void XlSxExt::clearSQLs()
{
    clearOwned(sql);
}
void XlSxExt::clearParams()
{
    clearOwned(params);
}

ZV_XL_ACCEPT(XlSxIDStm)
ZV_XL_ACCEPT(XlSxVs)
ZV_XL_ACCEPT(XlSxDB)
ZV_XL_ACCEPT(XlSxDBEx)
ZV_XL_ACCEPT(XlSxFDBType)
ZV_XL_ACCEPT(XlSxTbl)
ZV_XL_ACCEPT(XlSxTbRgiItm)
ZV_XL_ACCEPT(XlSxTbPg)
ZV_XL_ACCEPT(XlSxString)
ZV_XL_ACCEPT(XlSxExt)
