// The slide renderer's drawing order as a recording drawing device sees it:
// render.ppt's backgrounds, master shapes, slide objects, field texts and
// comment markers, each named by its colour or text, for whole slides,
// bands, single objects, headers and footers and comments; and the search
// of programmable tags.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engines/presentation/model/PZ_MasterSlide.h"
#include "engines/presentation/model/PZ_Slide.h"
#include "engines/presentation/objects/Comment.h"
#include "engines/presentation/renderer/PptRenderer.h"
#include "engines/presentation/renderer/PptSlideIterators.h"
#include "engines/presentation/renderer/tests/RendererTestSupport.h"
#include "formats/metafile/MfGdiDeviceContext.h"
#include "formats/metafile/tests/RecordingDriver.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptProgBinaryTag.h"
#include "formats/powerpoint/PptSlideAtoms.h"

namespace ppt_renderer_edge_test {

using namespace ORX::PZEngine;
using namespace ORX::PZEngine::Renderer;

// Answers every picture lookup with null, so drawings made with it show shapes and texts but
// depend on no stored picture.
class EdgeNoPictures : public EshObjectProvider
{
public:
    MfGdiRasterBitmap* retrieveBitmapFromBlip(MfGdiIDeviceDriver&, uint32_t, MfGdiRasterBitmap::Orientation,
                                              EshBlipTypeEnums&) override
    {
        return nullptr;
    }
};

// What render.fodp paints, by colour (fill, else line).
const std::map<std::string, std::string> kEdgeColours = {
    {"#FFEAF2F8", "bg Default"}, {"#FFFDEBD0", "bg Second"}, {"#FFD5F5E3", "bg slide 4"},
    {"#FF2E86C1", "band"},       {"#00CA6F1E", "ring"},      {"#FFC0392B", "red"},
    {"#FF27AE60", "green"},      {"#FF8E44AD", "purple"},    {"#FFF9E79F", "yellow box"},
    {"#FF729FCF", "field box"},  {"#FFFFFF00", "marker"},
};

// The named steps of a recorded drawing: each shape drawn by its fill (or
// line) colour when render.fodp uses it, each text flowed by its first
// paragraph.
std::vector<std::string> edgeSteps(const std::string& log)
{
    std::vector<std::string> steps;
    std::istringstream lines(log);
    // The last brush and pen carry over from line to line, because the log names colours where
    // they are created and not where a shape is drawn.
    std::string line, brush, pen;
    while (std::getline(lines, line))
    {
        // A line without arguments, such as "EndFlow", has no space: find gives npos and op
        // becomes the whole line. The size check on the next statement then keeps substr from
        // starting past the end, which would throw.
        const std::string op = line.substr(0, line.find(' '));
        const std::string args = line.size() > op.size() ? line.substr(op.size() + 1) : "";
        // A null brush empties the fill so that the line colour can name the shape. From pen
        // arguments such as "8192 1 #FF000000 {}" the nine characters from '#' are kept; arguments
        // of four characters or fewer leave no colour.
        if (op == "CreateSolidBrush")
            brush = args;
        else if (op == "CreateNullBrush")
            brush.clear();
        else if (op == "CreatePen")
            pen = args.size() > 4 ? args.substr(args.find('#'), 9) : "";
        else if (op == "Rectangle" || op == "RoundRect" || op == "ellipse" || op == "StrokeAndFillPath" ||
                 op == "FillPath" || op == "StrokePath" || op == "Polygon" || op == "PolyPolygon")
        {
            // The fill wins when both colours are known. The pen is also tried when the brush has
            // a colour the table does not list, not just when there is no brush.
            auto named = kEdgeColours.find(brush);
            if (named == kEdgeColours.end())
                named = kEdgeColours.find(pen);
            // A shape of unlisted colours leaves no step, so a colour newly used in the drawing
            // goes unnoticed by these tests until kEdgeColours names it.
            if (named != kEdgeColours.end())
                steps.push_back(named->second);
        }
        else if (op == "Flow")
        {
            // Strips the quotes the log puts around the text: an empty text is logged as two
            // quotes, comes out as "" here and becomes the step ''.
            std::string text = args.substr(1, args.size() - 2);
            text = text.substr(0, text.find("\\u000D"));
            steps.push_back("'" + text + "'");
        }
    }
    return steps;
}

// render.ppt in the model, its renderer, and the drawings made through a
// recording device.
struct EdgeDocument
{
    EdgeDocument()
        : ppt(renderertest::kRendererData + "render.ppt"), presentation(ppt.presentation()),
          renderer(pictures, ppt.factory(), presentation)
    {
        // Done before any drawing because rows change the document atom through the renderer's
        // cache before they draw for the first time.
        renderer.ensureInitialized();
    }

