// The number-format model: types and parameters, values that grow the lists,
// the locale's own currency, the locale table, composing codes from the model
// and reading the model back from codes.
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/LocaleTable.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/format/NumberFormatParam.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using ORX::TB_Engine::SetDefaultLocale;

namespace {

// Makes UTF-16 text printable in failure messages: a code unit below 0x80 is kept and any other
// becomes '?', so "[$£-809]" prints as "[$?-809]". It loses information, so use it for messages
// and never for comparisons.
std::string u8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Turns a failed precondition into a number that can be compared: the code carried by the
// CsException, or 0 when f returns normally. An exception of another type is not caught here and
// fails the test by itself.
int assertCode(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CsException& e)
    {
        return e.m_code;
    }
    return 0;
}

// The default locale is shared by the whole process and decides which currency entries a new
// format offers, so it is set before each test and put back afterwards.
class NumberFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDefaultLocale("en_US");
        ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // names and codes that were not loaded. TearDown still runs.
        ASSERT_TRUE(ZVLoadTabulorViewerBundle(std::string(ZV_SOURCE_DIR) +
                                              "/apps/spreadsheet/resources/TabulorViewerRes"));
    }
    // A fatal assertion inside the locale loop of LocaleCurrency leaves that test early with, say,
    // ja_JP still set; resetting here keeps that from reaching later tests.
    void TearDown() override { SetDefaultLocale("en_US"); }

    // A format of a type with parameters set by index (decimals and
    // negative style) or value (currency text, separator).
    static std::shared_ptr<NumberFormat> make(int type, int decimals, int separator, int style,
                                              const std::u16string& currency = u"")
    {
        std::shared_ptr<NumberFormat> f = NumberFormatManager::CreateWithType(type);
        for (int i = 0; i < f->paramCount(); ++i)
        {
            // Chosen by content type and not by position, because positions differ between types:
            // parameter 1 is the separator in Number but the currency in Currency. Arguments a
            // type has no parameter for are simply ignored.
            switch (f->GetParam(i).contentType())
            {
            case NumberFormatParam::EDecimalPlaces:
                f->SetValueForParam(pf::Value(decimals), i);
                break;
            case NumberFormatParam::EUseThousandSeparator:
                f->SetValueForParam(pf::Value(separator != 0), i);
                break;
            case NumberFormatParam::ENegativeNumbers:
                // The style has to go in by index; SetValueForParam leaves a negative style as it
                // was, which ValuesGrowTheLists checks.
                f->SetValueIndex(style, i);
                break;
            case NumberFormatParam::ECurrencySymbol:
                // An empty text means that the type's default currency entry stays selected.
                if (!currency.empty())
                    f->SetValueForParam(pf::Value(currency), i);
                break;
            }
        }
        return f;
    }
};

