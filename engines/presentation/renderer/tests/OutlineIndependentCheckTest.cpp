// Outline texts and default text properties of a .ppt that LibreOffice made
// from outline.fodp, compared with what LibreOffice itself reads from the
// same file. The document stream is parsed record by record; LibreOffice
// keeps placeholder text in the placeholders' text boxes (its slide list
// holds no outline texts), so each slide's outline list is assembled from
// the text records of its text boxes, in drawing order: the same records an
// outline text is made of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Presentation.h"
#include "engines/presentation/model/tests/RecordingRichText.h"
#include "engines/presentation/objects/GenericObject.h"
#include "engines/presentation/renderer/PptTextStyleResolver.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptParserVisitor.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptTextOnSlide.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/powerpoint/tests/PptTestSupport.h"
#include "formats/storage/SsrwOOMemStream.h"
#include "foundation/base/tests/PythonOutput.h"
#include "foundation/base/tests/TestTools.h"

namespace outline_independent_check_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;
using ORX::Smart_ptr;

namespace {

// The relative directory is for the script runner; the parser and LibreOffice get the file by its
// full path under the source directory.
const std::string kDir = "engines/presentation/renderer/tests/";
const std::string kFile = std::string(ZV_SOURCE_DIR) + "/" + kDir + "data/outline.ppt";

// Record types the reader matches on, either as the record itself or as the container around it.
enum : uint16_t
{
    DocumentType = 0x03E8,
    EnvironmentType = 0x03F2,
    MainMasterType = 0x03F8,
    SlideType = 0x03EE,
    ClientTextBoxType = 0xF00D
};

// The presentation model that the check needs, read from the stream.
struct ReadPresentation
{
    PZ_Presentation presentation;
    std::vector<Smart_ptr<PZ_Slide>> slides;
    // Stays 0 until a slide atom has been read, which the test checks for.
    uint32_t masterId = 0;
};

// Fills the model in one pass over the flat record list. It returns void because the ASSERT at its
// end needs that; a failed ASSERT leaves only this function, so the caller checks the result
// again.
void read(ReadPresentation& out)
{
    // Declared before the stream that reads from it, so the bytes outlive the stream and the
    // parser.
    std::vector<unsigned char> bytes = ppttest::documentStream(kFile);
    const std::vector<PptRecordTree::Entry> entries = ppttest::records(bytes);
    PptObjectFactory factory;
    factory.init();
    void* buffer = bytes.data();
    SsrwOOMemStream stream(&buffer, static_cast<uint32_t>(bytes.size()));
    PptParserVisitor parser(*factory.getEshObjectFactory());
    parser.init(&stream);

    // A bare document holding only an environment container is enough here: the environment
    // receives the default text styles found below.
    GenericObject* document = new GenericObject(*new PptContainer(DocumentType));
    GenericObject* environment = new GenericObject(*new PptContainer(EnvironmentType));
    document->AppendChild(*environment);
    out.presentation.SetDocument(document);
    Smart_ptr<PZ_MasterSlide> master;
    Smart_ptr<PZ_Slide> slide;

    std::vector<uint16_t> parents; // the types of the containers around a record
    for (const PptRecordTree::Entry& e : entries)
    {
        // Cuts the stack back to the containers still open around this record. After records at
        // depth 4, one at depth 2 keeps the types at depths 0 and 1, and the last of these is its
        // parent.
        parents.resize(e.depth);
        const uint16_t type = e.header.m_recordType;
        const uint16_t parent = parents.empty() ? 0 : parents.back();
        // Runs before the container branch, so a slide record at depth 0 first drops the previous
        // slide and then sets its own.
        if (e.depth == 0)
            slide = Smart_ptr<PZ_Slide>(); // text boxes of notes pages are not the slide's
        // Containers only go on the stack and create model objects; their contents follow as
        // entries of their own, one level deeper.
        if (e.header.m_version == EshHeader::ContainerVersion)
        {
            parents.push_back(type);
            if (type == MainMasterType)
            {
                master = PZ_MasterSlide::NewL();
                out.presentation.appendMasterSlide(master);
            }
            else if (type == SlideType)
            {
                slide = PZ_Slide::NewL();
                slide->SetOutlineText(new PptTextOnSlide);
                // The outline list opens with a persist atom; the text records of the slide's
                // boxes are appended behind it.
                slide->GetOutlineText()->push_back(new PptSlidePersistAtom);
                out.slides.push_back(slide);
            }
            continue;
        }
        // The unique_ptr deletes a record that none of the branches below releases into the model.
        std::unique_ptr<EshObject> record = PptRecordTree::parseEntry(factory, parser, e);
        // The same record type means different things by place: in the environment it joins the
        // document's tree, in a main master it becomes one of that master's text styles.
        if (parent == EnvironmentType && type == PptTxMasterStyleAtom::RecordType)
            environment->AppendChild(*new GenericObject(*record.release()));
        else if (parent == MainMasterType && type == PptTxMasterStyleAtom::RecordType)
            master->AppendTxStyle(static_cast<PptTxMasterStyleAtom*>(record.release()));
        else if (parent == MainMasterType && type == PptSlideAtom::RecordType)
            master->SetSlideAtom(static_cast<PptSlideAtom*>(record.release()));
        else if (parent == SlideType && type == PptSlideAtom::RecordType)
        {
            // The id has to be read before release() empties the pointer. With several slides the
            // last one's id stays.
            out.masterId = static_cast<uint32_t>(static_cast<PptSlideAtom*>(record.get())->m_masterId);
            slide->SetSlideAtom(static_cast<PptSlideAtom*>(record.release()));
        }
        else if (parent == ClientTextBoxType && slide)
            slide->GetOutlineText()->push_back(record.release());
    }
    // The slides name their master by the id the master list gives it.
    ASSERT_TRUE(master);
    // Done after the loop, since the masterId comes from the slides and is complete only when the
    // records have been read. The id goes to the last master read.
    master->SetSlideId(out.masterId);
}

// Text as four hex digits per UTF-16 unit, so spaces and line breaks cannot disturb the line-based
// output it is compared with. "A", paragraph break, "B" gives 0041000A0042.
std::string hexOf(const CsString& text)
{
    std::string out;
    // Four digits and the terminating zero.
    char unit[5];
    for (uint32_t i = 0; i < text.m_ulCount; ++i)
    {
        const unsigned short u = text.m_pBuffer[i] == 13 ? 10 : text.m_pBuffer[i]; // paragraph breaks as LF
        std::snprintf(unit, sizeof unit, "%04X", u);
        out += unit;
    }
    return out;
}

const char* alignmentName(int32_t alignment)
{
    static const char* const names[] = {"left", "center", "right", "justify"};
    // A value outside 0 to 3 gives "?", which shows up as a mismatch instead of reading past the
    // table.
    return alignment >= 0 && alignment < 4 ? names[alignment] : "?";
}

} // namespace

