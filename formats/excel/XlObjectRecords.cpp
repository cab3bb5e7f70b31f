/*
 * Implements the records of drawing objects and comments, and the summary object for one drawing
 * object. Each record or summary owns what its pointers refer to: single fields are replaced
 * through setters that delete the old value, lists are emptied by deleting their elements, and the
 * destructors use those same methods. Append methods refuse null with 1003, and indexed getters
 * refuse an index at or past the count with 1005. Pointers returned by those getters stay owned by
 * the list and die when it is cleared.
 */
#include "formats/excel/XlObjectRecords.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

XlObjBiff8::XlObjBiff8() : XlRecord(0x005D, 0, 9), objectType(48), objectId(0), objectFlags(0), m_subRecords(10) {}

XlObjBiff8::XlObjBiff8(XlHeader& header)
    : XlRecord(header), objectType(48), objectId(0), objectFlags(0), m_subRecords(10)
{
}

XlObjBiff8::~XlObjBiff8()
{
    clearSubRecords();
}

bool XlObjBiff8::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlObjBiff8::appendSubRecord(XlGenericRecord* subRecord)
{
    if (!subRecord)
        throw CsException(1003);
    m_subRecords.push_back(subRecord);
}

XlGenericRecord* XlObjBiff8::getSubRecord(unsigned long i) const
{
    // Compared before the cast to 32 bits, so a larger index cannot be cut down to a valid one.
    if (i >= m_subRecords.m_count)
        throw CsException(1005);
    return m_subRecords.at(static_cast<uint32_t>(i));
}

void XlObjBiff8::clearSubRecords()
{
    for (uint32_t i = 0; i < m_subRecords.m_count; ++i)
        delete m_subRecords.at(i);
    // Needed so that a second clear, such as the one in the destructor, does not delete the same
    // pointers again.
    m_subRecords.m_count = 0;
}

// Since contentsLength is untouched, getPersistLength gives the same total before and after this
// call. The sub-record objects themselves stay owned here and are still deleted by
// clearSubRecords.
void XlObjBiff8::releaseSubRecords()
{
    for (uint32_t i = 0; i < m_subRecords.m_count; ++i)
        if (XlGenericRecord* r = m_subRecords.at(i))
            r->contents = nullptr;
}

uint16_t XlObjBiff8::getPersistLength() const
{
    uint16_t total = 0;
    // Two sub-records of 18 and 0 bytes give 22 + 4 = 26. The cast wraps the sum at 65536, so the
    // result is exact only while the total stays below that.
    for (uint32_t i = 0; i < m_subRecords.m_count; ++i)
        if (const XlGenericRecord* r = m_subRecords.at(i))
            total = static_cast<uint16_t>(total + r->contentsLength + 4);
    return total;
}

XlTxo::XlTxo()
    : XlRecord(0x01B6, 18, 9), text(nullptr), rotation(0), verticalAlignment(0), horizontalAlignment(0), lockText(0),
      reserved(0), emptyTextFont(0), formulaLength(0), formula(nullptr)
{
}

XlTxo::XlTxo(XlHeader& header)
    : XlRecord(header), text(nullptr), rotation(0), verticalAlignment(0), horizontalAlignment(0), lockText(0),
      reserved(0), emptyTextFont(0), formulaLength(0), formula(nullptr)
{
}

XlTxo::~XlTxo()
{
    setText(nullptr);
    setFormula(nullptr, 0);
}

bool XlTxo::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlTxo::setText(XlString* s)
{
    if (text != s)
        delete text;
    text = s;
}

void XlTxo::setFormula(unsigned char* p, unsigned short n)
{
    // Passing the held array again keeps it and only updates the length.
    if (formula != p)
        delete[] formula;
    formula = p;
    formulaLength = n;
}

XlNote::XlNote(XlHeader& header)
    : XlRecord(header), author(nullptr), comment(nullptr), row(0), column(0), objectId(0), shown(0)
{
}

XlNote::~XlNote()
{
    setAuthor(nullptr);
    setComment(nullptr);
}

bool XlNote::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlNote::setAuthor(XlString* s)
{
    if (author != s)
        delete author;
    author = s;
}

void XlNote::setComment(XlString* s)
{
    if (comment != s)
        delete comment;
    comment = s;
}

uint16_t XlNote::getPersistLength() const
{
    // An author taking 7 bytes in the stream would give 15 instead.
    if (!author)
        return 10;
    return static_cast<uint16_t>(author->getSizeInStream() + 8);
}

XlCoordList::XlCoordList(XlHeader& header) : XlRecord(header), m_vertices(10) {}

XlCoordList::~XlCoordList()
{
    clearVertices();
}

bool XlCoordList::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlCoordList::appendVertex(XlVertex* vertex)
{
    if (!vertex)
        throw CsException(1003);
    m_vertices.push_back(vertex);
}

XlVertex* XlCoordList::getVertex(unsigned long i) const
{
    if (i >= m_vertices.m_count)
        throw CsException(1005);
    return m_vertices.at(static_cast<uint32_t>(i));
}

void XlCoordList::clearVertices()
{
    for (uint32_t i = 0; i < m_vertices.m_count; ++i)
        delete m_vertices.at(i);
    m_vertices.m_count = 0;
}

// The pointers must be null before clear runs, because clear deletes what they hold. textReserved
// is set here since clear leaves it alone.
XlGraphicsInfo::XlGraphicsInfo() : text(nullptr), textReserved(0), textFormula(nullptr), m_stateElements(10)
{
    clear();
}

XlGraphicsInfo::~XlGraphicsInfo()
{
    clearStateElements();
    takeText(nullptr);
    takeTextFormula(nullptr, 0);
}

void XlGraphicsInfo::appendStateElement(XlObjData* element)
{
    if (!element)
        throw CsException(1003);
    m_stateElements.push_back(element);
}

XlGraphicsInfo::XlObjData* XlGraphicsInfo::getStateElement(unsigned long i) const
{
    if (i >= m_stateElements.m_count)
        throw CsException(1005);
    return m_stateElements.at(static_cast<uint32_t>(i));
}

void XlGraphicsInfo::clearStateElements()
{
    for (uint32_t i = 0; i < m_stateElements.m_count; ++i)
        delete m_stateElements.at(i);
    m_stateElements.m_count = 0;
}

void XlGraphicsInfo::takeText(XlString* s)
{
    if (text != s)
        delete text;
    text = s;
}

void XlGraphicsInfo::takeTextFormula(unsigned char* p, unsigned short n)
{
    if (textFormula != p)
        delete[] textFormula;
    textFormula = p;
    textFormulaLength = n;
}

// Frees the text, formula and state elements, so pointers to them obtained earlier are no longer
// valid.
void XlGraphicsInfo::clear()
{
    objectType = 48;
    objectId = 0;
    locked = printable = flag13 = flag14 = 0;
    hasText = 0;
    rotation = verticalAlignment = horizontalAlignment = 0;
    lockText = 0;
    emptyTextFont = 0;
    chartOffset = chartLength = 0;
    hasPicture = 0;
    pictureOffset = pictureLength = pictureFormat = 0;
    pictureEnvironment = 1;
    clearStateElements();
    takeText(nullptr);
    // Also sets textFormulaLength to 0, which has no assignment of its own above.
    takeTextFormula(nullptr, 0);
}
