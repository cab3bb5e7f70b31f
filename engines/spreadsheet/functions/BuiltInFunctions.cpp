// The table of built-in worksheet functions and their registration.
#include <cmath>
#include <memory>

#include "engines/spreadsheet/functions/BuiltInFunctionExtImpl.h"
#include "engines/spreadsheet/functions/DateTimeFunctions.h"
#include "engines/spreadsheet/functions/FinancialFunctions.h"
#include "engines/spreadsheet/functions/FunctionTemplates.h"
#include "engines/spreadsheet/functions/InfoAndLookupFunctions.h"
#include "engines/spreadsheet/functions/LogicFunctions.h"
#include "engines/spreadsheet/functions/MathFunctions.h"
#include "engines/spreadsheet/functions/ReferenceFunctions.h"
#include "engines/spreadsheet/functions/StatsFunctions.h"
#include "engines/spreadsheet/functions/TextFunctions.h"

namespace ORX {
namespace TB_Engine {

namespace {

using namespace FormulaEvaluation;
namespace IL = FormulaEvaluation::InfoAndLookupFunctions;
namespace TF = FormulaEvaluation::TextFunctions;
namespace RF = FormulaEvaluation::ReferenceFunctions;

// The numeric functions of the one-argument frame that the C library gives.
double sinOf(double v) { return std::sin(v); }
// The plain double signature gives the template one exact function to take, as std::cos itself is
// an overload set. The angle is in radians, and no conversion is done here.
double cosOf(double v) { return std::cos(v); }
double tanOf(double v) { return std::tan(v); }
// Gives an angle in radians between -pi/2 and pi/2.
double atanOf(double v) { return std::atan(v); }
// std::sqrt gives NaN below zero, which is what BoundsGreaterThanEqualTo<0> in the table row is
// about; zero itself is valid input.
double sqrtOf(double v) { return std::sqrt(v); }
// The result is infinity for arguments above about 709.78.
double expOf(double v) { return std::exp(v); }
// Natural logarithm. Zero would give minus infinity and a negative number NaN, hence the strict
// BoundsGreaterThan<0> in the table, unlike the bound for sqrtOf.
double lnOf(double v) { return std::log(v); }
double log10Of(double v) { return std::log10(v); }
double absOf(double v) { return std::fabs(v); }
// Rounds towards minus infinity, not towards zero: 2.5 gives 2, but -2.5 gives -3.
double floorOf(double v) { return std::floor(v); }
// Defined from -1 to 1 with both ends included, as is acosOf; both rows use BetweenBounds<-1, 1>.
double asinOf(double v) { return std::asin(v); }
double acosOf(double v) { return std::acos(v); }
// Both comparisons fail for zero, and also for NaN, so either of them gives 0.
double signOf(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

// Turns a plain function of one double into a FunctionBody at compile time. Each pair of F and
// Bounds makes its own instantiation of calc, so the function is part of the code address and a
// table row needs no extra field for it. Rows that name no Bounds use DefaultBoundsChecker.
template <UnaryNumberFunction F, class Bounds = DefaultBoundsChecker>
constexpr FunctionBody oneArg()
{
    return &OneArgFunctionImpl<F, Bounds>::calc;
}

// Code, argument descriptor, body (null: the body has not been written yet,
// so the code stays unsupported).
const BuiltInFunctionRow kTable[] = {
    {0, 18, &StatsFunctions::count}, // COUNT
    {1, 15, &LogicFunctions::IF_impl}, // IF
    {2, 1, IL::isNAImpl}, // ISNA
    {3, 1, IL::isErrorImpl}, // ISERROR
    {4, 18, &MathFunctions::sum}, // SUM
    {5, 18, &StatsFunctions::statsFunction<StatsFunctions::kAverage>}, // AVERAGE
    {6, 18, &StatsFunctions::min}, // MIN
    {7, 18, &StatsFunctions::max}, // MAX
    {8, 20, RF::rowImpl}, // ROW
    {9, 20, RF::columnImpl}, // COLUMN
    {10, 0, IL::naImpl}, // NA
    {11, 19, &FinancialFunctions::npv}, // NPV
    {12, 18, &StatsFunctions::statsFunction<StatsFunctions::kStDev>}, // STDEV
    {15, 1, oneArg<sinOf>()},
    {16, 1, oneArg<cosOf>()},
    {17, 1, oneArg<tanOf>()},
    {18, 1, oneArg<atanOf>()},
    {19, 0, &MathFunctions::piImpl}, // PI
    {20, 1, oneArg<sqrtOf, BoundsGreaterThanEqualTo<0>>()},
    {21, 1, oneArg<expOf>()},
    {22, 1, oneArg<lnOf, BoundsGreaterThan<0>>()},
    {23, 1, oneArg<log10Of, BoundsGreaterThan<0>>()},
    {24, 1, oneArg<absOf>()},
    {25, 1, oneArg<floorOf>()},
    {26, 1, oneArg<signOf>()},
    {27, 2, &MathFunctions::round}, // ROUND
    {28, 6, IL::lookupImpl}, // LOOKUP
    {29, 16, IL::indexImpl}, // INDEX
    {30, 2, TF::reptImpl}, // REPT
    {31, 3, TF::MIDImpl}, // MID
    {32, 1, TF::LENImpl}, // LEN
    {33, 1, TF::valueImpl}, // VALUE
    {34, 0, &LogicFunctions::TRUE_Impl}, // TRUE
    {35, 0, &LogicFunctions::FALSE_Impl}, // FALSE
    {36, 18, &LogicFunctions::AND_impl}, // AND
    {37, 18, &LogicFunctions::OR_impl}, // OR
    {38, 1, &LogicFunctions::NOT_impl}, // NOT
    {39, 2, &MathFunctions::mod}, // MOD
    {46, 18, &StatsFunctions::statsFunction<StatsFunctions::kVar>}, // VAR
    {48, 2, TF::textImpl}, // TEXT
    {56, 8, &FinancialFunctions::pv}, // PV
    {57, 8, &FinancialFunctions::fv}, // FV
    {58, 8, &FinancialFunctions::nper}, // NPER
    {59, 8, &FinancialFunctions::pmt}, // PMT
    {60, 9, &FinancialFunctions::rateImpl}, // RATE
    {62, 14, &FinancialFunctions::IRR_Impl}, // IRR
    {63, 0, &StatsFunctions::rand}, // RAND
    {64, 6, IL::matchImpl}, // MATCH
    {65, 3, &DateTimeFunctions::dateImpl}, // DATE
    {66, 3, &DateTimeFunctions::timeImpl}, // TIME
    {67, 1, &dateParts<67>}, // DAY
    {68, 1, &dateParts<68>}, // MONTH
    {69, 1, &dateParts<69>}, // YEAR
    {70, 5, &DateTimeFunctions::weekdayImpl}, // WEEKDAY
    {71, 1, &dateParts<71>}, // HOUR
    {72, 1, &dateParts<72>}, // MINUTE
    {73, 1, &dateParts<73>}, // SECOND
    {74, 0, &DateTimeFunctions::now}, // NOW
    {76, 12, IL::rowsImpl}, // ROWS
    {77, 12, IL::columnsImpl}, // COLUMNS
    {78, 8, RF::offsetImpl}, // OFFSET
    {82, 6, TF::searchImpl}, // SEARCH
    {86, 1, IL::typeImpl}, // TYPE
    {97, 2, &MathFunctions::atan2}, // ATAN2
    {98, 1, oneArg<asinOf, BetweenBounds<-1, 1>>()},
    {99, 1, oneArg<acosOf, BetweenBounds<-1, 1>>()},
    {100, 19, IL::chooseImpl}, // CHOOSE
    {101, 17, IL::hlookup}, // HLOOKUP
    {102, 17, IL::vlookup}, // VLOOKUP
    {105, 1, IL::isRefImpl}, // ISREF
    {109, 5, &MathFunctions::log}, // LOG
    {111, 1, TF::CHARImpl}, // CHAR
    {112, 1, TF::lowerImpl}, // LOWER
    {113, 1, TF::upperImpl}, // UPPER
    {114, 1, TF::properImpl}, // PROPER
    {115, 5, TF::LeftImpl}, // LEFT
    {116, 5, TF::RightImpl}, // RIGHT
    {117, 2, TF::exactImpl}, // EXACT
    {118, 1, TF::trimImpl}, // TRIM
    {119, 4, TF::replaceImpl}, // REPLACE
    {120, 21, TF::substituteImpl}, // SUBSTITUTE
    {121, 1, TF::CODEImpl}, // CODE
    {124, 6, TF::findImpl}, // FIND
    {126, 1, IL::isErrImpl}, // ISERR
    {127, 1, IL::isTextImpl}, // ISTEXT
    {128, 1, IL::isNumberImpl}, // ISNUMBER
    {129, 1, IL::isBlankImpl}, // ISBLANK
    {130, 12, TF::T_Impl}, // T
    {131, 1, IL::nImpl}, // N
    {140, 1, &dateAndTimeValue<140>}, // DATEVALUE
    {141, 1, &dateAndTimeValue<141>}, // TIMEVALUE
    {142, 3, &FinancialFunctions::slnImpl}, // SLN
    {143, 4, &FinancialFunctions::sydImpl}, // SYD
    {144, 10, &FinancialFunctions::ddbImpl}, // DDB
    {148, 5, RF::indirectImpl}, // INDIRECT
    {162, 1, TF::cleanImpl}, // CLEAN
    {167, 11, &FinancialFunctions::ipmt}, // IPMT
    {168, 11, &FinancialFunctions::ppmt}, // PPMT
    {169, 18, &StatsFunctions::countA}, // COUNTA
    {183, 18, &MathFunctions::product}, // PRODUCT
    {184, 1, &MathFunctions::fact}, // FACT
    {190, 1, IL::isNonTextImpl}, // ISNONTEXT
    {193, 18, &StatsFunctions::statsFunction<StatsFunctions::kStDevP>}, // STDEVP
    {194, 18, &StatsFunctions::statsFunction<StatsFunctions::kVarP>}, // VARP
    {197, 5, &MathFunctions::roundDownImpl}, // TRUNC
    {198, 1, IL::isLogicalImpl}, // ISLOGICAL
    {212, 2, &MathFunctions::roundUpImpl}, // ROUNDUP
    {213, 2, &MathFunctions::roundDownImpl}, // ROUNDDOWN
    {219, 7, IL::addressImpl}, // ADDRESS
    {220, 6, &DateTimeFunctions::days360Impl}, // DAYS360
    {221, 0, &DateTimeFunctions::today}, // TODAY
    {227, 18, &StatsFunctions::median}, // MEDIAN
    {228, 18, &MathFunctions::sumProduct}, // SUMPRODUCT
    {229, 1, &MathFunctions::sinhImpl}, // SINH
    {230, 1, &MathFunctions::coshImpl}, // COSH
    {231, 1, &MathFunctions::tanhImpl}, // TANH
    {232, 1, &MathFunctions::asinhImpl}, // ASINH
    {233, 1, &MathFunctions::acoshImpl}, // ACOSH
    {234, 1, &MathFunctions::atanhImpl}, // ATANH
    {261, 1, IL::errorTypeImpl}, // ERROR.TYPE
    {269, 18, &StatsFunctions::statsFunction<StatsFunctions::kAveDev>}, // AVEDEV
    {279, 1, &MathFunctions::even}, // EVEN
    {285, 2, &MathFunctions::floor}, // FLOOR
    {288, 2, &MathFunctions::ceiling}, // CEILING
    {298, 1, &MathFunctions::odd}, // ODD
    {321, 18, &MathFunctions::sumSq}, // SUMSQ
    {322, 18, &StatsFunctions::statsFunction<StatsFunctions::kKurt>}, // KURT
    {323, 18, &StatsFunctions::statsFunction<StatsFunctions::kSkew>}, // SKEW
    {325, 13, &StatsFunctions::large}, // LARGE
    {326, 13, &StatsFunctions::small}, // SMALL
    {336, 18, TF::CONCATENATEImpl}, // CONCATENATE
    {337, 2, &MathFunctions::power}, // POWER
    {342, 1, &MathFunctions::radians}, // RADIANS
    {343, 1, &MathFunctions::degrees}, // DEGREES
    {344, 19, &StatsFunctions::subtotal}, // SUBTOTAL
    {345, 6, &MathFunctions::sumIf}, // SUMIF
    {346, 2, &StatsFunctions::countIf}, // COUNTIF
    {347, 12, &StatsFunctions::countBlank}, // COUNTBLANK
    {364, 18, &StatsFunctions::statsFunction<StatsFunctions::kStDevPA>}, // STDEVPA
    {365, 18, &StatsFunctions::statsFunction<StatsFunctions::kVarPA>}, // VARPA
    {366, 18, &StatsFunctions::statsFunction<StatsFunctions::kStDevA>}, // STDEVA
    {367, 18, &StatsFunctions::statsFunction<StatsFunctions::kVarA>}, // VARA
};

} // namespace

// Looks the description up once and keeps a borrowed pointer, so the registry must already hold
// the descriptor and must outlive this object. A null registry or an unknown descriptor leaves
// m_argInfo null, and the object then acts as a function without arguments. The body pointer is
// stored unchecked and must not be null by the time calculate runs.
BuiltInFunctionExtImpl::BuiltInFunctionExtImpl(FunctionBody function, ArgInfoList::ArgDescriptor descriptor,
                                               const ArgInfoListRegistry* lists)
    : m_function(function), m_argInfo(lists ? lists->find(descriptor) : nullptr)
{
}

// Calls the body directly with its own copy of the iterator. There is no try block, so an
// exception from the body reaches the caller, and a caller that needs the argument rules applied
// has to use validateArgs first.
FormulaEvaluation::OperandToken* BuiltInFunctionExtImpl::calculate(ArgIterator args,
                                                                   const FormulaInfoProvider& provider) const
{
    return m_function(args, provider);
}

// Without a description both limits are 0, which agrees with validateArgs accepting just an empty
// list.
int BuiltInFunctionExtImpl::getMaxArgs() const
{
    return m_argInfo ? m_argInfo->getMaxArgs() : 0;
}

int BuiltInFunctionExtImpl::getMinArgs() const
{
    return m_argInfo ? m_argInfo->getMinArgs() : 0;
}

bool BuiltInFunctionExtImpl::validateArgs(ArgIterator args) const
{
    // With no description to walk, a call passes only when it has no arguments at all.
    return m_argInfo ? m_argInfo->validateArgs(args) : args.empty();
}

// Gives other units the table and its length. The array has static storage, so the pointer stays
// valid for the whole run and is not to be freed. The codes have gaps, so an index is not a code:
// index 12 holds code 12, but index 13 holds code 15. A lookup has to compare the code field.
const BuiltInFunctionRow* BuiltInFunctionTable(size_t& count)
{
    // Works because kTable is visible here as an array; on a pointer, sizeof would give the size
    // of the pointer.
    count = sizeof(kTable) / sizeof(kTable[0]);
    return kTable;
}

// Creates one function object per row with a body and enters it under the row's code. The
// registry's argument descriptions must be in place before this runs, as each constructor looks up
// its own at once. Rows can share a body: TRUNC and ROUNDDOWN both use roundDownImpl, with
// descriptors 5 and 2, so a change to that body affects both.
void RegisterBuiltInFunctions(FunctionRegistry& registry)
{
    for (const BuiltInFunctionRow& row : kTable)
    {
        // calculate calls m_function without a check, so a row with a null body must not become an
        // object.
        if (!row.body)
            continue;
        // The casts are needed because a row holds plain ints. ArgDescriptor has int as its fixed
        // underlying type, so a value such as 18, which the enum does not name, is still valid.
        registry.registerFunction(
            static_cast<ExcelFunctionCode>(row.code),
            new BuiltInFunctionExtImpl(row.body, static_cast<ArgInfoList::ArgDescriptor>(row.descriptor),
                                       &registry.argInfoLists()));
    }
}

} // namespace TB_Engine
} // namespace ORX