TEST_F(NumberFormats, TypesAndDefaults)
{
    // Both arrays are indexed by the type number, 0 for General up to 8 for Text, so their order
    // must follow the type constants and their length kTypeCount.
    const int counts[] = {0, 3, 3, 2, 1, 1, 1, 1, 0};
    const char16_t* names[] = {u"General",    u"Number",     u"Currency", u"Accounting", u"Date",
                               u"Time",       u"Percentage", u"Scientific", u"Text"};
    NumberFormat general(NumberFormat::NFGeneral);
    for (int t = 0; t < NumberFormat::kTypeCount; ++t)
    {
        EXPECT_EQ(NumberFormat::GetFormatParamCount(t), counts[t]);
        EXPECT_EQ(NumberFormat::GetFormatName(t), names[t]);
        EXPECT_EQ(NumberFormatManager::CreateWithType(t)->paramCount(), counts[t]);
    }

    // Number: 2 places, no separator, minus sign.
    std::shared_ptr<NumberFormat> number = NumberFormatManager::CreateWithType(NumberFormat::NFNumber);
    EXPECT_EQ(number->GetParamName(0), u"Decimal places");
    EXPECT_EQ(number->GetValueForParam(0).toInt(), 2);
    // The list holds 0 to 30 places, so its 31 entries have indexes equal to their values and the
    // last one is named "30".
    EXPECT_EQ(number->GetParamValues(0).size(), 31u);
    EXPECT_EQ(number->GetParamValuesNames(0).back(), u"30");
    EXPECT_FALSE(number->IsIndexedParameter(1));
    // The separator is a plain flag without a list of choices. Until it is set its value is null,
    // which composes like "off": "0.00" below has no "#,##".
    EXPECT_TRUE(number->GetValueForParam(1).isNull());
    EXPECT_EQ(number->GetValueIndexForParam(2), 0);
    // The display name of a style is a sample and differs from the code it produces: index 3 is
    // named with "[red]" in lower case, while composing writes "[Red]".
    EXPECT_EQ(number->GetParamValuesNames(2)[3], u"[red](1234.5678)");
    EXPECT_EQ(number->ComposeFormatString(), u"0.00");
    // Composing returns the code without storing it, so a format created from a type still has no
    // format string of its own afterwards.
    EXPECT_TRUE(number->formatString().empty());

    // Currency: the first entry, 2 places, minus sign; with "$" as the
    // locale's symbol, five entries and the dollar as the locale's own.
    std::shared_ptr<NumberFormat> currency = NumberFormatManager::CreateWithType(NumberFormat::NFCurrency);
    EXPECT_EQ(currency->GetValueIndexForParam(1), 0);
    EXPECT_EQ(currency->GetParamValues(1).size(), 5u);
    EXPECT_TRUE(currency->GetParam(1).isThisCurrencyLocale(0));
    // Currency has no separator parameter, yet its composed code carries "#,##0" regardless. The
    // plain "$" entry is written as a quoted literal.
    EXPECT_EQ(currency->ComposeFormatString(), u"\"$\"#,##0.00");

    // Date and time start on their default codes, named by their samples of
    // 24 June 1997, 13:34:13.84.
    std::shared_ptr<NumberFormat> date = NumberFormatManager::CreateWithType(NumberFormat::NFDate);
    EXPECT_EQ(date->GetParamValues(0).size(), 8u);
    EXPECT_EQ(date->GetValueForParam(0).string(), u"m/d/yyyy");
    EXPECT_EQ(date->GetParamValuesNames(0)[static_cast<size_t>(date->GetValueIndexForParam(0))], u"6/24/1997");
    std::shared_ptr<NumberFormat> time = NumberFormatManager::CreateWithType(NumberFormat::NFTime);
    EXPECT_EQ(time->GetParamValues(0).size(), 3u);
    // The first entry is not the default one: index 0 shows "1:34 PM", while a new time format
    // composes "h:mm:ss".
    EXPECT_EQ(time->GetParamValuesNames(0)[0], u"1:34 PM");
    EXPECT_EQ(time->ComposeFormatString(), u"h:mm:ss");
    // The sample's 13.84 seconds round up, hence 14 and not 13.
    EXPECT_EQ(NumberFormat::GetShortName(NumberFormat::NFTime), u"13:34:14");
    EXPECT_EQ(NumberFormat::GetShortName(NumberFormat::NFAccounting), u"$");
    EXPECT_EQ(NumberFormat::GetShortName(NumberFormat::NFNumber), u"");
}

