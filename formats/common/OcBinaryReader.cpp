#include "formats/common/OcBinaryReader.h"

#include "formats/common/OcMark.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRoot.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <vector>

OcBinaryReader::~OcBinaryReader() {}

const unsigned short* OcBinaryReader::getDualStorageName()
{
    return nullptr;
}

EshBinaryReader* OcBinaryReader::eshReader() const
{
    EshBinaryReader* reader = const_cast<OcBinaryReader*>(this)->getEshReader();
    if (!reader)
        throw CsException(1003);
    return reader;
}

void OcBinaryReader::mark(OcMark* mark) const
{
    if (!mark)
        throw CsException(1004);
    eshReader()->mark(mark->m_eshMark);
}

void OcBinaryReader::seek(const OcMark* mark)
{
    if (!mark)
        throw CsException(1004);
    eshReader()->seek(mark->m_eshMark);
}

void OcBinaryReader::seek(const EshContainer& container, uint32_t index)
{
    eshReader()->seek(container, index);
}

void OcBinaryReader::seek(const EshRoot& root, uint32_t index)
{
    eshReader()->seek(root, index);
}

void OcBinaryReader::read(EshRoot& root)
{
    eshReader()->read(root);
}

void OcBinaryReader::read(EshObject& object)
{
    eshReader()->read(object);
}

namespace {

// The picture records a blip store entry may take: EMF, WMF, PICT, JPEG,
// PNG, DIB and CMYK JPEG, as records (not containers).
bool isPictureRecord(const EshHeader& header)
{
    return EshBlip::isPictureRecordType(header.m_recordType) &&
           header.m_version != EshHeader::ContainerVersion;
}

// Only the three picture classes: a format's factory could make something
// else for these types.
bool isPictureObject(EshObject* object)
{
    return dynamic_cast<EshBitmapBlip*>(object) || dynamic_cast<EshDibBlip*>(object) ||
           dynamic_cast<EshMetafileBlip*>(object);
}

} // namespace

void OcBinaryReader::loadBlip(EshBSE& bse, SsrwOOStream* delayStream)
{
    const uint32_t delay = bse.getFoDelay();
    if (bse.getRef() == 0 || delay == 0xFFFFFFFFu)
        return;
    // An entry that holds its picture already keeps it: its delay offset, if
    // any, points into the stream it was read from, not into this one.
    if (bse.getBlip())
        return;
    // No delay stream, or an offset no stream position can reach: the
    // picture is not there and only this picture is lost.
    if (!delayStream || delay > 0x7FFFFFFFu)
        return;
    delayStream->seek(static_cast<int32_t>(delay), STG_START);

    EshObjectFactory* factory = getEshObjectFactory();
    std::unique_ptr<EshBinaryReader> reader(new EshBinaryReader());
    reader->setObjectFactory(factory);
    try
    {
        reader->start(delayStream);
    }
    catch (const CsException& e)
    {
        // Too little data or no OfficeArt record there (past the stream's
        // end, too short for its length, not an OfficeArt type).
        if (e.m_code == 7009)
            return;
        throw;
    }
    // Only a picture record is taken from the delay stream; anything else
    // leaves the entry unchanged, before it is read as a drawing record.
    if (!isPictureRecord(reader->getNextHeader()))
        return;
    EshRoot root;
    reader->read(root);
    if (root.getNumChildren() == 0)
        return;
    const EshObjectFactory plain;
    const EshObjectFactory& make = factory ? *factory : plain;
    std::unique_ptr<EshObject> object(make.createObject(root.getChildType(0), root.getChildVersion(0)));
    if (!isPictureObject(object.get()))
        return;
    reader->read(*object);
    bse.takeBlip(static_cast<EshBlip*>(object.release()));
    bse.setFoDelay(0xFFFFFFFFu);
    reader->finish();
}

// ---- Macro storages ----------------------------------------------------------

namespace {

// Frees a child-information array on every way out.
struct ChildInfos
{
    SsrwOOStgInfo* infos = nullptr;
    int count = 0;
    ~ChildInfos() { delete[] infos; }
};

void copyName(SsrwOOStgInfo& info, CsString& name)
{
    name.append(info.getWcsName());
}

} // namespace

void OcBinaryReader::readMacros(OcMacros& m, SsrwOOStorage* source)
{
    if (!source)
        throw CsException(1004);
    m.setRoot(nullptr);
    m.setRoot(new OcMacros::OcStorage());
    readMacroStorage(m.m_pRoot, source);
}

void OcBinaryReader::readMacroStorage(OcMacros::OcStorage* node, SsrwOOStorage* source)
{
    if (!node || !source)
        throw CsException(1004);
    ChildInfos children;
    source->getChildrenInfo(&children.infos, &children.count);
    for (int i = 0; i < children.count; ++i)
    {
        SsrwOOStgInfo& info = children.infos[i];
        const unsigned short* name = info.getWcsName();
        if (info.getType() == 0)
        {
            std::unique_ptr<SsrwOOStorage> storage(source->openStorage(name));
            std::unique_ptr<OcMacros::OcStorage> owned(new OcMacros::OcStorage());
            copyName(info, owned->m_name);
            node->m_children.push_back(owned.get());
            OcMacros::OcStorage* child = owned.release();
            readMacroStorage(child, storage.get());
            storage->close(true);
        }
        else if (info.getType() == 1)
        {
            std::unique_ptr<SsrwOOStgStream> stream(source->openStream(name));
            // Read in pieces up to the listed size: only bytes that are there
            // are ever allocated.
            std::vector<unsigned char> bytes;
            const uint32_t listed = info.getSize();
            const uint32_t piece = 65536;
            while (bytes.size() < listed)
            {
                const size_t at = bytes.size();
                uint32_t want = listed - static_cast<uint32_t>(at) < piece ? listed - static_cast<uint32_t>(at) : piece;
                bytes.resize(at + want);
                uint32_t got = want;
                stream->read(bytes.data() + at, &got);
                bytes.resize(at + got);
                if (got < want)
                    break;
            }
            std::unique_ptr<OcMacros::OcStream> owned(new OcMacros::OcStream());
            copyName(info, owned->m_name);
            node->m_children.push_back(owned.get());
            OcMacros::OcStream* child = owned.release();
            if (!bytes.empty())
                child->m_data.copyBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
            stream->close(true);
        }
    }
}
