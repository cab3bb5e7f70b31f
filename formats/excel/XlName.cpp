/*
 * Holds one defined name with the texts and formula bytes it owns, and answers questions about a
 * name by its 1-based index. The record's setters free the old value as they store the new one,
 * and its destructor runs them with null. In the table, the indexed getters go through nameAt,
 * which checks the index and the record's type before a field is read. Pointers they return lead
 * into the record or the table, so callers must not free them.
 */
#include "formats/excel/XlName.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlOwnedSlots.h"
#include "formats/excel/XlString.h"
#include "foundation/base/ChLog.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <initializer_list>

namespace {

const char* const kBuiltInNames[14] = {"Consolidate_Area", "Auto_Open",     "Auto_Close",      "Extract",
                                  "Database",         "Criteria",      "Print_Area",      "Print_Titles",
                                  "Recorder",         "Data_Form",     "Auto_Activate",   "Auto_Deactivate",
                                  "Sheet_Title",      "_FilterDatabase"};

} // namespace

// Every pointer must start null, because the setters delete whatever the field held before.
XlName::XlName(XlHeader& h)
    : XlRecord(h), name(nullptr), customMenu(nullptr), description(nullptr), helpTopic(nullptr), statusText(nullptr),
      formula(nullptr), formulaLength(0), cce(0), reserved(0), sheet(0), shortcut(0), functionGroup(0), hidden(0),
      function(0), macro(0), procedure(0), calcOnLoad(0), builtIn(0), binaryData(0), builtInIndex(0)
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

bool XlName::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlName::setName(XlString* s) { replaceOwned(name, s); }
void XlName::setCustomMenu(XlString* s) { replaceOwned(customMenu, s); }
void XlName::setDescription(XlString* s) { replaceOwned(description, s); }
void XlName::setHelpTopic(XlString* s) { replaceOwned(helpTopic, s); }
void XlName::setStatusText(XlString* s) { replaceOwned(statusText, s); }

void XlName::setFormula(unsigned char* bytes, short n)
{
    // Passing the array already held changes only its length. cce, the size of the expression at
    // the start of the bytes, is not touched here and has to be set separately.
    if (formula != bytes)
        delete[] formula;
    formula = bytes;
    formulaLength = n;
}

unsigned short XlName::getPersistLength() const
{
    unsigned long n = 14;
    // The cast keeps a length above 32767 positive: 40000 bytes are stored as -25536 and still
    // count as 40000.
    if (cce != 0)
        n += static_cast<uint16_t>(formulaLength);
    if (builtIn)
        n += 2;
    else if (name)
        n += name->getSizeInStream() - 2;
    for (const XlString* s : {customMenu, description, helpTopic, statusText})
        if (s)
            n += s->getSizeInStream() - 2;
    return static_cast<unsigned short>(n);
}

const char* XlNameTable::builtInName(long index)
{
    return index >= 0 && index < 14 ? kBuiltInNames[index] : nullptr;
}

const XlName& XlNameTable::nameAt(unsigned long n) const
{
    // Zero is refused before n - 1 could wrap to a huge index; with three names, 1 to 3 pass and 4
    // throws.
    if (n == 0 || n > records.count())
        throw CsException(1005);
    const XlName* name = dynamic_cast<const XlName*>(records.at(static_cast<uint32_t>(n - 1)));
    if (!name)
        throw CsException(1003);
    return *name;
}

const OcText* XlNameTable::getName(unsigned long n) const
{
    const XlName& name = nameAt(n);
    if (name.builtIn)
    {
        if (name.builtInIndex < 0 || name.builtInIndex >= 14)
        {
            ChLogFunction("built in name index does not exist", ChLogAreaExcel, ChLogLevelWarning, __FILE__,
                          __LINE__);
            throw CsException(1003);
        }
        // Filled on the first request for this built-in name and reused after that, which is why
        // the array is mutable. Print_Area copies 11 bytes, terminator included, but its length is
        // set to 10.
        OcText& t = m_builtIn[name.builtInIndex];
        if (!t.m_pBuffer)
        {
            const char* text = kBuiltInNames[name.builtInIndex];
            const size_t len = std::strlen(text);
            t.copyBuffer(reinterpret_cast<const unsigned char*>(text), static_cast<uint32_t>(len + 1));
            t.m_length = static_cast<uint32_t>(len);
            t.m_encoding = static_cast<CharacterEncodingEnums>(1252);
        }
        return &t;
    }
    if (!name.name)
        throw CsException(1003);
    return &name.name->text;
}

const unsigned char* XlNameTable::getDefinition(unsigned long n) const
{
    return nameAt(n).formula;
}

int16_t XlNameTable::getDefinitionLength(unsigned long n) const
{
    return nameAt(n).cce;
}

// The data starts where the expression ends: with formulaLength 20 and cce 12 it begins at byte 12
// and is 8 bytes long.
const unsigned char* XlNameTable::getFollowingData(unsigned long n) const
{
    const XlName& name = nameAt(n);
    return name.formula ? name.formula + name.cce : nullptr;
}

int16_t XlNameTable::getFollowingDataLength(unsigned long n) const
{
    const XlName& name = nameAt(n);
    return static_cast<int16_t>(name.formulaLength - name.cce);
}
