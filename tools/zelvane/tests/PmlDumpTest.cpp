// zelvane pml-dump: each part of LibreOffice decks read by the root its
// document element names, the same journal as pptx-parts gives; another
// document element skipped with one line; bad input one error line.
#include "foundation/base/tests/TestTools.h"
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace pml_dump_test {

const std::string kPmlData = std::string(ZV_SOURCE_DIR) + "/openxml/presentationml/tests/data/";

TEST(PmlDump, PartsByTheirDocumentElement)
{
    // kind is the name pptx-parts takes for the part, which can differ from the member's file
    // name: notesSlide1.xml is asked for as "notes".
    const struct
    {
        const char* deck;
        const char* member;
        const char* kind;
    } cases[] = {
        {"deck-shapes.pptx", "ppt/slides/slide1.xml", "slide"},
        {"deck-4x3.pptx", "ppt/presentation.xml", "presentation"},
        {"deck-props.pptx", "ppt/presProps.xml", "presProps"},
        {"deck-props.pptx", "ppt/viewProps.xml", "viewProps"},
        {"deck-props.pptx", "ppt/tableStyles.xml", "tableStyles"},
        {"deck-4x3.pptx", "ppt/slideMasters/slideMaster1.xml", "master"},
        {"deck-4x3.pptx", "ppt/notesMasters/notesMaster1.xml", "notesMaster"},
        {"deck-4x3.pptx", "ppt/notesSlides/notesSlide1.xml", "notes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.member);
        const HostResult dump = runHost({"pml-dump", kPmlData + c.deck, c.member});
        ASSERT_EQ(0, dump.status) << dump.err;
        const HostResult parts = runHost({"pptx-parts", kPmlData + c.deck, "--part", c.kind, "1"});
        ASSERT_EQ(0, parts.status) << parts.err;
        // pptx-parts puts a line naming the part before the journal, such as "part
        // /ppt/presProps.xml", and pml-dump does not. The line is added here so that the rest must
        // match byte for byte.
        EXPECT_EQ("part /" + std::string(c.member) + "\n" + dump.out, parts.out);
    }
    // An unhandled document element is not an error: the status stays 0 and the notice goes to
    // standard output.
    const HostResult types = runHost({"pml-dump", kPmlData + "deck-4x3.pptx", "[Content_Types].xml"});
    EXPECT_EQ(0, types.status);
    EXPECT_EQ("skipped document element Types\n", types.out);
}

TEST(PmlDump, BadInputGivesOneLine)
{
    const std::string dir = zvtest::makeTempDir("pmldump");
    const struct
    {
        const char* name;
        const char* xml;
        const char* error;
    } cases[] = {
        {"empty.xml", "", "malformed XML at line 1"},
        {"show.xml", "<p:sld xmlns:p='urn:p'>\n<p:cSld/><p:transition spd='none'/></p:sld>", "bad value 'none' for ST_TransitionSpeed at line 2"},
        {"truncated.xml", "<p:sld xmlns:p='urn:p'><p:timing><p:tnLst>\n<p:par>", "malformed XML at line 2"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the host reads it.
        std::ofstream(dir + "/" + c.name) << c.xml;
        // With no member name given, the path is read as a bare XML file instead of a deck.
        const HostResult r = runHost({"pml-dump", dir + "/" + c.name});
        EXPECT_EQ(2, r.status);
        // Nothing may be printed even when the fault comes late, as in show.xml, where well-formed
        // elements precede the bad value.
        EXPECT_EQ("", r.out);
        EXPECT_EQ("zelvane: pml-dump: " + dir + "/" + c.name + ": " + c.error + "\n", r.err);
    }
}

} // namespace pml_dump_test
