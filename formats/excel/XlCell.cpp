/*
 * Manages what a cell owns and converts doubles to the 32-bit RK form. Value and formula are
 * released separately, each under its own ownership flag, so replacing one leaves the other alone.
 * The array and text setters of the records free what they held unless given the same pointer
 * again. encode tries several RK forms and tests each through decode.
 */
#include "formats/excel/XlCell.h"

#include "formats/excel/XlDataModelVisitor.h"
#include "formats/excel/XlFormula.h"
#include "formats/excel/XlString.h"

#include <cmath>
#include <cstring>

// An unplaced cell has these values; clear() and clearOwned() restore the same ones, so the three
// must change together.
XlCell::XlCell()
    : row(255), column(-1), xf(-1), kind(kNone), number(0.0), string(nullptr), error(XlErrorNone), formula(nullptr),
      boolean(0), ownsString(0), ownsFormula(0)
{
}

XlCell::~XlCell()
{
    reset();
    // reset() does not free this string: while string points to it, ownsString is 0.
    delete m_reference;
}

void XlCell::resetContent()
{
    error = XlErrorNone;
    number = 0.0;
    boolean = 0;
    if (ownsString)
        delete string;
    string = nullptr;
    ownsString = 0;
    kind = kNone;
}

void XlCell::resetFormula()
{
    if (ownsFormula)
        delete formula;
    formula = nullptr;
    ownsFormula = 0;
}

void XlCell::reset()
{
    resetContent();
    resetFormula();
}

void XlCell::clearOwned()
{
    reset();
    row = 255;
    column = -1;
    xf = -1;
}

void XlCell::setBoolean(bool value)
{
    resetContent();
    kind = kBoolean;
    boolean = value ? 1 : 0;
}

void XlCell::setError(XlErrorEnum code)
{
    resetContent();
    kind = kError;
    error = code;
}

void XlCell::takeString(XlString* s)
{
    resetContent();
    string = s;
    ownsString = 1;
    kind = kString;
}

void XlCell::setStringIndex(int32_t index)
{
    resetContent();
    if (!m_reference)
        m_reference = new XlString();
    // The one reference string is reused, so a pointer kept from an earlier call shows the new
    // index.
    m_reference->setIndex(index);
    string = m_reference;
    kind = kString;
}

void XlCell::takeFormulaInfo(XlFormulaInfo* f)
{
    // Handing over the formula already held must not delete it.
    if (f != formula)
        resetFormula();
    formula = f;
    ownsFormula = 1;
}

bool XlBlank::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlMulBlank::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlMulBlank::setCellFormats(short* array, unsigned long n)
{
    if (xfs != array)
        delete[] xfs;
    xfs = array;
    count = static_cast<uint32_t>(n);
}

bool XlRk::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

namespace {

uint64_t bitsOf(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

bool sameBits(double a, double b)
{
    // Comparing with == would take -0.0 for 0.0 and lose the sign.
    return bitsOf(a) == bitsOf(b);
}

// The integer form (flags 10, or 11 with times100) of an integral w that
// fits 30 bits; 1 when it has none.
long integerForm(double w, bool times100)
{
    // The negated range test also turns away NaN, for which both comparisons are false. The result
    // 1 cannot clash with a real integer form, because those have bit 1 set.
    if (!(w >= -536870912.0 && w <= 536870911.0) || std::trunc(w) != w)
        return 1;
    const int32_t i = static_cast<int32_t>(w);
    return static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(i) << 2) | (times100 ? 3 : 2));
}

} // namespace

double XlRk::round(double v)
{
    return std::floor(v);
}

long XlRk::encode(double v)
{
    // Every candidate must decode to v bit for bit.
    auto accept = [v](long form) { return form != 1 && sameBits(decode(form), v); };
    const uint64_t bits = bitsOf(v);
    const uint32_t high = static_cast<uint32_t>(bits >> 32);
    // This form keeps only the upper 30 bits of the double, so the other 34 must be zero: 1.0
    // becomes 0x3FF00000.
    if (static_cast<uint32_t>(bits) == 0 && (high & 3) == 0)
    {
        const long form = static_cast<long>(static_cast<int32_t>(high));
        if (accept(form))
            return form;
    }
    // Integers with too many significant bits for the first form end up here: 524289 gives 524289
    // * 4 + 2 = 2097158.
    long form = integerForm(v, false);
    if (accept(form))
        return form;
    if (!std::isfinite(v))
        return 1;
    // Times 100, brought to the nearest integer.
    const double w = std::nearbyint(v * 100.0);
    const uint64_t wbits = bitsOf(w);
    const uint32_t whigh = static_cast<uint32_t>(wbits >> 32);
    if (static_cast<uint32_t>(wbits) == 0 && (whigh & 3) == 0)
    {
        // Bit 0 asks decode to divide by 100. For 12.34, w is 1234, whose upper word 0x40934800
        // becomes 0x40934801. If v * 100 overflows to infinity, decode returns infinity and accept
        // rejects it.
        form = static_cast<long>(static_cast<int32_t>(whigh | 1));
        if (accept(form))
            return form;
    }
    form = integerForm(w, true);
    return accept(form) ? form : 1;
}

bool XlMulRk::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlMulRk::setNumbers(int32_t* rkValues, short* xfArray, unsigned long n)
{
    if (rks != rkValues)
        delete[] rks;
    if (xfs != xfArray)
        delete[] xfs;
    rks = rkValues;
    xfs = xfArray;
    count = static_cast<uint32_t>(n);
}

bool XlNumberFP::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlBoolErr::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

bool XlLabel::accept(XlDataModelVisitor& v)
{
    return v.visit(*this);
}

void XlLabel::setText(XlString* s)
{
    if (text != s)
        delete text;
    text = s;
}

unsigned short XlLabel::getPersistLength() const
{
    // The 6 bytes are the row, column and format.
    return text ? static_cast<unsigned short>(text->getSizeInStream() + 6) : 8;
}
