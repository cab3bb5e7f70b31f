#pragma once
#include <memory>
#include <string>
#include <vector>

class NumberFormat;

// Number-format codes and the model: the type of a code, its parameters, and
// the sample text of a value under a code.
class NumberFormatManager
{
public:
    // A format of the type the code's first numeric section gives, with the
    // parameters read from the code. An empty code, or one the engine cannot
    // read, gives General.
    static std::shared_ptr<NumberFormat> CreateWithFormatString(const std::u16string& code);
    static std::shared_ptr<NumberFormat> CreateWithType(int type);

    // Up to four sections split at ';' (no regard to quotes), the rest whole
    // as a fifth; an empty remainder is dropped.
    static void GetSections(const std::u16string& code, std::vector<std::u16string>& sections);
    static int ParseDecimalPrecision(const std::u16string& section);
    static bool ParseUseThousandSeparator(const std::u16string& code);
    static std::u16string ParseCurrencySymbol(const std::u16string& code);
    static int ParseNegativeStyle(const std::u16string& code);
    static void ApplyDecimalPrecision(std::u16string& code, int places);
    static void ApplyNegativeStyle(int style, std::u16string& code);
    static void ApplyAccountingFormat() {}

    // The text a cell shows for the number (or the text) under code: 1900
    // date system, no added spacing, colour dropped.
    static std::u16string FormatNumber(double number, const std::u16string& code);
    static std::u16string FormatString(const std::u16string& text, const std::u16string& code);
};
