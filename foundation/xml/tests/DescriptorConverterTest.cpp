/*
 * Pins the conversions between attribute text and typed values in both directions: booleans,
 * integers, hex numbers, doubles, plain text and enumerations. Two ways of refusing text are kept
 * apart: booleans and enumerations throw code 1 unless the text matches exactly, while numbers
 * take what they can from the start of the text and otherwise give 0. The test namespace is closed
 * and reopened in the middle so that the test enumeration's string table can be attached to the
 * converters' trait in their own namespace.
 */
#include "foundation/xml/DescriptorConverter.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace descriptor_converter_test {

using namespace ORX::OfficeOpenXML;
using ORX::zvstring;

namespace {

// An enumerated simple type as a binding declares it.
struct ST_TestMode
{
    // A value is the index of its text in Strings, so the two must stay in the same order.
    enum Values { External = 0, Internal = 1 };
    static const wchar_t* const Strings[];
};
// The null ends the table. It sits at index 2, the first value the Enumerations test expects to be
// refused.
const wchar_t* const ST_TestMode::Strings[] = {L"External", L"Internal", nullptr};

// Returns the code of the CsException that f throws, or 0 if f returns normally. Another exception
// type passes through and fails the test.
template <class F>
int32_t ThrownCode(F f)
{
    try
    {
        f();
    }
    catch (CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

} // namespace

}  // namespace descriptor_converter_test

namespace ORX { namespace OfficeOpenXML {
// The specialization must stand before the first use of the converter for this type, or the
// primary template would already have been instantiated.
template <>
struct STTypeStrings<descriptor_converter_test::ST_TestMode::Values>
{
    static const wchar_t* const* Strings() { return descriptor_converter_test::ST_TestMode::Strings; }
};
} }

namespace descriptor_converter_test {

TEST(DescriptorConverter, Booleans)
{
    typedef DescriptorConverter<bool> C;
    struct Case { const wchar_t* text; bool value; } good[] = {
        {L"0", false}, {L"1", true}, {L"false", false}, {L"true", true}, {L"on", true}, {L"off", false},
    };
    for (const Case& c : good)
        EXPECT_EQ(c.value, C::convertFromDescriptor(zvstring(c.text)));
    // Matching is by case and whole text: no trimming, no prefixes ("of"), no numeric reading
    // ("01").
    for (const wchar_t* bad : {L"TRUE", L"True", L" true", L"true ", L"", L"yes", L"01", L"of"})
        EXPECT_EQ(1, ThrownCode([&] { C::convertFromDescriptor(zvstring(bad)); })) << zvstring(bad).size();
    // An embedded zero does not end the comparison early.
    zvstring withZero(L"true");
    // The units are appended one by one because a literal would end at the zero. The text is six
    // units long; a zero-terminated comparison would see just "true" and accept it.
    withZero.push_back(0);
    withZero.push_back('x');
    EXPECT_EQ(1, ThrownCode([&] { C::convertFromDescriptor(withZero); }));
    // Writing uses the digits, so "on" or "true" comes back as "1" after a round trip.
    EXPECT_EQ(zvstring(L"1"), C::convertToDescriptor(true));
    EXPECT_EQ(zvstring(L"0"), C::convertToDescriptor(false));
}

TEST(DescriptorConverter, NumbersFromText)
{
    // The number at the start is taken; text with no number there, or a
    // number out of range, gives 0.
    struct IntCase { const wchar_t* text; int value; } ints[] = {
        {L"42", 42}, {L"-7", -7}, {L"+7", 7}, {L"12pt", 12}, {L"-2147483648", INT32_MIN},
        {L"2147483648", 0}, {L"", 0}, {L" 5", 0}, {L"abc", 0}, {L"7.5", 7},
    };
    // "7.5" stops at the point and gives 7. A leading space means there is no number at the start,
    // and 2147483648, one above the largest int, gives 0 rather than the nearest value.
    for (const IntCase& c : ints)
        EXPECT_EQ(c.value, DescriptorConverter<int>::convertFromDescriptor(zvstring(c.text)));

    struct UCase { const wchar_t* text; unsigned int value; } unsigneds[] = {
        {L"12abc", 12u}, {L"4294967295", 4294967295u}, {L"4294967296", 0u}, {L"-1", 0u}, {L"+1", 0u}, {L"", 0u},
    };
    // Unlike int, the unsigned form takes no sign, so even "+1" gives 0.
    for (const UCase& c : unsigneds)
        EXPECT_EQ(c.value, DescriptorConverter<unsigned int>::convertFromDescriptor(zvstring(c.text)));

    struct HCase { const wchar_t* text; unsigned int value; } hexes[] = {
        {L"ff", 255u}, {L"FF", 255u}, {L"0x1F", 31u}, {L"00FFxyz", 255u}, {L"100000000", 0u}, {L"g", 0u},
    };
    // The 0x prefix is optional and both letter cases count. "00FFxyz" stops at x and gives 255;
    // "100000000" needs 33 bits and gives 0.
    for (const HCase& c : hexes)
        EXPECT_EQ(c.value, HexDescriptorConverter<unsigned int>::convertFromDescriptor(zvstring(c.text)));

    EXPECT_DOUBLE_EQ(1500.0, DescriptorConverter<double>::convertFromDescriptor(zvstring(L"1.5e3")));
    EXPECT_DOUBLE_EQ(0.25, DescriptorConverter<double>::convertFromDescriptor(zvstring(L"0.25in")));
    EXPECT_EQ(0.0, DescriptorConverter<double>::convertFromDescriptor(zvstring(L"abc")));
    EXPECT_EQ(0.0, DescriptorConverter<double>::convertFromDescriptor(zvstring(L"")));
}

TEST(DescriptorConverter, NumbersToText)
{
    EXPECT_EQ(zvstring(L"-3"), DescriptorConverter<int>::convertToDescriptor(-3));
    EXPECT_EQ(zvstring(L"4294967295"), DescriptorConverter<unsigned int>::convertToDescriptor(4294967295u));
    // "%f" while it is exact, else the shortest exact significant form.
    struct DCase { double value; const wchar_t* text; } doubles[] = {
        {0.5, L"0.500000"}, {11.0, L"11.000000"}, {-0.25, L"-0.250000"},
        {-0.249977111117893, L"-0.249977111117893"}, {1e-7, L"1e-07"}, {0.1, L"0.100000"},
    };
    // Six decimals would turn -0.249977111117893 into -0.249977 and 1e-7 into 0.000000, so those
    // two take the other form. Reading back is compared for equality, not nearness.
    for (const DCase& c : doubles)
    {
        const zvstring text = DescriptorConverter<double>::convertToDescriptor(c.value);
        EXPECT_EQ(zvstring(c.text), text) << c.value;
        EXPECT_EQ(c.value, DescriptorConverter<double>::convertFromDescriptor(text)) << c.value;
    }
    typedef HexDescriptorConverter<unsigned int> H;
    // Four digits are the least and eight are used once the value passes 0xFFFF: 10 gives 000A,
    // 0x10000 gives 00010000. A padding width is a minimum, so width 2 leaves ABC whole.
    EXPECT_EQ(zvstring(L"FFFF"), H::convertToDescriptor(0xFFFFu));
    EXPECT_EQ(zvstring(L"00010000"), H::convertToDescriptor(0x10000u));
    EXPECT_EQ(zvstring(L"000A"), H::convertToDescriptor(10u));
    EXPECT_EQ(zvstring(L"000ABC"), H::convertToDescriptorWithPadding(0xABCu, 6));
    EXPECT_EQ(zvstring(L"ABC"), H::convertToDescriptorWithPadding(0xABCu, 2));
    EXPECT_EQ(zvstring(L"text"), DescriptorConverter<zvstring>::convertFromDescriptor(zvstring(L"text")));
}

TEST(DescriptorConverter, Enumerations)
{
    typedef DescriptorConverter<ST_TestMode::Values> C;
    EXPECT_EQ(ST_TestMode::Internal, C::convertFromDescriptor(zvstring(L"Internal")));
    EXPECT_EQ(ST_TestMode::External, C::convertFromDescriptor(zvstring(L"External")));
    for (const wchar_t* bad : {L"internal", L"Internal ", L"", L"Intern"})
        EXPECT_EQ(1, ThrownCode([&] { C::convertFromDescriptor(zvstring(bad)); }));
    EXPECT_EQ(zvstring(L"Internal"), C::convertToDescriptor(ST_TestMode::Internal));
    // The null end, a value beyond it, and a negative value all throw 1 (as
    // plain numbers: such values are not values of the enumeration).
    for (int32_t v : {2, 3, 1000, -1})
        EXPECT_EQ(1, ThrownCode([&] { EnumTextFromValue(ST_TestMode::Strings, v); })) << v;
    typedef STTypeDescriptorConverterHelper<ST_TestMode::Values> Helper;
    EXPECT_EQ(ST_TestMode::Internal, Helper::convertFromDescriptor(ST_TestMode::Strings, zvstring(L"Internal")));
}

}  // namespace descriptor_converter_test
