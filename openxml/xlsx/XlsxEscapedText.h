#pragma once
// The escape SpreadsheetML keeps for code units XML cannot carry: "_xHHHH_"
// stands for the unit of that hexadecimal value, in the texts the package
// stores as escaped strings (cell strings, rich-text runs, comments, cached
// string results). A literal "_xHHHH_" in such a text has its underscore
// written "_x005F_", so that it reads back as itself.
#include "foundation/engine/zvstring.h"

#include <string>

class CsString;

namespace ORX {
namespace XlsXFilter {

// The text as the file stores it: every code unit XML 1.0 does not allow
// (controls other than TAB, LF and CR, U+FFFE, U+FFFF, unpaired surrogates)
// as "_xHHHH_" in upper-case hexadecimal, and the underscore that starts a
// literal "_xHHHH_" as "_x005F_".
void EscapeXstring(zvstring& text);

// The text a file stores, with each "_xHHHH_" (either case of hexadecimal)
// turned back into its code unit, read from the left.
void UnescapeXstring(zvstring& text);

// The stored text with its escapes read, added to out.
void AppendUnescapedXstring(CsString& out, const zvstring& stored);

// Text as XML character data or an attribute value in UTF-8, added to out:
// markup characters escaped, code units XML does not allow (and unpaired
// surrogates) as U+FFFD.
void AppendXmlText(std::string& out, const CsString& text);

} // namespace XlsXFilter
} // namespace ORX
