// The DrawingML states that presentations pull in: the animation targets and
// build properties of charts and diagrams, the media references of a shape,
// and the root of a table-styles part.
#include "openxml/drawingml/DmlBuilders.h"
#include "openxml/drawingml/DmlStates.h"
#include "openxml/drawingml/tests/DmlTestSupport.h"

#include "foundation/base/CsException.h"

#include <gtest/gtest.h>

#include <string>

namespace dml_animation_media_test {

using namespace ORX::OfficeOpenXML;

namespace {

// A journal holds one call per line; turning each line feed into a bar lets an expected journal be
// written as one literal. "A\nB\n" becomes "A|B|", so the bar after the last call is part of what
// is compared and must stand in the expected string.
std::string Lines(const std::string& journal)
{
    std::string j = journal;
    for (char& c : j)
        if (c == '\n')
            c = '|';
    return j;
}

// Starts with a space so that it can be put straight after an element name: "<a:dgm" plus this
// stays a start tag with two declarations. Single quotes keep the C++ literals free of escapes.
const char* const kNs = " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'"
                        " xmlns:r='http://schemas.openxmlformats.org/officeDocument/2006/relationships'";

} // namespace

// Reads each fragment as the given type and compares three results: the code thrown, the calls
// recorded and the builders left. Setters come in the order of the type, children in the order of
// the document. The first case writes bldStep, categoryIdx, seriesIdx and expects seriesIdx -1,
// categoryIdx 2, bldStep ptInSeries.
TEST(DmlAnimationMedia, JournalsByElement)
{
    const struct
    {
        const char* what;
        // Picks the state that reads the fragment's outermost element; the name of that element
        // plays no part in the choice made here.
        const BindingType& type;
        std::string xml;
        // The m_code of the CsException that the case must end with, or 0 when the read must
        // return normally.
        int32_t code;
        // For a case that throws, the calls made before the throw: 'series' as the step of a dgm
        // stops after that element's InitializeElement, so no FinishAttributes follows.
        const char* journal;
    } cases[] = {
        {"a chart target: signed indices, then the step", DML::DrawMain::CT_AnimationElementChoice_State::Type,
         std::string("<a:graphicEl") + kNs + "><a:chart bldStep='ptInSeries' categoryIdx='2' seriesIdx='-1'/>"
         "<a:dgm id='{A}' bldStep='bg'/></a:graphicEl>",
         0,
         "InitializeElement|FinishAttributes|GetchartBuilder|InitializeElement|set_seriesIdx_Attribute -1|"
         "set_categoryIdx_Attribute 2|set_bldStep_Attribute ptInSeries|FinishAttributes|FinishChildren|"
         "GetdgmBuilder|InitializeElement|set_id_Attribute \"{A}\"|set_bldStep_Attribute bg|FinishAttributes|"
         "FinishChildren|FinishChildren|"},
        {"a diagram step of the chart's list", DML::DrawMain::CT_AnimationElementChoice_State::Type,
         std::string("<a:graphicEl") + kNs + "><a:dgm bldStep='series'/></a:graphicEl>", 1,
         "InitializeElement|FinishAttributes|GetdgmBuilder|InitializeElement|"},
        {"build properties: the build name as written, checked against nothing",
         DML::DrawMain::CT_AnimationGraphicalObjectBuildProperties_State::Type,
         std::string("<a:bldSub") + kNs + "><a:bldChart animBg='1' bld='category'/><a:bldDgm bld='whatever' "
         "rev='0'/></a:bldSub>",
         0,
         "InitializeElement|FinishAttributes|GetbldChartBuilder|InitializeElement|set_bld_Attribute \"category\"|"
         "set_animBg_Attribute 1|FinishAttributes|FinishChildren|GetbldDgmBuilder|InitializeElement|"
         "set_bld_Attribute \"whatever\"|set_rev_Attribute 0|FinishAttributes|FinishChildren|FinishChildren|"},
        {"an audio CD: end before start, one state for both", DML::DrawMain::CT_AudioCD_State::Type,
         std::string("<a:audioCd") + kNs + "><a:end time='7' track='3'/><a:st track='1'/></a:audioCd>", 0,
         "InitializeElement|FinishAttributes|GetendBuilder|InitializeElement|set_track_Attribute 3|"
         "set_time_Attribute 7|FinishAttributes|FinishChildren|GetstBuilder|InitializeElement|"
         "set_track_Attribute 1|FinishAttributes|FinishChildren|FinishChildren|"},
        {"a media link under any prefix, or none", DML::DrawMain::CT_AudioFile_State::Type,
         std::string("<a:audioFile") + kNs + " xmlns:q='urn:q' q:link='rId2'><a:extLst/></a:audioFile>", 0,
         "InitializeElement|set_link_Attribute \"rId2\"|FinishAttributes|GetextLstBuilder|InitializeElement|"
         "FinishAttributes|FinishChildren|FinishChildren|"},
        {"a video link without prefix", DML::DrawMain::CT_VideoFile_State::Type,
         std::string("<a:videoFile") + kNs + " link='rId5'/>", 0,
         "InitializeElement|set_link_Attribute \"rId5\"|FinishAttributes|FinishChildren|"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EchoContext context;
        EchoTree tree;
        // Stays 0 when nothing is thrown, so one comparison below serves both outcomes.
        int32_t code = 0;
        try
        {
            dmltest::Read(c.xml, c.type, context, tree);
        }
        catch (const CsException& e)
        {
            code = e.m_code;
        }
        EXPECT_EQ(c.code, code);
        EXPECT_EQ(c.journal, Lines(context.journal));
        // Also checked after a throw: the second case stops with graphicEl and dgm both open, and
        // the builders of both must be gone by then.
        EXPECT_EQ(0, context.liveBuilders);
    }
}

// The root of a table-styles part hears only of its document element: a
// table-style list of any namespace is read, another element skipped whole.
TEST(DmlAnimationMedia, TableStyleListRoot)
{
    const struct
    {
        std::string xml;
        const char* journal;
    } cases[] = {
        {std::string("<a:tblStyleLst") + kNs + " def='{5C22544A}'><a:tblStyle styleId='{5C22544A}' "
                                                 "styleName='Medium'/></a:tblStyleLst>",
         "GettblStyleLstBuilder|InitializeElement|set_def_Attribute \"{5C22544A}\"|FinishAttributes|"
         "GettblStyleBuilder|InitializeElement|set_styleId_Attribute \"{5C22544A}\"|"
         "set_styleName_Attribute \"Medium\"|FinishAttributes|FinishChildren|FinishChildren|"},
        {"<tblStyleLst def='x'/>", "GettblStyleLstBuilder|InitializeElement|set_def_Attribute \"x\"|"
                                   "FinishAttributes|FinishChildren|"},
        {std::string("<a:theme") + kNs + "><a:tblStyleLst def='y'/></a:theme>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.xml);
        EchoContext context;
        EchoTree tree;
        // This state stands above the document element. That is why the journals begin with
        // GettblStyleLstBuilder and not with InitializeElement.
        DML::DrawMain::tblStyleLst_State* root = new DML::DrawMain::tblStyleLst_State(nullptr, nullptr);
        // The builder has to be set before reading starts, since the root state asks it for the
        // builder of the document element.
        root->SetBuilder(static_cast<DML::DrawMain::itblStyleLst_Builder*>(
            DML::DrawMain::EchoNew_tblStyleLst(context, tree)));
        // No try block here: an exception would fail the test, as none of these parts may be
        // refused.
        ReadXmlPart(new XmlMemorySource(c.xml.data(), c.xml.size()), root);
        // In the last part a tblStyleLst stands inside a theme. The journal stays empty, which
        // shows that the root does not look for its element further down.
        EXPECT_EQ(c.journal, Lines(context.journal));
        EXPECT_EQ(0, context.liveBuilders);
    }
}

} // namespace dml_animation_media_test
