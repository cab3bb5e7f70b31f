// The package reader's lookups: pictures read once per part name with the
// type their name or bytes give, relationship targets as part names, layouts
// by part name; members that declare 4 GiB; diagrams shown by their
// drawing parts; slides' comments with their authors, a damaged part costing
// only what it holds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engines/presentation/model/PZ_UtilsBuf.h"
#include "foundation/base/CsException.h"
#include "foundation/base/tests/TestTools.h"
#include "foundation/engine/Utf8.h"
#include "openxml/pptx/filter/PptXArchive.h"
#include "openxml/pptx/filter/PptxOpen.h"
#include "openxml/pptx/model/PZX_Presentation.h"
#include "openxml/pptx/model/PZX_Shape.h"
#include "openxml/pptx/model/PZX_Slide.h"
#include "openxml/pptx/model/PZX_TextBody.h"
#include "openxml/pptx/model/PZX_TextProps.h"

namespace pptx_archive_test {

using namespace ORX;
using namespace ORX::PZX_Filter;
using ORX::PZX_Engine::PZX_PictureData;

const std::string kTests = std::string(ZV_SOURCE_DIR) + "/openxml/pptx/filter/tests/";

// The decks of make_picture_decks.py, made once.
const std::string& Decks()
{
    static const std::string dir = [] {
        const std::string made = zvtest::makeTempDir("pptxpictures");
        EXPECT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_picture_decks.py",
                                         kTests + "data/masters-4x3.pptx", made}));
        return made;
    }();
    return dir;
}

zvstring Z(const char* s)
{
    return FromUtf8(s);
}

// Reads the deck, closing the file when done.
struct ReadDeck
{
    explicit ReadDeck(const std::string& path)
        : file(std::fopen(path.c_str(), "rb")), archive(presentation, ProgressDivisor{nullptr, 1, 0, 1}, warnings)
    {
        EXPECT_NE(nullptr, file);
        archive.Read(file);
    }
    ~ReadDeck()
    {
        if (file)
            std::fclose(file);
    }
    FILE* file;
    PZX_Engine::PZX_Presentation presentation;
    std::vector<std::string> warnings;
    PptXArchive archive;
};

TEST(PptXArchive, PicturesOncePerPart)
{
    ReadDeck deck(Decks() + "/pictures.pptx");
    ASSERT_EQ(0u, deck.warnings.size());
    PptXImageNameProviderBuilder& names = *deck.archive.GetImageNameProviderBuilder();
    const struct
    {
        const char* part;
        int type;
        uint32_t size;
        unsigned char first;
    } pictures[] = {
        {"ppt/media/image1.JPEG", PZX_PictureData::jpeg, 33, 0xff},
        {"ppt/media/image2", PZX_PictureData::unknown, 20, 'n'},
        {"ppt/media/a..b.png", PZX_PictureData::png, 33, 0x89},
        // 13 bytes: too short to hold a file header, kept whole.
        {"ppt/media/small.bmp", PZX_PictureData::bmp, 13, 'B'},
        // The file header goes; the bitmap's own header (40) comes first.
        {"ppt/media/photo.bmp", PZX_PictureData::bmp, 40, 40},
        {"ppt/media/plain.bmp", PZX_PictureData::bmp, 40, 40},
        // The bytes decide over the name.
        {"ppt/media/wrong.png", PZX_PictureData::gif, 26, 'G'},
        // A "." in a folder's name is no extension.
        {"ppt/media/dir.x/noext", PZX_PictureData::unknown, 27, 'n'},
    };
    unsigned int index = 0;
    for (const auto& p : pictures)
    {
        SCOPED_TRACE(p.part);
        EXPECT_EQ(index, names.Build(Z(p.part)));
        ASSERT_EQ(index + 1, deck.presentation.pictures.GetCount());
        const PZX_PictureData& picture = deck.presentation.pictures.Get(index);
        EXPECT_EQ(p.type, picture.type);
        ASSERT_TRUE(picture.data);
        ASSERT_EQ(p.size, picture.data->GetSize());
        EXPECT_EQ(p.first, picture.data->GetData()[0]);
        ++index;
    }
    // Asked again (a layout and a slide showing one picture): the same
    // index, nothing read again.
    EXPECT_EQ(2u, names.Build(Z("ppt/media/a..b.png")));
    EXPECT_EQ(0u, names.Build(Z("ppt/media/image1.JPEG")));
    EXPECT_EQ(8u, deck.presentation.pictures.GetCount());

    // A missing picture: no index and one warning however often it is asked.
    EXPECT_EQ(PptXImageNameProviderBuilder::kNoPicture, names.Build(Z("ppt/media/none.png")));
    EXPECT_EQ(PptXImageNameProviderBuilder::kNoPicture, names.Build(Z("ppt/media/none.png")));
    EXPECT_EQ(std::vector<std::string>{"picture /ppt/media/none.png cannot be read (27649): left out"}, deck.warnings);
    EXPECT_EQ(8u, deck.presentation.pictures.GetCount());
}

