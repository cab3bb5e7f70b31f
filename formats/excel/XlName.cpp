#include "formats/excel/XlName.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "formats/storage/OcText.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <cstring>

namespace {

const char* const kBuiltInNames[XlNameTable::kBuiltInNameCount] = {
    "Consolidate_Area", "Auto_Open", "Auto_Close",   "Extract",         "Database",
    "Criteria",         "Print_Area", "Print_Titles", "Recorder",        "Data_Form",
    "Auto_Activate",    "Auto_Deactivate", "Sheet_Title", "_FilterDatabase"};

void replace(XlString*& field, XlString* s)
{
    if (field != s)
        delete field;
    field = s;
}

unsigned long textSize(const XlString* s)
{
    return s ? s->getSizeInStream() - 2 : 0;
}

} // namespace

XlName::XlName(XlHeader& header)
    : XlRecord(header), name(nullptr), customMenu(nullptr), description(nullptr), helpTopic(nullptr),
      statusText(nullptr), formula(nullptr), formulaLength(0), expressionLength(0), reserved(0), sheetIndex(0),
      shortcutKey(0), functionGroup(0), hidden(0), function(0), macro(0), procedure(0), calculateOnLoad(0),
      builtIn(0), binaryData(0), builtInIndex(0)
{
}

XlName::~XlName()
{
    setName(nullptr);
    setCustomMenu(nullptr);
    setDescription(nullptr);
    setHelpTopic(nullptr);
    setStatusText(nullptr);
    setFormula(nullptr, 0);
}

bool XlName::accept(XlDataModelVisitor& visitor)
{
    return visitor.visit(*this);
}

void XlName::setName(XlString* s)
{
    replace(name, s);
}

void XlName::setCustomMenu(XlString* s)
{
    replace(customMenu, s);
}

void XlName::setDescription(XlString* s)
{
    replace(description, s);
}

void XlName::setHelpTopic(XlString* s)
{
    replace(helpTopic, s);
}

void XlName::setStatusText(XlString* s)
{
    replace(statusText, s);
}

void XlName::setFormula(unsigned char* bytes, short length)
{
    if (formula != bytes)
        delete[] formula;
    formula = bytes;
    formulaLength = length;
}

unsigned short XlName::getPersistLength() const
{
    unsigned long n = 14;
    if (expressionLength != 0)
        n += static_cast<uint16_t>(formulaLength);
    if (builtIn)
        n += 2;
    else
        n += textSize(name);
    n += textSize(customMenu) + textSize(description) + textSize(helpTopic) + textSize(statusText);
    return static_cast<unsigned short>(n);
}

XlNameTable::XlNameTable()
{
    for (OcText*& t : m_builtIn)
        t = nullptr;
}

XlNameTable::~XlNameTable()
{
    for (OcText*& t : m_builtIn)
        delete t;
}

const char* XlNameTable::builtInName(unsigned index)
{
    return index < kBuiltInNameCount ? kBuiltInNames[index] : nullptr;
}

XlName* XlNameTable::nameAt(unsigned long n) const
{
    if (n == 0 || n > records.count())
        throw CsException(1005);
    XlName* r = dynamic_cast<XlName*>(records.at(static_cast<uint32_t>(n - 1)));
    if (!r)
        throw CsException(1003);
    return r;
}

OcText* XlNameTable::getName(unsigned long n) const
{
    const XlName* r = nameAt(n);
    if (r->builtIn)
    {
        const uint32_t index = static_cast<uint32_t>(r->builtInIndex);
        if (index >= kBuiltInNameCount)
        {
            ChLogFunction("built in name index does not exist", ChLogAreaExcel, ChLogLevelWarning, __FILE__,
                          __LINE__);
            throw CsException(1003);
        }
        OcText*& cached = m_builtIn[index];
        if (!cached)
        {
            OcText* t = new OcText();
            const char* s = kBuiltInNames[index];
            const uint32_t len = static_cast<uint32_t>(std::strlen(s));
            try
            {
                t->copyBuffer(reinterpret_cast<const unsigned char*>(s), len + 1);
            }
            catch (...)
            {
                delete t;
                throw;
            }
            t->m_length = len;
            t->m_encoding = CharacterEncoding_cp1252Ansi;
            cached = t;
        }
        return cached;
    }
    if (!r->name)
        throw CsException(1003);
    return &r->name->text;
}

const unsigned char* XlNameTable::getDefinition(unsigned long n) const
{
    return nameAt(n)->formula;
}

short XlNameTable::getDefinitionLength(unsigned long n) const
{
    return nameAt(n)->expressionLength;
}

const unsigned char* XlNameTable::getFollowingData(unsigned long n) const
{
    const XlName* r = nameAt(n);
    return r->formula ? r->formula + static_cast<uint16_t>(r->expressionLength) : nullptr;
}

short XlNameTable::getFollowingDataLength(unsigned long n) const
{
    const XlName* r = nameAt(n);
    return static_cast<short>(r->formulaLength - r->expressionLength);
}
