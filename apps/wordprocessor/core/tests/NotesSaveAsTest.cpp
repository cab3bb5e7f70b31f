// A .doc with footnotes, an endnote and comments opened by the document and
// saved as a .docx, then saved again over that .docx: LibreOffice reads the
// same notes and comments (texts, authors, initials, dates) of each saved
// package as of the .doc.
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "apps/wordprocessor/core/ScribentViewerRes.h"
#include "foundation/base/CsString.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace wp_notes_save_as_test {

using ORX::SC_App::ScribentDocument;

// Takes the progress and warning calls of both the load and the saves and drops them, so one
// object serves the whole test and a warning by itself fails nothing.
class QuietNotes : public ScribentDocument::Progress
{
public:
    void Update(uint32_t) override {}
    void Warn(const CsString&) override {}
};

TEST(WpNotesSaveAs, DocNotesReachTheDocx)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-lxml");
    ASSERT_TRUE(ZVLoadScribentViewerBundle(ZV_SOURCE_DIR "/apps/wordprocessor/resources/ScribentViewerRes"));
    const std::string dir = zvtest::makeTempDir("zv-wpnotes");
    const std::string fixture = ZV_SOURCE_DIR "/formats/word/tests/data/forms.doc";
    // The document works on a copy in the temporary directory, because the second path it saves to
    // lies beside it. The fixture itself stays untouched and serves as the reference of both
    // checks.
    const std::string source = dir + "/forms.doc";
    {
        std::ifstream in(fixture, std::ios::binary);
        std::ofstream(source, std::ios::binary) << in.rdbuf();
    }
    // One document object goes through both rounds without being reopened, so the second save also
    // shows whether the first left the object able to save again.
    ScribentDocument d(source);
    ASSERT_TRUE(d.fileOpened());
    QuietNotes quiet;
    d.LoadFile(quiet);
    const std::string saved = dir + "/forms.docx";
    const std::string check = ZV_SOURCE_DIR "/openxml/docx/tests/doc_notes_check.py";
    // Saved as a .docx, then over that .docx.
    const std::vector<std::string> sources = {source, saved};
    for (size_t i = 0; i < sources.size(); ++i)
    {
        SCOPED_TRACE(i == 0 ? "saved as" : "saved again");
        std::u16string message;
        // In round 0 the source is forms.doc and the target forms.docx; in round 1 both are
        // forms.docx, so the package being replaced is also the one named as source. An assertion
        // rather than an expectation, since the steps below read the saved package.
        ASSERT_TRUE(d.SaveFile(saved, sources[i], quiet, message, kZVMSWord2007DocType));
        const std::string facts = dir + "/facts-" + std::to_string(i);
        // Both rounds compare with the .doc fixture, not with the previous save, so a note lost in
        // round 0 cannot pass in round 1 by being absent from both sides.
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, check, "check", dir + "/lo-" + std::to_string(i), fixture, saved},
                                        facts))
            << zvtest::readFile(facts);
        // Fixed texts are looked for as well, so two equally empty lists of notes would still fail
        // the test.
        const std::string text = zvtest::readFile(facts);
        for (const char* fact : {"footnote 1 | Footnote body", "endnote i | Endnote body",
                                 "comment Ada Lovelace (AL) 2024-03-04T05:06 | Comment one"})
            EXPECT_NE(std::string::npos, text.find(fact)) << fact << "\n" << text;
        // Each part once, with one relationship.
        const std::string parts = dir + "/parts-" + std::to_string(i);
        // namelist() gives a name once per zip entry, so a part written twice appears twice in the
        // printed list. The three counts come from the document's relationships and would show 2
        // for a doubled relationship, 0 for a lost one.
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                         "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                         "r = z.read('word/_rels/document.xml.rels').decode(); "
                                         "print(sorted(n for n in z.namelist() if 'notes' in n or 'comments' in n), "
                                         "r.count('footnotes.xml'), r.count('endnotes.xml'), r.count('comments.xml'))",
                                         saved},
                                        parts));
        EXPECT_EQ("['word/comments.xml', 'word/endnotes.xml', 'word/footnotes.xml'] 1 1 1\n", zvtest::readFile(parts));
    }
}

} // namespace wp_notes_save_as_test
