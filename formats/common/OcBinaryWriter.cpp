/*
 * Carries over into the storage being written what the source holds beside the writer's own
 * streams, and adds macro storages and the mail envelope. copyUninteresting leads into
 * copyChildren, which sends streams through copySummaryStream, where save times or hyperlinks may
 * be put in, and sends storages through the recursive copyStorage. The hyperlinks are shared
 * state: setSummaryHyperlinks has to run before the copy, and a flag records whether they reached
 * a stream, so that writeMissingDocumentSummary knows whether to create one. All top-level output
 * of copyUninteresting goes to root(), which throws until getRootStorage supplies a storage.
 */
#include "formats/common/OcBinaryWriter.h"

#include "formats/common/OcBinaryReader.h"
#include "formats/common/OcRecordWriter.h"
#include "formats/common/OcSaveTimes.h"
#include "formats/common/OcSummaryHyperlinks.h"
#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgInfo.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/SsrwOOStorage.h"
#include "foundation/base/ChWideText.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const uint32_t kCopyPiece = 4000;

// Closes (errors ignored) and deletes on every way out.
template <class T>
struct Closing
{
    // Takes ownership of p, which may be null.
    explicit Closing(T* p) : p(p) {}
    ~Closing()
    {
        if (p)
        {
            p->close(true);
            delete p;
        }
    }
    // Closes with errors reported, then deletes.
    void closeNow()
    {
        // p is cleared before the close so that the destructor does not close a second time. owner
        // deletes the object even when close throws.
        T* q = p;
        p = nullptr;
        std::unique_ptr<T> owner(q);
        q->close(false);
    }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    T* p;
};

// The summary information set, whatever the first character of its name.
bool isSummaryStream(SsrwOOStgInfo& info)
{
    const char* name = info.getName();
    // Type 1 is a stream. The stream's own first character is put before the fixed text, so in
    // effect only the rest of the name is compared.
    return info.getType() == 1 && name && name[0] && info.isNamed((std::string(1, name[0]) + "SummaryInformation").c_str());
}

// The document summary set, whatever the first character of its name.
bool isDocumentSummaryStream(SsrwOOStgInfo& info)
{
    const char* name = info.getName();
    return info.getType() == 1 && name && name[0] &&
           info.isNamed((std::string(1, name[0]) + "DocumentSummaryInformation").c_str());
}

void writeAll(SsrwOOStream& to, const std::vector<unsigned char>& bytes)
{
    // write takes the wanted size and reports the written one through the same variable, so a
    // short write shows up as a difference afterwards. An empty vector is not written at all and
    // passes the check with 0.
    uint32_t written = static_cast<uint32_t>(bytes.size());
    if (written != 0)
        to.write(bytes.data(), &written);
    if (written != bytes.size())
        throw CsException(1);
}

// A set larger than this is copied as it is, without the times of the save.
const uint32_t kLargestStampedSet = 16u << 20;

// Copies n bytes of a summary information set with the times of this save
// in it: the time it was saved, and the time it was created where it has
// none. A set that cannot be read as one is copied as it is.
void copyWithSaveTimes(SsrwOOStream& to, SsrwOOStream& from, uint32_t n)
{
    std::vector<unsigned char> bytes(n);
    uint32_t count = n;
    if (n != 0)
        from.read(bytes.data(), &count);
    // read may deliver less than was asked for; without the cut the set would end in zero bytes
    // that were never in the source.
    bytes.resize(count);
    OcStampSaveTimes(bytes, OcSaveTimeNow());
    // The size is taken only now, because the stamping works on the vector itself.
    uint32_t written = static_cast<uint32_t>(bytes.size());
    if (written != 0)
        to.write(bytes.data(), &written);
    if (written != bytes.size())
        throw CsException(1);
}

} // namespace

OcBinaryWriter::~OcBinaryWriter()
{
    freeScratch();
    delete[] m_pChildren;
}

// There is no storage at this level, so root() throws 1004 unless a derived class supplies one.
SsrwOORootStorage* OcBinaryWriter::getRootStorage()
{
    return nullptr;
}

SsrwOORootStorage& OcBinaryWriter::root()
{
    SsrwOORootStorage* r = getRootStorage();
    if (!r)
        throw CsException(1004);
    return *r;
}

// Can be called repeatedly: the pointer is nulled, and deleting null does nothing. Both copyStream
// and the destructor count on that.
void OcBinaryWriter::freeScratch()
{
    delete[] m_pScratch;
    m_pScratch = nullptr;
}

