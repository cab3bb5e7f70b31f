/*
 * Converts between numeric language ids and tags by scanning one small table from the top in both
 * directions, so the first matching row wins and an unlisted value gives an empty tag or 0.
 */
#include "openxml/docx/LanguageTags.h"

#include <string>

namespace ORX { namespace ZavOFilter {

namespace {

// Row order decides where a tag repeats: "es-ES" reads back as 0x0C0A and "zxx" as 0x0400, so
// 0x040A and 0x00FF do not survive a round trip.
const struct
{
    uint16_t id;
    const char* tag;
} kLanguages[] = {
    {0x0409, "en-US"}, {0x0809, "en-GB"}, {0x0407, "de-DE"}, {0x040C, "fr-FR"}, {0x0C0A, "es-ES"},
    {0x0410, "it-IT"}, {0x0413, "nl-NL"}, {0x0416, "pt-BR"}, {0x0419, "ru-RU"}, {0x0411, "ja-JP"},
    {0x0804, "zh-CN"}, {0x0401, "ar-SA"}, {0x040D, "he-IL"}, {0x0400, "zxx"},
    // No language, as LibreOffice writes it.
    {0x00FF, "zxx"},
    // Spanish of the traditional sort, read as Spain's Spanish.
    {0x040A, "es-ES"},
};

unsigned short lower(unsigned short u)
{
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned short>(u + ('a' - 'A')) : u;
}

} // namespace

ORX::zvstring LanguageTagOf(uint32_t id)
{
    for (const auto& l : kLanguages)
        if (l.id == id)
            return ORX::zvstring(l.tag, l.tag + std::char_traits<char>::length(l.tag));
    return ORX::zvstring();
}

uint16_t LanguageIdOf(const ORX::zvstring& tag)
{
    for (const auto& l : kLanguages)
    {
        const size_t n = std::char_traits<char>::length(l.tag);
        // Equal lengths keep tag[i] in range below and stop "en" from matching "en-US".
        if (tag.size() != n)
            continue;
        size_t i = 0;
        while (i < n && lower(tag[i]) == lower(static_cast<unsigned char>(l.tag[i])))
            ++i;
        if (i == n)
            return l.id;
    }
    return 0;
}

} } // namespace ORX::ZavOFilter
