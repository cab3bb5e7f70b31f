#pragma once
#include <cstdint>
#include <vector>

#include "foundation/engine/Smart_ptr.h"
#include "foundation/engine/zvstring.h"

class EshBSE;
class EshShape;
class WrdPicture;
struct EshPictureColours;

namespace ORX {
namespace SCEngine {

class SC_Border;

// Builds or edits one Word picture record around picture bytes: the picture
// properties (goal size, scaling, borders), the picture-frame shape with its
// cropping, and the blip store entry that holds the bytes.
class WrdPictureHelper
{
public:
    // A new Word picture held as an OfficeArt shape, owned by the builder.
    WrdPictureHelper();
    // Wraps an existing picture without owning it.
    explicit WrdPictureHelper(WrdPicture& picture);
    ~WrdPictureHelper();
    WrdPictureHelper(const WrdPictureHelper&) = delete;
    WrdPictureHelper& operator=(const WrdPictureHelper&) = delete;

    // The picture, no longer held by the builder.
    WrdPicture* releaseWrdPicture();
    WrdPicture* getWrdPicture() const { return m_picture; }

    // 15 twips a pixel.
    void setWidthInPixels(int32_t n) { setWidthInTwips(n * 15); }
    void setHeightInPixels(int32_t n) { setHeightInTwips(n * 15); }
    void setWidthInTwips(int32_t n);
    void setHeightInTwips(int32_t n);
    int32_t getWidthInTwips() const;
    int32_t getHeightInTwips() const;
    // Thousandths.
    void setScaleFactorX(int32_t n);
    void setScaleFactorY(int32_t n);

    // 16.16 fractions of each side; 0 when the shape has none.
    int32_t getCropLeft() const;
    int32_t getCropTop() const;
    int32_t getCropRight() const;
    int32_t getCropBottom() const;
    void setCropLeft(int32_t n);
    void setCropTop(int32_t n);
    void setCropRight(int32_t n);
    void setCropBottom(int32_t n);

    // The colour adjustments of the picture-frame shape (contrast,
    // brightness, greys, black and white); the defaults where it has none.
    EshPictureColours getColours() const;
    void setColours(const EshPictureColours& colours);

    ORX::Smart_ptr<SC_Border> getLeftBorder() const;
    ORX::Smart_ptr<SC_Border> getTopBorder() const;
    ORX::Smart_ptr<SC_Border> getRightBorder() const;
    ORX::Smart_ptr<SC_Border> getBottomBorder() const;
    void setLeftBorder(const SC_Border& border);
    void setTopBorder(const SC_Border& border);
    void setRightBorder(const SC_Border& border);
    void setBottomBorder(const SC_Border& border);
    void copyBordersTo(WrdPictureHelper& other) const;

    // Makes the picture's blob hold a copy of the n bytes of kind (2 EMF,
    // 3 WMF, 4 PICT, 5 JPEG, 6 PNG, 7 DIB) in a blip store entry; other
    // kinds leave the blob without an entry. A metafile is stored deflated
    // with bounds (0, 0, width, height) in pixels and its size in EMU. The total size becomes n plus the header size.
    void setBlipData(const unsigned char* bytes, int32_t n, int32_t kind, int32_t width = 0, int32_t height = 0);
    // A new blip store entry holding a copy of the n bytes of kind, stored as
    // setBlipData stores them, owned by the caller; null for other kinds.
    static EshBSE* NewBlipStoreEntry(const unsigned char* bytes, int32_t n, int32_t kind, int32_t width = 0,
                                     int32_t height = 0);
    int32_t getBlipSize() const { return m_blipSize; }
    int32_t getBlipType() const { return m_blipType; }

    // The picture's name and alternative text, kept on its frame shape
    // where Word keeps them; empty when it has none.
    ORX::zvstring getName() const;
    ORX::zvstring getDescription() const;
    void setName(const ORX::zvstring& name);
    void setDescription(const ORX::zvstring& description);
    void copyNamesTo(WrdPictureHelper& other) const;

    const ORX::zvstring& getID() const { return m_id; }
    void setID(const ORX::zvstring& id) { m_id = id; }

private:
    ORX::Smart_ptr<SC_Border> border(int side) const;
    void setBorder(int side, const SC_Border& border);
    void setCrop(uint16_t id, int32_t n);
    int32_t crop(uint16_t id) const;
    ORX::zvstring text(uint32_t id) const;
    void setText(uint32_t id, const ORX::zvstring& text);

    bool m_ownsPicture;
    WrdPicture* m_picture;
    int32_t m_blipSize;
    int32_t m_blipType;
    EshShape* m_shape;
    ORX::zvstring m_id;
};

} // namespace SCEngine
} // namespace ORX
