/*
 * Builds tagged values and reads them back without conversion errors or exceptions. The kind
 * decides which member holds the payload: numbers, booleans and dates sit inline, while strings,
 * bytes, arrays and dictionaries live behind one type-erased shared pointer. Accessors check the
 * kind before they cast that pointer, and a mismatch yields zero or a shared empty object.
 */
#include "platform/runtime/PfValue.h"

namespace pf {

namespace {
template <class T> const T& emptyOf()
{
    // One static per type, so the accessors can return a reference that stays valid even when
    // there is no payload.
    static const T empty;
    return empty;
}
} // namespace

// The shared_ptr to const void keeps the deleter of the type made here, so the payload is
// destroyed correctly.
Value::Value(std::u16string s) : m_kind(Kind::String), m_shared(std::make_shared<std::u16string>(std::move(s))) {}
Value::Value(Array a) : m_kind(Kind::Array), m_shared(std::make_shared<Array>(std::move(a))) {}
Value::Value(Dictionary d) : m_kind(Kind::Dictionary), m_shared(std::make_shared<Dictionary>(std::move(d))) {}

Value Value::data(std::vector<uint8_t> bytes)
{
    Value v;
    v.m_kind = Kind::Data;
    v.m_shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    return v;
}

Value Value::date(double secondsSince1970)
{
    Value v;
    v.m_kind = Kind::Date;
    v.m_real = secondsSince1970;
    return v;
}

int64_t Value::toInt() const
{
    if (m_kind == Kind::Bool || m_kind == Kind::Integer)
        return m_int;
    // The self-comparison rejects NaN, and the bounds stay just inside the int64_t range, where
    // the cast is defined. So 2.9 gives 2 and 1e300 gives 0.
    if (m_kind == Kind::Real && m_real == m_real && m_real > -9.2e18 && m_real < 9.2e18)
        return static_cast<int64_t>(m_real);
    return 0;
}

double Value::toReal() const
{
    if (m_kind == Kind::Bool || m_kind == Kind::Integer)
        return double(m_int);
    // A date also uses m_real but gives 0 here; dateSeconds reads it.
    return m_kind == Kind::Real ? m_real : 0;
}

const std::u16string& Value::string() const
{
    return m_kind == Kind::String ? *static_cast<const std::u16string*>(m_shared.get()) : emptyOf<std::u16string>();
}

const std::vector<uint8_t>& Value::bytes() const
{
    return m_kind == Kind::Data ? *static_cast<const std::vector<uint8_t>*>(m_shared.get())
                                : emptyOf<std::vector<uint8_t>>();
}

const Value::Array& Value::array() const
{
    return m_kind == Kind::Array ? *static_cast<const Array*>(m_shared.get()) : emptyOf<Array>();
}

const Value::Dictionary& Value::dictionary() const
{
    return m_kind == Kind::Dictionary ? *static_cast<const Dictionary*>(m_shared.get()) : emptyOf<Dictionary>();
}

const Value& Value::operator[](const std::u16string& key) const
{
    const Dictionary& d = dictionary();
    auto it = d.find(key);
    // A miss gives a null Value, so lookups can be chained through absent keys.
    return it == d.end() ? emptyOf<Value>() : it->second;
}

bool Value::operator==(const Value& o) const
{
    // Kinds are not converted first: integer 1 and real 1.0 differ.
    if (m_kind != o.m_kind)
        return false;
    switch (m_kind)
    {
    case Kind::Null:
        return true;
    case Kind::Bool:
    case Kind::Integer:
        return m_int == o.m_int;
    case Kind::Real:
    case Kind::Date:
        return m_real == o.m_real;
    case Kind::String:
        return string() == o.string();
    case Kind::Data:
        return bytes() == o.bytes();
    // Containers compare element by element, coming back to this operator for nested values.
    case Kind::Array:
        return array() == o.array();
    case Kind::Dictionary:
        return dictionary() == o.dictionary();
    }
    return false;
}

} // namespace pf
