#pragma once
// The one entry of the .doc save, shared by the host verbs, the tests and
// the fuzz target: the road chosen, the save run inside a transaction that is
// rolled back afterwards (on failure too), so the document is the one before
// the save.
#include <cstdio>
#include <functional>
#include <string>

#include "engines/wordprocessing/filters/iSCRFilter.h"

namespace ORX {
namespace WrdFilter {

// Writes the document as a .doc into output (open for reading and writing,
// empty). With a source (the .doc the document was loaded from), it is
// opened read only with the password and the save goes over it; a source
// that cannot be opened or read fails the save with its code, never falling
// back to the save from the document alone (which would drop what only the
// source holds). Without a source (an empty path), the document alone is
// written. Throws CsException; output then holds no complete document.
// progress may be null. prepare, when given, runs first inside the save's
// transaction: what it changes in the document is written and then rolled
// back with the save's own edits (a package's filter gives its content the
// form the .doc writer knows).
void DocSave(SCEngine::Scribent_DOM& document, FILE* output, const std::string& source,
             const ORX::zvstring& password,
             Scribent_Symbian::iSCRFilter::iSCRFilterProgress* progress = nullptr,
             const std::function<void(SCEngine::Scribent_DOM&)>& prepare = nullptr);

} // namespace WrdFilter
} // namespace ORX
