/*
 * Converts attribute text to enumeration, boolean and numeric values and back, keeping no state
 * between calls. Enumeration reads scan a table up to its null end and return the position, or an
 * alias's own value, while the number converters rely on ParseNumber and AppendNumber. Bad input
 * splits them: enumerations and booleans throw, numbers fall back to zero. The writer for doubles
 * also calls its own reader, to test that a text gives the same number back.
 */
#include "foundation/xml/DescriptorConverter.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/NumberText.h"

#include <charconv>
#include <cmath>

namespace ORX { namespace OfficeOpenXML {

namespace {

// Exact equality of a text with a wide literal: same length, same units.
bool SameText(const ORX::zvstring& text, const wchar_t* literal)
{
    std::size_t i = 0;
    // The size test comes first, so a text shorter than the literal fails before text[i] is read.
    // The mask cuts a wchar_t, which may be wider than 16 bits, down to one code unit.
    for (; literal[i] != 0; ++i)
        if (i >= text.size() || text[i] != static_cast<unsigned short>(static_cast<uint32_t>(literal[i]) & 0xFFFFu))
            return false;
    // Matching every unit of the literal is not enough: "onx" agrees with "on" for two units, but
    // its size is 3 while i is 2.
    return i == text.size();
}

} // namespace

int32_t EnumValueFromText(const wchar_t* const* table, const ORX::zvstring& text)
{
    // A null table acts like an empty one and ends in the throw. If a text stood twice in the
    // table, the lower position would win.
    if (table)
        for (int32_t i = 0; table[i]; ++i)
            if (SameText(text, table[i]))
                return i;
    throw CsException(1);
}

int32_t EnumValueFromText(const EnumTable& table, const ORX::zvstring& text)
{
    if (table.texts)
        for (int32_t i = 0; table.texts[i]; ++i)
            if (SameText(text, table.texts[i]))
                return i;
    // An alias carries its value with it, because its position in the list means nothing.
    if (table.aliases)
        for (const EnumAlias* a = table.aliases; a->text; ++a)
            if (SameText(text, a->text))
                return a->value;
    throw CsException(1);
}

ORX::zvstring EnumTextFromValue(const wchar_t* const* table, int32_t value)
{
    // Walked entry by entry, so a value past the null end throws instead of
    // reading beyond the table.
    if (table && value >= 0)
        for (int32_t i = 0; table[i]; ++i)
            if (i == value)
                return ORX::zvstring(table[i]);
    throw CsException(1);
}

bool DescriptorConverter<bool>::convertFromDescriptor(const ORX::zvstring& text)
{
    static const struct { const wchar_t* text; bool value; } kTexts[] = {
        {L"0", false}, {L"1", true}, {L"false", false}, {L"true", true}, {L"on", true}, {L"off", false},
    };
    for (const auto& t : kTexts)
        if (SameText(text, t.text))
            return t.value;
    throw CsException(1);
}

ORX::zvstring DescriptorConverter<bool>::convertToDescriptor(bool value)
{
    return ORX::zvstring(value ? L"1" : L"0");
}

int DescriptorConverter<int>::convertFromDescriptor(const ORX::zvstring& text)
{
    int32_t value = 0;
    uint32_t used = 0;
    // The count of units read is dropped, which is why trailing text does not make the read fail.
    return ORX::ParseNumber(text, value, used) ? value : 0;
}

ORX::zvstring DescriptorConverter<int>::convertToDescriptor(int value)
{
    ORX::zvstring s;
    ORX::AppendNumber(s, static_cast<int32_t>(value));
    return s;
}

unsigned int DescriptorConverter<unsigned int>::convertFromDescriptor(const ORX::zvstring& text)
{
    uint32_t value = 0;
    uint32_t used = 0;
    return ORX::ParseNumber(text, value, used, ORX::Base10) ? value : 0;
}

ORX::zvstring DescriptorConverter<unsigned int>::convertToDescriptor(unsigned int value)
{
    ORX::zvstring s;
    ORX::AppendNumber(s, static_cast<uint32_t>(value), ORX::Base10);
    return s;
}

double DescriptorConverter<double>::convertFromDescriptor(const ORX::zvstring& text)
{
    double value = 0;
    uint32_t used = 0;
    return ORX::ParseNumber(text, value, used) ? value : 0.0;
}

ORX::zvstring DescriptorConverter<double>::convertToDescriptor(double value)
{
    // "%f" as long as it reads back as the same number; otherwise it would
    // lose digits (a tint of -0.249977111117893, or 1e-7) on every save, and
    // the shortest exact form of "%.15g", "%.16g", "%.17g" is written.
    ORX::zvstring s;
    ORX::AppendNumber(s, value);
    // Infinities and NaN leave here, since NaN equals nothing, itself included, and could never
    // pass the comparison. For 1e-7 the fixed form is "0.000000", which reads back as 0, so the
    // loop below takes over.
    if (!std::isfinite(value) || convertFromDescriptor(s) == value)
        return s;
    // Seventeen significant digits are enough to identify any double, so the last round has an
    // exact text even if the shorter ones failed.
    for (int digits = 15; digits <= 17; ++digits)
    {
        // to_chars is independent of the process locale, as "%f" above is.
        char text[32];
        // The longest result, with a sign, 17 digits, a point and an exponent such as e-308, takes
        // 24 characters and so fits the array.
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        s.assign(text, r.ptr);
        if (convertFromDescriptor(s) == value)
            break;
    }
    return s;
}

unsigned int HexDescriptorConverter<unsigned int>::convertFromDescriptor(const ORX::zvstring& text)
{
    uint32_t value = 0;
    uint32_t used = 0;
    return ORX::ParseNumber(text, value, used, ORX::Base16) ? value : 0;
}

ORX::zvstring HexDescriptorConverter<unsigned int>::convertToDescriptor(unsigned int value)
{
    ORX::zvstring s;
    ORX::AppendNumber(s, static_cast<uint32_t>(value), ORX::Base16);
    return s;
}

ORX::zvstring HexDescriptorConverter<unsigned int>::convertToDescriptorWithPadding(unsigned int value,
                                                                                   unsigned int width)
{
    ORX::zvstring s;
    ORX::AppendNumber(s, static_cast<uint32_t>(value), static_cast<uint32_t>(width), ORX::Base16);
    return s;
}

} } // namespace ORX::OfficeOpenXML