TEST(PptXArchive, TargetsAsPartNames)
{
    ReadDeck deck(kTests + "data/masters-4x3.pptx");
    OfficeOpenXML::MsoxRelationshipList rels;
    deck.archive.ReadRelsFileByXMLFileName(Z("ppt/slides/slide1.xml"), rels);
    ASSERT_FALSE(rels.empty());
    bool layout = false;
    for (const OfficeOpenXML::MsoxRelationshipPtr& r : rels)
    {
        const std::string target = ToUtf8(*r->getTarget());
        EXPECT_EQ(0u, target.find("ppt/")) << target;
        EXPECT_EQ(std::string::npos, target.find("..")) << target;
        if (target.find("ppt/slideLayouts/") == 0)
        {
            layout = true;
            EXPECT_NE(nullptr, deck.archive.GetSlideLayoutPtrByFileName(*r->getTarget()));
        }
    }
    EXPECT_TRUE(layout);
    EXPECT_EQ(nullptr, deck.archive.GetSlideLayoutPtrByFileName(Z("ppt/slides/slide1.xml")));
    // A part without relationships has none.
    deck.archive.ReadRelsFileByXMLFileName(Z("ppt/presProps.xml"), rels);
    EXPECT_TRUE(rels.empty());
}

// A member that declares 4 GiB and holds a few bytes: nothing is allocated
// by the declared size; the picture is left out with a warning, the
// presentation part fails the read with the zip reader's code.
TEST(PptXArchive, MembersDeclaringFourGiB)
{
    ReadDeck deck(Decks() + "/huge-picture.pptx");
    PptXImageNameProviderBuilder& names = *deck.archive.GetImageNameProviderBuilder();
    EXPECT_EQ(PptXImageNameProviderBuilder::kNoPicture, names.Build(Z("ppt/media/a..b.png")));
    EXPECT_EQ(std::vector<std::string>{"picture /ppt/media/a..b.png cannot be read (27648): left out"},
              deck.warnings);
    EXPECT_EQ(0u, names.Build(Z("ppt/media/image1.JPEG")));

    FILE* file = std::fopen((Decks() + "/huge-presentation.pptx").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    PZX_Engine::PZX_Presentation presentation;
    std::vector<std::string> warnings;
    try
    {
        ReadPptxPackage(file, presentation, warnings);
        ADD_FAILURE() << "read";
    }
    catch (const CsException& e)
    {
        EXPECT_EQ(27648, e.m_code);
    }
    std::fclose(file);
}

// A diagram's frame (make_diagram_decks.py) becomes a group over the box of
// the shapes its drawing part holds, placed from the frame's corner: three
// boxes with their text and a nested group. The drawing found through its
// data part or, without that, as the slide's only one; a drawing that names
// itself shows no second diagram (the read ends). A missing or broken
// drawing leaves the frame as it was, with a warning.
TEST(PptXArchive, DiagramsShownByTheirDrawings)
{
    const std::string dir = zvtest::makeTempDir("pptxdiagrams");
    const struct
    {
        const char* kind;
        bool shown;
        const char* warning;
    } cases[] = {
        {"plain", true, nullptr},
        {"nodata", true, nullptr},
        {"self", true, nullptr},
        {"missing", false, "diagram drawing /ppt/diagrams/drawing1.xml cannot be read (27649): the diagram not shown"},
        {"broken", false, "diagram drawing /ppt/diagrams/drawing1.xml cannot be read (1): the diagram not shown"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const std::string path = dir + "/" + c.kind + ".pptx";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_diagram_decks.py", kTests + "data/masters-4x3.pptx",
                                         path, c.kind}));
        ReadDeck deck(path);
        ASSERT_LE(1u, deck.presentation.slides.GetCount());
        const PZX_Engine::PZX_ShapeTree& tree = *deck.presentation.slides.Get(0).spTree;
        ASSERT_LE(2u, tree.children.GetCount());
        const PZX_Engine::PZX_ShapeBase& last = tree.children.Get(tree.children.GetCount() - 1);
        const auto* group = dynamic_cast<const PZX_Engine::PZX_GroupShape*>(&last);
        if (c.warning)
            EXPECT_NE(deck.warnings.end(), std::find(deck.warnings.begin(), deck.warnings.end(), c.warning));
        else
            EXPECT_TRUE(deck.warnings.empty()) << deck.warnings.front();
        if (!c.shown)
        {
            EXPECT_NE(nullptr, dynamic_cast<const PZX_Engine::PZX_GraphicalObjectFrame*>(&last));
            continue;
        }
        ASSERT_NE(nullptr, group);
        EXPECT_EQ("Diagram", ToUtf8(group->nvGrpSpPr.cNvPr.name));
        ASSERT_TRUE(group->grpSpPr.xfrm);
        // The frame at (914400, 2286000); its members' box from (182880,
        // 182880) to (7132320, 2560320) in its own EMU.
        const PZX_Engine::PZX_GroupTransform2D& x = *group->grpSpPr.xfrm;
        EXPECT_EQ(914400 + 182880, x.off.x);
        EXPECT_EQ(2286000 + 182880, x.off.y);
        EXPECT_EQ(6949440u, x.ext.cx);
        EXPECT_EQ(2377440u, x.ext.cy);
        EXPECT_EQ(182880, x.chOff.x);
        EXPECT_EQ(182880, x.chOff.y);
        EXPECT_EQ(x.ext.cx, x.chExt.cx);
        EXPECT_EQ(x.ext.cy, x.chExt.cy);
        ASSERT_EQ(4u, group->children.GetCount());
        std::string texts;
        for (unsigned int i = 0; i < 3; ++i)
        {
            const auto* box = dynamic_cast<const PZX_Engine::PZX_Shape*>(&group->children.Get(i));
            ASSERT_NE(nullptr, box);
            ASSERT_TRUE(box->txBody && box->spPr.xfrm && box->style);
            EXPECT_EQ(182880 + int64_t(i) * 2377440, box->spPr.xfrm->off.x);
            ASSERT_EQ(1u, box->txBody->paragraphs.GetCount());
            const auto& para = box->txBody->paragraphs.Get(0);
            ASSERT_EQ(1u, para.elements.GetCount());
            texts += ToUtf8(dynamic_cast<const PZX_Engine::PZX_TextRun&>(para.elements.Get(0)).text) + " ";
        }
        EXPECT_EQ("One Two Three ", texts);
        const auto* inner = dynamic_cast<const PZX_Engine::PZX_GroupShape*>(&group->children.Get(3));
        ASSERT_NE(nullptr, inner);
        // The frame inside the drawing that names the drawing is kept as a
        // frame: no diagram inside a diagram.
        EXPECT_EQ(std::string(c.kind) == "self" ? 2u : 1u, inner->children.GetCount());
        if (inner->children.GetCount() == 2)
            EXPECT_NE(nullptr, dynamic_cast<const PZX_Engine::PZX_GraphicalObjectFrame*>(&inner->children.Get(1)));
    }
}

