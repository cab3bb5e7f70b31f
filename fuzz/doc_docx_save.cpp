// Fuzz target: a .doc loaded into the word-processing engine and saved as a
// .docx through the one save entry (over the blank package, as the host's
// doc-save does for a .docx), then the package loaded again: a save that
// throws anything but CsException, a saved package that does not load again,
// or one whose document breaks the engine's invariants is a finding. The
// save writes what the .doc read: text boxes and floating pictures at their
// shapes' places, headers, notes.
// Seeds: formats/word/tests/data/stories.doc (a text box), the LibreOffice
// .doc files of the word processor's fixtures with header and body text
// boxes, a floating picture in the main text and one in a header, and the
// .doc files of drawn shapes (groups, paths of their own, turned shapes)
// that our save and LibreOffice write of make_drawn_shapes.py's Word shapes.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "fuzz/SavedAsOther.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/DocxSave.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return SaveAndLoadAgain(
        data, size,
        [](FILE* in) {
            int status = 0;
            return ORX::WrdFilter::DocLoad(in, ORX::zvstring(), status);
        },
        [](ORX::SCEngine::Scribent_DOM& document, FILE* out) {
            ORX::ZavOFilter::DocxSave(document, out, std::string(), ORX::zvstring(),
                                      ORX::OfficeOpenXML::DocxKind::Document);
        },
        [](FILE* in) {
            int status = 0;
            return ORX::ZavOFilter::DocxLoad(in, ORX::zvstring(), status);
        },
        "package");
}
