#pragma once
#include "foundation/engine/zvstring.h"

#include <map>

// The two tables of "[Content_Types].xml": content type by file extension
// (defaults) and by part name (overrides). Keys are ordered by 16-bit unit,
// so "/a/sheet10.xml" comes before "/a/sheet2.xml" and "Z" before "a"; keys
// and values are kept exactly as given.
class ContentTypes
{
public:
    typedef std::map<ORX::zvstring, ORX::zvstring> Table;

    ContentTypes();
    ~ContentTypes();

    // Sets the content type of a part, adding or replacing; always true.
    bool InsertOverride(const ORX::zvstring& partName, const ORX::zvstring& contentType);
    // The two removals match what their names do not say, and callers rely
    // on it: this one removes the first override (in part-name order) whose
    // CONTENT TYPE equals the text, at most one per call.
    bool DeleteOverrideByPartName(const ORX::zvstring& contentType);
    // ...and this one removes the override whose PART NAME equals the text.
    bool DeleteOverrideByContentType(const ORX::zvstring& partName);
    // The part name of the first override (in part-name order) with this
    // content type, or an empty string.
    ORX::zvstring GetPartnameFromOverrides(const ORX::zvstring& contentType) const;
    // The content type of a part as the packaging rules give it: its
    // override, else the default of its extension; part names and extensions
    // compare without regard to ASCII letter case. Empty when neither names it.
    ORX::zvstring ContentTypeOf(const ORX::zvstring& partName) const;

    Table defaults;   // extension (no dot) -> content type
    Table overrides;  // part name (leading "/") -> content type
};