// The comments of each slide, in the order of their part, with the names
// and initials of the authors part (listed there in another order).
TEST(PptXArchive, SlidesCommentsWithTheirAuthors)
{
    ReadDeck deck(kTests + "data/comments.pptx");
    EXPECT_TRUE(deck.warnings.empty()) << deck.warnings.front();
    ASSERT_EQ(2u, deck.presentation.slides.GetCount());
    const std::vector<PZX_Engine::PZX_Comment>& first = deck.presentation.slides.Get(0).comments;
    const std::vector<PZX_Engine::PZX_Comment>& second = deck.presentation.slides.Get(1).comments;
    ASSERT_EQ(2u, first.size());
    ASSERT_EQ(1u, second.size());
    const struct
    {
        const PZX_Engine::PZX_Comment& comment;
        const char *author, *initials, *date;
        uint32_t index;
        int32_t x, y;
        const char* text;
    } cases[] = {
        {first[0], "Ann Example", "AE", "2026-05-04T13:14:15.000000000", 1, 1134, 680, "First remark\nsecond line"},
        {first[1], "Bo \u00D8rsted", "B\u00D8", "2025-12-31T23:59:58.000000000", 1, 2835, 2041,
         "Reply \u2013 with \u201Cquotes\u201D"},
        {second[0], "Ann Example", "AE", "2026-02-28T08:00:00.000000000", 2, 4535, 3402, "On the second slide"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.author, ToUtf8(c.comment.author));
        EXPECT_EQ(c.initials, ToUtf8(c.comment.initials));
        EXPECT_EQ(c.date, ToUtf8(c.comment.date));
        EXPECT_EQ(c.index, c.comment.index);
        EXPECT_EQ(c.x, c.comment.x);
        EXPECT_EQ(c.y, c.comment.y);
        EXPECT_EQ(c.text, ToUtf8(c.comment.text));
    }
}

