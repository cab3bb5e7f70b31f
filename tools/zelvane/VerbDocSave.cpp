// zelvane doc-save IN OUT [--password P]: opens IN in the word-processing
// engine and saves it as OUT, as the word processor saves. IN is a .doc
// (saved over itself as the source: what the engine does not model is
// copied from it), a .txt or "new" (saved from the document alone). An OUT
// ending in .txt is written as UTF-16 text (the main story), any other as a
// .doc. OUT is written beside itself and renamed into place when
// complete, so OUT may be IN; on any failure it is left as it was. A
// protected IN is saved in the clear, with a note on stderr. The password is
// never printed and is wiped after use.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <memory>
#include <string>
#include <vector>

namespace {

int runDocSave(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    if (!zelvane::readFilesAndPassword(args, 2, "usage: zelvane doc-save IN OUT [--password P]", files, password))
        return zelvane::kExitFailure;
    std::unique_ptr<ORX::SCEngine::Scribent_DOM> doc = zelvane::openWordInput(files[0], password);
    if (!doc)
        return zelvane::kExitFailure;
    return zelvane::saveWordOutput(*doc, files[0], files[1], password);
}

zelvane::VerbRegistrar registerDocSave({"doc-save", "IN OUT [--password P]",
                                        "open a .doc, a .txt or new in the word-processing engine and save it as a .doc or a .txt", runDocSave});

} // namespace