TEST(OutlineIndependentCheck, OutlineTextsAndDefaultsAgreeWithLibreOffice)
{
    ZV_REQUIRE_TOOL("soffice");
    ZV_REQUIRE_TOOL("python3-uno");
    ReadPresentation ours;
    read(ours);
    // Stops here if read gave up early or found another number of slides, before the comparisons
    // index into them.
    ASSERT_EQ(4u, ours.slides.size());
    ASSERT_NE(0u, ours.masterId);

    const PythonOutput texts = runPythonScript(kDir + "read_lo_outline.py", "texts " + kFile);
    ASSERT_EQ(0, texts.status);
    const auto seen = outputLines(texts.out, "text");
    // Counts on across slides, so the texts must agree in order as well as in content.
    size_t next = 0;
    for (size_t s = 0; s < ours.slides.size(); ++s)
    {
        const PZ_Slide& slide = *ours.slides[s];
        // A type of -1 marks the end of the slide's outline texts.
        for (uint32_t k = 0; slide.getOutlineTextType(k) != -1; ++k)
        {
            SCOPED_TRACE("slide " + std::to_string(s) + " outline text " + std::to_string(k));
            outlinetest::RecordingRichText text;
            slide.appendOutline(k, text, ours.presentation, static_cast<TTextMode>(0));
            // Has to be fatal, because the next lines index seen with next.
            ASSERT_LT(next, seen.size()) << texts.out;
            EXPECT_EQ(std::to_string(s), seen[next][1]);
            // An empty text leaves the line without a third field, so a missing field counts as
            // the empty string.
            EXPECT_EQ(seen[next].size() > 2 ? seen[next][2] : "", hexOf(text.m_text));
            ++next;
        }
    }
    // Catches texts that only LibreOffice reports; the loop alone notices only those missing on
    // its side.
    EXPECT_EQ(seen.size(), next) << texts.out;
    // Two empty results would agree with each other, so the number itself is checked too.
    EXPECT_EQ(6u, next);

    const PythonOutput styles = runPythonScript(kDir + "read_lo_outline.py", "styles " + kFile);
    ASSERT_EQ(0, styles.status);
    const auto theirs = outputLines(styles.out, "style");
    ASSERT_EQ(6u, theirs.size()) << styles.out;
    PptObjectFactory factory;
    factory.init();
    PptTextStyleResolver resolver(ours.presentation, factory);
    ASSERT_NE(nullptr, resolver.defaultStyle());
    for (size_t i = 0; i < theirs.size(); ++i)
    {
        // style NAME SIZE BOLD ITALIC ALIGN
        const std::vector<std::string>& l = theirs[i];
        SCOPED_TRACE(l[1]);
        const PptTextType type = i == 0 ? PptTextType_title : PptTextType_body;
        const uint16_t level = static_cast<uint16_t>(i == 0 ? 0 : i - 1);
        // New property objects for every style, so nothing set for one level can hide a default
        // missing at the next.
        PptCharProperty chars;
        PptParaProperty para;
        resolver.applyDefaults(chars, type, level, ours.masterId);
        resolver.applyDefaults(para, type, level, ours.masterId);
        EXPECT_EQ(l[2], std::to_string(chars.m_size));
        EXPECT_EQ(l[3], (chars.m_style & PptCharProperty::Bold) ? "1" : "0");
        EXPECT_EQ(l[4], (chars.m_style & PptCharProperty::Italic) ? "1" : "0");
        EXPECT_EQ(l[5], alignmentName(para.m_alignment));
    }
}

}  // namespace outline_independent_check_test
