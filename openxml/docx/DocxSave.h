#pragma once
// The one entry of the .docx save, shared by the host verbs, the tests and
// the fuzz target: the save run inside a transaction that is rolled back
// afterwards (on failure too), so the document is the one before the save.
#include "engines/wordprocessing/filters/iSCRFilter.h"
#include "openxml/docx/ZavoArchive.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

// Writes the document as a package of the kind into output (empty, open for
// writing). With a source (the package the document was loaded from, opened
// read only and decrypted with the password when it is encrypted) the save
// goes over it: every member the save does not regenerate comes from it.
// Without one (an empty path) the blank package is the base. Warnings, one
// line each, are appended to warnings when given: an encrypted source saved
// in the clear, a macro project left out. Throws CsException (1 when the
// source cannot be opened or needs another password); output then holds no
// complete package.
void DocxSave(SCEngine::Scribent_DOM& document, FILE* output, const std::string& source,
              const ORX::zvstring& password, OfficeOpenXML::DocxKind kind,
              std::vector<std::string>* warnings = nullptr);

} } // namespace ORX::ZavOFilter
