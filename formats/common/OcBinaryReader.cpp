#include "formats/common/OcBinaryReader.h"

#include "formats/common/OcMark.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <vector>

// The OfficeArt record reader comes with the OfficeArt binary reader; until
// it is part of the build, the operations that need it throw 1003.
#if __has_include("formats/officeart/EshBinaryReader.h")
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBinaryReader.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshObjectFactory.h"
#include "formats/officeart/EshRoot.h"
#define OC_HAVE_ESH_READER 1
#else
#define OC_HAVE_ESH_READER 0
#endif

OcBinaryReader::~OcBinaryReader() {}

const unsigned short* OcBinaryReader::getDualStorageName()
{
    return nullptr;
}

EshBinaryReader* OcBinaryReader::eshReader() const
{
    EshBinaryReader* reader = const_cast<OcBinaryReader*>(this)->getEshReader();
    if (!reader || !OC_HAVE_ESH_READER)
        throw CsException(1003);
    return reader;
}

#if OC_HAVE_ESH_READER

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

void OcBinaryReader::loadBlip(EshBSE& bse, SsrwOOStream* delayStream)
{
    if (bse.getRef() == 0 || bse.getFoDelay() == 0xFFFFFFFFu)
        return;
    if (!delayStream)
        throw CsException(1004);
    delayStream->seek(static_cast<int32_t>(bse.getFoDelay()), STG_START);
    EshObjectFactory* factory = getEshObjectFactory();
    std::unique_ptr<EshBinaryReader> reader(new EshBinaryReader());
    reader->setObjectFactory(factory);
    try
    {
        reader->start(delayStream);
    }
    catch (const CsException& e)
    {
        // Too little data or no OfficeArt record there: this picture only is lost.
        if (e.m_code == 7009)
            return;
        throw;
    }
    EshRoot root;
    reader->read(root);
    if (root.getNumChildren() == 0 || !factory)
        return;
    // Only a picture record is taken from the delay stream.
    const uint16_t type = root.getChildType(0);
    if (type < 0xF01A || type > 0xF01F)
        return;
    std::unique_ptr<EshObject> object(factory->createObject(type, root.getChildVersion(0) & 0xFF));
    EshBlip* blip = dynamic_cast<EshBlip*>(object.get());
    if (!blip)
        return;
    reader->read(*object);
    object.release();
    bse.takeBlip(blip);
    bse.setFoDelay(0xFFFFFFFFu);
    reader->finish();
}

#else

void OcBinaryReader::mark(OcMark* mark) const
{
    if (!mark)
        throw CsException(1004);
    eshReader();
}

void OcBinaryReader::seek(const OcMark* mark)
{
    if (!mark)
        throw CsException(1004);
    eshReader();
}

void OcBinaryReader::seek(const EshContainer&, uint32_t)
{
    eshReader();
}

void OcBinaryReader::seek(const EshRoot&, uint32_t)
{
    eshReader();
}

void OcBinaryReader::read(EshRoot&)
{
    eshReader();
}

void OcBinaryReader::read(EshObject&)
{
    eshReader();
}

void OcBinaryReader::loadBlip(EshBSE&, SsrwOOStream*)
{
    throw CsException(1003);
}

#endif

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