// Copies n bytes from the current positions of both streams, through a buffer held in a member.
// The buffer is freed on success and on failure alike.
void OcBinaryWriter::copyStream(SsrwOOStream& to, SsrwOOStream& from, uint32_t n)
{
    if (n == 0)
        return;
    freeScratch();
    m_pScratch = new unsigned char[kCopyPiece];
    try
    {
        uint32_t left = n;
        // The test is > and not >=, so the piece after the loop has between 1 and 4000 bytes: 8000
        // goes as 4000 and 4000, 10000 as 4000, 4000 and 2000.
        while (left > kCopyPiece)
        {
            uint32_t count = kCopyPiece;
            from.read(m_pScratch, &count);
            // count now holds what read reported, so no more than that is written.
            to.write(m_pScratch, &count);
            left -= kCopyPiece;
        }
        uint32_t count = left;
        from.read(m_pScratch, &count);
        to.write(m_pScratch, &count);
    }
    catch (...)
    {
        freeScratch();
        throw;
    }
    freeScratch();
}

// Copies everything below from into to, to any depth, and finally the class id of from itself. It
// leaves to and from open for the caller to close.
void OcBinaryWriter::copyStorage(SsrwOOStorage& to, SsrwOOStorage& from)
{
    // The children of this level; the caller's array is put back afterwards.
    struct Level
    {
        // The recursion uses the same member for its array. Without saving and restoring it, a
        // nested call would replace the array that info and name of the outer loop still point
        // into.
        explicit Level(SsrwOOStgInfo*& field) : field(field), saved(field) { field = nullptr; }
        ~Level()
        {
            delete[] field;
            field = saved;
        }
        SsrwOOStgInfo*& field;
        SsrwOOStgInfo* saved;
    } level(m_pChildren);

    int count = 0;
    from.getChildrenInfo(&m_pChildren, &count);
    for (int i = 0; i < count; ++i)
    {
        SsrwOOStgInfo& info = m_pChildren[i];
        const unsigned short* name = info.getWcsName();
        _SsrwOO_GUID clsid;
        if (info.getType() == 1)
        {
            // Locals are destroyed in reverse, so after an exception old is closed before created.
            Closing<SsrwOOStgStream> created(to.createStream(name));
            Closing<SsrwOOStgStream> old(from.openStream(name));
            copyStream(*created, *old, old->getBytesAvailableToRead());
            std::unique_ptr<SsrwOOStgInfo> oldInfo(old->getInfo());
            if (oldInfo)
            {
                oldInfo->getCLSID(&clsid);
                // The class id has to be set while the new stream is still open, thus before
                // closeNow.
                created->setClass(&clsid);
            }
            created.closeNow();
            old.closeNow();
        }
        else
        {
            Closing<SsrwOOStorage> created(to.createStorage(name));
            Closing<SsrwOOStorage> old(from.openStorage(name));
            copyStorage(*created, *old);
            std::unique_ptr<SsrwOOStgInfo> oldInfo(old->getInfo());
            if (oldInfo)
            {
                oldInfo->getCLSID(&clsid);
                created->setClass(&clsid);
            }
            created.closeNow();
            old.closeNow();
        }
    }
    // copyChildren sets no class id itself, so for a storage it copies the id is carried over
    // here.
    std::unique_ptr<SsrwOOStgInfo> fromInfo(from.getInfo());
    if (fromInfo)
    {
        _SsrwOO_GUID clsid;
        fromInfo->getCLSID(&clsid);
        to.setClass(&clsid);
    }
}

// keep is a list of names ended by null, or null for none. The names in it are the ones not
// copied, because the writer provides those members itself.
void OcBinaryWriter::copyUninteresting(const unsigned short** keep, OcBinaryReader& source)
{
    SsrwOORootStorage* from = source.getRootStorage();
    if (!from)
        return;
    // A document read from a dual storage (a newer format's copy of the
    // document beside an older one at the root) is written at the root. The
    // storage is not copied: every reader would read its stale copy instead
    // of what was written. Its other members (the summary streams the
    // properties were read from) come to the root in place of the root's
    // own of the same names.
    const unsigned short* dual = source.getDualStorageName();
    if (dual && from->findChild(dual) == 0)
    {
        Closing<SsrwOOStorage> storage(from->openStorage(dual));
        SsrwOOStgInfo* infos = nullptr;
        int count = 0;
        storage->getChildrenInfo(&infos, &count);
        std::unique_ptr<SsrwOOStgInfo[]> held(infos);
        // Names to leave out at the root. With keep {A} and a dual storage D holding S and T, the
        // root copy skips A, D, S and T; the second copy then brings S and T from D to the root.
        // Without the names of S and T here, both copies would create them.
        std::vector<const unsigned short*> rootKeep;
        for (const unsigned short* const* k = keep; k && *k; ++k)
            rootKeep.push_back(*k);
        rootKeep.push_back(dual);
        // These pointers lead into infos, which held keeps alive until both copies are done.
        for (int i = 0; i < count; ++i)
            rootKeep.push_back(infos[i].getWcsName());
        // copyChildren finds the end of the list by this null.
        rootKeep.push_back(nullptr);
        copyChildren(*from, rootKeep.data());
        copyChildren(*storage, keep);
        storage.closeNow();
        return;
    }
    copyChildren(*from, keep);
    // Only after the copy is it known whether the source had a document summary that took the
    // links.
    writeMissingDocumentSummary();
}

