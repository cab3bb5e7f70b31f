#pragma once
// Saving an engine workbook as a SpreadsheetML package: over the package it
// was loaded from (everything the engine does not hold is carried from it)
// or over the blank package. The one save entry of the xlsx-save verb, its
// tests and the xlsx_resave fuzz target.
#include "foundation/engine/zvstring.h"
#include "openxml/xlsx/XlsXArchive.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace ORX {
namespace TB_Engine { class CWorkbook; }
namespace XlsXFilter {

struct XlsxSaveResult
{
    // The protection check of in: 0 opened, -1 a password is needed, -2 it
    // is wrong, else the decryption's code; nothing is written unless 0.
    int status = 0;
    // in was an encrypted package: out is written without the protection.
    bool decrypted = false;
    // What the load warned about, one message each.
    std::vector<ORX::zvstring> warnings;
};

// Loads the package in (as xlsx-open does) and writes it into out, an empty
// writable file, as a package of the kind, over in's package. recalc:
// recalculate every formula first (else the loaded cached values are
// written). in may be replaced by a decrypted copy (the one passed in is
// then closed); the caller closes whatever file in holds afterwards.
// Damaged input and failed writes throw CsException. With keep, the
// workbook is handed over there once written rather than destroyed, so that
// a caller may let it go later or leave it to the end of the process.
void XlsxSaveWorkbook(FILE*& in, const ORX::zvstring& password, FILE* out, XlsxKind kind, bool recalc,
                      XlsxSaveResult& result, std::unique_ptr<ORX::TB_Engine::CWorkbook>* keep = nullptr);

// Writes a workbook already in the engine into out: over source (the
// package it was loaded from, open for reading) or, without one, over the
// blank package. The save's warnings (what it left out) go into warnings
// when given.
void XlsxSaveLoaded(const ORX::TB_Engine::CWorkbook& workbook, FILE* source, FILE* out, XlsxKind kind,
                    std::vector<ORX::zvstring>* warnings = nullptr);

} // namespace XlsXFilter
} // namespace ORX
