// The presentation document's filter: chosen by the file, and a save of a
// .pptx refused with the text the user sees, the target left as it was.
#include "apps/presentation/core/PrezmoDocument.h"

#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/ppt/PptFilter.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "openxml/pptx/filter/PzmXFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace ORX;

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller opens or reads it. Binary mode keeps them unchanged, which the later byte comparison
// relies on.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Ends in a slash, so a file name is appended directly.
const std::string kDecks = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/data/";

// Takes one document through its states in order: no filter, a filter chosen by the file, a
// refused save, and no filter again after the release.
TEST(PZDocument, PptxSaveRefusedWithItsText)
{
    PZ_App::PrezmoDocument document;
    EXPECT_FALSE(document.DocumentFilterCreated());
    document.DocumentCreateFilter((kDecks + "masters-4x3.pptx").c_str());
    ASSERT_TRUE(document.DocumentFilterCreated());
    // The cast gives null for a filter of another type as well as for no filter, so this checks
    // the choice and not just that something was created.
    EXPECT_NE(nullptr, dynamic_cast<PZX_Filter::PzmXFilter*>(document.Filter()));

    const std::string dir = zvtest::makeTempDir("pzdocument");
    const std::string target = dir + "/target.pptx";
    WriteFile(target, "old bytes");
    // "r+b" allows writing without emptying the file. With "wb" the open itself would destroy the
    // old bytes and the last comparison would fail whatever the save did.
    FILE* out = std::fopen(target.c_str(), "r+b");
    FILE* in = std::fopen((kDecks + "masters-4x3.pptx").c_str(), "rb");
    ASSERT_TRUE(out && in);
    PZEngine::PZ_Presentation presentation;
    std::string message;
    EXPECT_FALSE(document.DocumentFilterSave(out, in, presentation, &message));
    EXPECT_EQ("a .pptx presentation is read-only: it is viewed and presented, never saved", message);
    // Closing flushes whatever the save might have buffered, so the comparison below would see it.
    std::fclose(out);
    std::fclose(in);
    EXPECT_EQ("old bytes", zvtest::readFile(target));

    // Both start as true, so the false values expected below can come only from the call.
    bool writeReserved = true, readOnly = true;
    FILE* deck = std::fopen((kDecks + "masters-4x3.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, deck);
    EXPECT_EQ(0, document.DocumentFilterCheckRestrictions(&deck, writeReserved, readOnly));
    EXPECT_FALSE(writeReserved);
    EXPECT_FALSE(readOnly);
    std::fclose(deck);

    document.DocumentReleaseFilter();
    EXPECT_FALSE(document.DocumentFilterCreated());
    // The message still holds the read-only text of the first save, so the next check also shows
    // that it is replaced.
    EXPECT_FALSE(document.DocumentFilterSave(nullptr, nullptr, presentation, &message));
    EXPECT_EQ("no filter for this document", message);
}

TEST(PZDocument, FilterByFile)
{
    const std::string dir = zvtest::makeTempDir("pzdocumentkinds");
    WriteFile(dir + "/notes.txt", "plain text, no presentation");
    PZ_App::PrezmoDocument document;
    try
    {
        // Must throw: returning normally reaches the recorded failure on the next line.
        document.DocumentCreateFilter((dir + "/notes.txt").c_str());
        ADD_FAILURE() << "a filter for a text file";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(1006, e.m_code);
    }
    // The failed attempt leaves the document without a filter, and the same document then accepts
    // another file.
    EXPECT_FALSE(document.DocumentFilterCreated());
    const std::string ppt = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/data/blank.ppt";
    document.DocumentCreateFilter(ppt.c_str());
    EXPECT_NE(nullptr, dynamic_cast<PptFilter::PptFilter*>(document.Filter()));
}

} // namespace
