// zelvane doc-open FILE [--password P] [--text]: a .doc (or a .txt) loaded
// into the word-processing engine, as the word processor opens it. Prints
// the listing of the main story, then "== headers" and the listing of the headers and
// footers story; with --text each story's text instead, after "== main
// COUNT" / "== headers COUNT", paragraph marks and line breaks as line ends,
// cell marks as tabs, picture, note and comment anchors left out (the form
// of doc-text). The password is never printed and is wiped after use.
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "foundation/engine/Utf8.h"
#include "tools/zelvane/DocInput.h"
#include "tools/zelvane/DocListing.h"
#include "tools/zelvane/Verb.h"
#include "tools/zelvane/VerbPassword.h"

#include <cstdio>
#include <vector>

using ORX::SCEngine::Scribent_DOM;

namespace {

int runDocOpen(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    zelvane::VerbPassword password;
    bool text = false;
    if (!zelvane::readFilesAndPassword(args, 1, "usage: zelvane doc-open FILE [--password P] [--text]", files,
                                       password, {{"--text", &text}}))
        return zelvane::kExitFailure;
    const std::string& path = files[0];
    std::unique_ptr<Scribent_DOM> document = zelvane::loadWordFile(path, password);
    if (!document)
        return zelvane::kExitFailure;
    std::string out;
    if (text)
    {
        for (int story = 0; story < 2; ++story)
        {
            const ORX::SCEngine::SC_Story& s = document->GetStory(story);
            out += std::string(story ? "== headers " : "== main ") + std::to_string(s.GetDocText().GetNumChars()) +
                   "\n";
            out += zelvane::storyText(s);
        }
    }
    else
    {
        out = zelvane::listDocument(*document, 0);
        out += "== headers\n";
        out += zelvane::listDocument(*document, 1);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

zelvane::VerbRegistrar registerDocOpen({"doc-open", "FILE [--password P] [--text]",
                                        "open a .doc in the word-processing engine and list its stories", runDocOpen});

} // namespace