TEST_F(NumberFormats, ValuesGrowTheLists)
{
    std::shared_ptr<NumberFormat> f = NumberFormatManager::CreateWithType(NumberFormat::NFCurrency);
    // Decimals: an existing count is selected, a larger one appended in
    // order.
    f->SetValueForParam(pf::Value(5), 0);
    EXPECT_EQ(f->GetValueIndexForParam(0), 5);
    EXPECT_EQ(f->GetParamValues(0).size(), 31u);
    // 45 is missing from 0 to 30 and lands at index 31. Adding 31 next puts it in front of 45, so
    // 31 takes index 31, 45 moves to 32 and the selection follows the value just set.
    f->SetValueForParam(pf::Value(45), 0);
    f->SetValueForParam(pf::Value(31), 0);
    EXPECT_EQ(f->GetValueIndexForParam(0), 31);
    EXPECT_EQ(f->GetParamValuesNames(0)[31], u"31");
    EXPECT_EQ(f->GetParamValuesNames(0)[32], u"45");

    // Currency texts: an equal entry is selected; any other is appended
    // with the name of its directive.
    const struct
    {
        const char16_t* value;
        // The name is the symbol inside the directive, without the locale part: "[$€ x-40c]" gives
        // "€", dropping " x" as well. "[$]" holds no symbol and is named by its whole text, and
        // plain text such as "kr" names itself.
        const char16_t* name;
    } currencies[] = {{u"[$£-809]", u"£"}, {u"[$]", u"[$]"}, {u"[$CHF]", u"CHF"}, {u"[$€ x-40c]", u"€"}, {u"kr", u"kr"}};
    // Starts at the five entries of en_US. The loop raises it once per text, so a text wrongly
    // matched to an existing entry shows up as a size that did not grow.
    size_t count = 5;
    for (const auto& c : currencies)
    {
        f->SetValueForParam(pf::Value(c.value), 1);
        ASSERT_EQ(f->GetParamValues(1).size(), ++count) << u8(c.value);
        EXPECT_EQ(f->GetParamValuesNames(1).back(), c.name) << u8(c.value);
        EXPECT_EQ(static_cast<size_t>(f->GetValueIndexForParam(1)), count - 1);
    }
    f->SetValueForParam(pf::Value(u"$"), 1);
    EXPECT_EQ(f->GetValueIndexForParam(1), 0);

    // The negative style is chosen by index only.
    f->SetValueIndex(2, 2);
    // Passing a value here is neither an error nor a change: index 2, set just before, must
    // survive.
    f->SetValueForParam(pf::Value(u"-1234.5678"), 2);
    EXPECT_EQ(f->GetValueIndexForParam(2), 2);

    // A date code not listed is added with its sample.
    std::shared_ptr<NumberFormat> date = NumberFormatManager::CreateWithType(NumberFormat::NFDate);
    date->SetValueForParam(pf::Value(u"yyyy"), 0);
    EXPECT_EQ(date->GetParamValues(0).size(), 9u);
    EXPECT_EQ(date->GetParamValuesNames(0).back(), u"1997");

    // Preconditions: internal failures (1004), never a crash.
    const std::function<void()> wrong[] = {
        [] { NumberFormat::GetFormatName(9); },
        [] { NumberFormat::GetFormatParamCount(-1); },
        [&] { f->GetParamName(3); },
        [&] { f->SetValueIndex(31, 2); },
        [&] { f->SetValueForParam(pf::Value(-1), 0); },
        [] { NumberFormatManager::CreateWithType(NumberFormat::NFNumber)->GetValueIndexForParam(1); },
        [] {
            // Styles run from 0 to 3, so 4 is the first one out of range.
            std::u16string code = u"0";
            NumberFormatManager::ApplyNegativeStyle(4, code);
        },
        [] { NumberFormatManager::CreateWithType(0)->GetFormatShortForm(); },
        [] { NumberFormatParam p(6); }};
    // The calls cover a type or parameter number outside its range, a list index past the end, a
    // negative count of decimals, an index asked of the separator, which has no list, and a short
    // form asked of General. A return without an exception would yield 0 and fail here.
    for (const auto& call : wrong)
        EXPECT_EQ(assertCode(call), 1004);
}

