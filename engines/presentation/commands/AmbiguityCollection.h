#pragma once
#include "foundation/engine/ObjectOrNothing.h"

namespace ORX {

// The value a property has over several objects (or text runs): nothing
// collected yet, one value shared by all (which may be "nothing", an unset
// property), or values that differ. T is an optional value.
template <class T>
class AmbiguityCollection
{
public:
    bool isEmpty() const { return !m_value.hasValue(); }
    bool isAmbiguous() const { return m_value.hasValue() && !m_value.get()->hasValue(); }
    bool isUnambiguous() const { return m_value.hasValue() && m_value.get()->hasValue(); }
    // The shared value; only when unambiguous.
    const T& value() const { return *m_value.get()->get(); }

    void collect(const T& value)
    {
        if (isEmpty())
            m_value = ObjectOrNothing<T>(value);
        else if (isUnambiguous() && !equal(value, this->value()))
            m_value = ObjectOrNothing<T>();
    }
    void collectInternal(const AmbiguityCollection& other)
    {
        if (other.isUnambiguous())
            collect(other.value());
        else if (other.isAmbiguous())
            m_value = ObjectOrNothing<T>();
    }

private:
    // Two optional values: both absent are equal, one absent is not.
    static bool equal(const T& a, const T& b)
    {
        if (!a.hasValue() || !b.hasValue())
            return a.hasValue() == b.hasValue();
        return *a.get() == *b.get();
    }

    ObjectOrNothing<ObjectOrNothing<T>> m_value;
};

} // namespace ORX
