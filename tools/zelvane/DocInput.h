#pragma once
// The word-processing documents that doc-edit and doc-save start from and
// the .doc files they write.
#include <memory>
#include <string>

namespace ORX {
namespace SCEngine {
class Scribent_DOM;
}
} // namespace ORX

namespace zelvane {

class VerbPassword;

// The document at path: a text file (extension "txt") through the
// plain-text filter, a .docx, .dotx, .docm or .dotm through the package
// filter, anything else as a .doc opened with the password; null after
// reporting why there is none.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> loadWordFile(const std::string& path, const VerbPassword& password);

// A blank document for "new", else loadWordFile.
std::unique_ptr<ORX::SCEngine::Scribent_DOM> openWordInput(const std::string& path, const VerbPassword& password);

// Saves the document as dest, written beside it and renamed into place when
// complete: a text file (extension "txt") through the plain-text filter
// (afterwards the document holds what the file holds); a .docx, .dotx, .docm
// or .dotm (its kind by the extension) over the package in when the
// document came from one, else over the blank package, warnings on stderr;
// otherwise a .doc,
// over the source `in` when the document was loaded from a .doc, else from
// the document alone. A protected source is
// saved in the clear, with a note on stderr. Returns the exit status, after
// reporting a failure in one line (dest is then left as it was).
int saveWordOutput(ORX::SCEngine::Scribent_DOM& document, const std::string& in, const std::string& dest,
                   const VerbPassword& password);

} // namespace zelvane
