#pragma once
#include <string>

#include "engines/spreadsheet/formula/LocaleText.h"

// Every spreadsheet engine test runs in en_US with the clock in UTC (a global
// test environment in TestSupport.cpp). These switch within one test.
namespace zvsheet {

// Another default locale (for example "de_DE") until the end of the scope.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* name) : m_previous(ORX::TB_Engine::DefaultLocaleName())
    {
        ORX::TB_Engine::SetDefaultLocale(name);
    }
    ~ScopedLocale() { ORX::TB_Engine::SetDefaultLocale(m_previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    std::string m_previous;
};

// Decimal and grouping separators overridden until the end of the scope.
class ScopedSeparators
{
public:
    ScopedSeparators(unsigned short decimal, unsigned short grouping)
    {
        ORX::TB_Engine::GetSeparatorOverride(m_decimal, m_grouping);
        ORX::TB_Engine::SetSeparatorOverride(decimal, grouping);
    }
    ~ScopedSeparators() { ORX::TB_Engine::SetSeparatorOverride(m_decimal, m_grouping); }
    ScopedSeparators(const ScopedSeparators&) = delete;
    ScopedSeparators& operator=(const ScopedSeparators&) = delete;

private:
    unsigned short m_decimal;
    unsigned short m_grouping;
};

} // namespace zvsheet
