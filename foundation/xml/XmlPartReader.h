#pragma once
#include "foundation/xml/ParsingState.h"

#include <string>

namespace ORX { namespace minizip { class ZipInputStream; } }

namespace ORX { namespace OfficeOpenXML {

class XmlByteSource;
class SpareWorkers;

// Reads one XML part from the source into the states under the root state:
// the entry through which every XML part is parsed. Takes both objects and
// frees them on every way out. Throws as XmlBaseParser::Parse does. With
// parallel, a large part is read on several threads
// (XmlBaseParser::SetParallel), by at most `workers` of them when given
// (XmlBaseParser::SetParallelWorkers), and by more taken from `spare` while
// its chunks wait (XmlBaseParser::SetSpareWorkers). With namespaces, the
// document element's namespace declarations go there once the part is read
// (XmlBaseParser::DocumentNamespaces).
void ReadXmlPart(XmlByteSource* source, ParsingState* root, bool parallel = false, int32_t workers = 0,
                 SpareWorkers* spare = nullptr, std::vector<ORX::zvstring>* namespaces = nullptr);
// The same for a part read from a zip member stream.
void ReadXmlPart(ORX::minizip::ZipInputStream* stream, ParsingState* root, bool parallel = false,
                 int32_t workers = 0, SpareWorkers* spare = nullptr, std::vector<ORX::zvstring>* namespaces = nullptr);

// A root state that writes every event as one line of text:
//   S <prefix> <local> <namespace>            element start (codes, 8 hex digits)
//   A <prefix> <local> <namespace> "<value>"  each attribute, in document order
//   T "<text>"                                each piece of text, as it arrives
//   E <prefix> <local> <namespace>            element end
// Texts are quoted with \" \\ \b \f \n \r \t escapes; every other unit outside
// the printable ASCII range is written \uXXXX (lower-case hex), a character
// outside the BMP as its two surrogates.
class XmlEventDump : public ParsingState
{
public:
    explicit XmlEventDump(std::string& out) : ParsingState(nullptr, nullptr), m_out(out) {}

    void Initialize(const XmlName& name, const AttributeList& attributes) override;
    void StartElement(const XmlName& name, const AttributeList& attributes) override;
    void EndElement(const XmlName& name) override;
    void CharacterData(const ORX::zvstring& text) override;

private:
    std::string& m_out;
};

// Appends the text in double quotes, escaped as the event dump writes texts.
void AppendQuoted(std::string& out, const ORX::zvstring& text);

// The event dump of a whole part (ReadXmlPart with an XmlEventDump).
std::string DumpXmlPart(XmlByteSource* source);

} } // namespace ORX::OfficeOpenXML
