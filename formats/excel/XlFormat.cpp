/*
 * Looks up number format texts by id, first among the records the table holds and then among the
 * built-in texts. An id becomes a slot of the built-in list through builtInSlot, which closes the
 * gap in the built-in ids. The constructor makes an OcText of each built-in text once, so
 * getFormat can return a pointer in either case; the caller does not own it.
 */
#include "formats/excel/XlFormat.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <cstring>
#include <initializer_list>

namespace {

// Ids 0-22, then 37-49.
const char* const kBuiltInFormats[36] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);\\(\"$\"#,##0\\)",
    "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
    "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)",
    "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/??",
    "m/d/yy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy h:mm",
    "#,##0_);\\(#,##0\\)",
    "#,##0_);[Red]\\(#,##0\\)",
    "#,##0.00_);\\(#,##0.00\\)",
    "#,##0.00_);[Red]\\(#,##0.00\\)",
    "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",
    "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mm:ss.0",
    "##0.0E+0",
    "@",
};

// Ids 23-36 have no built-in text, so ids from 37 on move down by 14: 37 gives slot 23 and 49
// gives slot 35, the last of the 36. A change to the list must keep this in step.
long builtInSlot(long id)
{
    if (id >= 0 && id <= 22)
        return id;
    if (id >= 37 && id <= 49)
        return id - 14;
    return -1;
}

} // namespace

bool XlFormat::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlFormat::setString(XlString* s)
{
    if (string != s)
        delete string;
    string = s;
}

unsigned short XlFormat::getPersistLength() const
{
    return string ? static_cast<unsigned short>(string->getSizeInStream() + 2) : 4;
}

XlContentFormatTable::XlContentFormatTable()
{
    for (int i = 0; i < 36; ++i)
    {
        const size_t n = std::strlen(kBuiltInFormats[i]);
        m_builtIn[i].copyBuffer(reinterpret_cast<const unsigned char*>(kBuiltInFormats[i]), static_cast<uint32_t>(n + 1));
        m_builtIn[i].m_length = static_cast<uint32_t>(n);
        m_builtIn[i].m_encoding = static_cast<CharacterEncodingEnums>(1252);
    }
}

XlContentFormatTable::~XlContentFormatTable() {}

const char* XlContentFormatTable::builtInText(long id)
{
    const long slot = builtInSlot(id);
    return slot < 0 ? nullptr : kBuiltInFormats[slot];
}

void XlContentFormatTable::setDefault()
{
    records.clear();
    for (int id : {5, 6, 7, 8, 42, 41, 44, 43})
    {
        XlFormat* f = new XlFormat();
        // The record is appended before it is filled, so the id and text set through f below count
        // only because the table keeps this same object.
        append(f);
        f->id = static_cast<int16_t>(id);
        XlString* s = new XlString();
        s->setString(kBuiltInFormats[builtInSlot(id)]);
        f->setString(s);
    }
}

long XlContentFormatTable::getIndex(long id) const
{
    // Every record is looked at: ids need not ascend.
    for (uint32_t i = 0; i < records.count(); ++i)
    {
        // Records of another class are passed over but still counted, so the result is a position
        // in records.
        const XlFormat* f = dynamic_cast<const XlFormat*>(records.at(i));
        if (f && f->id == id)
            return static_cast<long>(i);
    }
    return -1;
}

int16_t XlContentFormatTable::getFormatId(unsigned long position) const
{
    if (position >= records.count())
        throw CsException(1005);
    const XlFormat* f = dynamic_cast<const XlFormat*>(records.at(static_cast<uint32_t>(position)));
    if (!f)
        throw CsException(1003);
    return f->id;
}

const OcText* XlContentFormatTable::getFormat(long id) const
{
    const long i = getIndex(id);
    if (i >= 0)
    {
        // The static cast holds because getIndex returns only positions whose record passed its
        // dynamic cast.
        const XlFormat* f = static_cast<const XlFormat*>(records.at(static_cast<uint32_t>(i)));
        if (!f->string)
            throw CsException(1003);
        return &f->string->text;
    }
    // After setDefault, id 5 is answered above by its record, while id 14 comes here for slot 14,
    // and id 30 has no slot and throws.
    const long slot = builtInSlot(id);
    if (slot < 0)
        throw CsException(8003);
    return &m_builtIn[slot];
}
