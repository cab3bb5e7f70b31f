#include "foundation/xml/Literals.h"
#include "foundation/xml/LiteralTable.h"
#include "foundation/base/CsException.h"

#include <map>
#include <mutex>
#include <string>

namespace ORX { namespace OfficeOpenXML {

namespace {

// Names met while parsing that the table lacks. A std::map never moves its
// nodes and an entry's string is never changed, so the returned pointers stay
// valid while the process lives.
struct Registry
{
    std::mutex mutex;
    std::map<unsigned int, std::wstring> names;
    std::size_t units = 0;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

const wchar_t* Literals::FindInTable(unsigned int code)
{
    if (g_literalRowCount == 0)
        return nullptr;
    // Bisection over the rows, sorted by code as unsigned numbers. Signed
    // bounds let "high" go below 0 without wrapping.
    long low = 0;
    long high = static_cast<long>(g_literalRowCount) - 1;
    while (low <= high)
    {
        long middle = low + (high - low) / 2;
        unsigned int rowCode = g_literalRows[middle].code;
        if (rowCode == code)
            return g_literalRows[middle].literal;
        if (code < rowCode)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

const wchar_t* Literals::CrcToString(unsigned int code)
{
    if (code == 0)
        return L"";
    // A writer asks for the same few names again and again: this thread's
    // last answers, by the code's low bits, spare the bisection and the
    // registry's lock (every answer stays valid while the process lives).
    struct Remembered
    {
        unsigned int code;
        const wchar_t* literal;
    };
    static thread_local Remembered remembered[256];
    Remembered& slot = remembered[code & 255u];
    if (slot.code == code && slot.literal)
        return slot.literal;
    const wchar_t* literal = FindInTable(code);
    if (!literal)
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        std::map<unsigned int, std::wstring>::const_iterator it = registry.names.find(code);
        if (it == registry.names.end())
            throw CsException(static_cast<int32_t>(code));
        literal = it->second.c_str();
    }
    slot.code = code;
    slot.literal = literal;
    return literal;
}

bool Literals::Record(unsigned int code, const unsigned short* units, std::size_t count)
{
    if (code == 0)
        return false;
    if (FindInTable(code))
        return true;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (registry.names.find(code) != registry.names.end())
        return true;
    if (registry.names.size() >= kMaxRecorded || count > kMaxRecordedUnits - registry.units)
        return false;
    // Each 16-bit unit becomes one wide character, as in the table's literals,
    // so converting back to units gives the same text, surrogates included.
    std::wstring text;
    text.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(static_cast<wchar_t>(units[i]));
    registry.names.emplace(code, std::move(text));
    registry.units += count;
    return true;
}

} } // namespace ORX::OfficeOpenXML
