#pragma once
// One-line descriptions of the notes, annotations, form-field and hyperlink
// data blocks and custom XML tables of a Word document, for the host's
// listing and for comparison with the independent walker:
//   note footnotes|endnotes REF TEXTCP+LENGTH AUTO
//   annotation REF TEXTCP+LENGTH INITIALS AUTHOR TAG YEAR-MONTH-DAY HOUR:MINUTE
//   data STORY CP raw LCB HEX | data STORY CP link ...
//   xml-schema NAME elements=A,B attributes=C
//   xml-element STORY START-END ID1 ID2 DISPLAY [ID1:ID2=VALUE ...]
// Strings are printed as UTF-16 hex, so that any unit survives.
#include <string>

class WrdBinaryReader;
class WrdFormFieldBinaryData;

namespace zelvane {

std::string describeNoteMarks(WrdBinaryReader& reader);
// The part of a data block's line after "data STORY CP ".
std::string describeDataBlock(const WrdFormFieldBinaryData& data);

} // namespace zelvane
