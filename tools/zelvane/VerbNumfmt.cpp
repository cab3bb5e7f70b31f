// zelvane numfmt CODE [--locale L] [--sample N]...
// zelvane numfmt --compose TYPE [NAME=VALUE]... [--locale L] [--sample N]...
// (NAME=#N picks entry N of a list parameter)
// prints the number-format model of a format code (or of a type with
// parameters): its type, one line per parameter, the code composed back from
// the model and the text of each sample value under that code (1234.5678
// when none is given), the same text format-value prints.
#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "apps/spreadsheet/format/NumberFormat.h"
#include "apps/spreadsheet/format/NumberFormatManager.h"
#include "apps/spreadsheet/format/NumberFormatParam.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfLocale.h"
#include "tools/zelvane/Verb.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace numfmt_verb {

const char* const kUsage = "usage: numfmt CODE | --compose TYPE [NAME=VALUE]... [--locale L] [--sample N]...";

const char* const kTypeNames[NumberFormat::kTypeCount] = {"NFGeneral", "NFNumber",     "NFCurrency",
                                                          "NFAccounting", "NFDate",   "NFTime",
                                                          "NFPercentage", "NFScientific", "NFText"};
const char* const kKindNames[] = {"CurrencySymbol", "DecimalPlaces", "NegativeNumbers",
                                  "DateFormat",     "TimeFormat",    "UseThousandSeparator"};

std::string utf8(const std::u16string& s)
{
    return zvplatform::utf::Utf16ToUtf8(s);
}

