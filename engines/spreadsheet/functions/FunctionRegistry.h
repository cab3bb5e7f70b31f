#pragma once
// The table of worksheet functions by Excel function code. Every code that
// is not registered answers with the registry's own UnsupportedFunction.
#include <cstddef>
#include <map>
#include <vector>
#include <memory>

namespace ORX {
namespace TB_Engine {

namespace FormulaEvaluation {
class OperandToken;
} // namespace FormulaEvaluation

struct FormulaInfoProvider;
class ArgInfoListRegistry;

// The BIFF8 function index that function tokens carry.
enum ExcelFunctionCode : int
{
};

// The arguments of one call: the positions of the first argument and one
// past the last in the evaluator's operand stack, in formula order. The
// operands stay the evaluator's.
class ArgIterator
{
public:
    typedef FormulaEvaluation::OperandToken* const* Position;

    ArgIterator() : m_first(nullptr), m_last(nullptr) {}
    ArgIterator(Position first, Position last) : m_first(first), m_last(last) {}

    Position begin() const { return m_first; }
    Position end() const { return m_last; }
    bool empty() const { return m_first == m_last; }
    size_t size() const { return static_cast<size_t>(m_last - m_first); }

private:
    Position m_first;
    Position m_last;
};

class BuiltInFunction
{
public:
    virtual bool isSupported() const = 0;
    // A new operand the caller owns; may throw CsException.
    virtual FormulaEvaluation::OperandToken* calculate(ArgIterator args,
                                                       const FormulaInfoProvider& provider) const = 0;
    virtual int getMaxArgs() const = 0;
    virtual int getMinArgs() const = 0;
    virtual bool validateArgs(ArgIterator args) const = 0;
    virtual ~BuiltInFunction() {}
};

// Every code without a registration.
class UnsupportedFunction : public BuiltInFunction
{
public:
    bool isSupported() const override { return false; }
    // Throws 22541.
    FormulaEvaluation::OperandToken* calculate(ArgIterator args, const FormulaInfoProvider& provider) const override;
    int getMaxArgs() const override { return 0; }
    int getMinArgs() const override { return 0; }
    bool validateArgs(ArgIterator args) const override { return args.empty(); }
};

class FunctionRegistry
{
public:
    // Registers the functions of the test seam first (when one is set), then
    // every built-in function.
    FunctionRegistry();
    ~FunctionRegistry();
    FunctionRegistry(const FunctionRegistry&) = delete;
    FunctionRegistry& operator=(const FunctionRegistry&) = delete;

    // Never null: the registered function or the unsupported one.
    const BuiltInFunction* find(ExcelFunctionCode code) const;
    // Takes the function when the code is free; otherwise the registry stays
    // as it was and the function is deleted.
    void registerFunction(ExcelFunctionCode code, BuiltInFunction* function);
    size_t size() const { return m_functions.size(); }
    // The argument descriptions the registered functions answer from.
    const ArgInfoListRegistry& argInfoLists() const { return *m_argInfoLists; }

    // The test seam: a function that every registry constructed afterwards
    // calls before the built-in registration (null for none).
    typedef void (*RegistrationHook)(FunctionRegistry&);
    static void SetRegistrationHook(RegistrationHook hook);

private:
    std::unique_ptr<ArgInfoListRegistry> m_argInfoLists;
    std::map<ExcelFunctionCode, BuiltInFunction*> m_functions;
    // The same by code below kDirectCodes, for the lookup each function
    // token makes every time a formula is evaluated.
    static const int kDirectCodes = 1024;
    std::vector<const BuiltInFunction*> m_byCode;
    UnsupportedFunction m_unsupported;
};

// Registers the built-in worksheet functions.
void RegisterBuiltInFunctions(FunctionRegistry& registry);

namespace TB_FunctionUtil {

// The integer part, toward zero.
double IntPart(double value);
// A double as an int: NaN gives 0, values beyond the int range INT_MIN or
// INT_MAX, anything else its integer part.
int ClampToInt(double value);

} // namespace TB_FunctionUtil

} // namespace TB_Engine
} // namespace ORX
