#pragma once
// The floating shapes of a document read from another format (a package's
// text boxes, floating pictures and shapes drawn from their own properties)
// written into a new .doc as Word keeps
// them: each shape's anchor character (8) in its story, its file shape
// address in the story's shape table, its OfficeArt shape in the story's
// drawing (a picture's blip in the drawing group's blip store), and a text
// box's paragraphs in the text-box story of the main text or of the
// headers. The new .doc writer calls the operations in the writer's order.
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engines/wordprocessing/filters/WordSubStories.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/engine/zvstring.h"
#include "formats/word/WrdFileInformationBlock.h"

class WrdBookmarkTable;
class WrdWriter;
class EshDrawingShapes;
struct WrdAddedShape;

namespace ORX {
namespace SCEngine {

struct SC_FloatingPicture;
class WordShapeAddress;

class WordShapeWriter
{
public:
    explicit WordShapeWriter(Scribent_DOM& document);
    ~WordShapeWriter();
    WordShapeWriter(const WordShapeWriter&) = delete;
    WordShapeWriter& operator=(const WordShapeWriter&) = delete;

    // Takes the shapes of both stories at their present offsets: the
    // pictures whose bytes can be read and the boxes that hold text. Taken
    // again after characters went before them, the same shapes come at
    // their new offsets.
    // Without headers, the headers' shapes are left out.
    void Collect(bool headers = true);
    // The anchors collected in the story: characters a save keeps (they are
    // no special characters to drop) and writes as the anchor character.
    const std::set<uint32_t>& Anchors(Story_t story) const { return m_anchors[story ? 1 : 0]; }
    bool HasShapes() const { return !m_shapes[0].empty() || !m_shapes[1].empty(); }

    // The text-box story of the story's boxes (text type 6 for the main
    // text, 7 for the headers): each box's paragraphs in turn, then one
    // closing mark. Nothing when the story has no box.
    void WriteTextBoxText(WrdWriter& writer, Story_t story);
    void WriteTextBoxCharacterRuns(WrdWriter& writer, Story_t story);
    void WriteTextBoxParagraphRuns(WrdWriter& writer, Story_t story);
    // The pictures in the text of that text-box story's boxes, after the
    // stories' own pictures.
    void WriteTextBoxPictures(WrdWriter& writer, Story_t story);
    // The field table of that text-box story: its boxes' fields.
    void WriteTextBoxFields(WrdWriter& writer, Story_t story);
    // The bookmarks in the boxes' texts, into the document's bookmark table
    // at their places in the text-box stories.
    void AddBookmarks(WrdBookmarkTable& table) const;
    // The sub-story table of that text-box story (its boxes and the closing
    // empty sub-story) and its break table.
    void WriteTextBoxStories(WrdWriter& writer, Story_t story);
    // The drawing group (the pictures' blips) and a drawing per story that
    // has shapes.
    void WriteDrawing(WrdWriter& writer);
    // The story's file shape addresses.
    void WriteShapeAddresses(WrdWriter& writer, Story_t story);
    // The story's floating pictures as shapes to add to the drawing a save
    // copies from the .doc the document was read from (the shapes the
    // document floats that no drawing of that file holds): each shape, its
    // blip store entry and its address; the writer gives their ids.
    std::vector<WrdAddedShape> AddedShapes(Story_t story) const;
    // The story's floating pictures that drawing holds already: each one's
    // offset and its anchor's cp in that file.
    std::vector<std::pair<uint32_t, uint32_t>> SavedShapes(Story_t story) const;

    // A shape of a story: its anchor, its place, and what it shows.
    struct Shape
    {
        uint32_t cp = 0;
        uint32_t shapeId = 0;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        // As a floating picture's: 0 margin, 1 page, 2 column or paragraph,
        // 3 character or line.
        int32_t horizontal = 0, vertical = 0;
        // Placed against its area in place of an offset (SC_ShapeAlign; 0
        // by offset): the rectangle then holds the place the alignment
        // gives, for a reader that only reads the address.
        int32_t alignAcross = 0, alignDown = 0;
        int32_t wrapMode = 2, wrapKind = 0;
        bool behindText = false;
        // A picture (its blip store entry, from 1; 0 none read) or a box.
        const SC_FloatingPicture* picture = nullptr;
        uint32_t blip = 0;
        // A picture's colour adjustments.
        EshPictureColours colours;
        // A picture's name and alternative text (empty: none).
        ORX::zvstring name, description;
        WordShapeAddress* box = nullptr;
        // A box without text that is a drawn shape (or group): its own
        // drawing, written as it stands there under new ids (its members'
        // after its own up to lastId), its picture fills' pictures from
        // blip store entry firstFillBlip on.
        const EshDrawingShapes* drawing = nullptr;
        uint32_t lastId = 0;
        uint32_t firstFillBlip = 0;
        // A floating picture the .doc it was saved to holds among its
        // shapes already (its run keyed by its character there): that cp.
        uint32_t savedCp = 0xFFFFFFFFu;
        // A box's text-box sub-story (from 0) and its text.
        uint32_t story = 0;
        Scribent_DOM* textDocument = nullptr;
        uint32_t textStart = 0, textEnd = 0;
    };

private:
    // The pieces of the text-box story of the story's boxes.
    std::vector<WordSubStoryPiece> BoxPieces(Story_t story) const;
    // An aligned shape's rectangle at the place its alignment gives it on
    // the page of the section its anchor cp stands in.
    void PlaceAlignedSides(uint32_t cp, Shape& shape) const;
    static TextTypeEnums BoxTextType(Story_t story) { return story ? eHeaderTextBoxText : eTextBoxText; }

    Scribent_DOM& m_document;
    std::vector<Shape> m_shapes[2];
    std::set<uint32_t> m_anchors[2];
    uint32_t m_firstId[2] = {0, 0};
};

} // namespace SCEngine
} // namespace ORX