bool parseInt(const std::string& text, long lo, long hi, long& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

int typeOf(const std::string& name)
{
    for (int t = 0; t < NumberFormat::kTypeCount; ++t)
        if (name == kTypeNames[t] || name == kTypeNames[t] + 2)
            return t;
    long n = 0;
    return parseInt(name, 0, NumberFormat::kTypeCount - 1, n) ? static_cast<int>(n) : -1;
}

// Sets NAME=VALUE on the format; false after printing why it cannot.
bool setParameter(NumberFormat& format, const std::string& assignment)
{
    const size_t eq = assignment.find('=');
    const std::string name = assignment.substr(0, eq);
    int index = -1;
    for (int i = 0; i < format.paramCount(); ++i)
        if (name == kKindNames[format.GetParam(i).contentType()])
            index = i;
    if (eq == std::string::npos || index < 0)
    {
        zelvane::fail("not a parameter of " + std::string(kTypeNames[format.type()]) + ": " + assignment);
        return false;
    }
    const std::string value = assignment.substr(eq + 1);
    long n = 0;
    // "#N" picks entry N of a list.
    if (format.IsIndexedParameter(index) && value.size() > 1 && value[0] == '#')
    {
        const long count = static_cast<long>(format.GetParamValues(index).size());
        if (!parseInt(value.substr(1), 0, count - 1, n))
            return zelvane::fail(name + " has entries #0 to #" + std::to_string(count - 1) + ": " + value), false;
        format.SetValueIndex(static_cast<int>(n), index);
        return true;
    }
    switch (format.GetParam(index).contentType())
    {
    case NumberFormatParam::EDecimalPlaces:
        if (!parseInt(value, 0, 255, n))
            return zelvane::fail("DecimalPlaces takes 0 to 255: " + value), false;
        format.SetValueForParam(pf::Value(static_cast<int>(n)), index);
        return true;
    case NumberFormatParam::ENegativeNumbers:
        if (!parseInt(value, 0, 3, n))
            return zelvane::fail("NegativeNumbers takes 0 to 3: " + value), false;
        format.SetValueIndex(static_cast<int>(n), index);
        return true;
    case NumberFormatParam::EUseThousandSeparator:
        if (value != "on" && value != "off")
            return zelvane::fail("UseThousandSeparator takes on or off: " + value), false;
        format.SetValueForParam(pf::Value(value == "on"), index);
        return true;
    default:
    {
        std::u16string units;
        if (value.empty() || !zvplatform::utf::Utf8ToUtf16(value.data(), value.size(), units))
            return zelvane::fail(name + " takes a non-empty UTF-8 text"), false;
        format.SetValueForParam(pf::Value(units), index);
        return true;
    }
    }
}

void printParameter(const NumberFormat& format, int i)
{
    const NumberFormatParam& p = format.GetParam(i);
    const char* kind = kKindNames[p.contentType()];
    if (p.type() == NumberFormatParam::EOnOff)
    {
        std::printf("%s %s\n", kind, p.GetValue().toBool() ? "on" : "off");
        return;
    }
    const int index = p.GetValueIndex();
    const std::string name = utf8(p.GetParamValuesNames()[static_cast<size_t>(index)]);
    switch (p.contentType())
    {
    case NumberFormatParam::EDecimalPlaces:
        std::printf("%s %lld of %zu\n", kind, static_cast<long long>(p.GetValue().toInt()),
                    p.GetParamValues().size());
        break;
    case NumberFormatParam::ENegativeNumbers:
        std::printf("%s %d name \"%s\"\n", kind, index, name.c_str());
        break;
    default:
        std::printf("%s \"%s\" name \"%s\"%s\n", kind, utf8(p.GetValue().string()).c_str(), name.c_str(),
                    p.isThisCurrencyLocale(static_cast<uint32_t>(index)) &&
                            p.contentType() == NumberFormatParam::ECurrencySymbol
                        ? " locale"
                        : "");
        break;
    }
}

int runNumfmt(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    std::vector<double> samples;
    std::string locale = "en_US";
    bool compose = false;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // A code never begins with "--": such a word is a mistyped option,
        // not a format; "--" ends the options for a code that does.
        if (!options || a.compare(0, 2, "--") != 0)
            positional.push_back(a);
        else if (a == "--")
            options = false;
        else if (a == "--compose")
            compose = true;
        else if (a == "--locale" || a == "--sample")
        {
            if (i + 1 >= args.size())
                return zelvane::fail(a + " needs a value");
            const std::string& v = args[++i];
            if (a == "--locale")
                locale = v;
            else
            {
                char* end = nullptr;
                const double d = std::strtod(v.c_str(), &end);
                if (v.empty() || !end || *end != '\0')
                    return zelvane::fail("not a number: " + v);
                samples.push_back(d);
            }
        }
        else
            return zelvane::fail("numfmt: unknown option " + a);
    }
    if (positional.empty() || (!compose && positional.size() != 1))
        return zelvane::fail(kUsage);
    if (!pf::Locale::isAvailable(locale))
        return zelvane::fail("unknown locale: " + locale);
    ORX::TB_Engine::SetDefaultLocale(locale.c_str());
    ORX::TB_Engine::SetDefaultTimeZone("Etc/UTC");
    if (!gTabulorViewerBundle && !ZVLoadTabulorViewerBundle())
        return zelvane::fail("the spreadsheet resources are missing beside the program");
    if (samples.empty())
        samples.push_back(1234.5678);

    try
    {
        std::shared_ptr<NumberFormat> format;
        if (compose)
        {
            const int type = typeOf(positional[0]);
            if (type < 0)
                return zelvane::fail("not a format type: " + positional[0]);
            format = NumberFormatManager::CreateWithType(type);
            for (size_t i = 1; i < positional.size(); ++i)
                if (!setParameter(*format, positional[i]))
                    return zelvane::kExitFailure;
        }
        else
        {
            std::u16string code;
            if (!zvplatform::utf::Utf8ToUtf16(positional[0].data(), positional[0].size(), code))
                return zelvane::fail("the code is not UTF-8 text");
            format = NumberFormatManager::CreateWithFormatString(code);
        }
        std::printf("type %s\n", kTypeNames[format->type()]);
        for (int i = 0; i < format->paramCount(); ++i)
            printParameter(*format, i);
        const std::u16string code = format->ComposeFormatString();
        std::printf("compose %s\n", utf8(code).c_str());
        for (double n : samples)
            std::printf("sample %s\n", utf8(NumberFormatManager::FormatNumber(n, code)).c_str());
    }
    catch (const CsException& e)
    {
        return zelvane::fail("cannot make the format (error " + std::to_string(e.m_code) + ")");
    }
    return 0;
}

const zelvane::VerbRegistrar registerNumfmt({"numfmt",
                                             "CODE | --compose TYPE [NAME=VALUE]... [--locale L] [--sample N]...",
                                             "the number-format model of a code: type, parameters, code, sample",
                                             runNumfmt});

} // namespace numfmt_verb