    // Slides are numbered from 1 here and from 0 in the presentation; 0 would wrap round to a huge
    // index.
    PZ_Slide& slide(uint32_t number) { return *presentation.Slide(number - 1); }
    // Gives the live atom, not a copy: a flag changed through it holds for the later drawings of
    // the same EdgeDocument.
    PptSlideAtom& atom(uint32_t number) { return *dynamic_cast<PptSlideAtom*>(slide(number).GetSlideAtom()); }
    PptDocumentAtom& documentAtom() { return *renderer.getCache().getDocumentAtom()->getObject(); }

    // The steps of one drawing; the log is kept.
    std::vector<std::string> draw(const std::function<void(MfGdiIDeviceDriver&, MfGdiDeviceContext&)>& how)
    {
        // Device and log are new for each drawing while the renderer stays, so the steps belong to
        // one drawing but slide number, caches and settings carry over, which several rows rely
        // on.
        RecordingDriver driver;
        MfGdiDeviceContext dc;
        dc.Init(driver);
        renderer.getEshRenderer().setFrame(CsRect<int32_t>(0, 0, 5760, 4320));
        how(driver, dc);
        // Kept because the steps drop all coordinates; a row that checks a position searches this
        // text after its drawing.
        log = driver.joined();
        return edgeSteps(log);
    }
    std::vector<std::string> whole(uint32_t number)
    {
        return draw([&](MfGdiIDeviceDriver& d, MfGdiDeviceContext& dc) {
            renderer.renderSlide(d, dc, slide(number), nullptr);
        });
    }
    // The index counts objects from 0. With below set, background and master come first, then the
    // objects before the index; otherwise just the objects after it are drawn. An index at or past
    // the object count gives no objects either way, even with below set.
    std::vector<std::string> band(uint32_t number, uint32_t index, bool below)
    {
        return draw([&](MfGdiIDeviceDriver& d, MfGdiDeviceContext& dc) {
            renderer.renderSlidePart(d, dc, slide(number), nullptr, index, below);
        });
    }
    // A comment object with the initials (null: none) and the atom (index
    // negative: none).
    static PZ_Object* comment(const char* initials, int index, int32_t x = 1000, int32_t y = 1000)
    {
        PptCommentContainer* container = new PptCommentContainer;
        Comment* object = new Comment(*container);
        if (initials)
        {
            PptCString* text = new PptCString;
            // Instance 2 marks the string as the author's initials; in the PowerPoint format the
            // author's name and the comment text are strings of the same type with other
            // instances.
            text->setInstance(2);
            text->m_text.append(initials);
            renderertest::add(*object, text);
        }
        if (index >= 0)
        {
            PptCommentAtom* atom = new PptCommentAtom;
            // The number follows the initials in the marker's label: "C" with index 1 reads C1.
            atom->m_index = static_cast<uint32_t>(index);
            atom->m_anchor = CsPoint<int32_t>(x, y);
            renderertest::add(*object, atom);
        }
        return object;
    }
    // A slide over the Default master that the presentation does not list,
    // without headers and footers of its own.
    ORX::Smart_ptr<PZ_Slide> loose()
    {
        // Never appended to the presentation, so looking for its position fails. It must outlive
        // the drawing, which gets it by reference.
        ORX::Smart_ptr<PZ_Slide> slide(PZ_Slide::NewL());
        // A copy of slide 2's atom brings the same master and follow flags, and later changes to
        // either atom leave the other alone.
        slide->SetSlideAtom(new PptSlideAtom(atom(2)));
        slide->SetPersistRef(999);
        return slide;
    }
    std::vector<std::string> whole(PZ_Slide& slide)
    {
        return draw([&](MfGdiIDeviceDriver& d, MfGdiDeviceContext& dc) { renderer.renderSlide(d, dc, slide, nullptr); });
    }
    void clear(uint32_t number)
    {
        // Children move down when the first is deleted, so index 0 is deleted until the count,
        // asked anew each time, is zero. The slide's background is not among them and is still
        // drawn.
        while (slide(number).NumChildren() != 0)
            slide(number).DeleteChild(0);
    }