TEST_F(NumberFormats, LocaleCurrency)
{
    const struct
    {
        const char* locale;
        size_t count;
        // Where the locale's currency sits in the list. For en_US it is the existing "$" at 0 and
        // the list stays at five; the other locales here get their own directive appended as a
        // sixth entry, index 5.
        uint32_t localeIndex;
        const char16_t* last;
        const char16_t* lastName;
        const char16_t* composed; // Currency, 2 places, the locale's entry
    } cases[] = {
        {"en_US", 5, 0, u"元", u"元", u"\"$\"#,##0.00"},
        {"fr_FR", 6, 5, u"[$€-40c]", u"€", u"#,##0.00 [$€-40c]"},
        {"ja_JP", 6, 5, u"[$￥-411]", u"￥", u"[$￥-411]#,##0"},
        {"de_CH", 6, 5, u"[$CHF-807]", u"CHF", u"[$CHF-807]#,##0.00"},
    };
    for (const auto& c : cases)
    {
        // The locale must be set before the format is created, because the currency list of the
        // new format depends on it.
        SetDefaultLocale(c.locale);
        std::shared_ptr<NumberFormat> f = NumberFormatManager::CreateWithType(NumberFormat::NFCurrency);
        const NumberFormatParam& p = f->GetParam(1);
        ASSERT_EQ(p.GetParamValues().size(), c.count) << c.locale;
        EXPECT_EQ(p.localeCurrencyIndex, c.localeIndex) << c.locale;
        EXPECT_EQ(p.GetParamValues().back().string(), c.last) << c.locale;
        EXPECT_EQ(p.GetParamValuesNames().back(), c.lastName) << c.locale;
        f->SetValueIndex(static_cast<int>(c.localeIndex), 1);
        // Zero decimals drop the decimal point too, giving "#,##0" rather than "#,##0.".
        if (std::string(c.locale) == "ja_JP")
            f->SetValueForParam(pf::Value(0), 0);
        EXPECT_EQ(f->ComposeFormatString(), c.composed) << c.locale;
    }
    // The Yen entry always follows the number, unquoted.
    SetDefaultLocale("en_US");
    std::shared_ptr<NumberFormat> yen = NumberFormatManager::CreateWithType(NumberFormat::NFCurrency);
    // Index 3 is the plain "¥" entry. It differs from the "[$￥-411]" directive of ja_JP, which is
    // written before the number.
    yen->SetValueIndex(3, 1);
    EXPECT_EQ(yen->ComposeFormatString(), u"#,##0.00 ¥");
}

TEST_F(NumberFormats, LocaleTable)
{
    // Every entry as listed: name and LCID in table order.
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/apps/spreadsheet/format/tests/data/locale-ids.txt");
    std::stringstream listed;
    listed << in.rdbuf();
    std::string entry;
    size_t i = 0;
    while (std::getline(listed, entry, ','))
    {
        std::istringstream fields(entry);
        std::string name, hex;
        fields >> name >> hex;
        // Fatal on purpose: a list with more entries than the table must stop before localeTable
        // is read past its end.
        ASSERT_LT(i, 237u);
        EXPECT_EQ(localeTable[i].name, name);
        // An LCID packs the primary language in the low 10 bits and the sublanguage above them:
        // 0x0409 is primary 9 plus 1 << 10.
        EXPECT_EQ(localeTable[i].primary + (localeTable[i].sublanguage << 10), std::stoul(hex, nullptr, 16)) << name;
        ++i;
    }
    // Catches a short list, and also a file that could not be opened, in which case the loop never
    // runs and i stays 0.
    EXPECT_EQ(i, 237u);

    // Covers the fallbacks besides exact names: unknown, one-letter and empty names give 0x0409, a
    // bare "fr" has an entry of its own, 0x1C0C, distinct from fr_FR, and "es_ES@modern" is found
    // with its modifier.
    const struct
    {
        const char* name;
        uint32_t lcid;
    } lookups[] = {{"en_US", 0x0409}, {"ja_JP", 0x0411}, {"fr", 0x1C0C},    {"fr_FR", 0x040C}, {"xx", 0x0409},
                   {"", 0x0409},      {"af_ZA", 0x0436}, {"zu_ZA", 0x0435}, {"ro_RO", 0x0018}, {"de_CH", 0x0807},
                   {"a", 0x0409},     {"zz", 0x0409},    {"es_ES@modern", 0x0C0A}};
    for (const auto& l : lookups)
        EXPECT_EQ(Iso639ToLcid(l.name, 0), l.lcid) << l.name;
}

