#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pf {

// One value of the kinds the application layer passes around in user info,
// defaults and archives: null, boolean, integer, real, string (UTF-16),
// bytes, date (seconds since 1970), array and dictionary. Values are
// immutable and cheap to copy (arrays and dictionaries are shared).
class Value
{
public:
    enum class Kind
    {
        Null,
        Bool,
        Integer,
        Real,
        String,
        Data,
        Date,
        Array,
        Dictionary,
    };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::u16string, Value>;

    Value() = default;
    Value(bool b) : m_kind(Kind::Bool), m_int(b) {}
    Value(int i) : m_kind(Kind::Integer), m_int(i) {}
    Value(int64_t i) : m_kind(Kind::Integer), m_int(i) {}
    Value(double d) : m_kind(Kind::Real), m_real(d) {}
    Value(std::u16string s);
    Value(const char16_t* s) : Value(std::u16string(s)) {}
    Value(Array a);
    Value(Dictionary d);
    static Value data(std::vector<uint8_t> bytes);
    static Value date(double secondsSince1970);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    // Numbers and booleans convert among themselves; anything else gives 0.
    bool toBool() const { return toInt() != 0 || (m_kind == Kind::Real && m_real != 0); }
    int64_t toInt() const;
    double toReal() const;
    // Empty for values of other kinds.
    const std::u16string& string() const;
    const std::vector<uint8_t>& bytes() const;
    const Array& array() const;
    const Dictionary& dictionary() const;
    double dateSeconds() const { return m_kind == Kind::Date ? m_real : 0; }
    // The entry of a dictionary; null when absent or not a dictionary.
    const Value& operator[](const std::u16string& key) const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Kind m_kind = Kind::Null;
    int64_t m_int = 0;
    double m_real = 0;
    std::shared_ptr<const void> m_shared; // string, bytes, array or dictionary
};

} // namespace pf