// Call this before the copying starts, since the streams are changed as they pass through. An
// empty list is not the same as no call: the document summary then still goes through
// OcSetSummaryHyperlinks instead of being copied directly.
void OcBinaryWriter::setSummaryHyperlinks(const std::vector<OcSummaryHyperlink>& links, bool add)
{
    m_summaryLinks.reset(new std::vector<OcSummaryHyperlink>(links));
    // A new list has not been written anywhere yet, whatever became of the one before.
    m_summaryLinksWritten = false;
    m_addSummaryLinks = add;
}

// Chooses by name and size: the summary set gets the save times, the document summary gets the
// links, and everything else, sets above 16 MB included, is copied in pieces by copyStream.
void OcBinaryWriter::copySummaryStream(SsrwOOStream& to, SsrwOOStream& from, SsrwOOStgInfo& info, uint32_t n)
{
    if (m_stampSaveTimes && isSummaryStream(info) && n <= kLargestStampedSet)
        copyWithSaveTimes(to, from, n);
    else if (m_summaryLinks && isDocumentSummaryStream(info) && n <= kLargestStampedSet)
    {
        // A set that cannot be changed safely is copied as it is.
        std::vector<unsigned char> bytes(n);
        uint32_t count = n;
        if (n != 0)
            from.read(bytes.data(), &count);
        bytes.resize(count);
        OcSetSummaryHyperlinks(bytes, *m_summaryLinks, m_addSummaryLinks);
        writeAll(to, bytes);
        // Set even if the links left the bytes unchanged. The stream exists now, and
        // writeMissingDocumentSummary must not create another of the same name.
        m_summaryLinksWritten = true;
    }
    else
        copyStream(to, from, n);
}

void OcBinaryWriter::writeMissingDocumentSummary()
{
    // A new stream is worth creating only when links are to be added and there are some; an empty
    // list has nothing to put into it.
    if (!m_summaryLinks || m_summaryLinksWritten || !m_addSummaryLinks || m_summaryLinks->empty())
        return;
    std::vector<unsigned char> bytes;
    // Starts from empty bytes, so the whole set is built here. On false no stream is created.
    if (!OcSetSummaryHyperlinks(bytes, *m_summaryLinks))
        return;
    // The name is spelled out in 16-bit units with the character 5 in front, as document summary
    // streams are named by convention.
    static const unsigned short kName[] = {5,   'D', 'o', 'c', 'u', 'm', 'e', 'n', 't', 'S', 'u', 'm', 'm', 'a',
                                           'r', 'y', 'I', 'n', 'f', 'o', 'r', 'm', 'a', 't', 'i', 'o', 'n', 0};
    Closing<SsrwOOStgStream> created(root().createStream(kName));
    writeAll(*created, bytes);
    created.closeNow();
    m_summaryLinksWritten = true;
}

