#pragma once
// The one entry of the plain-text filter, shared by the host verbs, the
// tests and the fuzz target: a text file loaded as the word processor loads
// one (the load inside a transaction closed without commit), and the main
// text saved as a text file inside a transaction rolled back afterwards.
#include <cstdio>
#include <memory>
#include <string>

#include "engines/wordprocessing/filters/iSCRFilter.h"

namespace ORX {
namespace WrdFilter {

// True when path names a text file (extension "txt", any case), which the
// word processor opens and saves with the plain-text filter.
bool IsTextPath(const std::string& path);

// The file is read from its start. Malformed UTF-8 throws CsException 1006.
// progress may be null.
std::unique_ptr<SCEngine::Scribent_DOM> TxtLoad(FILE* file,
                                                Scribent_Symbian::iSCRFilter::iSCRFilterProgress* progress = nullptr);

// Writes the main text into output (open for reading and writing, empty)
// and reloads the document from it, so afterwards it holds what the file
// holds. A failure (CsException 1001 on a short write) leaves the document as
// it was before the save. progress may be null.
void TxtSave(SCEngine::Scribent_DOM& document, FILE* output,
             Scribent_Symbian::iSCRFilter::iSCRFilterProgress* progress = nullptr);

} // namespace WrdFilter
} // namespace ORX
