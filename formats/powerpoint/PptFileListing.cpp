/*
 * Fills a listing with the contents of a .ppt file: user and edit data, persist references,
 * top-level records, pictures and macros, and a count of the records that could be read.
 * PptListFile runs these steps over one reader whose cursor they share, so the later steps seek
 * before they read. Walk descends through containers and client headers. A CsException in the
 * walk, a picture or the macros is noted in failures and the listing goes on; one from starting
 * the reader or reading the root reaches the caller.
 */
#include "formats/powerpoint/PptFileListing.h"

#include "formats/common/OcMacros.h"
#include "formats/common/OcMark.h"
#include "formats/officeart/EshBlip.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptBinaryReader.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptEshClientContainer.h"
#include "formats/powerpoint/PptObjectFactory.h"
#include "formats/powerpoint/PptPersistDir.h"
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsException.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// Records nest a few levels in real files; the walk goes no deeper, and
// reads no more records in all, than these.
const uint32_t kMaxDepth = 64;
const uint32_t kMaxReads = 200000;

class Walk
{
public:
    Walk(PptBinaryReader& reader, PptObjectFactory& factory, PptFileListing& out)
        : m_reader(reader), m_factory(factory), m_out(out)
    {
    }

    // Child i of parent (a root or a container): seek, make the object its
    // header asks for, read it, then its own children.
    template <class Parent>
    void child(Parent& parent, uint32_t i, uint32_t depth)
    {
        // Failures count towards the limit too, so a file full of unreadable records also comes to
        // an end. After 150000 reads and 50000 failures the next child is skipped, without a
        // failure of its own.
        if (m_out.recordsRead + m_out.failures.size() >= kMaxReads)
            return;
        try
        {
            const EshHeader header = *parent.getChildHeader(static_cast<int32_t>(i));
            m_reader.seek(parent, i);
            // An OfficeArt record held in a PowerPoint container is marked
            // 1; the cursor knows its real type.
            const uint16_t type = header.m_recordType == 1 ? m_reader.nextType() : header.m_recordType;
            // The object has to outlive the walk of its children, since seek takes it as their
            // parent.
            std::unique_ptr<EshObject> object(m_factory.createObject(type, header.m_version));
            if (!object)
                throw CsException(1004);
            m_reader.read(*object);
            ++m_out.recordsRead;
            children(*object, depth + 1);
        }
        catch (const CsException& e)
        {
            m_out.failures.push_back(e.m_code);
        }
    }

    void children(EshObject& object, uint32_t depth)
    {
        // The root's children are walked at depth 0 and their children at 1, so records at depth
        // 64 are still read and anything below them is left out without a failure.
        if (depth > kMaxDepth)
            return;
        if (EshContainer* container = dynamic_cast<EshContainer*>(&object))
        {
            for (uint32_t i = 0; i < container->getNumChildren(); ++i)
                child(*container, i, depth);
            return;
        }
        PptEshClientContainer* clients = dynamic_cast<PptEshClientContainer*>(&object);
        if (!clients || clients->getClientCount() == 0)
            return;
        // The client records move both cursors into the shape: the walk of
        // the shape's siblings goes on from where it was.
        std::unique_ptr<OcMark> saved(m_reader.createMark());
        for (uint32_t i = 0; i < clients->getClientCount(); ++i)
        {
            // Returning without going back to the mark is enough here: past the limit, child reads
            // no sibling either.
            if (m_out.recordsRead + m_out.failures.size() >= kMaxReads)
                return;
            try
            {
                const EshHeader header = clients->getClientHeader(i);
                m_reader.seek(*clients, i);
                std::unique_ptr<EshObject> record(m_factory.createObject(header.m_recordType, header.m_version));
                if (!record)
                    throw CsException(1004);
                m_reader.read(*record);
                ++m_out.recordsRead;
                // Client data and text boxes are containers, so the PowerPoint records inside them
                // are walked in turn.
                children(*record, depth + 1);
            }
            catch (const CsException& e)
            {
                m_out.failures.push_back(e.m_code);
            }
        }
        m_reader.seek(saved.get());
    }

private:
    PptBinaryReader& m_reader;
    PptObjectFactory& m_factory;
    PptFileListing& m_out;
};

// The length comes from the count, not from a closing zero, and the units are taken over
// unconverted.
std::u16string unitsOf(const CsString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.m_pBuffer), s.m_ulCount);
}

// Lists depth first, each storage before its contents; the starting storage itself gets no entry.
// prefix is empty or ends in a slash, so a stream "b" in a storage "a" is listed as "a/b".
void listMacros(const OcMacros::OcStorage& storage, const std::u16string& prefix, PptFileListing& out)
{
    for (uint32_t i = 0; i < storage.m_children.m_count; ++i)
    {
        const OcMacros::OcStorageOrStream* entry = storage.m_children.at(i);
        PptFileListing::MacroEntry listed;
        listed.path = prefix + unitsOf(entry->m_name);
        // Type 1 is a stream and any other type is taken as a storage; both static casts below
        // rest on this.
        listed.stream = entry->getType() == 1;
        if (listed.stream)
        {
            const OcBinaryData& data = static_cast<const OcMacros::OcStream*>(entry)->m_data;
            if (data.m_pBuffer)
                listed.bytes.assign(data.m_pBuffer, data.m_pBuffer + data.m_length);
        }
        out.macros.push_back(listed);
        if (!listed.stream)
            listMacros(*static_cast<const OcMacros::OcStorage*>(entry), listed.path + u"/", out);
    }
}

