#pragma once
#include <cstddef>

namespace ORX { namespace OfficeOpenXML {

// The 32-bit code of one name piece (prefix, local name or namespace URI),
// computed over its UTF-16 code units. Generated bindings hold these codes as
// constants, so the function must never change. The empty text has the code
// 0xfffff000; 0 stands for "no piece".
unsigned int NameCode(const unsigned short* units, std::size_t count);
// The code of an ASCII name piece, as NameCode gives it for its units.
unsigned int AsciiNameCode(const char* text);

// A name as the XML parser reports it, kept only as the three codes of its
// pieces: prefix (0 when unprefixed), local name, namespace (0 when none).
class XmlName
{
public:
    XmlName() : m_prefix(0), m_local(0), m_namespace(0) {}
    XmlName(unsigned int prefix, unsigned int local, unsigned int ns)
        : m_prefix(prefix), m_local(local), m_namespace(ns) {}

    // From the parser's zero-terminated form: "local", "URI\nlocal" or
    // "URI\nlocal\nprefix" (U+000A separates the pieces).
    explicit XmlName(unsigned short const* name);

    // The same, and every piece whose code is neither in the literal table nor
    // yet recorded is recorded with its text, so that the name can be written
    // back (Literals::CrcToString). The parser builds its names this way.
    static XmlName FromParser(unsigned short const* name);

    unsigned int GetPrefix() const { return m_prefix; }
    unsigned int GetLocalName() const { return m_local; }
    unsigned int GetNamespace() const { return m_namespace; }

    bool operator==(const XmlName& o) const
    {
        return m_prefix == o.m_prefix && m_local == o.m_local && m_namespace == o.m_namespace;
    }
    bool operator!=(const XmlName& o) const { return !(*this == o); }

private:
    unsigned int m_prefix;
    unsigned int m_local;
    unsigned int m_namespace;
};

} } // namespace ORX::OfficeOpenXML
