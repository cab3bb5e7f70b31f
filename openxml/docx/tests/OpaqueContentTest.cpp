// Content stored as XML at its place in the text: small runs read by the
// states into a test story through the capture builders, written back by
// the export through the placeholders; the opaque-run guard.
#include "engines/wordprocessing/filters/DocLoad.h"
#include "engines/wordprocessing/filters/WordDocFilterReader.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "engines/wordprocessing/testsupport/TestSupport.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"
#include "openxml/docx/DocxSave.h"
#include "openxml/docx/OpaqueContent.h"
#include "openxml/wordprocessingml/WmlStates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace opaque_content_test {

using namespace ZavO::WML;
using ORX::SCEngine::Scribent_DOM;

namespace {

// Drives small w:r fragments through the run state into a story, then checks the text, the opaque
// runs and the saved XML. ReadRun parses a string with RunRoot, which passes the root element and
// a CapturingRun to the run state; the builders that CapturingRun hands out put a placeholder
// character and an opaque run in the story for each captured element. Written then completes that
// story into a document that can be saved, and returns its main part. The last test skips the
// parsing and works on the guard and an opaque list directly. The prefixes declared here are those
// the fragments use.
const std::string kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                       "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// A run whose references and objects are captured onto placeholders.
class CapturingRun : public iCT_R_Builder_Default
{
public:
    explicit CapturingRun(const ORX::ZavOFilter::TopLevelParameter& parameter) : m_parameter(parameter) {}
    iCT_FtnEdnRef_Builder* GetfootnoteReferenceBuilder() override
    {
        // The second template argument comes back as the opaque run's DataTypeId: 13 here, 14 for
        // an endnote and 12 for a comment, as the first test expects.
        return new CT_FtnEdnRef_Builder<iCT_FtnEdnRef_Builder_Default, 13>(m_parameter, {}, {});
    }
    iCT_FtnEdnRef_Builder* GetendnoteReferenceBuilder() override
    {
        return new CT_FtnEdnRef_Builder<iCT_FtnEdnRef_Builder_Default, 14>(m_parameter, {}, {});
    }
    iCT_Markup_Builder* GetcommentReferenceBuilder() override
    {
        // The same capturing template as for the notes, over the markup default, because this
        // getter has to return an iCT_Markup_Builder.
        return new CT_FtnEdnRef_Builder<iCT_Markup_Builder_Default, 12>(m_parameter, {}, {});
    }
    iCT_Object_Builder* GetobjectBuilder() override { return new CT_Object_Builder(m_parameter, {}, {}); }

private:
    // A copy of the struct, but it still points at the document and story, so both must outlive
    // the parse.
    ORX::ZavOFilter::TopLevelParameter m_parameter;
};

// Hands the document element, a w:r, to the run state.
class RunRoot : public ORX::OfficeOpenXML::ParsingState
{
public:
    explicit RunRoot(iCT_R_Builder* builder) : ParsingState(nullptr, nullptr), m_builder(builder) {}
    // Deletes the builder only when no element ever arrived; after the handover the pointer is
    // null.
    ~RunRoot() override { delete m_builder; }
    void Initialize(const ORX::OfficeOpenXML::XmlName&, const ORX::OfficeOpenXML::AttributeList&) override {}
    void StartElement(const ORX::OfficeOpenXML::XmlName& name, const ORX::OfficeOpenXML::AttributeList& a) override
    {
        iCT_R_Builder* builder = m_builder;
        // Cleared before the state gets the builder, so the destructor cannot delete it a second
        // time.
        m_builder = nullptr;
        if (builder)
            changeState<iCT_R_Builder, CT_R_State>(builder, *this, name, a);
        else
            changeToSkipState(name, a);
    }
    void EndElement(const ORX::OfficeOpenXML::XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    iCT_R_Builder* m_builder;
};

// Reads the run into a new document's story; false when reading failed.
bool ReadRun(Scribent_DOM& document, const std::string& run)
{
    ORX::SCEngine::SC_Story& story = document.MainTextStory();
    ORX::ZavOFilter::TopLevelParameter parameter{&document, &story, nullptr};
    try
    {
        ORX::OfficeOpenXML::ReadXmlPart(new ORX::OfficeOpenXML::XmlMemorySource(run.data(), run.size()),
                                        new RunRoot(new CapturingRun(parameter)));
    }
    catch (const CsException&)
    {
        // Only a CsException counts as a failed read; another exception goes on to the test.
        return false;
    }
    return true;
}

// The story's text made one paragraph, and the document written as a package.
std::string Written(Scribent_DOM& document, const std::string& dir)
{
    ORX::SCEngine::SC_Story& story = document.MainTextStory();
    // Counted before the mark is appended, so n + 1 covers text and mark: with four placeholders,
    // n is 4 and the paragraph and the run both span 0 to 5.
    const uint32_t n = story.GetDocText().GetNumChars();
    const unsigned short mark = 0x2029;
    story.GetDocText().AppendText(&mark, 1);
    story.ParagraphList().AddParagraph(ORX::Smart_ptr<ORX::SCEngine::SC_Paragraph>(new ORX::SCEngine::SC_Paragraph(0, n + 1)));
    story.RunList().AddAttributeRun(ORX::Smart_ptr<ORX::SCEngine::SC_AttributeRun>(new ORX::SCEngine::SC_AttributeRun(0, n + 1)));
    document.HeadersAndFootersStory().CreateNewStory();
    // The single attribute run above lies over text and placeholders alike, so the runs are
    // repaired before the invariants are checked.
    ORX::SCEngine::WordDocFilterReader::RepairRuns(document);
    // The ASSERT macros need a function returning void, so the checks here are EXPECTs, and a
    // broken invariant is reported without stopping the save.
    EXPECT_EQ("", zvwp::CheckInvariants(document));
    const std::string out = dir + "/run.docx";
    FILE* f = std::fopen(out.c_str(), "w+b");
    EXPECT_NE(nullptr, f);
    ORX::ZavOFilter::DocxSave(document, f, std::string(), ORX::zvstring(), ORX::OfficeOpenXML::DocxKind::Document);
    // Closing flushes the package to disk before the Python process opens it.
    std::fclose(f);
    const std::string member = dir + "/document.xml";
    // The part is written as raw bytes, so the line feeds and UTF-8 that the caller searches for
    // arrive unchanged.
    EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c",
                                     "import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1])"
                                     ".read('word/document.xml'))",
                                     out},
                                    member));
    return zvtest::readFile(member);
}

} // namespace