// Each slide's transition (make_transition_decks.py): its kind with the
// kind's direction coded as the .ppt codes it, defaults where none is
// written, the speed, the advance; a transition in a markup-compatibility
// block by its fallback. The slides LibreOffice wrote with a transition of
// no kind keep theirs.
TEST(PptXArchive, SlidesTransitions)
{
    const std::string dir = zvtest::makeTempDir("pptxtransitions");
    const std::string path = dir + "/transitions.pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_transition_decks.py", kTests + "data/masters-4x3.pptx",
                                     path}));
    ReadDeck deck(path);
    EXPECT_TRUE(deck.warnings.empty()) << deck.warnings.front();
    ASSERT_EQ(28u, deck.presentation.slides.GetCount());
    typedef PZX_Engine::PZX_Transition T;
    const struct
    {
        unsigned int slide;
        T::Kind kind;
        uint8_t dir;
        bool vertical, thruBlk;
        uint32_t spokes;
        T::Speed speed;
        bool advClick;
        int64_t advTm;
        bool shown;
    } cases[] = {
        {1, T::Fade, 0, false, false, 4, T::Medium, true, -1, true},
        {2, T::Fade, 0, false, true, 4, T::Fast, true, -1, true},
        {3, T::Cut, 0, false, true, 4, T::Slow, true, -1, true},
        {4, T::Wipe, 1, false, false, 4, T::Fast, true, -1, true},
        {5, T::Wipe, 0, false, false, 4, T::Slow, true, -1, true},
        {6, T::Push, 2, false, false, 4, T::Fast, true, -1, true},
        {9, T::Cover, 5, false, false, 4, T::Fast, true, -1, true},
        {10, T::Pull, 3, false, false, 4, T::Fast, true, -1, true},
        {11, T::RandomBar, 1, false, false, 4, T::Fast, true, -1, true},
        {13, T::Split, 1, true, false, 4, T::Fast, true, -1, true},
        {14, T::Blinds, 1, false, false, 4, T::Fast, true, -1, true},
        {20, T::Wheel, 0, false, false, 3, T::Fast, true, -1, true},
        {21, T::Zoom, 1, false, false, 4, T::Fast, true, -1, true},
        {23, T::Strips, 7, false, false, 4, T::Fast, true, -1, true},
        {24, T::Random, 0, false, false, 4, T::Fast, true, -1, true},
        {26, T::Fade, 0, false, false, 4, T::Fast, false, 3000, true},
        {27, T::None, 0, false, false, 4, T::Fast, true, 1500, true},
        {28, T::Push, 3, false, false, 4, T::Medium, true, -1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.slide);
        const PZX_Engine::PZX_Slide& slide = deck.presentation.slides.Get(c.slide - 1);
        ASSERT_TRUE(slide.transition);
        const T& t = *slide.transition;
        EXPECT_EQ(c.kind, t.kind);
        EXPECT_EQ(c.dir, t.dir);
        EXPECT_EQ(c.vertical, t.vertical);
        EXPECT_EQ(c.thruBlk, t.thruBlk);
        EXPECT_EQ(c.spokes, t.spokes);
        EXPECT_EQ(c.speed, t.speed);
        EXPECT_EQ(c.advClick, t.advClick);
        EXPECT_EQ(c.advTm, t.advTm);
        EXPECT_EQ(c.shown, slide.show);
    }
    // The masters' and layouts' own transitions are not read.
    ReadDeck plain(kTests + "data/masters-4x3.pptx");
    ASSERT_EQ(5u, plain.presentation.slides.GetCount());
    ASSERT_TRUE(plain.presentation.slides.Get(4).transition);
    EXPECT_EQ(T::None, plain.presentation.slides.Get(4).transition->kind);
    EXPECT_EQ(T::Slow, plain.presentation.slides.Get(4).transition->speed);
}

