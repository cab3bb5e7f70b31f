/*
 * Keeps one picture's properties and its two OfficeArt roots as owned objects: each setter deletes
 * what it replaces, and a change of CP or story is passed on to the properties held at that
 * moment.
 */
#include "formats/word/WrdPicture.h"

#include "formats/officeart/EshBSE.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdPictureProperties.h"
#include "foundation/base/CsException.h"

WrdPicture::WrdPicture()
    : m_cp(-1), m_textType(eMainText), m_pictureProperties(nullptr), m_pictureGlobals(nullptr), m_pictureBlob(nullptr)
{
}

WrdPicture::~WrdPicture()
{
    delete m_pictureGlobals;
    delete m_pictureBlob;
    delete m_pictureProperties;
}

void WrdPicture::setCP(int32_t cp)
{
    m_cp = cp;
    // Properties attached later are not brought in line, so the CP has to be set again after
    // attaching them if both must agree.
    if (m_pictureProperties)
        m_pictureProperties->cp = cp;
}

void WrdPicture::setTextType(TextTypeEnums story)
{
    m_textType = story;
    if (m_pictureProperties)
        m_pictureProperties->textType = story;
}

void WrdPicture::setWrdPictureProperties(WrdPictureProperties* properties)
{
    // Setting the object already held must do nothing, or the delete below would leave the member
    // pointing at freed memory.
    if (properties == m_pictureProperties)
        return;
    delete m_pictureProperties;
    m_pictureProperties = properties;
}

WrdPictureProperties* WrdPicture::releaseWrdPictureProperties()
{
    WrdPictureProperties* properties = m_pictureProperties;
    // Ownership passes to the caller; clearing the member keeps the destructor and the next setter
    // from deleting the object.
    m_pictureProperties = nullptr;
    return properties;
}

void WrdPicture::setPictureGlobals(WrdEshRoot* root)
{
    if (root == m_pictureGlobals)
        return;
    delete m_pictureGlobals;
    m_pictureGlobals = root;
}

void WrdPicture::setPictureBlob(WrdEshRoot* root)
{
    if (root == m_pictureBlob)
        return;
    delete m_pictureBlob;
    m_pictureBlob = root;
}

int32_t WrdPicture::getSize() const
{
    if (!m_pictureProperties)
        throw CsException(1004);
    return m_pictureProperties->dataSize;
}

EshObject* WrdPicture::getShape() const
{
    if (!m_pictureGlobals)
        throw CsException(1004);
    return m_pictureGlobals->getChild(0);
}

void WrdPicture::setOffset(int32_t offset)
{
    if (!m_pictureBlob)
        throw CsException(1004);
    // An empty root, or a first child of another type, makes the cast give null, and the offset is
    // then dropped without an error.
    if (EshBSE* entry = dynamic_cast<EshBSE*>(m_pictureBlob->getChild(0)))
        entry->setFoDelay(static_cast<uint32_t>(offset));
}

WrdPictureFilename* WrdPictureFilename::clone() const
{
    WrdPictureFilename* made = new WrdPictureFilename();
    made->name = name;
    return made;
}

WrdPictureBinary* WrdPictureBinary::clone() const
{
    WrdPictureBinary* made = new WrdPictureBinary();
    made->data = data;
    return made;
}