TEST(OpaqueContent, ReferencesAndObjectsComeBackAtTheirPlaceholders)
{
    const std::string dir = zvtest::makeTempDir("zv-opaque");
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::NewLoadTarget();
    // A footnote reference (id 3, with a style), an object with VML
    // children and one the filter has no builder for, two references in one
    // run.
    ASSERT_TRUE(ReadRun(*document, "<w:r " + kW + "><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr>"
                                   "<w:footnoteReference w:id=\"3\"/>"
                                   "<w:object w:dxaOrig=\"1440\" w:dyaOrig=\"720\"><v:shape id=\"s1\" "
                                   "style=\"width:72pt\"><v:imagedata o:title=\"t\"/></v:shape>"
                                   "<o:OLEObject Type=\"Embed\" ProgID=\"Package\"/></w:object>"
                                   "<w:endnoteReference w:id=\"5\"/><w:commentReference w:id=\"7\"/></w:r>"));
    ORX::SCEngine::SC_Story& story = document->MainTextStory();
    // One character for each of the three references and the object; the run's properties and the
    // object's children add none.
    ASSERT_EQ(4u, story.GetDocText().GetNumChars());
    std::vector<int> types;
    std::vector<std::string> ids;
    for (auto it = story.OpaqueList().begin(); it != story.OpaqueList().end(); ++it)
    {
        const ORX::SCEngine::SC_OpaqueRun& run = static_cast<const ORX::SCEngine::SC_OpaqueRun&>(**it);
        EXPECT_EQ(KUnsupported, story.GetDocText().GetChar(run.Anchor()));
        EXPECT_EQ(1u, run.NumChars());
        EXPECT_FALSE(run.IsExpandable());
        types.push_back(run.DataTypeId());
        // The cast gives null for the object's data, which is recorded as "-" so that ids stays in
        // step with types.
        const ZavoReferenceData* reference = dynamic_cast<const ZavoReferenceData*>(run.Data());
        ids.push_back(reference ? ORX::ToUtf8(reference->Id()) : "-");
    }
    EXPECT_EQ((std::vector<int>{13, 6, 14, 12}), types);
    EXPECT_EQ((std::vector<std::string>{"3", "-", "5", "7"}), ids);
    // Has to follow the checks above, since it appends a paragraph mark to the story and repairs
    // its runs.
    const std::string part = Written(*document, dir);
    // Elements read as empty tags come back with separate end tags, and inside the object a line
    // feed stands before each child's start tag but not before an end tag.
    for (const char* piece : {"<w:footnoteReference w:id=\"3\"></w:footnoteReference>",
                              "<w:object w:dxaOrig=\"1440\" w:dyaOrig=\"720\">\n<v:shape id=\"s1\" style=\"width:72pt\">\n"
                              "<v:imagedata o:title=\"t\"></v:imagedata></v:shape>\n"
                              "<o:OLEObject Type=\"Embed\" ProgID=\"Package\"></o:OLEObject></w:object>",
                              "<w:endnoteReference w:id=\"5\"></w:endnoteReference>",
                              "<w:commentReference w:id=\"7\"></w:commentReference>"})
        EXPECT_NE(std::string::npos, part.find(piece)) << piece << "\n" << part;
    // No stray placeholder character is written.
    EXPECT_EQ(std::string::npos, part.find("\xe8\x9c\x89")) << part;
}

