#pragma once
#include <cstdint>
#include <memory>

#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/officeart/EshShapeImageData.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class WrdPicture;
class EshShape;
class EshContentBase;
class EshObject;
class EshObjectProvider;
template <class T>
class EshIterator;

namespace ORX {
namespace SCEngine {

class SC_Picture;

// Turns a picture accessor key into the picture's layout description, its
// bytes or a Word picture record. An accessor answers a key it does not
// serve with null or an empty pointer.
class SC_PictureAccessor : public ChAutoPointable
{
public:
    virtual std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey& key) = 0;
    virtual ORX::Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey& key) = 0;
    // The flag goes to the Word picture reader.
    virtual std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey& key, bool flag) = 0;
    virtual bool isAcceptable(const SC_PictureAccessorKey& key) const = 0;
    // The picture of the drawing's shape with that id (a shape anchored in
    // a story), for a frame of width x height twips, with its cropping as
    // fractions of each side (left, top, right, bottom; zeros when uncropped).
    // Empty when the accessor knows no such shape or it holds no picture.
    virtual ORX::Smart_ptr<SC_PictureData> readShapePictureData(uint32_t shapeId, int32_t width, int32_t height,
                                                                double crop[4])
    {
        (void)shapeId, (void)width, (void)height, (void)crop;
        return ORX::Smart_ptr<SC_PictureData>();
    }
    // The colour adjustments (contrast, brightness, greys, black and white)
    // of the picture of the key, and of the drawing's shape with that id;
    // none where the accessor knows no such picture.
    virtual EshPictureColours readPictureColours(const SC_PictureAccessorKey& key)
    {
        (void)key;
        return EshPictureColours();
    }
    virtual EshPictureColours readShapePictureColours(uint32_t shapeId)
    {
        (void)shapeId;
        return EshPictureColours();
    }
    // The name and alternative text of the picture of the key, as its frame
    // shape holds them; false (both left empty) where the accessor knows no
    // such picture.
    virtual bool readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name, ORX::zvstring& description)
    {
        (void)key;
        name.clear();
        description.clear();
        return false;
    }
    // What the drawing's shape with that id says it is placed relative to,
    // over what its anchor says: horizontally 0 the margin, 1 the page, 2 the
    // column, 3 the anchor's character; vertically 0 the margin, 1 the page,
    // 2 the anchor's paragraph, 3 its line. -1 where the shape says nothing.
    virtual void readShapeRelations(uint32_t shapeId, int32_t& horizontal, int32_t& vertical)
    {
        (void)shapeId;
        horizontal = vertical = -1;
    }
    // How the drawing's shape with that id is aligned against what its
    // relations name, across and down (SC_ShapeAlign: 0 placed by its
    // offset, 1 start, 2 centre, 3 end, 4 inside, 5 outside).
    virtual void readShapeAlignment(uint32_t shapeId, int32_t& across, int32_t& down)
    {
        (void)shapeId;
        across = down = 0;
    }
    // The room between the edges of the drawing's shape with that id and the
    // text of its text box, twips (left, top, right, bottom): what the shape
    // sets, else 0.1 inch across and 0.05 inch down.
    virtual void readShapeTextInsets(uint32_t shapeId, int32_t insets[4])
    {
        (void)shapeId;
        DefaultTextInsets(insets);
    }
    static void DefaultTextInsets(int32_t insets[4])
    {
        insets[0] = insets[2] = 144;
        insets[1] = insets[3] = 72;
    }
    // The fill and outline of the drawing's shape with that id: colours as
    // 0xRRGGBB, -1 where it has none (no fill, no line, or a fill of a
    // picture or pattern), the line's width in EMUs. Neither where the
    // accessor knows no such shape. With them how its text box takes its
    // text: its text's id (0: none; the text's number from 1 in the high
    // 16 bits, the box's place in the text's chain in the low), the id of
    // the box its text goes on into when it runs out of room (0: none), and
    // whether the shape grows to hold its text (else it keeps its size and
    // what does not fit is not shown), and its distances from the text
    // flowing round it.
    struct ShapeLook
    {
        int32_t fill = -1;
        int32_t line = -1;
        int32_t lineWidth = 0;
        uint32_t textId = 0;
        uint32_t next = 0;
        bool fitToText = false;
        // How its text box's lines run, in quarter turns clockwise from
        // across: 0 across, 1 turned down (top to bottom), 3 turned up
        // (bottom to top).
        int32_t textTurn = 0;
        // Where its text stands down the box: 0 top, 1 middle, 2 bottom.
        int32_t textAnchor = 0;
        // The shape's type (1 rectangle, 2 rounded rectangle, 3 ellipse, 20
        // line, ...; -1 unknown) and whether it is flipped either way.
        int32_t shapeType = -1;
        bool flipH = false;
        bool flipV = false;
        // How far the text flowing round it keeps from its edges (twips:
        // left, top, right, bottom); unset, an eighth of an inch across.
        int32_t wrapDistances[4] = {180, 0, 180, 0};
        // Its name and alternative text (empty: none).
        ORX::zvstring name, description;
    };
    virtual ShapeLook readShapeLook(uint32_t shapeId)
    {
        (void)shapeId;
        return ShapeLook();
    }
    // The drawing's shape with that id when it is drawn through the
    // OfficeArt renderer (an outline, a fill, a group of shapes: not a
    // picture), standing at the top of its drawing: a walk (the caller's)
    // whose children are that shape, and the shape (a group's own). Null for
    // any other. Both live as long as the accessor.
    virtual EshIterator<EshObject>* readDrawnShape(uint32_t shapeId, EshContentBase*& shape)
    {
        (void)shapeId;
        shape = nullptr;
        return nullptr;
    }
    // The OfficeArt renderer's provider (the caller's) of the drawing's
    // pictures by blip index, for the pictures of a drawn group; null when
    // the accessor has none.
    virtual EshObjectProvider* newShapePictures() { return nullptr; }
    // The picture a drawn shape of the drawing fills with (a picture
    // stretched over it, or laid in tiles: tiled set), as stored; null for a
    // shape filled otherwise, or whose picture cannot be read.
    virtual ORX::Smart_ptr<SC_PictureData> readShapeFillPictureData(uint32_t shapeId, bool& tiled)
    {
        (void)shapeId;
        tiled = false;
        return ORX::Smart_ptr<SC_PictureData>();
    }

    // A Word picture record holding the data's bytes (a DIB without its
    // bitmap file header) when flag is set, sized at 15 twips a pixel; null
    // for data without bytes.
    std::unique_ptr<WrdPicture> createWrdPicture(SC_PictureData& data, bool flag);
    // Where the blip's bytes start in the data: past the 14-byte file header
    // of a DIB that begins with "BM" or the 22-byte placeable header of a
    // WMF, else 0.
    static uint32_t BlipDataOffset(SC_PictureData& data);
};

