#pragma once
#include <string>

namespace ORX {

// The string of the engines and of the open-XML code: a standard string of
// 16-bit UTF-16 code units. It adds only the constructors from 32-bit wide
// literals (each value keeps its low 16 bits; wchar_t is 32-bit here).
class zvstring : public std::basic_string<unsigned short>
{
public:
    typedef std::basic_string<unsigned short> base_type;
    using base_type::base_type;

    zvstring() {}
    zvstring(const base_type& s) : base_type(s) {}
    zvstring(base_type&& s) : base_type(static_cast<base_type&&>(s)) {}
    zvstring(const wchar_t* p)
    {
        if (p)
            for (; *p; ++p)
                push_back(static_cast<unsigned short>(static_cast<unsigned int>(*p) & 0xFFFFu));
    }
};

// The form in which generated code and filters write their literal strings.
class zv_init_string : public zvstring
{
public:
    zv_init_string(const wchar_t* p) : zvstring(p) {}
};

} // namespace ORX
