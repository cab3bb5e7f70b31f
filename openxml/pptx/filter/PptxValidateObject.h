#pragma once
#include <vector>

#include "foundation/xml/Mapping.h"

namespace ORX {
namespace PZX_Filter {

// The required attributes and children of an element, as flags a builder
// sets while it reads them; ValidateRequiredFields at the element's end
// throws CsException 1003 when one was missing. Each builder numbers its
// own fields.
class PptxValidateObject
{
public:
    explicit PptxValidateObject(unsigned int count) : m_flags(count, false) {}

    // An index beyond the flags is ignored.
    virtual void SetValidField(unsigned int index);
    // False for an index beyond the flags.
    virtual bool IsFieldValid(unsigned int index) const;
    // Checks from the last flag down; 1003 at the first clear one.
    virtual void ValidateRequiredFields();

protected:
    ~PptxValidateObject() {}

private:
    std::vector<bool> m_flags;
};

// A value mapped into a model enumeration that lies outside it.
struct PptxTypesRangeChecker
{
    [[noreturn]] static void Error();
    // Error unless first <= value <= last.
    template <class V>
    static V Check(V value, V first, V last)
    {
        if (value < first || value > last)
            Error();
        return value;
    }
    // The model code of a schema value, checked to lie within the table's
    // codes 0 to count - 1.
    template <class E, class T>
    static E Mapped(const ::Mapping<E, T>& mapping, T value)
    {
        const E code = mapping.map(value);
        if (static_cast<long long>(code) < 0 || static_cast<long long>(code) >= static_cast<long long>(mapping.count()))
            Error();
        return code;
    }
};

} // namespace PZX_Filter
} // namespace ORX
