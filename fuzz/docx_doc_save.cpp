// Fuzz target: a .docx loaded into the word-processing engine and saved as a
// new .doc through the one save entry (no source, with the package's marks
// given the .doc form, as the host's doc-save does for a package), then the
// .doc loaded again: a save that throws anything but CsException, a saved
// file that does not load again, or one whose document breaks the engine's
// invariants is a finding. The save writes the package's text boxes and
// floating pictures as the .doc's floating shapes with their text-box
// stories.
// Seeds: the .docx files of text boxes (DrawingML and VML, in the body and
// a header) and of floating pictures of the .docx filter's fixtures.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/DocSave.h"
#include "fuzz/SavedAsOther.h"
#include "openxml/docx/DocxLoad.h"
#include "openxml/docx/MarksForDoc.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return SaveAndLoadAgain(
        data, size,
        [](FILE* in) {
            int status = 0;
            return ORX::ZavOFilter::DocxLoad(in, ORX::zvstring(), status);
        },
        [](ORX::SCEngine::Scribent_DOM& document, FILE* out) {
            ORX::WrdFilter::DocSave(document, out, std::string(), ORX::zvstring(), nullptr,
                                    ORX::ZavOFilter::MarksForDoc);
        },
        [](FILE* in) {
            int status = 0;
            return ORX::WrdFilter::DocLoad(in, ORX::zvstring(), status);
        },
        ".doc");
}
