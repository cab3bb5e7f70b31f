#pragma once
// What the DrawingML verbs share: reading an XML part from a file, or from a
// member of a zip package, with one of the binding's part readers, and
// printing its output only when the whole part was read.
#include "foundation/xml/XmlBaseParser.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CsException;

namespace zelvane {

// The bytes of an open file, read as the parser asks for them; a read error
// throws CsException 1.
class FileByteSource : public ORX::OfficeOpenXML::XmlByteSource
{
public:
    explicit FileByteSource(FILE* f) : m_file(f) {}
    int32_t ReadBytes(unsigned char* buffer, unsigned int count) override;

private:
    FILE* m_file;
};

// Reads a whole part (taking the source) into `out`; throws CsException 1 on
// malformed XML, with the line where reading stopped in *errorLine.
using DmlPartReader = void (*)(ORX::OfficeOpenXML::XmlByteSource* source, std::string& out, int32_t* errorLine);

// Why a DrawingML part could not be read, for an error line: "bad value 'x'
// for ST_Y" (or "for boolean") when the binding refused a value, else
// "malformed XML" for code 1, "cannot be read (N)" for another code; " at
// line N" follows when the line is known. Call clearRefusedDmlValue before
// the read.
std::string describeDmlFailure(const CsException& e, int32_t line);
void clearRefusedDmlValue();

// The verb `verb FILE [MEMBER]`: reads FILE itself, or the member MEMBER of
// the package FILE, with `read` and prints what it made; bad input gives one
// error line and exit 2, and nothing is printed.
int runDmlPartVerb(const char* verb, const std::vector<std::string>& args, DmlPartReader read);

} // namespace zelvane
