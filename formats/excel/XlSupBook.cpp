/*
 * Implements ownership, bounds checks and size calculation for the external reference records.
 * Pointers handed to setters and append methods are kept as they are and deleted on replacement or
 * clearing, in some classes only while an ownership flag is set. The getPersistLength methods
 * derive a record's size from its current fields, so those must be final before the size is asked
 * for. For external names the size also depends on the content type, which is worked out from the
 * flags and not stored.
 */
#include "formats/excel/XlSupBook.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

void XlOper::setString(XlString* s)
{
    // Setting the string already held must not delete it, as the pointer is kept afterwards.
    if (string != s)
        delete string;
    string = s;
}

unsigned long XlOper::getDataSize() const
{
    if (type == kString)
        return string ? string->getSizeInStream() + 1 : 4;
    return 9;
}

void XlOperList::appendOperand(XlOper* v)
{
    if (!v)
        throw CsException(1003);
    values.push_back(v);
}

XlOper* XlOperList::getOperand(unsigned long i) const
{
    if (i >= values.m_count)
        throw CsException(1005);
    return values[static_cast<uint32_t>(i)];
}

void XlOperList::clearOperands()
{
    for (uint32_t i = 0; i < values.m_count; ++i)
    {
        delete values[i];
        values[i] = nullptr;
    }
    values.m_count = 0;
}

void XlSupBook::setDefaults()
{
    encodedName = nullptr;
    kind = kNone;
    sheetCount = 0;
    // Both flags start set, so the book deletes its strings unless a caller clears them; clear
    // them before the strings are replaced or the book is destroyed.
    ownsTabNames = 1;
    ownsEncodedName = 1;
}

XlSupBook::~XlSupBook()
{
    setEncodedName(nullptr);
    clearTabNames();
}

bool XlSupBook::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlSupBook::setEncodedName(XlString* s)
{
    // The flag is read at the moment of replacement and so decides about the old name, not the new
    // one.
    if (ownsEncodedName && encodedName != s)
        delete encodedName;
    encodedName = s;
}

void XlSupBook::appendTabName(XlString* s)
{
    if (!s)
        throw CsException(1003);
    tabNames.push_back(s);
}

XlString* XlSupBook::getTabName(unsigned long i) const
{
    if (i >= tabNames.m_count)
        throw CsException(1005);
    return tabNames[static_cast<uint32_t>(i)];
}

void XlSupBook::clearTabNames()
{
    for (uint32_t i = 0; i < tabNames.m_count; ++i)
    {
        if (ownsTabNames)
            delete tabNames[i];
        // Slots are nulled even when the strings belong to someone else, so no stale pointer stays
        // behind the count of 0.
        tabNames[i] = nullptr;
    }
    tabNames.m_count = 0;
}

unsigned short XlSupBook::getPersistLength() const
{
    // These kinds have a fixed size; any names held are left out of it.
    if (kind == kSelf || kind == kAddIn)
        return 4;
    unsigned long n = 2;
    if (encodedName)
        n += encodedName->getSizeInStream();
    for (uint32_t i = 0; i < tabNames.m_count; ++i)
        if (tabNames[i])
            n += tabNames[i]->getSizeInStream();
    return static_cast<unsigned short>(n);
}

XlExternName::XlExternName(XlHeader& h)
    : XlRecord(h), builtIn(0), wantAdvise(0), wantPicture(0), ole(0), oleLink(0), clipboardFormat(0), reserved(0),
      nameLength(0), name(nullptr), definitionLength(0), definition(nullptr), columns(0), rows(0)
{
}

XlExternName::~XlExternName()
{
    setName(nullptr);
    setNameDefinition(nullptr, 0);
}

bool XlExternName::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlExternName::setName(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

void XlExternName::setNameDefinition(unsigned char* bytes, unsigned short n)
{
    // The array form of delete is used, so the bytes must come from new[] and belong to this
    // object from here on.
    if (definition != bytes)
        delete[] definition;
    definition = bytes;
    definitionLength = n;
}

bool XlExternName::hasValueArray() const
{
    // Either sign is enough: both dimensions nonzero, or at least one value held.
    return (columns && rows) || values.m_count;
}

int32_t XlExternName::getContentType() const
{
    // The order of tests matters. With all five fields zero it is a defined name, even if builtIn
    // is set; a nonzero clipboardFormat alone already makes it kDde.
    if (!wantAdvise && !wantPicture && !ole && !oleLink && !clipboardFormat)
        return kDefinedName;
    if (builtIn)
        return kOther;
    if (!oleLink)
        return kDde;
    if (!ole)
        return kOle;
    return kOther;
}

void XlExternName::setContentType(XlExternNameTypeEnum k)
{
    switch (k)
    {
    case kDefinedName:
        wantAdvise = wantPicture = ole = oleLink = 0;
        break;
    case kDde:
        builtIn = 0;
        oleLink = 0;
        break;
    case kOle:
        // With oleLink set and the other two clear, getContentType arrives at kOle.
        builtIn = 0;
        ole = 0;
        oleLink = 1;
        break;
    default:
        break;
    }
}

unsigned short XlExternName::getPersistLength() const
{
    unsigned long n = 6;
    if (nameLength && name)
        n += name->getSizeInStream() - 1;
    const int32_t k = getContentType();
    // A defined name without name text and with a 5-byte definition gives 6 + 2 + 5 = 13; a DDE
    // name without text but with one number gives 6 + 3 + 9 = 18.
    if (k == kDefinedName)
        n += 2 + definitionLength;
    else if (k == kDde && !ole && hasValueArray())
    {
        n += 3;
        for (uint32_t i = 0; i < values.m_count; ++i)
            n += values[i]->getDataSize();
    }
    return static_cast<unsigned short>(n);
}

bool XlXct::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlCrn::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlExternCount::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlExternSheet::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlExternSheet::appendExternRef(XlXti* x)
{
    if (!x)
        throw CsException(1003);
    entries.push_back(x);
}

XlXti* XlExternSheet::getExternRef(unsigned long i) const
{
    if (i >= entries.m_count)
        throw CsException(1005);
    return entries[static_cast<uint32_t>(i)];
}

void XlExternSheet::clearExternRefTable()
{
    for (uint32_t i = 0; i < entries.m_count; ++i)
    {
        // ownsEntries decides only about deletion; the list is emptied in either case.
        if (ownsEntries)
            delete entries[i];
        entries[i] = nullptr;
    }
    entries.m_count = 0;
}