// Serves the keys of pictures the user inserted: the data travels in the key.
class SC_PictureAccessorExternal : public SC_PictureAccessor, public SC_PictureAccessorKeyVisitor
{
public:
    std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey& key) override;
    ORX::Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey& key) override;
    std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey& key, bool flag) override;
    bool isAcceptable(const SC_PictureAccessorKey& key) const override { return key.visit(*this); }
    bool visitExternal(const SC_PictureAccessorKeyExternal&) const override { return true; }

    using SC_PictureAccessor::createWrdPicture;

private:
    // The picture at its natural size with the key's scale.
    std::unique_ptr<WrdPicture> createShownWrdPicture(const SC_PictureAccessorKeyExternal& key, bool flag);
};

// The document's picture access: the accessor of the opened file (embedded,
// may be absent) asked first, then the accessor of inserted pictures.
class SC_PictureAccessorSet : public SC_PictureAccessor
{
public:
    // Takes ownership of embedded (null allowed).
    explicit SC_PictureAccessorSet(SC_PictureAccessor* embedded);
    ~SC_PictureAccessorSet() override;
    SC_PictureAccessorSet(const SC_PictureAccessorSet&) = delete;
    SC_PictureAccessorSet& operator=(const SC_PictureAccessorSet&) = delete;

    std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey& key) override;
    ORX::Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey& key) override;
    std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey& key, bool flag) override;
    bool isAcceptable(const SC_PictureAccessorKey& key) const override { return select(key) != nullptr; }
    // Asks the accessor of the opened file.
    ORX::Smart_ptr<SC_PictureData> readShapePictureData(uint32_t shapeId, int32_t width, int32_t height,
                                                        double crop[4]) override;
    EshPictureColours readPictureColours(const SC_PictureAccessorKey& key) override;
    bool readPictureNames(const SC_PictureAccessorKey& key, ORX::zvstring& name, ORX::zvstring& description) override;
    EshPictureColours readShapePictureColours(uint32_t shapeId) override;
    void readShapeRelations(uint32_t shapeId, int32_t& horizontal, int32_t& vertical) override;
    void readShapeAlignment(uint32_t shapeId, int32_t& across, int32_t& down) override;
    void readShapeTextInsets(uint32_t shapeId, int32_t insets[4]) override;
    ShapeLook readShapeLook(uint32_t shapeId) override;
    EshIterator<EshObject>* readDrawnShape(uint32_t shapeId, EshContentBase*& shape) override;
    EshObjectProvider* newShapePictures() override;
    ORX::Smart_ptr<SC_PictureData> readShapeFillPictureData(uint32_t shapeId, bool& tiled) override;

    using SC_PictureAccessor::createWrdPicture;

    // Gives up the embedded accessor, now owned by the caller.
    SC_PictureAccessor* releaseEmbedded() { return m_embedded.release(); }
    SC_PictureAccessor* embedded() const { return m_embedded.get(); }

private:
    SC_PictureAccessor* select(const SC_PictureAccessorKey& key) const;

    std::unique_ptr<SC_PictureAccessorExternal> m_external;
    std::unique_ptr<SC_PictureAccessor> m_embedded;
};

} // namespace SCEngine
} // namespace ORX