TEST_F(NumberFormats, Compose)
{
    const struct
    {
        // Only Number reads the separator column; Currency and Accounting group digits whatever it
        // says, and Accounting also has no style parameter.
        int type, decimals, separator, style;
        const char16_t* currency;
        const char16_t* code;
    } cases[] = {
        {NumberFormat::NFGeneral, 0, 0, 0, u"", u"General"},
        {NumberFormat::NFText, 0, 0, 0, u"", u"@"},
        {NumberFormat::NFNumber, 0, 1, 0, u"", u"#,##0"},
        {NumberFormat::NFNumber, 2, 0, 1, u"", u"0.00;[Red]0.00"},
        {NumberFormat::NFNumber, 2, 0, 2, u"", u"0.00_);(0.00)"},
        {NumberFormat::NFNumber, 2, 0, 3, u"", u"0.00_);[Red](0.00)"},
        {NumberFormat::NFNumber, 3, 1, 3, u"", u"#,##0.000_);[Red](#,##0.000)"},
        {NumberFormat::NFPercentage, 0, 0, 0, u"", u"0%"},
        {NumberFormat::NFScientific, 3, 0, 0, u"", u"0.000E+00"},
        {NumberFormat::NFCurrency, 2, 0, 0, u"[$£-809]", u"[$£-809]#,##0.00"},
        {NumberFormat::NFCurrency, 1, 0, 2, u"£", u"\"£\"#,##0.0_);(\"£\"#,##0.0)"},
        {NumberFormat::NFCurrency, 0, 0, 1, u"¥", u"#,##0 ¥;[Red]#,##0 ¥"},
        {NumberFormat::NFAccounting, 2, 0, 0, u"$",
         u"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"?????_);_(@_)"},
        {NumberFormat::NFAccounting, 0, 0, 0, u"[$€-2]",
         u"_([$€-2]* #,##0_);_([$€-2]* (#,##0);_([$€-2]* \"-\"?????_);_(@_)"},
        {NumberFormat::NFAccounting, 1, 0, 0, u"¥", u"_-* #,##0.0 \"¥\"_-;-* #,##0.0 \"¥\"_-;_-* \"-\"?? \"¥\"_-;_-@_-"},
    };
    // Style 1 marks negatives by colour alone, without a minus sign. Styles 2 and 3 add "_)" to
    // the positive section, a gap as wide as the closing parenthesis, so that digits line up. The
    // zero section of Accounting keeps its "?" run whatever the decimals.
    for (const auto& c : cases)
        EXPECT_EQ(make(c.type, c.decimals, c.separator, c.style, c.currency)->ComposeFormatString(), c.code)
            << u8(c.code);

    std::u16string code = u"0";
    // A count of zero or less leaves the code alone, unlike SetValueForParam, where a negative
    // count is a failed precondition.
    NumberFormatManager::ApplyDecimalPrecision(code, -1);
    NumberFormatManager::ApplyDecimalPrecision(code, 0);
    EXPECT_EQ(code, u"0");
}