TEST(OpaqueContent, ACaptureCutShortLeavesNothing)
{
    std::unique_ptr<Scribent_DOM> document = ORX::WrdFilter::NewLoadTarget();
    // The text ends inside the reference, with neither it nor the run closed, so the parse fails
    // midway through the capture.
    EXPECT_FALSE(ReadRun(*document, "<w:r " + kW + "><w:footnoteReference w:id=\"3\">"));
    // Both halves are checked, as a placeholder without its opaque run, or a run without its
    // placeholder, would leave the story inconsistent.
    EXPECT_EQ(0u, document->MainTextStory().GetDocText().GetNumChars());
    EXPECT_EQ(0u, document->MainTextStory().OpaqueList().size());
}

TEST(OpaqueContent, TheGuardKeepsARunOnlyWhenClosed)
{
    std::unique_ptr<Scribent_DOM> document = zvwp::DocumentBuilder().Paragraph("abc").Build();
    ORX::SCEngine::SC_OpaqueRunList& list = document->MainTextStory().OpaqueList();
    // Makes a fresh run for each holder, covering offsets 0 to 2 of "abc", so no case depends on
    // the one before.
    const auto run = [] {
        ORX::Smart_ptr<ORX::SCEngine::SC_OpaqueRun> r(new ORX::SCEngine::SC_OpaqueRun(ORX::SCEngine::eOpaqueDocxHyperlink));
        r->SetTextOffsets2(0, 2);
        return r;
    };
    {
        // The run is in the list as soon as the holder exists; leaving the block drops the last
        // pointer and destroys the holder.
        ORX::Smart_ptr<ORX::ZavOFilter::OpaqueRunHolder> held(new ORX::ZavOFilter::OpaqueRunHolder(list, run()));
        EXPECT_EQ(1u, list.size());
    }
    EXPECT_EQ(0u, list.size()); // destroyed unclosed
    ORX::ZavOFilter::OpaqueRunHolder released(list, run());
    released.release();
    EXPECT_EQ(0u, list.size());
    // A repeated release must change nothing.
    released.release();
    {
        ORX::ZavOFilter::OpaqueRunHolder closed(list, run());
        // Close comes before release: it makes the run permanent, so neither the release nor the
        // destructor takes it out of the list.
        closed.Close();
        closed.release();
    }
    EXPECT_EQ(1u, list.size());
}

} // namespace opaque_content_test
