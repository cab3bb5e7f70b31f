/*
 * Works out which version code applies to a substream and sizes its opening record to match.
 * verifyExcelVersion judges by id and body length alone and stores the result in the header.
 * getPersistLength reads that stored code, and substreamVersion falls back on it when the version
 * word does not decide.
 */
#include "formats/excel/XlBof.h"

#include "formats/excel/XlDataModelVisitor.h"

XlBof::XlBof() : XlRecord(0x0809, 0, 9)
{
    setDefaults();
}

XlBof::XlBof(XlHeader& header) : XlRecord(header)
{
    setDefaults();
}

void XlBof::setDefaults()
{
    lowestVersion = 0x0206;
    historyFlags = 1;
    biffVersion = 0x0600;
    substreamType = 5;
    build = 7902;
    year = 1997;
}

bool XlBof::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

unsigned char XlBof::verifyExcelVersion()
{
    unsigned char code = 0;
    switch (static_cast<uint16_t>(m_header.type))
    {
    case 0x0209:
        code = m_header.length == 6 ? 2 : 0;
        break;
    case 0x0409:
        code = m_header.length == 6 ? 4 : 0;
        break;
    case 0x0809:
        code = m_header.length == 16 ? 9 : m_header.length == 8 ? 8 : 0;
        break;
    default:
        break;
    }
    m_header.version = code;
    return code;
}

unsigned char XlBof::substreamVersion() const
{
    // Under 4 bytes, biffVersion may be just the 0x0600 set by setDefaults, so it is not
    // consulted. An 8-byte body holding 0x0600 gives 9 here, though verifyExcelVersion gives 8.
    if (static_cast<uint16_t>(m_header.type) == 0x0809 && m_header.length >= 4)
    {
        if (biffVersion == 0x0600)
            return 9;
        if (biffVersion == 0x0500)
            return 8;
    }
    return m_header.version;
}

unsigned long XlBof::getPersistLength() const
{
    switch (m_header.version)
    {
    case 0:
        return 4;
    case 2:
    case 4:
        return 6;
    case 8:
        return 8;
    default:
        return 16;
    }
}

bool XlEof::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}