TEST_F(NumberFormats, SectionsAndParsing)
{
    // At most five sections come out, the fifth keeping the rest, as in "e;f". An empty section
    // between two others is kept, a trailing one is dropped, and a semicolon inside quotes still
    // splits.
    const struct
    {
        const char16_t* code;
        std::vector<std::u16string> sections;
    } splits[] = {{u"a;b;c;d;e;f", {u"a", u"b", u"c", u"d", u"e;f"}},
                  {u"0;", {u"0"}},
                  {u"", {}},
                  {u"a;;b", {u"a", u"", u"b"}},
                  {u"\"x;y\"0", {u"\"x", u"y\"0"}}};
    for (const auto& s : splits)
    {
        // Starts filled to prove that GetSections replaces the contents instead of appending; for
        // an empty code the result must be empty.
        std::vector<std::u16string> out{u"stale"};
        NumberFormatManager::GetSections(s.code, out);
        EXPECT_EQ(out, s.sections) << u8(s.code);
    }

    // The cases fix how loosely codes are read. A "#" alone counts as a separator, so "#0.00"
    // gives true. Decimals are the zeros directly after the point: "0.0#0" gives 1. Parentheses
    // give style 2 with two sections, escaped or not, but 0 once there are four. "$" is the answer
    // for a number code that names no currency.
    const struct
    {
        const char16_t* code;
        int decimals, style;
        bool separator;
        const char16_t* currency;
    } parsed[] = {
        {u"0.00;[Red]-0.00", 2, 1, false, u"$"},
        {u"0.00_);\\(0.00\\)", 2, 2, false, u"$"},
        {u"0.00;-0.00", 2, 0, false, u"$"},
        {u"0.00_);(0.00);0;@", 2, 0, false, u"$"},
        {u"#,##0.000_);[Red](#,##0.000)", 3, 3, true, u"$"},
        {u"#0.00", 2, 0, true, u"$"},
        {u"0.0#0", 1, 0, true, u"$"},
        {u"0", 0, 0, false, u"$"},
        {u"\"$\"#,##0.00", 2, 0, true, u"$"},
        {u"$#,##0.00", 2, 0, true, u"$"},
        {u"#,##0.00 [$€-40c]", 2, 0, true, u"[$€-40c]"},
        {u"[$€-40c", 0, 0, false, u"[$€-40c"},
        {u"_(\"$\"* #,##0_)", 0, 0, true, u"$"},
        {u"0.00_);[Red]x", 2, 1, false, u"$"},
        {u"[Red]", 0, 0, false, u"[Red]"},
    };
    for (const auto& p : parsed)
    {
        std::vector<std::u16string> sections;
        NumberFormatManager::GetSections(p.code, sections);
        // Decimals are read from the first section, the other three from the whole code. Indexing
        // sections[0] needs a non-empty code, so the empty one is tested on its own after the
        // loop.
        EXPECT_EQ(NumberFormatManager::ParseDecimalPrecision(sections[0]), p.decimals) << u8(p.code);
        EXPECT_EQ(NumberFormatManager::ParseNegativeStyle(p.code), p.style) << u8(p.code);
        EXPECT_EQ(NumberFormatManager::ParseUseThousandSeparator(p.code), p.separator) << u8(p.code);
        EXPECT_EQ(NumberFormatManager::ParseCurrencySymbol(p.code), p.currency) << u8(p.code);
    }
    EXPECT_EQ(NumberFormatManager::ParseCurrencySymbol(u""), u"");
}

TEST_F(NumberFormats, TypeDeduction)
{
    // "m" is ambiguous: alone it means months, next to "ss" or "h" minutes. A colour prefix does
    // not affect the type, "@" decides only when it is not merely in a later section, and an empty
    // code is General while ";;;" is a Number.
    const struct
    {
        const char16_t* code;
        int type;
    } cases[] = {
        {u"General", NumberFormat::NFGeneral},
        {u"@", NumberFormat::NFText},
        {u"0.00;@", NumberFormat::NFNumber},
        {u"m/d/yyyy", NumberFormat::NFDate},
        {u"mmm", NumberFormat::NFDate},
        {u"[Red]mmm", NumberFormat::NFDate},
        {u"mm:ss", NumberFormat::NFTime},
        {u"h:mm AM/PM", NumberFormat::NFTime},
        {u"0.00%", NumberFormat::NFPercentage},
        {u"0.00E+00", NumberFormat::NFScientific},
        {u"$#,##0.00", NumberFormat::NFCurrency},
        {u"[$€-40c]#,##0.00", NumberFormat::NFCurrency},
        {u"_($* #,##0.00_)", NumberFormat::NFAccounting},
        {u"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"??_);_(@_)", NumberFormat::NFAccounting},
        {u"#,##0.00", NumberFormat::NFNumber},
        {u"[Blue]0.0", NumberFormat::NFNumber},
        {u"# ?/?", NumberFormat::NFNumber},
        {u"\"abc\"", NumberFormat::NFNumber},
        {u"", NumberFormat::NFGeneral},
        {u";;;", NumberFormat::NFNumber},
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<NumberFormat> f = NumberFormatManager::CreateWithFormatString(c.code);
        // Fatal, since the next line dereferences the pointer.
        ASSERT_TRUE(f) << u8(c.code);
        EXPECT_EQ(f->type(), c.type) << u8(c.code);
    }
}

