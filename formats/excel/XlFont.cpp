/*
 * Builds and copies FONT records and answers questions about fonts by font index. Each XlFont owns
 * the XlString given to setName, which the destructor and the assignment also use to let the old
 * name go. In the table, at turns a font index into a position in fonts, and the get and is
 * methods go through it, so the unused index 4 is handled there and in size. setDefault reads
 * defaultName and defaultHeight when it runs, so a later change to them reaches no font already
 * made.
 */
#include "formats/excel/XlFont.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlString.h"
#include "foundation/base/CsException.h"

#include <cstring>

XlFont::XlFont() : XlRecord(0x0031, 16, 9)
{
    setDefaults();
}

XlFont::XlFont(XlHeader& h) : XlRecord(h)
{
    setDefaults();
}

// Runs from the constructors, where name holds no valid pointer yet, so null is assigned directly;
// setName would compare and delete an unset pointer.
void XlFont::setDefaults()
{
    name = nullptr;
    height = 0;
    color = 0x7FFF;
    weight = 0;
    escapement = 0;
    bold = italic = underline = strikeout = outline = shadow = 0;
    underlineStyle = 0;
    family = 0;
    charset = 0;
}

XlFont::~XlFont()
{
    setName(nullptr);
}

bool XlFont::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlFont::setName(XlString* s)
{
    // The name already held must not be freed, since the same pointer is stored again below; null
    // just drops the old name.
    if (name != s)
        delete name;
    name = s;
}

unsigned short XlFont::getPersistLength() const
{
    return name ? static_cast<unsigned short>(name->getSizeInStream() + 13) : 16;
}

XlFont& XlFont::operator=(const XlFont& other)
{
    if (this == &other)
        return *this;
    XlRecord::operator=(other);
    // The text goes into a new XlString because each font deletes its own; a shared pointer would
    // be freed twice.
    setName(other.name ? new XlString(other.name->text) : nullptr);
    height = other.height;
    color = other.color;
    weight = other.weight;
    escapement = other.escapement;
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    strikeout = other.strikeout;
    outline = other.outline;
    shadow = other.shadow;
    underlineStyle = other.underlineStyle;
    family = other.family;
    charset = other.charset;
    return *this;
}

XlFontTable::XlFontTable() : defaultHeight(200), fonts(10)
{
    const char arial[] = "Arial";
    defaultName.copyBuffer(reinterpret_cast<const unsigned char*>(arial), sizeof arial);
    defaultName.m_length = 5;
    defaultName.m_encoding = static_cast<CharacterEncodingEnums>(2);
}

XlFontTable::~XlFontTable() {}

void XlFontTable::setDefault()
{
    fonts.clear();
    for (int i = 0; i < 4; ++i)
    {
        ChAutoPtr<XlFont> font(new XlFont());
        font.getValue()->setName(new XlString(defaultName));
        font.getValue()->height = static_cast<int16_t>(defaultHeight);
        fonts.pushBack(font);
    }
}

void XlFontTable::append(XlFont* font)
{
    fonts.pushBack(ChAutoPtr<XlFont>(font));
}

unsigned long XlFontTable::size() const
{
    const unsigned long n = fonts.count();
    // With 4 fonts the indexes are 0-3 and the size is 4; with 5 fonts they run up to 5, so the
    // size is 6.
    return n > 4 ? n + 1 : n;
}

XlFont* XlFontTable::at(unsigned long index) const
{
    // Index 3 gives position 3 and index 5 position 4. Index 4 also lands on position 3, so a loop
    // up to size() meets the fourth font twice.
    const unsigned long position = index < 4 ? index : index - 1;
    if (position > 0xFFFFFFFFul)
        throw CsException(1005);
    return fonts.at(static_cast<uint32_t>(position));
}

XlFontTable& XlFontTable::operator=(const XlFontTable& other)
{
    if (this == &other)
        return *this;
    fonts.clear();
    defaultName = other.defaultName;
    defaultHeight = other.defaultHeight;
    for (uint32_t i = 0; i < other.fonts.count(); ++i)
    {
        const XlFont* source = other.fonts.at(i);
        if (static_cast<uint16_t>(source->getHeader()->type) != 0x0031)
            continue;
        ChAutoPtr<XlFont> copy(new XlFont());
        *copy.getValue() = *source;
        fonts.pushBack(copy);
    }
    return *this;
}

const OcText* XlFontTable::getName(unsigned long i) const
{
    const XlFont* f = at(i);
    return f->name ? &f->name->text : nullptr;
}

int16_t XlFontTable::getHeight(unsigned long i) const { return at(i)->height; }
int16_t XlFontTable::getColor(unsigned long i) const { return at(i)->color; }
uint8_t XlFontTable::getFamily(unsigned long i) const { return at(i)->family; }
uint8_t XlFontTable::getCharset(unsigned long i) const { return at(i)->charset; }
uint8_t XlFontTable::getUnderline(unsigned long i) const { return static_cast<uint8_t>(at(i)->underlineStyle); }

bool XlFontTable::isBold(unsigned long i) const
{
    const XlFont* f = at(i);
    // Either sign is enough, the flag or a weight above 400; a weight of exactly 400 without the
    // flag is not bold.
    return f->bold || f->weight > 400;
}

bool XlFontTable::isItalic(unsigned long i) const { return at(i)->italic != 0; }

bool XlFontTable::isUnderline(unsigned long i) const
{
    const XlFont* f = at(i);
    return f->underline || f->underlineStyle != 0;
}

bool XlFontTable::isStrikeout(unsigned long i) const { return at(i)->strikeout != 0; }
bool XlFontTable::isOutline(unsigned long i) const { return at(i)->outline != 0; }
bool XlFontTable::isShadow(unsigned long i) const { return at(i)->shadow != 0; }
bool XlFontTable::isSuperscript(unsigned long i) const { return at(i)->escapement == 1; }
bool XlFontTable::isSubscript(unsigned long i) const { return at(i)->escapement == 2; }
