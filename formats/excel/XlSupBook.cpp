#include "formats/excel/XlSupBook.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedList.h"
#include "formats/excel/XlString.h"

XlOper::~XlOper()
{
    setString(nullptr);
}

void XlOper::setString(XlString* s)
{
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

XlSupBook::XlSupBook()
    : XlRecord(0x01AE, 2, 9), encodedName(nullptr), sheetNames(10), kind(kNone), sheetCount(0), ownsSheetNames(1),
      ownsEncodedName(1)
{
}

XlSupBook::XlSupBook(XlHeader& header)
    : XlRecord(header), encodedName(nullptr), sheetNames(10), kind(kNone), sheetCount(0), ownsSheetNames(1),
      ownsEncodedName(1)
{
}

XlSupBook::~XlSupBook()
{
    clearTabNames();
    setEncodedName(nullptr);
}

bool XlSupBook::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlSupBook::setEncodedName(XlString* name)
{
    if (ownsEncodedName && encodedName != name)
        delete encodedName;
    encodedName = name;
}

void XlSupBook::appendTabName(XlString* name)
{
    XlAppendOwned(sheetNames, name);
}

XlString* XlSupBook::getTabName(unsigned long i) const
{
    return XlGetOwned(sheetNames, i);
}

void XlSupBook::clearTabNames()
{
    XlClearOwned(sheetNames, ownsSheetNames != 0);
}

unsigned short XlSupBook::getPersistLength() const
{
    if (kind == kSelf || kind == kAddIn)
        return 4;
    unsigned long n = 2;
    if (encodedName)
        n += encodedName->getSizeInStream();
    for (uint32_t i = 0; i < sheetNames.m_count; ++i)
        if (sheetNames[i])
            n += sheetNames[i]->getSizeInStream();
    return static_cast<unsigned short>(n);
}

XlExternName::XlExternName(XlHeader& header)
    : XlRecord(header), builtIn(0), wantAdvise(0), wantPicture(0), ole(0), oleLink(0), clipboardFormat(0),
      reserved(0), nameLength(0), name(nullptr), definitionLength(0), definition(nullptr), columns(0), rows(0),
      values(10)
{
}

XlExternName::~XlExternName()
{
    clearOperands();
    setNameDefinition(nullptr, 0);
    setName(nullptr);
}

bool XlExternName::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlExternName::setName(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

void XlExternName::setNameDefinition(unsigned char* bytes, unsigned short length)
{
    if (definition != bytes)
        delete[] definition;
    definition = bytes;
    definitionLength = length;
}

void XlExternName::appendOperand(XlOper* value)
{
    XlAppendOwned(values, value);
}

XlOper* XlExternName::getOperand(unsigned long i) const
{
    return XlGetOwned(values, i);
}

void XlExternName::clearOperands()
{
    XlClearOwned(values);
}

int XlExternName::getContentType() const
{
    if (!wantAdvise && !wantPicture && !ole && !oleLink && clipboardFormat == 0)
        return kDefinedName;
    if (builtIn)
        return kOther;
    if (!oleLink)
        return kDdeLink;
    if (!ole)
        return kOleLink;
    return kOther;
}

void XlExternName::setContentType(int kind)
{
    switch (kind)
    {
    case kDefinedName:
        wantAdvise = wantPicture = ole = oleLink = 0;
        break;
    case kDdeLink:
        builtIn = 0;
        oleLink = 0;
        break;
    case kOleLink:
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
    if (nameLength != 0 && name)
        n += name->getSizeInStream() - 1;
    const int kind = getContentType();
    if (kind == kDefinedName)
    {
        n += 2 + definitionLength;
    }
    else if (kind == kDdeLink && !ole)
    {
        n += 3;
        for (uint32_t i = 0; i < values.m_count; ++i)
            if (values[i])
                n += values[i]->getDataSize();
    }
    return static_cast<unsigned short>(n);
}

bool XlXct::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

XlCrn::XlCrn(XlHeader& header) : XlRecord(header), lastColumn(0), firstColumn(0), row(0), values(10) {}

XlCrn::~XlCrn()
{
    clearOperands();
}

bool XlCrn::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlCrn::appendOperand(XlOper* value)
{
    XlAppendOwned(values, value);
}

XlOper* XlCrn::getOperand(unsigned long i) const
{
    return XlGetOwned(values, i);
}

void XlCrn::clearOperands()
{
    XlClearOwned(values);
}

bool XlExternCount::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

XlExternSheet::XlExternSheet() : XlRecord(0x0017, 2, 9), ownsEntries(1), entries(10) {}

XlExternSheet::XlExternSheet(XlHeader& header) : XlRecord(header), ownsEntries(1), entries(10) {}

XlExternSheet::~XlExternSheet()
{
    clearExternRefTable();
}

bool XlExternSheet::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlExternSheet::appendExternRef(XlXti* entry)
{
    XlAppendOwned(entries, entry);
}

XlXti* XlExternSheet::getExternRef(unsigned long i) const
{
    return XlGetOwned(entries, i);
}

void XlExternSheet::clearExternRefTable()
{
    XlClearOwned(entries, ownsEntries != 0);
}