// Copies the direct members of from to the root being written, leaving out the names in keep.
void OcBinaryWriter::copyChildren(SsrwOOStorage& from, const unsigned short* const* keep)
{
    SsrwOORootStorage& to = root();
    SsrwOOStgInfo* infos = nullptr;
    int count = 0;
    from.getChildrenInfo(&infos, &count);
    std::unique_ptr<SsrwOOStgInfo[]> held(infos);
    // In name order, so that the copy does not depend on the order in
    // which the source's directory happens to list its entries.
    std::vector<int> order(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = i;
    // Sorts indices and not the entries themselves, so the array that held owns stays as it was
    // delivered.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return _ChWcscmp(infos[a].getWcsName(), infos[b].getWcsName()) < 0; });
    for (int i : order)
    {
        SsrwOOStgInfo& info = infos[i];
        const unsigned short* name = info.getWcsName();
        bool kept = false;
        // The loop ends at the first match, at the closing null, or at once when keep itself is
        // null.
        for (const unsigned short* const* k = keep; k && *k && !kept; ++k)
            kept = info.isNamed(*k);
        if (kept)
            continue;
        // Type 0 is a storage; every other type is opened as a stream.
        if (info.getType() != 0)
        {
            Closing<SsrwOOStgStream> created(to.createStream(name));
            Closing<SsrwOOStgStream> old(from.openStream(name));
            copySummaryStream(*created, *old, info, info.getSize());
            created.closeNow();
            old.closeNow();
        }
        else
        {
            Closing<SsrwOOStorage> created(to.createStorage(name));
            Closing<SsrwOOStorage> old(from.openStorage(name));
            copyStorage(*created, *old);
            created.closeNow();
            old.closeNow();
        }
    }
}

// Copies only the two summary sets found directly at the root, with the same changes as
// copyUninteresting makes to them. Save times and links therefore have to be set beforehand here
// too.
void OcBinaryWriter::copySummaryStreams(SsrwOORootStorage& to, SsrwOORootStorage& from)
{
    SsrwOOStgInfo* infos = nullptr;
    int count = 0;
    from.getChildrenInfo(&infos, &count);
    std::unique_ptr<SsrwOOStgInfo[]> held(infos);
    for (int i = 0; i < count; ++i)
    {
        SsrwOOStgInfo& info = infos[i];
        if (info.getType() != 1)
            continue;
        // Whatever the first character, as the summary streams are named.
        const char* name = info.getName();
        if (!name[0])
            continue;
        const std::string first(1, name[0]);
        if (!info.isNamed((first + "SummaryInformation").c_str()) &&
            !info.isNamed((first + "DocumentSummaryInformation").c_str()))
            continue;
        Closing<SsrwOOStgStream> created(to.createStream(name));
        Closing<SsrwOOStgStream> old(from.openStream(name));
        const uint32_t n = old->getBytesAvailableToRead();
        copySummaryStream(*created, *old, info, n);
        std::unique_ptr<SsrwOOStgInfo> oldInfo(old->getInfo());
        if (oldInfo)
        {
            // Unlike copyChildren, this also carries over the class id of the stream, again before
            // it is closed.
            _SsrwOO_GUID clsid;
            oldInfo->getCLSID(&clsid);
            created->setClass(&clsid);
        }
        old.closeNow();
        created.closeNow();
    }
}

// ---- Macro storages ----------------------------------------------------------

void OcBinaryWriter::writeMacrosBinary(const OcMacros& m, SsrwOOStorage* target)
{
    // A document without macros has no root node, and nothing is written. Otherwise the children
    // of the root node go straight into target; the root node gets no storage of its own.
    if (!m.m_pRoot)
        return;
    writeMacroStorage(m.m_pRoot, target);
}

// Writes the children of node into target and calls itself for each nested storage. A null node or
// target is an error here, whereas a null child is just skipped.
void OcBinaryWriter::writeMacroStorage(const OcMacros::OcStorage* node, SsrwOOStorage* target)
{
    if (!node || !target)
        throw CsException(1004);
    static const unsigned short kEmpty[1] = {0};
    for (uint32_t i = 0; i < node->m_children.m_count; ++i)
    {
        const OcMacros::OcStorageOrStream* child = node->m_children.m_vector[i];
        if (!child)
            continue;
        // A name without characters may have no buffer, so a static empty string stands in for it.
        const unsigned short* name = child->m_name.m_ulCount ? child->m_name.m_pBuffer : kEmpty;
        if (child->getType() == 0)
        {
            Closing<SsrwOOStorage> created(target->createStorage(name));
            // The nested storage is filled completely before it is closed, because its children
            // are created inside it.
            writeMacroStorage(static_cast<const OcMacros::OcStorage*>(child), created.p);
            created.closeNow();
        }
        else if (child->getType() == 1)
        {
            const OcBinaryData& data = static_cast<const OcMacros::OcStream*>(child)->m_data;
            static const unsigned char kNothing[1] = {0};
            uint32_t n = data.m_length;
            // For an empty stream kNothing supplies a valid address with a size of 0. n comes back
            // as the size written and is compared with the wanted one below.
            target->createWholeStream(name, n ? data.m_pBuffer : kNothing, &n);
            if (n != data.m_length)
                throw CsException(1);
        }
    }
}

// ---- Mail envelope -----------------------------------------------------------

void OcBinaryWriter::writeMsoEnvelope(const OcMsoEnvelope& envelope, SsrwOOStream* stream)
{
    // The stream stays the caller's: it is not closed or deleted here, and a null one throws 1004
    // before anything is written.
    if (!stream)
        throw CsException(1004);
    OcRecordWriter().write(envelope, *stream);
}
