#pragma once
#include "platform/runtime/PfValue.h"

#include <memory>
#include <string>
#include <vector>

class NumberFormatParam;

// A cell's number format as the chooser edits it: one of nine types with
// its parameters, made from a format code and composed back into one.
class NumberFormat
{
public:
    enum Type
    {
        NFGeneral = 0,
        NFNumber = 1,
        NFCurrency = 2,
        NFAccounting = 3,
        NFDate = 4,
        NFTime = 5,
        NFPercentage = 6,
        NFScientific = 7,
        NFText = 8
    };
    static constexpr int kTypeCount = 9;

    // initWithTypeL: a type with default parameters and no code.
    explicit NumberFormat(int type);
    // initWithType:andString: a type with the parameters read from code.
    NumberFormat(int type, const std::u16string& code);
    ~NumberFormat();
    NumberFormat(const NumberFormat&) = delete;
    NumberFormat& operator=(const NumberFormat&) = delete;

    // The localized name and the parameter count of a type.
    static std::u16string GetFormatName(int type);
    static int GetFormatParamCount(int type);
    // The short name of a type's main parameter (none for most).
    static std::u16string GetShortName(int type);

    int type() const { return m_type; }
    int paramCount() const { return GetFormatParamCount(m_type); }
    const std::u16string& formatString() const { return m_formatString; }

    const std::u16string& GetParamName(int i) const;
    int GetParamType(int i) const;
    bool IsIndexedParameter(int i) const;
    const std::vector<pf::Value>& GetParamValues(int i) const;
    const std::vector<std::u16string>& GetParamValuesNames(int i) const;
    int GetValueIndexForParam(int i) const;
    void SetValueIndex(int index, int i);
    pf::Value GetValueForParam(int i) const;
    void SetValueForParam(const pf::Value& value, int i);
    const NumberFormatParam& GetParam(int i) const;

    // The code of the type and the current parameters.
    std::u16string ComposeFormatString() const;
    // Whether the device's locale writes its currency symbol first.
    bool isCurrentCurrencySymbolPositionLeft() const;
    int ParseDecimalPlace() const;
    int ParseNegativeStyle() const;
    // Not implemented: reports an internal failure.
    std::u16string GetFormatShortForm() const;

private:
    void initFormatList();
    void InitParameterList();
    void ParseFormatString();
    std::u16string ComposeCurrency(bool accounting) const;
    void checkIndex(int i) const;

    std::u16string m_formatString;
    int m_type;
    std::vector<std::unique_ptr<NumberFormatParam>> m_params;
};
