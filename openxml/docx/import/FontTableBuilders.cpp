/*
 * Moves the font descriptions of a .docx part into the engine's font table in one forward pass
 * over the XML. ReadFontTable hands the stream and a FontTableReader to ReadXmlPart, which reports
 * the elements in document order. The start of a w:font clears m_font, its children fill it, and
 * its end calls store(), so the table is touched only by fonts read to their end. The element
 * depth tells fonts from their values. A gathered value of -1 or false means not given, and
 * store() then leaves the table's own value alone.
 */
#include "openxml/docx/import/FontTableBuilders.h"

#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFontFamilyName.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/ParsingState.h"
#include "foundation/xml/XmlPartReader.h"
#include "foundation/zip/ZipReader.h"
#include "openxml/docx/KeptXml.h"

#include <cstdint>
#include <memory>
#include <set>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::AttributeList;
using OfficeOpenXML::XmlName;

namespace {

// The index of the text among the names, or -1.
template <size_t N> int NameIndex(const ORX::zvstring& text, const char* const (&names)[N])
{
    // The index found is stored as the font's number, so the order of the names passed in is part
    // of the result and must not be changed.
    for (size_t i = 0; i < N; ++i)
        if (TextIs(text, names[i]))
            return static_cast<int>(i);
    return -1;
}

// Streams through the part: one font at a time, its values gathered from
// its children and given to the table at its end.
class FontTableReader : public OfficeOpenXML::ParsingState
{
public:
    explicit FontTableReader(SCEngine::SC_FontTable& table) : ParsingState(nullptr, nullptr), m_table(table) {}
    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        static const unsigned int font = LocalNameCode("font"), nameCode = LocalNameCode("name"),
                                  val = LocalNameCode("val"), altName = LocalNameCode("altName"),
                                  panose1 = LocalNameCode("panose1"), charset = LocalNameCode("charset"),
                                  family = LocalNameCode("family"), pitch = LocalNameCode("pitch"),
                                  sig = LocalNameCode("sig"), notTrueType = LocalNameCode("notTrueType");
        // Counted before the namespace test, because EndElement steps down for foreign elements
        // too. Counting only w: elements would shift the level of whatever follows one.
        ++m_depth;
        if (!IsWml(name))
            return;
        const unsigned int local = name.GetLocalName();
        // The fonts are the root's children; their values, theirs.
        if (m_depth == 2 && local == font)
        {
            // Starting from a fresh Font keeps a value of the previous font, such as its alternate
            // name, from showing up in this one.
            m_font = Font();
            for (const OfficeOpenXML::Attribute& a : attributes)
                if (a.first.GetLocalName() == nameCode && IsWml(a.first) && !a.second.empty())
                {
                    m_font.named = true;
                    m_font.name = a.second;
                }
            return;
        }
        // A w:font with a missing or empty name never sets named, so its children are passed over
        // here and its end stores nothing.
        if (m_depth != 3 || !m_font.named)
            return;
        // Points into this call's attributes, so a value that is to last is copied into m_font
        // below. It stays null when the element has no w:val.
        const ORX::zvstring* v = nullptr;
        for (const OfficeOpenXML::Attribute& a : attributes)
            if (a.first.GetLocalName() == val && IsWml(a.first))
                v = &a.second;
        if (local == sig)
        {
            static const char* const kFields[] = {"usb0", "usb1", "usb2", "usb3", "csb0", "csb1"};
            uint32_t values[6] = {};
            // The signature is taken whole or not at all: one field missing or not hexadecimal
            // ends the loop and leaves the signature as not given.
            bool whole = true;
            for (size_t f = 0; f < 6 && whole; ++f)
            {
                const ORX::zvstring* field = nullptr;
                const unsigned int code = LocalNameCode(kFields[f]);
                for (const OfficeOpenXML::Attribute& a : attributes)
                    if (a.first.GetLocalName() == code && IsWml(a.first))
                        field = &a.second;
                whole = field && HexValue(*field, 8, values[f]);
            }
            if (!whole)
                return;
            // A usb0 of E0002AFF becomes FF 2A 00 E0 at bytes 0 to 3; csb0, the fifth field, fills
            // bytes 16 to 19.
            m_font.hasSignature = true;
            // Each field least significant byte first, as a .doc stores it.
            for (size_t f = 0; f < 6; ++f)
                for (size_t b = 0; b < 4; ++b)
                    m_font.signature[f * 4 + b] = static_cast<uint8_t>(values[f] >> (8 * b));
            return;
        }
        if (local == notTrueType)
        {
            // The element alone, without w:val, counts as on and so gives trueType 0. Only an
            // explicit "false", "off" or "0" gives 1.
            bool on = true;
            if (v)
                on = !(TextIs(*v, "false") || TextIs(*v, "off") || TextIs(*v, "0"));
            m_font.trueType = on ? 0 : 1;
            return;
        }
        if (!v)
            return;
        uint32_t number = 0;
        if (local == altName && !v->empty())
        {
            m_font.hasAltName = true;
            m_font.altName = *v;
        }
        else if (local == charset && HexValue(*v, 2, number))
            m_font.charset = static_cast<int32_t>(number);
        else if (local == family)
        {
            static const char* const kFamilies[] = {"auto", "roman", "swiss", "modern", "script", "decorative"};
            // "swiss" gives 2. An unknown word gives -1, which store() treats like a family that
            // was not given.
            m_font.family = NameIndex(*v, kFamilies);
        }
        else if (local == pitch)
        {
            static const char* const kPitches[] = {"default", "fixed", "variable"};
            m_font.pitch = NameIndex(*v, kPitches);
        }
        else if (local == panose1 && v->size() == 2u * WrdFontFamilyName::s_bPanoseSize)
        {
            // The pairs are decoded into a local array first, so that a bad pair halfway returns
            // with m_font.panose and its flag untouched.
            uint8_t bytes[WrdFontFamilyName::s_bPanoseSize];
            for (size_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
            {
                if (!HexValue(v->substr(2 * i, 2), 2, number))
                    return;
                bytes[i] = static_cast<uint8_t>(number);
            }
            m_font.hasPanose = true;
            for (size_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
                m_font.panose[i] = bytes[i];
        }
    }
    void EndElement(const XmlName&) override
    {
        // Clearing named after storing also shuts out the children of any other element that
        // follows at this level, since they are read only while a font is named.
        if (m_depth == 2 && m_font.named)
        {
            store();
            m_font.named = false;
        }
        if (m_depth)
            --m_depth;
    }
    void CharacterData(const ORX::zvstring&) override {}

private:
    struct Font
    {
        bool named = false;
        ORX::zvstring name;
        bool hasAltName = false;
        ORX::zvstring altName;
        // -1 lies outside the values read, so charset 0 and family 0 ("auto") still count as
        // given.
        int32_t charset = -1;
        // trueType has no state for not given: a font without w:notTrueType is stored as 1, also
        // over an entry the table already had.
        int family = -1, pitch = -1, trueType = 1;
        bool hasPanose = false, hasSignature = false;
        uint8_t panose[WrdFontFamilyName::s_bPanoseSize] = {};
        uint8_t signature[WrdFontFamilyName::s_bFontSignatureSize] = {};
    };

    void store()
    {
        // A name is one font: the part's first of that name.
        if (!m_read.insert(m_font.name).second)
            return;
        CsString name;
        name.append(m_font.name.data(), static_cast<uint32_t>(m_font.name.size()));
        // The name is added first and the entry then edited through the index AddFont returns. The
        // values below therefore change the table's entry in place.
        WrdFontFamilyName* font = m_table.EditFont(m_table.AddFont(name));
        if (!font)
            return;
        if (m_font.family >= 0)
            font->family = static_cast<uint8_t>(m_font.family);
        if (m_font.pitch >= 0)
            font->pitch = static_cast<uint8_t>(m_font.pitch);
        if (m_font.charset >= 0)
            font->characterSet = m_font.charset;
        font->trueType = static_cast<uint8_t>(m_font.trueType);
        // Only a weight of 0 is replaced, by the normal weight 400; a weight the entry already has
        // stays.
        if (!font->weight)
            font->weight = 400;
        if (m_font.hasAltName)
        {
            // The entry may already hold an alternate name, and append alone would join the two.
            font->alternateName.clear();
            font->alternateName.append(m_font.altName.data(), static_cast<uint32_t>(m_font.altName.size()));
            // The alternate name follows the name and its terminator.
            font->alternateNamePosition =
                font->name.m_ulCount < 0xFF ? static_cast<uint8_t>(font->name.m_ulCount + 1) : 0;
        }
        if (m_font.hasPanose)
            for (uint8_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
                font->setPanose(i, m_font.panose[i]);
        if (m_font.hasSignature)
            for (uint8_t i = 0; i < WrdFontFamilyName::s_bFontSignatureSize; ++i)
                font->setFontSignature(i, m_font.signature[i]);
    }

    SCEngine::SC_FontTable& m_table;
    // Names already stored from this part. It starts empty for each read, so a font the table had
    // beforehand still takes the values of the part.
    std::set<ORX::zvstring> m_read;
    uint32_t m_depth = 0;
    Font m_font;
};

} // namespace

void ReadFontTable(ORX::minizip::ZipInputStream* stream, SCEngine::Scribent_DOM& document)
{
    // Holds the stream until it is passed on, so that the return for a missing table frees it too.
    // After release() it belongs to ReadXmlPart.
    std::unique_ptr<ORX::minizip::ZipInputStream> owned(stream);
    SCEngine::SC_FontTable* table = document.GetFontTable();
    if (!table)
        return;
    OfficeOpenXML::ReadXmlPart(owned.release(), new FontTableReader(*table));
}

} } // namespace ORX::ZavOFilter
