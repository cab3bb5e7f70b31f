#pragma once
#include <cstdio>
#include <string>

namespace ORX {
namespace OfficeOpenXML {

// The listing of an open-XML package read from `stream` through
// MsXmlArchive: one line per entry, fields separated by TAB:
//   default   EXT       TYPE                    each default, in table order
//   override  PARTNAME  TYPE                    each override, in table order
//   rel       ID        TYPE  TARGET  MODE      each package relationship, in
//                                               list order; MODE is Internal
//                                               or External
// Texts are UTF-8; a backslash, TAB, line feed or carriage return inside a
// text is written as \\, \t, \n or \r so that every entry stays one line.
// Failures throw the package's CsException (-20 not a zip archive, 1 XML
// that is not well-formed, -1 a Default or Override without its attributes).
std::string ListPackage(FILE* stream);

// Opens the package on `source` through the working copy, writes
// "_rels/.rels" and then "[Content_Types].xml" again from the tables read,
// keeps every other member as stored, and appends the finished archive to
// `destination` at its current position. Throws the package's CsException;
// `readFailed`, when given, tells whether it came from reading the source
// package rather than from writing the new one.
void RepackPackage(FILE* source, FILE* destination, bool* readFailed = nullptr);

} // namespace OfficeOpenXML
} // namespace ORX
