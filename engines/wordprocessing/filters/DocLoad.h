#pragma once
// The one entry of the .doc import, shared by the host verbs, the tests and
// the fuzz target: a new document loaded as the word processor loads one
// (filter password set, protection checked, the load inside a transaction
// closed without commit, the picture access installed afterwards).
#include <cstdio>
#include <memory>
#include <string>

#include "engines/wordprocessing/filters/iSCRFilter.h"

namespace ORX {
namespace WrdFilter {

// A new empty document (built-in style names set, Reset done), as every
// load fills one.
std::unique_ptr<SCEngine::Scribent_DOM> NewLoadTarget();

// The file is read from its start. status receives the result of opening
// it with the password: 0 (the document is returned), -1 password needed or
// -2 wrong password (null is returned). A damaged file throws the reader's
// CsException. progress may be null.
std::unique_ptr<SCEngine::Scribent_DOM> DocLoad(FILE* file, const ORX::zvstring& password, int& status,
                                                Scribent_Symbian::iSCRFilter::iSCRFilterProgress* progress = nullptr);

// The .doc at path, without a password. A file that cannot be opened, or
// that needs a password, throws CsException(1); a damaged one the reader's
// code.
std::unique_ptr<SCEngine::Scribent_DOM> DocLoad(const std::string& path);

} // namespace WrdFilter
} // namespace ORX
