/*
 * Builds the XML text of a font table part by appending to one string, from the font records the
 * document's table holds. FontTablePartText picks the records in table order, and AppendFontEntry
 * writes each one it passes on as a w:font element. The children go out in the sequence the schema
 * demands: altName, panose1, charset, family, pitch, sig. Of these, altName, panose1 and sig are
 * left out when the record has nothing for them, while the other three are written for every font.
 */
#include "openxml/docx/export/FontTableGenerators.h"

#include "engines/wordprocessing/model/SC_FontTable.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/word/WrdFontFamilyName.h"
#include "foundation/base/CsString.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/CSyGenerator.h"

#include <cstdio>
#include <set>

namespace ORX { namespace ZavOFilter {

namespace {

// A font name as an attribute value, escaped as the XML writers escape it.
std::string FontNameText(const CsString& name)
{
    // The name is taken by pointer and count, not up to a terminator, so callers check for a null
    // buffer first.
    ORX::zvstring escaped;
    ORX::AppendEscapedXmlText(escaped, ORX::zvstring(name.m_pBuffer, name.m_pBuffer + name.m_ulCount), true);
    return ORX::ToUtf8(escaped);
}

// The signature's 32-bit field at the byte offset, as eight hexadecimal
// digits (it is stored least significant byte first).
std::string FontSignatureField(const WrdFontFamilyName& font, uint8_t at)
{
    // Each byte is widened to 32 bits before its shift, so a top byte of 0x80 or more cannot run
    // into the sign bit of an int. Bytes FF 02 00 E0 give E00002FF.
    const uint32_t value = static_cast<uint32_t>(font.getFontSignature(at)) |
                           static_cast<uint32_t>(font.getFontSignature(static_cast<uint8_t>(at + 1))) << 8 |
                           static_cast<uint32_t>(font.getFontSignature(static_cast<uint8_t>(at + 2))) << 16 |
                           static_cast<uint32_t>(font.getFontSignature(static_cast<uint8_t>(at + 3))) << 24;
    char hex[12];
    std::snprintf(hex, sizeof hex, "%08X", value);
    return hex;
}

// Appends one w:font element to out. The font must have a name, which the caller has checked.
void AppendFontEntry(std::string& out, const WrdFontFamilyName& font)
{
    // The .doc's family and pitch numbers as the .docx names them.
    static const char* const kFamilies[] = {"auto", "roman", "swiss", "modern", "script", "decorative"};
    static const char* const kPitches[] = {"default", "fixed", "variable"};
    out += "<w:font w:name=\"" + FontNameText(font.name) + "\">";
    if (font.alternateName.m_ulCount && font.alternateName.m_pBuffer)
        out += "<w:altName w:val=\"" + FontNameText(font.alternateName) + "\"/>";
    // A PANOSE number of all zero bytes counts as not recorded, and the element is left out.
    bool panose = false;
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
        panose = panose || font.getPanose(i) != 0;
    if (panose)
    {
        out += "<w:panose1 w:val=\"";
        for (uint8_t i = 0; i < WrdFontFamilyName::s_bPanoseSize; ++i)
        {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", font.getPanose(i));
            out += hex;
        }
        out += "\"/>";
    }
    char charset[8];
    // The mask holds the number to two digits, so that a negative value cannot print as eight and
    // be cut by the buffer: -128 comes out as 80.
    std::snprintf(charset, sizeof charset, "%02X", static_cast<unsigned>(font.characterSet) & 0xFFu);
    out += "<w:charset w:val=\"" + std::string(charset) + "\"/>";
    // Numbers past the end of the name tables fall back to the first name: family 2 is swiss, 6 is
    // auto, and pitch 3 is default.
    out += "<w:family w:val=\"" + std::string(font.family < 6 ? kFamilies[font.family] : "auto") + "\"/>";
    out += "<w:pitch w:val=\"" + std::string(font.pitch < 3 ? kPitches[font.pitch] : "default") + "\"/>";
    bool signature = false;
    for (uint8_t i = 0; i < WrdFontFamilyName::s_bFontSignatureSize; ++i)
        signature = signature || font.getFontSignature(i) != 0;
    if (signature)
    {
        static const char* const kFields[] = {"usb0", "usb1", "usb2", "usb3", "csb0", "csb1"};
        out += "<w:sig";
        // Field f starts at byte 4 * f, so usb0 is read from byte 0 and csb1 from bytes 20 to 23.
        for (uint8_t f = 0; f < 6; ++f)
            out += std::string(" w:") + kFields[f] + "=\"" + FontSignatureField(font, static_cast<uint8_t>(f * 4)) + "\"";
        out += "/>";
    }
    out += "</w:font>";
}

} // namespace

std::string FontTablePartText(const SCEngine::Scribent_DOM& document)
{
    const SCEngine::SC_FontTable* fonts = document.GetFontTable();
    const WrdFontFamilyNameTable* table = fonts ? fonts->getVeltrixObject() : nullptr;
    if (!table || !table->count())
        return std::string();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<w:fonts xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
    // A name is one entry of the part: the first font of that name.
    std::set<ORX::zvstring> written;
    for (uint32_t i = 0; i < table->count(); ++i)
    {
        const WrdFontFamilyName& font = table->getFontFamilyName(i);
        if (!font.name.m_ulCount || !font.name.m_pBuffer)
            continue;
        // The insert fails for a name already in the set, so a later record of that name is
        // dropped even where its other details differ.
        if (!written.insert(ORX::zvstring(font.name.m_pBuffer, font.name.m_pBuffer + font.name.m_ulCount)).second)
            continue;
        AppendFontEntry(out, font);
    }
    out += "</w:fonts>";
    // A table whose records are all nameless gives an empty string too, not a w:fonts without
    // entries.
    return written.empty() ? std::string() : out;
}

} } // namespace ORX::ZavOFilter