    // The order of these members matters: they are initialised as declared, presentation comes out
    // of ppt, and the renderer is built from pictures, ppt and presentation. Destruction runs the
    // other way, so the renderer goes first.
    EdgeNoPictures pictures;
    renderertest::LoadedPpt ppt;
    PZ_Presentation& presentation;
    PptRenderer renderer;
    std::string log;
};

typedef std::vector<std::string> EdgeSteps;

// The fields of the Default master as render.fodp sets them, for slide n.
EdgeSteps edgeFields(const char* number)
{
    // Date, footer, number: each field paints its box before its text.
    return {"field box", "'15/03/2009'", "field box", "'Render footer'", "field box", std::string("'") + number + "'"};
}

EdgeSteps edgeJoin(std::initializer_list<EdgeSteps> parts)
{
    EdgeSteps all;
    for (const EdgeSteps& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each row may change its document, then returns what was drawn, with slide numbers or counts
// mixed in as text and "/" between drawings, so that a single comparison checks order and state
// together.
TEST(PptRendererEdgeCases, DrawingOrderOfSlidesBandsAndObjects)
{
    const EdgeSteps defaultMaster = {"bg Default", "band"}, secondMaster = {"bg Second", "ring"};
    const EdgeSteps slide1 = {"'A centred title'", "'Subtitle line'"};
    // The bullet is expected as the log spells it, escaped and in front of its paragraph's text.
    const EdgeSteps slide2 = {"'Bullets and spacing'", "'\\u2022 First point'"};
    // Object 1 accounts for green and one purple: the bands around index 1 are expected to give
    // red below and the other purple above.
    const EdgeSteps slide4 = {"bg slide 4", "red", "green", "purple", "purple"};
    struct Row
    {
        const char* name;
        std::function<EdgeSteps(EdgeDocument&)> run;
        EdgeSteps expected;
    } rows[] = {
        {"a slide following its master's background gets the master's, its own is not drawn",
         [](EdgeDocument& d) { return d.whole(2); }, edgeJoin({defaultMaster, edgeFields("2"), slide2})},
        {"a slide with its own background and master objects off: nothing of its master",
         [](EdgeDocument& d) { return d.whole(4); }, slide4},
        {"master objects off: no master shape, the master's placeholders cached all the same",
         [](EdgeDocument& d) {
             // Takes away the band and the fields but not the master's background, which has a
             // follow flag of its own.
             d.atom(2).m_followMasterObjects = false;
             EdgeSteps steps = d.whole(2);
             steps.push_back("cached " + std::to_string(d.renderer.getCache().getMasterPlaceholderCount()));
             return steps;
         },
         // The Default master's title, body, date, footer and number.
         edgeJoin({{"bg Default"}, slide2, {"cached 5"}})},
        {"slide numbers: the third slide is 3 from 1, 2 from 0; a slide not in the list counts as the slide count",
         [](EdgeDocument& d) {
             // The number is the position from 0 plus the first slide number: 2 + 1 = 3, then 2 +
             // 0 = 2. The unlisted slide takes the count of four as its position: 4 + 1 = 5. No
             // reset is needed after changing the first number.
             EdgeSteps steps;
             d.documentAtom().m_firstSlideNumber = 1;
             d.whole(3);
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             d.documentAtom().m_firstSlideNumber = 0;
             d.whole(3);
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             d.documentAtom().m_firstSlideNumber = 1;
             ORX::Smart_ptr<PZ_Slide> loose = d.loose();
             const EdgeSteps drawn = d.whole(*loose);
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             steps.insert(steps.end(), drawn.begin(), drawn.end());
             return steps;
         },
         // The loose slide has no headers and footers of its own: the
         // document's show an empty date and footer and no number.
         edgeJoin({{"3", "2", "5"}, defaultMaster, {"field box", "''", "field box", "''"}})},
        {"a band above and a single object keep the number of the last slide or band below",
         [](EdgeDocument& d) {
             // Slides 4 and 3 are used in between so that a wrongly updated number would read 4 or
             // 3 instead of 2. The last band, below on slide 1, does set it, as its number field
             // shows.
             EdgeSteps steps;
             d.whole(2);
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             d.band(4, 0, false);
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             d.draw([&](MfGdiIDeviceDriver& driver, MfGdiDeviceContext& dc) {
                 d.renderer.renderObject(driver, dc, *d.slide(3).GetChild(0), d.slide(3), false);
             });
             steps.push_back(std::to_string(d.renderer.getSlideNumber()));
             const EdgeSteps below = d.band(1, 1, true);
             steps.insert(steps.end(), below.begin(), below.end());
             return steps;
         },
         edgeJoin({{"2", "2", "2"}, defaultMaster, edgeFields("1"), {"'A centred title'"}})},
        {"a band of index 0 below: background and master only",
         [](EdgeDocument& d) { return d.band(3, 0, true); }, secondMaster},
        {"a band never draws the object at its index",
         [](EdgeDocument& d) { return edgeJoin({d.band(4, 1, true), {"/"}, d.band(4, 1, false)}); },
         {"bg slide 4", "red", "/", "purple"}},
        {"a band at or past the object count draws no object",
         [](EdgeDocument& d) { return edgeJoin({d.band(4, 3, true), {"/"}, d.band(4, 3, false)}); },
         {"bg slide 4", "/"}},
        {"a slide without objects: background and master only",
         [](EdgeDocument& d) {
             // Slide 3 still shows the Second master's background and ring, slide 4 just its own
             // background.
             d.clear(3);
             d.clear(4);
             return edgeJoin({d.whole(3), {"/"}, d.whole(4)});
         },
         edgeJoin({secondMaster, {"/", "bg slide 4"}})},
        {"objects A, comment 1, B, comment 2 are drawn A, B, 1, 2",
         [](EdgeDocument& d) {
             // Index 1 puts the first comment between red and the rest, so a renderer drawing
             // strictly in child order would give its marker second.
             d.slide(4).InsertChild(*EdgeDocument::comment("C", 1), 1);
             d.slide(4).AppendChild(*EdgeDocument::comment("C", 2));
             return d.whole(4);
         },
         edgeJoin({slide4, {"marker", "'C1'", "marker", "'C2'"}})},
        {"a slide of comments only draws them all in order",
         [](EdgeDocument& d) {
             // Numbers 7 and 8 differ from the positions, showing that the label takes the atom's
             // number and does not count comments.
             d.clear(4);
             d.slide(4).AppendChild(*EdgeDocument::comment("X", 7));
             d.slide(4).AppendChild(*EdgeDocument::comment("Y", 8));
             return d.whole(4);
         },
         {"bg slide 4", "marker", "'X7'", "marker", "'Y8'"}},
        {"comments off draw no marker; a comment without initials, atom or both draws nothing",
         [](EdgeDocument& d) {
             // Of these four just the last has both initials and atom, so a single marker is
             // expected.
             d.slide(4).AppendChild(*EdgeDocument::comment(nullptr, -1));
             d.slide(4).AppendChild(*EdgeDocument::comment(nullptr, 1));
             d.slide(4).AppendChild(*EdgeDocument::comment("NO", -1));
             d.slide(4).AppendChild(*EdgeDocument::comment("AB", 3, 1000, 1500));
             EdgeSteps steps = d.whole(4);
             // AB3: 300 units wide, 200 high at the anchor.
             steps.push_back(d.log.find("Rectangle 1000 1500 1300 1700\n") != std::string::npos ? "box" : "no box");
             // Takes effect on the next drawing without a reset.
             d.renderer.setRenderComments(false);
             steps.push_back("/");
             const EdgeSteps off = d.whole(4);
             steps.insert(steps.end(), off.begin(), off.end());
             return steps;
         },
         edgeJoin({slide4, {"marker", "'AB3'", "box", "/"}, slide4})},
        {"without any headers and footers the master's date and footer are drawn, not its number",
         [](EdgeDocument& d) {
             // Runs from the last child down, since deleting while counting up would skip the
             // child that moves into the gap; the test before the decrement stops the unsigned
             // index at 0.
             PZ_Object& document = *d.presentation.GetDocument();
             for (uint32_t i = document.NumChildren(); i-- > 0;)
                 if (document.GetChild(i)->GetShapeType() == 0x0FD9)
                     document.DeleteChild(i);
             d.slide(2).SetHeadersFooters(nullptr);
             // The renderer was initialised before these removals, so it has to read the document
             // anew.
             d.renderer.reset();
             return d.whole(2);
         },
         edgeJoin({defaultMaster, {"field box", "''", "field box", "''"}, slide2})},
        {"a slide's own headers and footers decide; the next slide without uses the document's again",
         [](EdgeDocument& d) {
             // Turning off the footer removes its box as well as its text; date and number stay.
             // The cast to a reference throws if the child is of another type, so the row cannot
             // go on with a wrong atom.
             PZ_Object* own = d.slide(2).GetHeadersFooters();
             dynamic_cast<PptHeadersFootersAtom&>(*own->GetChildByType(0x0FDA)->getEshObject()).m_hasFooter = false;
             ORX::Smart_ptr<PZ_Slide> loose = d.loose();
             return edgeJoin({d.whole(2), {"/"}, d.whole(*loose)});
         },
         edgeJoin({defaultMaster, {"field box", "'15/03/2009'", "field box", "'2'"}, slide2, {"/"}, defaultMaster,
                   {"field box", "''", "field box", "''"}})},
        {"omitting title placeholders hides the master's fields over a title slide only",
         [](EdgeDocument& d) {
             // Slide 1 is the title slide: it loses the three fields but keeps the master's
             // background and band.
             d.documentAtom().m_omitTitlePlace = 1;
             return edgeJoin({d.whole(1), {"/"}, d.whole(2)});
         },
         edgeJoin({defaultMaster, slide1, {"/"}, defaultMaster, edgeFields("2"), slide2})},
        {"after a reset the font collection is read again",
         [](EdgeDocument& d) {
             EdgeSteps steps;
             // Draws once so that the fonts are loaded before they are counted; the row then
             // compares differences, whatever number of fonts the file itself brings.
             d.whole(2);
             const uint32_t before = d.renderer.getFlowLayout().getFontCount();
             PZ_Object* environment = d.presentation.GetDocument()->GetChildByType(0x03F2);
             PZ_Object* fonts = environment ? environment->GetChildByType(0x07D5) : nullptr;
             // Returns a step that cannot equal the expected ones, so a missing collection shows
             // as a readable mismatch and not as a null dereference.
             if (!fonts)
                 return EdgeSteps{"no font collection"};
             renderertest::add(*fonts, new PptFontEntityAtom);
             // The added font is not seen yet, hence "+0"; the drawing after the reset gives "+1".
             d.whole(2);
             steps.push_back("+" + std::to_string(d.renderer.getFlowLayout().getFontCount() - before));
             d.renderer.reset();
             d.whole(2);
             steps.push_back("+" + std::to_string(d.renderer.getFlowLayout().getFontCount() - before));
             return steps;
         },
         {"+0", "+1"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new document for each row, because rows delete objects, change atoms and switch
        // settings.
        EdgeDocument document;
        EXPECT_EQ(row.expected, row.run(document));
    }
}

// Programmable binary tags among a record's children: of two with one name
// the first found; a tag without a name string never matches; one whose
// string is empty matches the empty name only.
TEST(PptRendererEdgeCases, ProgrammableTagsByName)
{
    std::unique_ptr<PZ_Object> owner(renderertest::object(new PptContainer(0xF011)));
    renderertest::add(*owner, new PptAtom(0x0FBA, 0)); // not a tag list
    // The first of two tag lists; "Bee" stands in the second alone, so finding it shows that the
    // search goes on past the first list.
    PZ_Object* list = renderertest::add(*owner, new PptContainer(0x1388));
    // A null name adds no string at all, while "" adds an empty one. The record itself is returned
    // because results are compared by address.
    const auto tag = [&](PZ_Object& in, const char* name) {
        PZ_Object* made = renderertest::add(in, new PptProgBinaryTag);
        if (name)
        {
            PptCString* text = new PptCString;
            text->m_text.append(name);
            renderertest::add(*made, text);
        }
        return made->getEshObject();
    };
    // Placed before the tag with the empty string: if a missing string counted as empty, the
    // search for "" would stop here and return the wrong record.
    EshObject* unnamed = tag(*list, nullptr);
    EshObject* first = tag(*list, "A");
    EshObject* empty = tag(*list, "");
    PZ_Object* second = renderertest::add(*owner, new PptContainer(0x1388));
    // Its address is not kept, as the search for "A" must stop at the one in the first list.
    tag(*second, "A");
    EshObject* b = tag(*second, "Bee");
    // "Be" and "Beer" are one character shorter and longer than "Bee", so a comparison of
    // beginnings would fail here.
    const std::pair<const char*, EshObject*> rows[] = {
        {"A", first}, {"", empty}, {"Bee", b}, {"Be", nullptr}, {"Beer", nullptr}, {"C", nullptr}};
    (void)unnamed;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.first);
        CsString name;
        name.append(row.first);
        // The search gets a bare pointer without a length, so the end must be marked by a zero;
        // for the empty name the zero is all there is.
        name.append(static_cast<unsigned short>(0));
        PptShapeEshObjectIterator on(owner.get());
        // The search hands back an iterator that the caller has to delete, or null when nothing
        // matches.
        std::unique_ptr<EshIterator<EshObject>> found(findProgBinaryTag(on, 0, name.m_pBuffer));
        EXPECT_EQ(row.second, found ? found->getObject() : nullptr);
    }
}

} // namespace ppt_renderer_edge_test
