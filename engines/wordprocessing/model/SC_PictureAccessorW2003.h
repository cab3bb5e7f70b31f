#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engines/wordprocessing/model/SC_PictureAccessor.h"
#include "engines/wordprocessing/model/SC_PictureAccessorKey.h"
#include "engines/wordprocessing/model/SC_PictureData.h"
#include "formats/word/WrdFileInformationBlock.h"

class EshBSE;
class WrdBinaryReader;
class WrdPictureProperties;
class WrdPictureReader;
class WrdReader;

namespace ORX {
namespace SCEngine {

// The key of a picture of the opened .doc file: the position of its
// character in its Word story, as read.
class SC_PictureAccessorKeyW2003 : public SC_PictureAccessorKey
{
public:
    SC_PictureAccessorKeyW2003(uint32_t cp, TextTypeEnums textType) : m_cp(cp), m_textType(textType) {}
    bool isValid() const override { return true; }
    bool visit(const SC_PictureAccessorKeyVisitor& visitor) const override { return visitor.visitW2003(*this); }
    uint32_t getCP() const { return m_cp; }
    TextTypeEnums getTextType() const { return m_textType; }

private:
    uint32_t m_cp;
    TextTypeEnums m_textType;
};

// Picture bytes with their kind and size, owning a copy of the bytes.
class SC_PictureDataW2003 : public SC_PictureData
{
public:
    // Copies count bytes (none when data is null or count is not positive).
    SC_PictureDataW2003(const unsigned char* data, int32_t count, int32_t width, int32_t height, int32_t blipType,
                        int32_t uncompressedSize);
    void reset() override;
    int32_t getBlipType() const override { return m_blipType; }
    uint32_t getNumBytes() override { return m_count < 0 ? 0 : static_cast<uint32_t>(m_count); }
    uint32_t getWidth() override { return static_cast<uint32_t>(m_width); }
    uint32_t getHeight() override { return static_cast<uint32_t>(m_height); }
    const unsigned char* getData() override { return m_data.empty() ? nullptr : m_data.data(); }
    uint32_t getUncompSize() override { return static_cast<uint32_t>(m_uncompressedSize); }

private:
    std::vector<unsigned char> m_data;
    int32_t m_count;
    int32_t m_width;
    int32_t m_height;
    int32_t m_uncompressedSize;
    int32_t m_blipType;
};

// Reads the pictures of a .doc file on demand, by character position.
class SC_PictureAccessorW2003 : public SC_PictureAccessor, public SC_PictureAccessorKeyVisitor
{
public:
    // Starts a reader of its own on the file, with the password (UTF-16,
    // closed by 0; null for none). The accessor works on its own handle of
    // the file, so the caller may close its own; CsException(1) when the
    // file does not open. The walk over the file's character runs that links
    // picture characters to their data waits for the first picture asked
    // for: an accessor installed after a load or a save that nobody reads a
    // picture through costs no walk.
    SC_PictureAccessorW2003(FILE* file, const unsigned short* password);
    // Borrows the reader, which must outlive the accessor.
    explicit SC_PictureAccessorW2003(WrdReader& reader);
    ~SC_PictureAccessorW2003() override;
    SC_PictureAccessorW2003(const SC_PictureAccessorW2003&) = delete;
    SC_PictureAccessorW2003& operator=(const SC_PictureAccessorW2003&) = delete;

    bool isAcceptable(const SC_PictureAccessorKey& key) const override { return key.visit(*this); }
    bool visitW2003(const SC_PictureAccessorKeyW2003&) const override { return true; }
    std::unique_ptr<WrdPicture> createWrdPicture(const SC_PictureAccessorKey& key, bool flag) override;
    std::unique_ptr<SC_Picture> readPicture(const SC_PictureAccessorKey& key) override;
    ORX::Smart_ptr<SC_PictureData> readPictureData(const SC_PictureAccessorKey& key) override;
    // A bitmap takes the frame's size at 15 twips a pixel.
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

    // The picture data of a Word picture read with its blip: the bytes of a
    // metafile blip (a PICT's WMF or EMF alternative preferred) with its
    // bounds as size, or of a bitmap blip with the goal size ÷ 15 as pixels.
    // Empty without a blip, for other kinds and for impossible sizes.
    static ORX::Smart_ptr<SC_PictureData> PictureDataOf(const WrdPicture& picture);
    // The crop values of the picture's shape (16.16 fractions) as the
    // picture's cropping, when the shape has any.
    static void SetCropping(const WrdPicture& word, SC_Picture& picture);
    // The same for a blip store entry and the picture's properties.
    static ORX::Smart_ptr<SC_PictureData> PictureDataOf(const EshBSE& entry, const WrdPictureProperties& properties);

private:
    struct DrawingPictures;
    // The picture of an anchored shape: its blip index, its cropping as
    // fractions (left, top, right, bottom) and, once used, its data.
    struct AnchoredPicture
    {
        uint32_t shapeId = 0;
        uint32_t blip = 0;
        bool cropped = false;
        double crop[4] = {0, 0, 0, 0};
        EshPictureColours colours;
        ORX::Smart_ptr<SC_PictureData> data;
    };
    // The drawing's picture of the shape anchored just before the picture
    // character of the key, for a character whose own picture has no blip
    // (how LibreOffice stores an as-character picture it keeps as a shape:
    // the anchor, then a placeholder character of the picture's size).
    // Null when there is none.
    const AnchoredPicture* anchoredPicture(const SC_PictureAccessorKeyW2003& key);
    // Reads the drawing's blips, picture shapes and anchors once.
    DrawingPictures& drawingPictures();
    // The drawings of DggInfo read whole into the shapes drawn from their
    // properties; a damaged one gives none.
    void readDrawings(WrdBinaryReader& reader);
    // Walks the character runs of an own reader once, before its first use;
    // a walk that fails leaves the accessor without pictures, as an accessor
    // that could not be made.
    void linkPictures();

    FILE* m_file;
    WrdReader* m_wordReader;
    // The own reader until its runs are walked; null once walked or for a
    // borrowed reader.
    WrdBinaryReader* m_unlinked;
    std::unique_ptr<WrdPictureReader> m_reader;
    std::unique_ptr<DrawingPictures> m_drawing;
};

} // namespace SCEngine
} // namespace ORX