// A box's click (make_click_decks.py): the show's jumps by the .ppt's
// numbers, a web address and a jump to a slide by their relationships'
// targets (the slide's part, which the slide names as its own).
TEST(PptXArchive, ShapesClickActions)
{
    const std::string dir = zvtest::makeTempDir("pptxclicks");
    const std::string path = dir + "/clicks.pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_click_decks.py", kTests + "data/masters-4x3.pptx",
                                     path}));
    ReadDeck deck(path);
    ASSERT_EQ(5u, deck.presentation.slides.GetCount());
    const struct
    {
        const char* target;
        uint8_t jump;
    } cases[] = {{"", 6}, {"ppt/slides/slide3.xml", 0}, {"", 2}, {"", 1}, {"https://example.org/page", 0}};
    for (unsigned int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const PZX_Engine::PZX_Slide& slide = deck.presentation.slides.Get(i);
        ASSERT_TRUE(slide.spTree);
        ASSERT_EQ(1u, slide.spTree->children.GetCount());
        const PZX_Engine::PZX_Shape* box = dynamic_cast<const PZX_Engine::PZX_Shape*>(&slide.spTree->children.Get(0));
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(cases[i].target, ToUtf8(box->nvProps.cNvPr.clickTarget));
        EXPECT_EQ(cases[i].jump, box->nvProps.cNvPr.clickJump);
        EXPECT_EQ("ppt/slides/slide" + std::to_string(i + 1) + ".xml", ToUtf8(slide.part));
    }
}

// The main sequence of a slide's timing (make_animation_deck.py): each
// effect's shape, paragraph, class, preset, subtype, start and delay in the
// order they play; the groups around the effects and their behaviours are
// not kept.
TEST(PptXArchive, SlidesMainSequenceEffects)
{
    const std::string dir = zvtest::makeTempDir("pptxanimations");
    const std::string path = dir + "/animations.pptx";
    ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, kTests + "make_animation_deck.py", kTests + "data/masters-4x3.pptx",
                                     path}));
    ReadDeck deck(path);
    ASSERT_EQ(5u, deck.presentation.slides.GetCount());
    typedef PZX_Engine::PZX_Animation A;
    const struct
    {
        unsigned int slide;
        uint32_t shape;
        int32_t paragraph;
        A::Class presetClass;
        uint32_t preset, subtype;
        A::Start start;
        uint32_t delay;
    } cases[] = {
        {1, 82, -1, A::Entrance, 10, 0, A::OnClick, 0},
        {1, 90, -1, A::Entrance, 2, 8, A::AfterPrevious, 500},
        {1, 91, -1, A::Entrance, 22, 4, A::WithPrevious, 0},
        {1, 92, -1, A::Entrance, 1, 0, A::OnClick, 0},
        {2, 83, 0, A::Entrance, 22, 4, A::OnClick, 0},
        {2, 83, 1, A::Entrance, 22, 4, A::OnClick, 0},
        {2, 83, 2, A::Entrance, 22, 4, A::OnClick, 0},
        {3, 84, -1, A::Exit, 10, 0, A::OnClick, 0},
        {3, 93, -1, A::Emphasis, 8, 0, A::OnClick, 0},
        {3, 94, -1, A::Entrance, 2, 4, A::OnClick, 0},
    };
    std::vector<std::vector<A>> bySlide(5);
    for (const auto& c : cases)
    {
        A a;
        a.shapeId = c.shape, a.paragraph = c.paragraph, a.presetClass = c.presetClass, a.preset = c.preset;
        a.subtype = c.subtype, a.start = c.start, a.delay = c.delay;
        bySlide[c.slide - 1].push_back(a);
    }
    for (unsigned int s = 0; s < 5; ++s)
    {
        SCOPED_TRACE(s + 1);
        const std::vector<A>& got = deck.presentation.slides.Get(s).animations;
        if (s == 3)
        {
            // Eleven entrances, each on a click.
            EXPECT_EQ(11u, got.size());
            continue;
        }
        ASSERT_EQ(bySlide[s].size(), got.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(i);
            const A& want = bySlide[s][i];
            EXPECT_EQ(want.shapeId, got[i].shapeId);
            EXPECT_EQ(want.paragraph, got[i].paragraph);
            EXPECT_EQ(want.presetClass, got[i].presetClass);
            EXPECT_EQ(want.preset, got[i].preset);
            EXPECT_EQ(want.subtype, got[i].subtype);
            EXPECT_EQ(want.start, got[i].start);
            EXPECT_EQ(want.delay, got[i].delay);
        }
    }
}

