/*
 * Manages a style's owned name and fills the style table. A built-in id indexes the ten names
 * prepared by the constructor, and setDefault refills the records with styles that refer to those
 * ids.
 */
#include "formats/excel/XlStyle.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"

#include <cstring>

bool XlStyle::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlStyle::setName(XlString* s)
{
    if (name != s)
        delete name;
    name = s;
}

unsigned short XlStyle::getPersistLength() const
{
    return name ? static_cast<unsigned short>(name->getSizeInStream() + 2) : 4;
}

XlStyleTable::XlStyleTable()
{
    static const char* const names[10] = {"Normal",  "RowLevel_n",  "ColLevel_n", "Comma",     "Currency",
                                          "Percent", "Comma[0]",    "Currency[0]", "Hyperlink", "Followed Hyperlink"};
    for (int i = 0; i < 10; ++i)
    {
        const size_t n = std::strlen(names[i]);
        // The terminator is copied too, but the length set next leaves it out: "Normal" copies 7
        // bytes and has length 6.
        m_names[i].copyBuffer(reinterpret_cast<const unsigned char*>(names[i]), static_cast<uint32_t>(n + 1));
        m_names[i].m_length = static_cast<uint32_t>(n);
        m_names[i].m_encoding = static_cast<CharacterEncodingEnums>(1252);
    }
}

const OcText* XlStyleTable::getBuiltInName(long id) const
{
    return id >= 0 && id < 10 ? &m_names[id] : nullptr;
}

void XlStyleTable::setDefault()
{
    records.clear();
    static const int ids[6] = {3, 6, 4, 7, 0, 5};
    static const int xfs[6] = {16, 17, 18, 19, 0, 20};
    // The two arrays are read in step: the second style gets id 6, which is "Comma[0]", and xf 17.
    for (int i = 0; i < 6; ++i)
    {
        XlStyle* s = new XlStyle();
        append(s);
        s->builtInId = ids[i];
        s->xf = static_cast<int16_t>(xfs[i]);
    }
}