void listDirectory(const PptBinaryReader& reader, PptFileListing& out)
{
    const PptCurrentUserAtom& user = *reader.getCurrentUser();
    out.token = static_cast<uint32_t>(user.m_headerToken);
    out.currentEdit = user.m_offsetToCurrentEdit;
    // Either form of the user name can be absent, and its string in the listing is then left
    // alone.
    if (user.getSingleByteUserName())
        out.userName = user.getSingleByteUserName();
    if (const uint16_t* name = user.getDoubleByteUserName())
        for (; *name; ++name)
            out.unicodeUserName += static_cast<char16_t>(*name);
    const PptPersistDir& dir = *reader.getPersistDir();
    out.repaired = dir.wasRepaired();
    for (uint32_t i = 0; i < dir.getEdits().m_count; ++i)
    {
        const PptPersistDir::Edit& e = dir.getEdits().at(i);
        out.edits.push_back({e.offset, e.previous, e.directory, e.documentRef, e.seed});
    }
    // The first fragment that names a persist id gets true, later ones false. If id 3 comes with
    // offset 100 and then with 50, the entries are (3, 100, true) and (3, 50, false).
    std::set<uint32_t> named;
    for (uint32_t i = 0; i < dir.getFragments().m_count; ++i)
    {
        const PptPersistPtrIncrAtom::References& refs = dir.getFragments().at(i)->getReferences();
        for (auto it = refs.begin(); it != refs.end(); ++it)
            out.references.push_back({it->m_persistId, it->m_offset, named.insert(it->m_persistId).second});
    }
    // Stable, so that entries with the same id keep their fragment order and the one flagged true
    // stays first.
    std::stable_sort(out.references.begin(), out.references.end(),
                     [](const PptFileListing::Reference& a, const PptFileListing::Reference& b) {
                         return a.ref < b.ref;
                     });
}

} // namespace

// The lists are appended to and recordsRead counts on from its old value, so out should come in
// empty; otherwise old and new entries mix and the read limit is reached sooner.
void PptListFile(FILE* file, PptFileListing& out)
{
    // Declared before the reader, so that it is destroyed after it.
    PptObjectFactory factory;
    factory.init();
    PptBinaryReader reader(factory);
    reader.start(file, nullptr);
    listDirectory(reader, out);

    EshRoot root;
    reader.read(root);
    const PptPersistDir& dir = *reader.getPersistDir();
    for (uint32_t i = 0; i < root.getNumChildren(); ++i)
    {
        // Taken from the root's headers before the walk, so a record whose body cannot be read is
        // still listed.
        const EshHeader& h = *root.getChildHeader(static_cast<int32_t>(i));
        out.records.push_back({h.m_offset, h.m_recordType, h.m_dataLength, dir.getRefByOffset(h.m_offset)});
    }
    Walk walk(reader, factory, out);
    for (uint32_t i = 0; i < root.getNumChildren(); ++i)
        walk.child(root, i, 0);

    // Every picture of the blip store, with its record body.
    uint32_t count = 0;
    // If this fails, count stays 0: the picture loop is skipped and the macros still follow.
    try
    {
        count = reader.getBlipCount();
    }
    catch (const CsException& e)
    {
        out.failures.push_back(e.m_code);
    }
    // Blip numbers start at 1, and each gets an entry even when reading it fails.
    for (uint32_t n = 1; n <= count; ++n)
    {
        // Type 0xF018 and offset 0 stay in the entry unless both reads below succeed. A blip that
        // reports 0xF018 itself is not read and has no body.
        PptFileListing::Picture picture = {n, 0xF018, 0, 0, {}};
        try
        {
            const uint16_t type = reader.getBlipType(n);
            // Done before the type test, so a failing seek is noted even for an entry that would
            // not be read.
            reader.seek(n);
            if (type != 0xF018)
            {
                std::unique_ptr<EshObject> made(factory.createObject(type, 0));
                // Null both when the factory makes nothing and when the object is not a blip; made
                // stays the owner.
                EshBlip* blip = dynamic_cast<EshBlip*>(made.get());
                if (!blip)
                    throw CsException(1004);
                reader.read(*blip);
                OcBinaryData body;
                // Reads on from where the blip's own fields ended, so it has to follow the read of
                // the blip.
                reader.read(body);
                picture.type = type;
                picture.offset = blip->getOffset();
                if (body.m_pBuffer)
                    picture.body.assign(body.m_pBuffer, body.m_pBuffer + body.m_length);
            }
        }
        catch (const CsException& e)
        {
            picture.error = e.m_code;
            out.failures.push_back(e.m_code);
        }
        out.pictures.push_back(picture);
    }

    // The macros, read from the document container on.
    try
    {
        // front needs at least one edit, and with a negative document offset no macros are looked
        // for.
        if (!out.edits.empty() && dir.getDocumentOffset() >= 0)
        {
            reader.seek(static_cast<int32_t>(out.edits.front().documentRef));
            OcMacros macros;
            reader.read(macros);
            // Without a root storage the listing gets neither macro entries nor a failure.
            if (macros.m_pRoot)
                listMacros(*macros.m_pRoot, u"", out);
        }
    }
    catch (const CsException& e)
    {
        out.failures.push_back(e.m_code);
    }
    reader.finish();
}
