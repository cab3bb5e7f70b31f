#pragma once
// One picture of a document (its CP and story, header values and the two
// OfficeArt roots of its shape and its blip), and the blocks that may follow
// a picture header: a file name or old-style picture bytes.
#include "formats/storage/OcBinaryData.h"
#include "formats/word/WrdFileInformationBlock.h"
#include "formats/word/WrdObject.h"
#include "foundation/base/CsString.h"

#include <cstdint>

class EshObject;
class WrdEshRoot;
class WrdPictureProperties;

class WrdPicture : public WrdObject
{
public:
    WrdPicture();
    ~WrdPicture() override;

    int32_t getCP() const { return m_cp; }
    // Also the properties' cp when there are properties.
    void setCP(int32_t cp);
    TextTypeEnums getTextType() const { return m_textType; }
    void setTextType(TextTypeEnums story);

    WrdPictureProperties* getWrdPictureProperties() const { return m_pictureProperties; }
    // Deletes the previous properties and owns these (their cp and story stay).
    void setWrdPictureProperties(WrdPictureProperties* properties);
    WrdPictureProperties* releaseWrdPictureProperties();
    WrdEshRoot* getPictureGlobals() const { return m_pictureGlobals; }
    void setPictureGlobals(WrdEshRoot* root);
    WrdEshRoot* getPictureBlob() const { return m_pictureBlob; }
    void setPictureBlob(WrdEshRoot* root);

    // The data size of the properties (1004 without properties).
    int32_t getSize() const;
    // The first object of the globals root, or null (1004 without a root).
    EshObject* getShape() const;
    // Sets the delay offset of the blob's first blip store entry, when there
    // is one (1004 without a blob root).
    void setOffset(int32_t offset);

private:
    WrdPicture(const WrdPicture&) = delete;
    WrdPicture& operator=(const WrdPicture&) = delete;

    int32_t m_cp;
    TextTypeEnums m_textType;
    WrdPictureProperties* m_pictureProperties;
    WrdEshRoot* m_pictureGlobals;
    WrdEshRoot* m_pictureBlob;
};

// The file name that follows a header of mapping mode 102.
class WrdPictureFilename : public WrdObject
{
public:
    virtual WrdPictureFilename* clone() const;
    CsString name;
};

// Picture bytes after the header that the model does not interpret.
class WrdPictureBinary : public WrdObject
{
public:
    virtual WrdPictureBinary* clone() const;
    OcBinaryData data;
};
