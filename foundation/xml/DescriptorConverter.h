#pragma once
#include "foundation/engine/zvstring.h"

#include <cstdint>

namespace ORX { namespace OfficeOpenXML {

// Converts between an enumeration value and its schema text through the
// type's table: null-terminated wide literals, the position being the value.
// Texts compare exactly, unit by unit (case-sensitive, no trimming).
// Text not in the table, or a value whose entry is the null end or lies
// beyond it, throws CsException 1.
int32_t EnumValueFromText(const wchar_t* const* table, const ORX::zvstring& text);
ORX::zvstring EnumTextFromValue(const wchar_t* const* table, int32_t value);

// A further spelling that reading accepts for a value (writing never gives it).
struct EnumAlias
{
    const wchar_t* text;
    int32_t value;
};

// The texts of an enumerated type as generated bindings hold them: the value
// texts (null-terminated, as above) and the aliases (ended by a null text; the
// pointer may be null when there are none).
struct EnumTable
{
    const wchar_t* const* texts;
    const EnumAlias* aliases;
};

// An enumerated type of a generated binding: struct T with its values
// (a fixed underlying type: a value outside the table, one a generator gives
// by mistake, is still a value of the type, which the writer refuses with an
// error), their texts (Strings) and its EnumTable (Table).
#define ZV_BINDING_ENUM(T, ...)                                                                            \
    struct T                                                                                               \
    {                                                                                                      \
        enum Values : int { __VA_ARGS__ };                                                                 \
        static const wchar_t* const* const Strings;                                                        \
        static const ::ORX::OfficeOpenXML::EnumTable Table;                                                \
    }
// Their definitions over the text array k<T> and the aliases A (or nullptr).
#define ZV_BINDING_ENUM_DEFINE(T, A)                                                                       \
    const wchar_t* const* const T::Strings = k##T;                                                         \
    const ::ORX::OfficeOpenXML::EnumTable T::Table = {k##T, A};

// An enumeration's table with the name of its type.
struct NamedEnumTable
{
    const char* name;
    const EnumTable* table;
};

// The value of a text: the value texts first, then the aliases; CsException 1
// when neither holds the text.
int32_t EnumValueFromText(const EnumTable& table, const ORX::zvstring& text);

template <class E>
class STTypeDescriptorConverterHelper
{
public:
    static E convertFromDescriptor(const wchar_t* const* table, const ORX::zvstring& text)
    {
        return static_cast<E>(EnumValueFromText(table, text));
    }
    static ORX::zvstring convertToDescriptor(const wchar_t* const* table, E value)
    {
        return EnumTextFromValue(table, static_cast<int32_t>(value));
    }
};

// The table of an enumerated simple type, found from its enumeration: a
// binding specialises it for ST_<Type>::Values with
//   static const wchar_t* const* Strings() { return ST_<Type>::Strings; }
template <class E>
struct STTypeStrings;

// Converts attribute text to the typed value a builder's setter takes and
// back. The primary template serves enumerations through their table.
template <class T>
class DescriptorConverter
{
public:
    static T convertFromDescriptor(const ORX::zvstring& text)
    {
        return STTypeDescriptorConverterHelper<T>::convertFromDescriptor(STTypeStrings<T>::Strings(), text);
    }
    static ORX::zvstring convertToDescriptor(T value)
    {
        return STTypeDescriptorConverterHelper<T>::convertToDescriptor(STTypeStrings<T>::Strings(), value);
    }
};

// "0", "false", "off" and "1", "true", "on", exactly; anything else throws
// CsException 1. Written as "1" or "0".
template <>
class DescriptorConverter<bool>
{
public:
    static bool convertFromDescriptor(const ORX::zvstring& text);
    static ORX::zvstring convertToDescriptor(bool value);
};

// The numeric converters read the number at the start of the text and ignore
// what follows ("12pt" gives 12). Text with no number there, or a number out
// of range, gives 0; they throw nothing.
template <>
class DescriptorConverter<int>
{
public:
    static int convertFromDescriptor(const ORX::zvstring& text);
    static ORX::zvstring convertToDescriptor(int value);  // "%d"
};

template <>
class DescriptorConverter<unsigned int>
{
public:
    static unsigned int convertFromDescriptor(const ORX::zvstring& text);
    static ORX::zvstring convertToDescriptor(unsigned int value);  // "%u"
};

template <>
class DescriptorConverter<double>
{
public:
    static double convertFromDescriptor(const ORX::zvstring& text);
    // "%f" when that reads back as the same number, else the shortest exact
    // "%.15g", "%.16g" or "%.17g".
    static ORX::zvstring convertToDescriptor(double value);
};

template <>
class DescriptorConverter<ORX::zvstring>
{
public:
    static ORX::zvstring convertFromDescriptor(const ORX::zvstring& text) { return text; }
    static ORX::zvstring convertToDescriptor(const ORX::zvstring& value) { return value; }
};

// An int that the schema also lets be written as a percentage: a text
// ending in "%" is read as that decimal number times 1000, rounded ("12.5%"
// gives 12500); any other text as DescriptorConverter<int> reads it. A
// percentage that is no number or out of range gives 0.
class PercentDescriptorConverter
{
public:
    static int convertFromDescriptor(const ORX::zvstring& text);
};

// An int in EMU that the schema also lets be written as a measure with a
// unit: a decimal number followed by "mm", "cm", "in", "pt", "pc" or "pi" is
// converted to EMU (914400 per inch), rounded; any other text as
// DescriptorConverter<int> reads it. A measure that is no number or out of
// range gives 0.
class CoordinateDescriptorConverter
{
public:
    static int convertFromDescriptor(const ORX::zvstring& text);
};

template <class T>
class HexDescriptorConverter;

// Hexadecimal numbers: read in either case, optionally after 0x; written in
// upper case as "%04X" up to 0xFFFF, else "%08X".
template <>
class HexDescriptorConverter<unsigned int>
{
public:
    static unsigned int convertFromDescriptor(const ORX::zvstring& text);
    static ORX::zvstring convertToDescriptor(unsigned int value);
    // Zero-filled to at least width digits ("%0<width>X").
    static ORX::zvstring convertToDescriptorWithPadding(unsigned int value, unsigned int width);
};

} } // namespace ORX::OfficeOpenXML
