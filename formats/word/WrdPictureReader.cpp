/*
 * Fills a picture in the order its parts lie in the stream: header, file name for mode 102, shape,
 * then blip. Each read continues where the one before it stopped, so the steps cannot be reordered
 * or skipped. The reader is either owned or borrowed, depending on the constructor used.
 */
#include "formats/word/WrdPictureReader.h"

#include "formats/officeart/EshBSE.h"
#include "formats/word/WrdEshRoot.h"
#include "formats/word/WrdEshShape.h"
#include "formats/word/WrdObjectFactory.h"
#include "formats/word/WrdPicture.h"
#include "formats/word/WrdPictureProperties.h"
#include "formats/word/WrdReader.h"
#include "foundation/base/CsException.h"

#include <memory>

WrdPictureReader::WrdPictureReader(WrdReader* reader) : m_reader(reader), m_owns(true) {}

WrdPictureReader::WrdPictureReader(WrdReader& reader) : m_reader(&reader), m_owns(false) {}

WrdPictureReader::~WrdPictureReader()
{
    if (m_owns)
        delete m_reader;
}

void WrdPictureReader::read(WrdPicture& picture, bool withBlip)
{
    if (!m_reader)
        throw CsException(1004);
    WrdObjectFactory factory;
    std::unique_ptr<WrdPictureProperties> properties(
        static_cast<WrdPictureProperties*>(factory.createObject(eWrdPictureProperties)));
    if (!properties)
        throw CsException(1004);
    // CP and story tell the reader which picture is meant, so they are set before the header is
    // read.
    properties->cp = picture.getCP();
    properties->textType = picture.getTextType();
    m_reader->read(*properties);
    // The mode is saved first because the unique_ptr is empty after the release below.
    const int32_t mode = properties->mappingMode;
    picture.setWrdPictureProperties(properties.release());
    if (mode != 100 && mode != 102)
        return;
    if (mode == 102) {
        // Reading the name moves past it.
        WrdPictureFilename name;
        m_reader->read(name);
    }
    std::unique_ptr<WrdEshRoot> globals(new WrdEshRoot());
    globals->setEshType(eEshPictureShape);
    m_reader->read(*globals);
    // Reading a root can change its type, so the type is set again afterwards.
    globals->setEshType(eEshPictureShape);
    std::unique_ptr<WrdEshShape> shape(new WrdEshShape());
    m_reader->read(*shape);
    globals->addChild(shape.release(), false);

    std::unique_ptr<WrdEshRoot> blob;
    if (withBlip) {
        blob.reset(new WrdEshRoot());
        blob->setEshType(eEshPictureBlips);
        m_reader->read(*blob);
        blob->setEshType(eEshPictureBlips);
        // A blob root without children is still handed to the picture, as an empty root.
        if (blob->getNumChildren() != 0) {
            std::unique_ptr<EshBSE> entry(new EshBSE());
            m_reader->read(*entry);
            blob->addChild(entry.release(), false);
        }
    }
    // The roots are replaced only after every read has succeeded; until then the picture keeps its
    // old ones.
    picture.setPictureGlobals(globals.release());
    picture.setPictureBlob(blob.release());
}
