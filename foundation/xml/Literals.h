#pragma once
#include <cstddef>

namespace ORX { namespace OfficeOpenXML {

// Turns name codes back into text for writing: first through the generated,
// sorted literal table, then through a process-wide registry of the names met
// while parsing that the table does not hold (markup of newer producers that
// is recorded and saved again).
class Literals
{
public:
    // The wide literal of a code: "" for 0. A code found nowhere throws
    // CsException carrying the code (its 32 bits taken as signed).
    static const wchar_t* CrcToString(unsigned int code);

    // The literal of a code from the generated table only, or null.
    static const wchar_t* FindInTable(unsigned int code);

    // Records the text of a code that is in neither the table nor the registry;
    // a code already known keeps its first text. Entries are never removed and
    // their text stays valid for the life of the process. The registry is
    // bounded (kMaxRecorded entries, kMaxRecordedUnits code units in all): past
    // the bound nothing is added. Returns whether the code is now known.
    static bool Record(unsigned int code, const unsigned short* units, std::size_t count);

    static const std::size_t kMaxRecorded = 65536;
    static const std::size_t kMaxRecordedUnits = 4u * 1024u * 1024u;
};

} } // namespace ORX::OfficeOpenXML
