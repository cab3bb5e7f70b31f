#pragma once
// The one entry of the .docx import, shared by the host verb, the tests and
// the fuzz target: a new document loaded as the word processor loads one
// (open password set, protection checked and an encrypted package
// decrypted, the load inside a transaction closed without commit, the list
// numbers made afterwards).
#include "engines/wordprocessing/filters/iSCRFilter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ORX { namespace ZavOFilter {

struct DocxProtection
{
    bool writeProtected = false;
    bool readOnlyRecommended = false;
};

// file is read from its start and may be replaced by a decrypted copy (the
// one passed in is then closed); the caller closes whatever it holds
// afterwards. status receives the protection check: 0 (the document is
// returned), -1 password needed, -2 wrong password, another negative value
// an encryption that cannot be opened (null is returned). A damaged package
// throws CsException. progress and protection may be null. Without a
// progress the load's warnings (one line each) go to warnings when given.
std::unique_ptr<SCEngine::Scribent_DOM> DocxLoad(FILE*& file, const ORX::zvstring& password, int& status,
                                                 Scribent_Symbian::iSCRFilter::iSCRFilterProgress* progress = nullptr,
                                                 DocxProtection* protection = nullptr,
                                                 std::vector<std::string>* warnings = nullptr);

} } // namespace ORX::ZavOFilter
