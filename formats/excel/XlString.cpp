#include "formats/excel/XlString.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "foundation/base/CsException.h"

#include <cstring>

XlString::XlString() : runs(10), extendedText(nullptr), extendedTextLength(0), index(-1), runUnderConstruction(nullptr)
{
}

XlString::XlString(const OcText& t) : XlString()
{
    text = t;
}

XlString::~XlString()
{
    reset();
}

void XlString::setString(const char* s)
{
    if (!s)
        return;
    const size_t n = std::strlen(s);
    text.copyBuffer(reinterpret_cast<const unsigned char*>(s), static_cast<uint32_t>(n + 1));
    text.m_length = static_cast<uint32_t>(n);
    text.m_encoding = static_cast<CharacterEncodingEnums>(2);
}

void XlString::takeString(unsigned char* buffer, unsigned long byteLength, unsigned long count,
                          CharacterEncodingEnums encoding)
{
    text.takeBuffer(buffer, static_cast<uint32_t>(byteLength));
    text.m_length = static_cast<uint32_t>(count);
    text.m_encoding = encoding;
}

void XlString::setExtendedText(unsigned char* p, unsigned long n)
{
    if (extendedText != p)
        delete[] extendedText;
    extendedText = p;
    extendedTextLength = static_cast<uint32_t>(n);
}

void XlString::appendRun(unsigned short firstChar, unsigned short font)
{
    unsigned short* run = new unsigned short[2];
    run[0] = firstChar;
    run[1] = font;
    try
    {
        runs.push_back(run);
    }
    catch (...)
    {
        delete[] run;
        throw;
    }
}

void XlString::clearRichText()
{
    for (uint32_t i = 0; i < runs.m_count; ++i)
    {
        delete[] runs[i];
        runs[i] = nullptr;
    }
    runs.m_count = 0;
}

void XlString::reset()
{
    text.removeBuffer();
    text.m_length = 0;
    setExtendedText(nullptr, 0);
    clearRichText();
    index = -1;
    delete[] runUnderConstruction;
    runUnderConstruction = nullptr;
}

XlString& XlString::operator=(const XlString& other)
{
    if (this == &other)
        return *this;
    reset();
    text = other.text;
    extendedTextLength = other.extendedTextLength;
    index = other.index;
    for (uint32_t i = 0; i < other.runs.m_count; ++i)
    {
        const unsigned short* r = other.runs[i];
        appendRun(r ? r[0] : 0, r ? r[1] : 0);
    }
    if (other.extendedText && extendedTextLength)
    {
        extendedText = new unsigned char[extendedTextLength];
        std::memcpy(extendedText, other.extendedText, extendedTextLength);
    }
    return *this;
}

unsigned long XlString::getSizeInStream() const
{
    const unsigned long width = OcText::isSingleByteEncoding(text.m_encoding) ? 1 : 2;
    return 3 + text.m_length * width + 4ul * runs.m_count + extendedTextLength;
}

XlRString::XlRString(XlHeader& header)
    : XlRecord(header), text(nullptr), row(0), column(0), formatIndex(0), runs(10)
{
}

XlRString::~XlRString()
{
    setText(nullptr);
    clearRuns();
}

bool XlRString::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlRString::setText(XlString* s)
{
    if (text != s)
        delete text;
    text = s;
}

void XlRString::appendRun(unsigned char* run)
{
    if (!run)
        throw CsException(1003);
    runs.push_back(run);
}

void XlRString::clearRuns()
{
    for (uint32_t i = 0; i < runs.m_count; ++i)
    {
        delete[] runs[i];
        runs[i] = nullptr;
    }
    runs.m_count = 0;
}