TEST_F(NumberFormats, RoundTrips)
{
    // Codes the model composes read back into the same model and code.
    const char16_t* codes[] = {u"#,##0.000_);[Red](#,##0.000)",
                               u"0.00;[Red]0.00",
                               u"0_);(0)",
                               u"#,##0",
                               u"0.00000%",
                               u"0E+00",
                               u"\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
                               u"[$£-809]#,##0.0",
                               u"#,##0.00 ¥",
                               u"\"£\"#,##0.0_);[Red](\"£\"#,##0.0)",
                               u"\"元\"#,##0",
                               u"_(\"€\"* #,##0.00_);_(\"€\"* (#,##0.00);_(\"€\"* \"-\"?????_);_(@_)",
                               u"_-* #,##0 \"¥\"_-;-* #,##0 \"¥\"_-;_-* \"-\"?? \"¥\"_-;_-@_-",
                               u"_(\"$\"* #,##0.00_);_(\"$\"* (#,##0.00);_(\"$\"* \"-\"?????_);_(@_)",
                               u"dddd, mmmm d, yyyy",
                               u"h:mm:ss AM/PM",
                               u"General",
                               u"@"};
    for (const char16_t* code : codes)
    {
        std::shared_ptr<NumberFormat> f = NumberFormatManager::CreateWithFormatString(code);
        // Equality holds because these codes are already in the model's own spelling; another
        // spelling of the same format composes to the normalised text, as the unquoted dollar
        // below shows.
        EXPECT_EQ(f->ComposeFormatString(), code) << u8(code);
        EXPECT_EQ(f->formatString(), std::u16string(code));
    }
    // A cell's own values are offered: 31 places, an unlisted currency.
    std::shared_ptr<NumberFormat> wide =
        NumberFormatManager::CreateWithFormatString(u"0.0000000000000000000000000000000");
    // 31 is one past the standard list, so reading the code has to add the entry before it can be
    // selected.
    EXPECT_EQ(wide->GetValueForParam(0).toInt(), 31);
    std::shared_ptr<NumberFormat> dollar = NumberFormatManager::CreateWithFormatString(u"$#,##0_);($#,##0)");
    EXPECT_EQ(dollar->type(), NumberFormat::NFCurrency);
    // The bare "$" is matched to the standard entry 0 instead of being added as a new text, and
    // therefore composes with quotes.
    EXPECT_EQ(dollar->GetValueIndexForParam(1), 0);
    EXPECT_EQ(dollar->ComposeFormatString(), u"\"$\"#,##0_);(\"$\"#,##0)");
    EXPECT_EQ(dollar->ParseNegativeStyle(), 2);
    EXPECT_EQ(dollar->ParseDecimalPlace(), 0);
}

TEST_F(NumberFormats, Samples)
{
    // One formatter: what a cell shows, colour dropped.
    EXPECT_EQ(NumberFormatManager::FormatNumber(-1234.5678, u"#,##0.00_);[Red](#,##0.00)"), u"(1,234.57)");
    EXPECT_EQ(NumberFormatManager::FormatNumber(0.25, u"0%"), u"25%");
    // The whole part of the value is the day, 35605 for 24 June 1997; the fraction is the time,
    // which this code does not show.
    EXPECT_EQ(NumberFormatManager::FormatNumber(35605.565438, u"yyyy-mm-dd"), u"1997-06-24");
    EXPECT_EQ(NumberFormatManager::FormatString(u"abc", u"\"<\"@\">\""), u"<abc>");
}

} // namespace
