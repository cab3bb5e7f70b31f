#include "tools/zelvane/WordPropertyText.h"

#include "formats/word/WrdBorder.h"
#include "formats/word/WrdCharacterProperties.h"
#include "formats/word/WrdDateTime.h"
#include "formats/word/WrdShading.h"
#include "tools/zelvane/PropertyText.h"

#include <cstdio>

namespace zelvane {

namespace {

class Items
{
public:
    explicit Items(const std::string& prefix) : m_prefix(prefix) {}
    void add(const char* name, const std::string& value)
    {
        if (!m_text.empty())
            m_text += ' ';
        m_text += m_prefix;
        m_text += name;
        m_text += '=';
        m_text += value;
    }
    const std::string& text() const { return m_text; }

private:
    std::string m_prefix;
    std::string m_text;
};

std::string colourText(const CsColour& c)
{
    if (c.alpha == 0)
        return "auto";
    char s[8];
    std::snprintf(s, sizeof s, "#%02X%02X%02X", c.red & 0xFFu, c.green & 0xFFu, c.blue & 0xFFu);
    return s;
}

std::string dateText(const WrdDateTime& d)
{
    char s[32];
    std::snprintf(s, sizeof s, "%04u-%02u-%02uT%02u:%02u", 1900u + d.year, d.month, d.dayOfMonth, d.hours,
                  d.minutes);
    return s;
}

std::string number(long long value)
{
    return std::to_string(value);
}

void border(Items& items, const WrdBorder& b)
{
    items.add("Border.type", number(b.borderType));
    items.add("Border.width", number(b.lineWidth));
    items.add("Border.colour", colourText(b.colour));
    items.add("Border.space", number(b.space));
    items.add("Border.shadow", number(b.shadow));
    items.add("Border.frame", number(b.frame));
}

void shading(Items& items, const WrdShading& s)
{
    items.add("Shading.pattern", number(s.pattern));
    items.add("Shading.foreground", colourText(s.foregroundColour));
    items.add("Shading.background", colourText(s.backgroundColour));
}

} // namespace

std::string characterPropertiesText(const WrdCharacterProperties& p, const std::string& prefix)
{
    const WrdCharacterProperties::WrdCharacterPropertiesOverridden& f = p.getOverridden();
    Items items(prefix);
    if (f.Color)
        items.add("Color", colourText(p.getColor()));
    if (f.UnderlineColor)
        items.add("UnderlineColor", colourText(p.getUnderlineColor()));
    if (p.getRevisionListNumberText().m_ulCount != 0)
        items.add("RevisionListNumberText", utf16Text(p.getRevisionListNumberText().m_pBuffer,
                                                      p.getRevisionListNumberText().m_ulCount));
    if (f.Shading)
        shading(items, p.getShading());
    if (f.Border)
        border(items, p.getBorder());
    if (f.RevisionPropertiesDateTime)
        items.add("RevisionPropertiesDateTime", dateText(p.getRevisionPropertiesDateTime()));
    if (f.IndexToConflictText)
        items.add("ConflictDateTime", dateText(p.getConflictDateTime()));
    if (f.RevisionListNumberDateTime)
        items.add("RevisionListNumberDateTime", dateText(p.getRevisionListNumberDateTime()));
    if (f.RevisionEdit)
        items.add("RevisionEdit", dateText(p.getRevisionEdit()));
    if (f.RevisionDelete)
        items.add("RevisionDelete", dateText(p.getRevisionDelete()));
#define ZV_ITEM(kind, type, name, initial)                                                                             \
    if (f.name)                                                                                                        \
        items.add(#name, number(static_cast<long long>(p.get##name())));
    ZV_WRD_CHP_PROPERTIES(ZV_ITEM)
#undef ZV_ITEM
    return items.text();
}

} // namespace zelvane
