#include "formats/excel/XlRecord.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

XlRecord::XlRecord(short type, short length, unsigned char version)
{
    m_header.type = type;
    m_header.length = static_cast<uint32_t>(static_cast<int32_t>(length));
    m_header.version = version;
}

XlGenericRecord::XlGenericRecord(short type, short length, unsigned char version)
    : XlRecord(type, length, version), recordType(m_header.type), contents(nullptr), contentsLength(0)
{
    m_header.type = 0;
}

XlGenericRecord::XlGenericRecord(XlHeader& header)
    : XlRecord(header), recordType(m_header.type), contents(nullptr), contentsLength(0)
{
    m_header.type = 0;
}

XlGenericRecord::~XlGenericRecord()
{
    takeContents(nullptr, 0);
}

bool XlGenericRecord::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlGenericRecord::takeContents(unsigned char* p, unsigned long n)
{
    if (contents != p)
        delete[] contents;
    contents = p;
    contentsLength = static_cast<uint32_t>(n);
}

XlContinue::XlContinue(XlHeader& header) : XlRecord(header), content(nullptr), contentLength(0), ownsContent(1) {}

XlContinue::~XlContinue()
{
    setContent(nullptr, 0);
}

bool XlContinue::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlContinue::takeContent(unsigned char* p, unsigned short n)
{
    if (ownsContent && content != p)
        delete[] content;
    content = p;
    contentLength = n;
    ownsContent = 1;
}

void XlContinue::setContent(unsigned char* p, unsigned short n)
{
    if (ownsContent && content != p)
        delete[] content;
    content = p;
    contentLength = n;
    ownsContent = 0;
}

void XlCollection::append(XlRecord* record)
{
    records.pushBack(ChAutoPtr<XlRecord>(record));
}

void XlPtg::setValue(void* array, long count)
{
    if (values)
    {
        for (int32_t i = 0; i < valueCount; ++i)
            delete[] values[i];
        delete[] values;
    }
    values = static_cast<unsigned char**>(array);
    valueCount = static_cast<int32_t>(count);
}
