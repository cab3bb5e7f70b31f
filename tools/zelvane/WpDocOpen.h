#pragma once
// Opening a word-processing document as the word processor does, for the
// verbs that work on one (wp-doc, wp-edit).
#include <memory>
#include <string>
#include <vector>

#include "apps/wordprocessor/core/Document/ScribentDocument.h"

class CsString;

namespace zelvane {

class VerbPassword;

// The load's and save's warnings, printed once the load or save succeeded
// (a failure is one line): as they are when they name the program already,
// else as "zelvane: PATH: MESSAGE".
class WpDocProgress : public ORX::SC_App::ScribentDocument::Progress
{
public:
    explicit WpDocProgress(const std::string& path) : m_path(path) {}
    void Update(uint32_t) override {}
    void Warn(const CsString& message) override;
    void print() const;

private:
    std::string m_path;
    std::vector<std::string> m_warnings;
};

// Opens and loads the document (the password checked); 0, or the exit
// status after printing why.
int openWpDocument(const std::string& path, const VerbPassword& password,
                   std::unique_ptr<ORX::SC_App::ScribentDocument>& document);

} // namespace zelvane
