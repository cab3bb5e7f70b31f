#pragma once
// The plain-text filter: loads a text file (UTF-16 with a byte-order mark or
// recognised by its zero bytes, UTF-8 with its signature, otherwise code
// page 1252) as one section, one character run over everything and one
// paragraph per line; saves the main text as UTF-16 (little-endian, with a
// byte-order mark, paragraphs ended by CR LF) and reloads the document from
// what it wrote, so the document shows what the file now holds.
#include <cstdint>

#include "engines/wordprocessing/filters/iSCRFilter.h"

class OcText;

namespace ORX {
namespace SCEngine {
class SC_DocumentText;
}
namespace WrdFilter {

class ZTXTFilter : public ORX::Scribent_Symbian::iSCRFilter
{
public:
    ZTXTFilter() {}

    // True when the file opens and does not start like a zip package (PK) or
    // a compound file (D0 CF); missing bytes count as zero.
    static bool isFileSupported(const char* path);

    // The document is empty, inside a transaction the caller opened. Throws
    // CsException 1006 on malformed UTF-8 (the text read so far stays).
    void LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;
    // The source is not used: a text file keeps nothing the document lacks.
    void WriteFile(FILE* output, FILE* source, SCEngine::Scribent_DOM& document,
                   iSCRFilterProgress& progress) override;
    // Writes the main story into output (open for writing and reading, at its
    // start), then reloads the document from it. The caller has opened a
    // transaction: U+0001 is removed through commands in it. A short write
    // throws CsException 1001 before the document is reloaded; the caller's
    // rollback then restores it. A read-back that fails leaves the document
    // as it was and the failure passes on.
    void WriteFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress) override;

private:
    // The file's text with its line ends and the final paragraph mark
    // appended to text; progress may be null.
    static void readText(FILE* file, SCEngine::SC_DocumentText& text, iSCRFilterProgress* progress);
    static void createDocProperties(SCEngine::Scribent_DOM& document);
    static void createStyleTable(SCEngine::Scribent_DOM& document);
    static void createFontTable(SCEngine::Scribent_DOM& document);
    static void createSectionRuns(SCEngine::Scribent_DOM& document);
    static void createCharRuns(SCEngine::Scribent_DOM& document);
    static void createParagraphRuns(SCEngine::Scribent_DOM& document, iSCRFilterProgress* progress);
    // The document rebuilt from the text file just written.
    static void loadFile(FILE* file, SCEngine::Scribent_DOM& document);
    static void writeTextFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress);
    static void removeSpecialChars(SCEngine::Scribent_DOM& document);
    static void removeChars(SCEngine::Scribent_DOM& document, unsigned short c);
    static void outputText(FILE* output, SCEngine::Scribent_DOM& document);
    static void doWrite(FILE* output, const unsigned short* units, uint32_t count);
    // The offset of the first paragraph mark of n units, n when none.
    static uint32_t findParaMark(const unsigned short* units, uint32_t n);
    // LF becomes a paragraph mark, CR is dropped; returns the new count.
    static uint32_t convertLineEndingsToScribent(unsigned short* units, uint32_t n);
};

} // namespace WrdFilter
} // namespace ORX