// A comments part that cannot be read leaves its slide without comments and
// says so; the other slide keeps its own. Authors that cannot be read leave
// the comments without names.
TEST(PptXArchive, DamagedCommentsPartsCostOnlyTheirComments)
{
    const std::string dir = zvtest::makeTempDir("pptxcomments");
    const char* const ns = "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    const struct
    {
        const char* name;
        const char* member;
        std::string text; // empty: the member is left out
        const char* warning;
        size_t firstSlide; // comments left on the first slide
    } cases[] = {
        {"malformed", "ppt/comments/comment1.xml", "<p:cmLst " + std::string(ns) + "><p:cm",
         "comments /ppt/comments/comment1.xml of /ppt/slides/slide1.xml ignored: 1", 0},
        {"no-index", "ppt/comments/comment1.xml",
         "<p:cmLst " + std::string(ns) + "><p:cm authorId=\"0\"><p:pos x=\"1\" y=\"2\"/><p:text>t</p:text></p:cm></p:cmLst>",
         "comments /ppt/comments/comment1.xml of /ppt/slides/slide1.xml ignored: 1003", 0},
        {"missing", "ppt/comments/comment1.xml", "",
         "comments /ppt/comments/comment1.xml of /ppt/slides/slide1.xml ignored: 27649", 0},
        {"authors", "ppt/commentAuthors.xml", "<p:cmAuthorLst " + std::string(ns) + "><p:cmAuthor id=\"1\"/></p:cmAuthorLst>",
         "comment authors /ppt/commentAuthors.xml ignored: 1003", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string deckPath = dir + "/" + c.name + ".pptx";
        const std::string script =
            "import sys, zipfile\n"
            "src, dst, member, text = sys.argv[1:5]\n"
            "with zipfile.ZipFile(src) as i, zipfile.ZipFile(dst, 'w', zipfile.ZIP_DEFLATED) as o:\n"
            "    for e in i.infolist():\n"
            "        if e.filename != member:\n"
            "            o.writestr(e, i.read(e.filename))\n"
            "        elif text:\n"
            "            o.writestr(e, text.encode())\n";
        ASSERT_EQ(0, zvtest::runCommand({ZV_PYTHON, "-c", script, kTests + "data/comments.pptx", deckPath, c.member,
                                         c.text}));
        ReadDeck deck(deckPath);
        ASSERT_EQ(1u, deck.warnings.size());
        EXPECT_EQ(c.warning, deck.warnings[0]);
        ASSERT_EQ(2u, deck.presentation.slides.GetCount());
        ASSERT_EQ(c.firstSlide, deck.presentation.slides.Get(0).comments.size());
        ASSERT_EQ(1u, deck.presentation.slides.Get(1).comments.size());
        const bool named = std::string(c.name) != "authors";
        EXPECT_EQ(named ? "Ann Example" : "", ToUtf8(deck.presentation.slides.Get(1).comments[0].author));
        EXPECT_EQ("On the second slide", ToUtf8(deck.presentation.slides.Get(1).comments[0].text));
    }
}

} // namespace pptx_archive_test
