/*
 * Tells the PowerPoint generation and encryption of a file from its compound storage, and loads
 * the document stream. The two FILE-based queries first compare the eight signature bytes, then a
 * helper opens the storage and inspects its streams; CsException and bad_alloc from that become
 * kUnknown or false. The stream loader works on a root its caller has opened and lets exceptions
 * out. All three look in PP97_DUALSTORAGE before the root, so they judge and read the same copy.
 */
#include "formats/powerpoint/PptFileVersion.h"

#include "formats/storage/SsrwOORootStorage.h"
#include "formats/storage/SsrwOOStgStream.h"
#include "formats/storage/StreamRest.h"
#include "foundation/base/CsException.h"

#include <memory>
#include <new>

namespace {

// Up to n bytes from the start of the named stream; the count read.
uint32_t head(SsrwOOStorage& storage, const char* name, unsigned char* out, uint32_t n)
{
    // Opening is left to throw, so callers test with findChild first that the stream exists.
    std::unique_ptr<SsrwOOStgStream> stream(storage.openStream(name));
    uint32_t count = n;
    if (stream->getBytesAvailableToRead() < count)
        count = stream->getBytesAvailableToRead();
    // An empty stream is not read at all. Callers compare the returned count with the size they
    // asked for, so a short stream never passes as a full header.
    if (count)
        stream->read(out, &count);
    return count;
}

uint32_t word32(const unsigned char* p)
{
    // Little-endian: DF C4 D1 F3 gives 0xF3D1C4DF. The top byte is widened to unsigned first,
    // because shifting a promoted int of 0x80 or more by 24 would reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

PptFileVersion inCompoundFile(FILE* file)
{
    // Declared before the dual storage, so the child storage is destroyed first and the root it
    // came from last.
    SsrwOORootStorage root;
    root.openInStream(file, STG_READ);
    SsrwOOStorage* storage = &root;
    std::unique_ptr<SsrwOOStorage> dual;
    // findChild is compared with 0 where a storage is opened and with 1 where a stream is; another
    // result means the name is not there in the wanted kind.
    if (root.findChild("PP97_DUALSTORAGE") == 0)
    {
        dual.reset(root.openStorage("PP97_DUALSTORAGE"));
        storage = dual.get();
    }
    const bool document = storage->findChild("PowerPoint Document") == 1;
    // PP40 is looked up in the root even when a dual storage was chosen.
    if (!document)
        return root.findChild("PP40") == 1 ? PptFileVersion::kPowerPoint40 : PptFileVersion::kUnknown;
    if (storage->findChild("Current User") != 1)
        return PptFileVersion::kUnknown;
    unsigned char user[8] = {};
    const uint32_t n = head(*storage, "Current User", user, sizeof user);
    // A CurrentUserAtom: version 0 and type 0x0FF6.
    if (n == sizeof user && user[0] == 0 && user[1] == 0 && user[2] == 0xF6 && user[3] == 0x0F)
        return PptFileVersion::kPowerPoint97;
    // Opened a second time for its full length, since the count from head stops at 8. The length
    // test below adds in 64 bits: a field of 40 matches a stream of 44 bytes, while 0xFFFFFFFF
    // cannot wrap round to 3.
    std::unique_ptr<SsrwOOStgStream> whole(storage->openStream("Current User"));
    const uint32_t length = whole->getBytesAvailableToRead();
    whole.reset();
    // PowerPoint 95 gives its Current User data a 32-bit length of its own.
    if (n >= 4 && uint64_t(word32(user)) + 4 == length)
        return PptFileVersion::kPowerPoint95;
    // Or a document stream that does not start with the document container
    // of PowerPoint 97 and later.
    unsigned char first[8] = {};
    // The container header has 0xF in the low four bits of its first byte and type 0x03E8 in bytes
    // 2 and 3. A stream shorter than 8 bytes proves nothing and falls through to kUnknown.
    if (head(*storage, "PowerPoint Document", first, sizeof first) == sizeof first &&
        !(first[2] == 0xE8 && first[3] == 0x03 && (first[0] & 0x0F) == 0x0F))
        return PptFileVersion::kPowerPoint95;
    return PptFileVersion::kUnknown;
}

bool startsAsCompoundFile(FILE* file)
{
    std::rewind(file);
    unsigned char signature[8] = {};
    const size_t n = std::fread(signature, 1, sizeof signature, file);
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // A file of fewer than eight bytes fails here and the loop does not run.
    bool compound = n == sizeof signature;
    for (size_t i = 0; compound && i < n; ++i)
        compound = signature[i] == kSignature[i];
    std::rewind(file);
    return compound;
}

// The CurrentUserAtom's header token of an encrypted document.
constexpr uint32_t kEncryptedDocumentToken = 0xF3D1C4DF;

bool encryptedInCompoundFile(FILE* file)
{
    SsrwOORootStorage root;
    root.openInStream(file, STG_READ);
    SsrwOOStorage* storage = &root;
    std::unique_ptr<SsrwOOStorage> dual;
    if (root.findChild("PP97_DUALSTORAGE") == 0)
    {
        dual.reset(root.openStorage("PP97_DUALSTORAGE"));
        storage = dual.get();
    }
    if (storage->findChild("PowerPoint Document") != 1 || storage->findChild("Current User") != 1)
        return false;
    // The atom's header, its size, then the token.
    unsigned char user[16] = {};
    // The token sits at offset 12, after 8 bytes of header and 4 of size, so all 16 bytes must be
    // present before it is compared.
    return head(*storage, "Current User", user, sizeof user) == sizeof user && user[2] == 0xF6 &&
           user[3] == 0x0F && word32(user + 12) == kEncryptedDocumentToken;
}

} // namespace

// False also covers a null file, one without the signature and one whose storage cannot be opened,
// so it does not prove that the file is readable.
bool PptIsEncrypted(FILE* file)
{
    if (!file || !startsAsCompoundFile(file))
        return false;
    bool encrypted = false;
    try
    {
        encrypted = encryptedInCompoundFile(file);
    }
    catch (const CsException&)
    {
        encrypted = false;
    }
    catch (const std::bad_alloc&)
    {
        encrypted = false;
    }
    // Reached after success and failure alike, so the caller gets the file at its start even when
    // opening the storage threw.
    std::rewind(file);
    return encrypted;
}

PptFileVersion PptIdentifyFileVersion(FILE* file)
{
    if (!file)
        return PptFileVersion::kUnknown;
    PptFileVersion version = PptFileVersion::kUnknown;
    std::rewind(file);
    unsigned char signature[8] = {};
    const size_t n = std::fread(signature, 1, sizeof signature, file);
    static const unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    bool compound = n == sizeof signature;
    for (size_t i = 0; compound && i < n; ++i)
        compound = signature[i] == kSignature[i];
    std::rewind(file);
    // Without the signature the storage is not opened and the version stays kUnknown.
    if (compound)
    {
        try
        {
            version = inCompoundFile(file);
        }
        catch (const CsException&)
        {
            version = PptFileVersion::kUnknown;
        }
        catch (const std::bad_alloc&)
        {
            version = PptFileVersion::kUnknown;
        }
    }
    std::rewind(file);
    return version;
}

const char* PptFileVersionName(PptFileVersion version)
{
    switch (version)
    {
    case PptFileVersion::kPowerPoint95:
        return "PowerPoint 95 presentation";
    case PptFileVersion::kPowerPoint40:
        return "PowerPoint 4.0 presentation";
    default:
        return nullptr;
    }
}

// When the stream is missing, out keeps its old contents; on success they are replaced, not
// appended to.
bool PptReadDocumentStream(SsrwOORootStorage& root, std::vector<uint8_t>& out)
{
    SsrwOOStorage* storage = &root;
    std::unique_ptr<SsrwOOStorage> dual;
    if (root.findChild("PP97_DUALSTORAGE") == 0)
    {
        dual.reset(root.openStorage("PP97_DUALSTORAGE"));
        storage = dual.get();
    }
    if (storage->findChild("PowerPoint Document") != 1)
        return false;
    std::unique_ptr<SsrwOOStgStream> stream(storage->openStream("PowerPoint Document"));
    out = SsrwReadRest(*stream);
    stream->close(true);
    return true;
}
