/*
 * Maps function codes to the function objects it owns, and answers unregistered codes with one
 * shared unsupported function. The map holds each registration and decides ownership; a vector
 * repeats the codes from 0 to 1023 for direct lookup, so registration has to fill both. The
 * registration hook is shared by all registries and read only during construction.
 */
#include "engines/spreadsheet/functions/FunctionRegistry.h"

#include "engines/spreadsheet/functions/ArgInfo.h"

#include "foundation/base/CsException.h"

#include <climits>
#include <cmath>
#include <memory>

namespace ORX {
namespace TB_Engine {

namespace {

FunctionRegistry::RegistrationHook g_hook = nullptr;

} // namespace

FormulaEvaluation::OperandToken* UnsupportedFunction::calculate(ArgIterator, const FormulaInfoProvider&) const
{
    throw CsException(22541);
}

FunctionRegistry::FunctionRegistry() : m_argInfoLists(new ArgInfoListRegistry)
{
    // A constructor that throws gets no destructor call, so the functions registered so far are
    // deleted here.
    try
    {
        // Runs first because the first registration of a code wins; a later built-in for the same
        // code is discarded.
        if (g_hook)
            g_hook(*this);
        RegisterBuiltInFunctions(*this);
    }
    catch (...)
    {
        for (auto& entry : m_functions)
            delete entry.second;
        throw;
    }
}

FunctionRegistry::~FunctionRegistry()
{
    for (auto& entry : m_functions)
        delete entry.second;
}

const BuiltInFunction* FunctionRegistry::find(ExcelFunctionCode code) const
{
    if (code >= 0 && code < kDirectCodes)
    {
        const size_t index = static_cast<size_t>(code);
        return index < m_byCode.size() && m_byCode[index] ? m_byCode[index] : &m_unsupported;
    }
    const auto it = m_functions.find(code);
    return it != m_functions.end() ? it->second : &m_unsupported;
}

void FunctionRegistry::registerFunction(ExcelFunctionCode code, BuiltInFunction* function)
{
    std::unique_ptr<BuiltInFunction> owned(function);
    if (!function || m_functions.count(code))
        return;
    const bool direct = code >= 0 && code < kDirectCodes;
    // Growing the vector before the map insertion leaves nothing that can throw once the map has
    // taken the function.
    if (direct && m_byCode.size() <= static_cast<size_t>(code))
        m_byCode.resize(static_cast<size_t>(code) + 1, nullptr);
    m_functions.emplace(code, function);
    owned.release();
    if (direct)
        m_byCode[static_cast<size_t>(code)] = function;
}

void FunctionRegistry::SetRegistrationHook(RegistrationHook hook)
{
    g_hook = hook;
}

namespace TB_FunctionUtil {

double IntPart(double value)
{
    return std::trunc(value);
}

int ClampToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace TB_FunctionUtil

} // namespace TB_Engine
} // namespace ORX
