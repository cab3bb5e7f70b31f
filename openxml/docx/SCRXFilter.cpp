/*
 * Loads and saves Word packages through ZavoArchive, recognises them by content and extension, and
 * answers whether a file may be modified. Loading and saving wrap the caller's progress in a
 * throttling adapter and hand over the archive's warnings once its work is done. For protection,
 * CheckRestrictions opens the package and reports what the settings part says, while ModifyAllowed
 * reads the same element again and tests a password against its hash. The protection read is not
 * kept between these two calls.
 */
#include "openxml/docx/SCRXFilter.h"

#include "engines/wordprocessing/model/SC_PictureProperties.h"
#include "engines/wordprocessing/model/SC_Story.h"
#include "openxml/docx/DocxRecords.h"
#include "openxml/docx/pictures/PictureAccessorW2007.h"

#include "engines/wordprocessing/model/Scribent_DOM.h"
#include "formats/storage/ProtectionUtil.h"
#include "formats/storage/SHA1.h"
#include "formats/storage/SHA2.h"
#include "formats/storage/SecureWipe.h"
#include "foundation/base/CsException.h"
#include "foundation/base/CsString.h"
#include "foundation/xml/XmlPartReader.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace ORX { namespace ZavOFilter {

using OfficeOpenXML::DocxKind;
using OfficeOpenXML::MsXmlArchive;
using OfficeOpenXML::XmlName;

namespace {

struct Extension
{
    const char* text;
    DocxKind kind;
};

const Extension kExtensions[] = {
    {"docx", DocxKind::Document},
    {"dotx", DocxKind::Template},
    {"docm", DocxKind::MacroDocument},
    {"dotm", DocxKind::MacroTemplate},
};

// The same relationship has one type name in transitional packages and another in strict ones; the
// transitional one is tried first.
const wchar_t kSettingsRel[] = L"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
const wchar_t kStrictSettingsRel[] = L"http://purl.oclc.org/ooxml/officeDocument/relationships/settings";

unsigned int Code(const char* ascii)
{
    return OfficeOpenXML::AsciiNameCode(ascii);
}

// The attributes of the settings' write protection, by their local names,
// in the WordprocessingML namespace (any prefix).
struct WriteProtection
{
    bool found = false;
    // Presence is kept apart from the value because an empty attribute is not an absent one:
    // ModifyAllowed refuses a hash that is present but empty, and asks for no password when there
    // is none.
    bool hasHash = false, hasSalt = false, hasSpin = false, hasSid = false, hasAlgorithm = false,
         hasRecommended = false;
    ORX::zvstring hash, salt, spin, sid, algorithm, recommended;
};

// Reads the first writeProtection element of the settings part.
class SettingsProbe : public OfficeOpenXML::ParsingState
{
public:
    // Writes into the caller's structure, which must outlive the parsing.
    explicit SettingsProbe(WriteProtection& out) : ParsingState(nullptr, nullptr), m_out(out) {}
    void Initialize(const XmlName&, const OfficeOpenXML::AttributeList&) override {}
    void StartElement(const XmlName& name, const OfficeOpenXML::AttributeList& attributes) override
    {
        static const unsigned int main = Code("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                                  strict = Code("http://purl.oclc.org/ooxml/wordprocessingml/main"),
                                  element = Code("writeProtection");
        // Once found is set, later elements of the name are passed over, so the first one decides.
        if (m_out.found || name.GetLocalName() != element ||
            (name.GetNamespace() != main && name.GetNamespace() != strict))
            return;
        m_out.found = true;
        struct Slot
        {
            unsigned int local;
            bool* present;
            ORX::zvstring* value;
        };
        // Two spellings of an attribute share one slot, such as hash and hashValue. Whichever
        // comes first in the element is kept, because a slot already present is not overwritten.
        const Slot slots[] = {
            {Code("hash"), &m_out.hasHash, &m_out.hash},
            {Code("hashValue"), &m_out.hasHash, &m_out.hash},
            {Code("salt"), &m_out.hasSalt, &m_out.salt},
            {Code("saltValue"), &m_out.hasSalt, &m_out.salt},
            {Code("cryptSpinCount"), &m_out.hasSpin, &m_out.spin},
            {Code("spinCount"), &m_out.hasSpin, &m_out.spin},
            {Code("cryptAlgorithmSid"), &m_out.hasSid, &m_out.sid},
            {Code("algorithmName"), &m_out.hasAlgorithm, &m_out.algorithm},
            {Code("recommended"), &m_out.hasRecommended, &m_out.recommended},
        };
        for (const OfficeOpenXML::Attribute& a : attributes)
        {
            // An attribute must be in its element's own namespace, so a strict element with
            // transitional attributes yields found but no values.
            if (a.first.GetNamespace() != name.GetNamespace())
                continue;
            for (const Slot& s : slots)
                if (a.first.GetLocalName() == s.local && !*s.present)
                {
                    *s.present = true;
                    *s.value = a.second;
                }
        }
    }
    void EndElement(const XmlName&) override {}
    void CharacterData(const ORX::zvstring&) override {}

private:
    WriteProtection& m_out;
};

// The write protection of the package's settings part (found through the
// main document's relationships); nothing found when it has none.
WriteProtection ReadWriteProtection(FILE* file)
{
    WriteProtection result;
    MsXmlArchive package;
    // The caller's FILE is shared, so its position is set to the start before reading and again
    // before each normal return.
    std::fseek(file, 0, SEEK_SET);
    package.InitReading(file);
    ORX::zvstring main;
    try
    {
        main = OfficeOpenXML::ZavoArchive::LocateMainPart(package);
    }
    catch (const CsException&)
    {
        // No main document: nothing is protected (the load says what is wrong).
        std::fseek(file, 0, SEEK_SET);
        return result;
    }
    OfficeOpenXML::MsoxRelationshipList relationships;
    package.ReadRelsFile(MsXmlArchive::RelationshipsPartOf(main), relationships);
    // Targets are relative to the main part, which is why its path is located first and used again
    // to resolve the one found here.
    const ORX::zvstring* target = relationships.getTargetFromType(ORX::zvstring(kSettingsRel));
    if (!target)
        target = relationships.getTargetFromType(ORX::zvstring(kStrictSettingsRel));
    if (target)
    {
        const ORX::zvstring part = MsXmlArchive::ResolveTarget(main, *target);
        // Without a settings stream the result stays as made, with nothing found.
        if (ORX::minizip::ZipInputStream* stream = package.getReaderStream(part, false))
            OfficeOpenXML::ReadXmlPart(stream, new SettingsProbe(result));
    }
    std::fseek(file, 0, SEEK_SET);
    return result;
}

// "1", or a value beginning with "true".
bool IsTrue(const ORX::zvstring& v)
{
    static const char kTrue[] = "true";
    if (v.size() == 1 && v[0] == '1')
        return true;
    if (v.size() < 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (v[i] != static_cast<unsigned char>(kTrue[i]))
            return false;
    return true;
}

bool ParseUnsigned(const ORX::zvstring& text, uint64_t& value)
{
    // Nineteen digits are the most that cannot overflow: 9999999999999999999 is still below 2 to
    // the 64th, while some numbers of twenty digits are not.
    if (text.empty() || text.size() > 19)
        return false;
    value = 0;
    for (unsigned short c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The digest of one hash kind over the pieces.
class Digest
{
public:
    // Kind 4 uses only the SHA-1 member; the SHA-2 member is built all the same and left unused.
    // Kinds other than 12 and 13 give SHA-512, so HashKind must have sorted out unsupported ones
    // before.
    explicit Digest(int kind) : m_kind(kind), m_sha2(kind == 12 ? BASE::SHA2::k256 : kind == 13 ? BASE::SHA2::k384 : BASE::SHA2::k512) {}
    size_t Size() const { return m_kind == 4 ? 20 : m_sha2.Size(); }
    void Update(const unsigned char* data, size_t n)
    {
        if (m_kind == 4)
            m_sha1.Update(data, static_cast<int>(n));
        else
            m_sha2.Update(data, n);
    }
    void Final(unsigned char* out)
    {
        if (m_kind == 4)
            m_sha1.Final(out);
        else
            m_sha2.Final(out);
    }

private:
    int m_kind;
    BASE::SHA1 m_sha1;
    BASE::SHA2 m_sha2;
};

// The hash kind (4 SHA-1, 12 SHA-256, 13 SHA-384, 14 SHA-512) of the
// protection; 0 for one not supported.
int HashKind(const WriteProtection& p)
{
    // A numeric algorithm id wins over a name. When it is present but unreadable or unknown the
    // answer is 0, without a look at the name.
    if (p.hasSid)
    {
        uint64_t sid = 0;
        if (!ParseUnsigned(p.sid, sid))
            return 0;
        return sid == 4 || sid == 12 || sid == 13 || sid == 14 ? static_cast<int>(sid) : 0;
    }
    if (p.hasAlgorithm)
    {
        static const struct
        {
            const char* name;
            int kind;
        } kNames[] = {{"SHA-1", 4}, {"SHA-256", 12}, {"SHA-384", 13}, {"SHA-512", 14}};
        for (const auto& n : kNames)
        {
            const size_t len = std::strlen(n.name);
            bool same = p.algorithm.size() == len;
            for (size_t i = 0; same && i < len; ++i)
                same = p.algorithm[i] == static_cast<unsigned char>(n.name[i]);
            if (same)
                return n.kind;
        }
        return 0;
    }
    // With neither id nor name given, SHA-1 is assumed.
    return 4;
}

} // namespace

// Fixes the kind WriteFile saves as: a document with or without macros, not one of the template
// kinds.
SCRXFilter::SCRXFilter(bool macroEnabled) : m_kind(macroEnabled ? DocxKind::MacroDocument : DocxKind::Document) {}

bool SCRXFilter::KindOfPath(const char* path, DocxKind& kind)
{
    // The last dot of the whole path counts, so "a.docx/b" is compared as "docx/b" and matches
    // nothing. On failure kind is left as it was.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return false;
    for (const Extension& e : kExtensions)
        if (BASE::stricmp(dot + 1, e.text) == 0)
        {
            kind = e.kind;
            return true;
        }
    return false;
}

bool SCRXFilter::isFileSupported(const char* path, bool& macroEnabled)
{
    // The content is tested before the name: a file that is not a package is refused whatever its
    // extension, and macroEnabled is then not set.
    if (!BASE::IsPackageFile(path))
        return false;
    macroEnabled = false;
    DocxKind kind;
    if (!KindOfPath(path, kind))
        return false;
    macroEnabled = OfficeOpenXML::IsMacroEnabled(kind);
    return true;
}

void SCRProgressAdapter::updateProgress(double fraction)
{
    // Lets a step through when it is at least 0.001 beyond the last one reported, or repeats the
    // previous call's value. After 0.5 is reported as 50, 0.5004 is dropped and 0.502 goes
    // through, as 50 again since the percentage is cut off, not rounded.
    if (fraction >= m_threshold || fraction == m_last)
    {
        m_progress.Update(static_cast<uint32_t>(fraction * 100));
        m_threshold = fraction + 0.001;
    }
    m_last = fraction;
}

void SCRXFilter::LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress)
{
    LoadFile(file, document, progress, nullptr);
}

void SCRXFilter::LoadFile(FILE* file, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress,
                          OfficeOpenXML::ParsingState* mainPartReader)
{
    // Holds the reader while the adapter and archive are made, so an exception there does not leak
    // it; release below hands it to the archive.
    std::unique_ptr<OfficeOpenXML::ParsingState> reader(mainPartReader);
    SCRProgressAdapter adapter(progress);
    OfficeOpenXML::ZavoArchive archive(document, adapter);
    std::vector<std::string> warnings;
    archive.SetWarnings(&warnings);
    std::fseek(file, 0, SEEK_SET);
    archive.Read(file, reader.release());
    // Each picture's key learns the member its relationship id names.
    for (SCEngine::SC_Story* story : {&document.MainTextStory(), static_cast<SCEngine::SC_Story*>(&document.HeadersAndFootersStory())})
        for (SCEngine::SC_BaseRunList::iterator it = story->PictureList().begin(); it != story->PictureList().end(); ++it)
        {
            // Only keys of this type carry a relationship id to look up; other pictures are passed
            // over.
            auto* key = dynamic_cast<SCEngine::SC_PictureAccessorKeyW2007*>(
                static_cast<SCEngine::SC_PictureProperties&>(**it).getKey());
            // A header's or footer's picture was named by its part.
            if (!key || !key->getPartMember().empty())
                continue;
            // These are the main part's relationships. Ids are unique only within one part, so a
            // header's picture looked up here could get another picture's target.
            const ORX::zvstring* target = archive.getRelsList().getTargetFromId(key->getId());
            if (!target)
                continue;
            try
            {
                // The path the target is relative to comes from the document's record, or is the
                // usual one when there is no record.
                const DocxDocumentRecord* record = DocxRecordOf(document);
                key->setImageFileName(OfficeOpenXML::MsXmlArchive::ResolveTarget(
                    record ? record->mainPart : ORX::zvstring(L"word/document.xml"), *target));
            }
            catch (const CsException&)
            {
                // A target leaving the package names no member.
            }
        }
    for (const std::string& w : warnings)
    {
        CsString line;
        line.append(w.c_str());
        progress.Warn(line);
    }
    // The adapter may have dropped the last small steps, so completion is reported directly.
    progress.Update(100);
}

SCEngine::SC_PictureAccessor* SCRXFilter::createPictureAccessor(FILE* file) const
{
    // A file that cannot be opened as a package gives null, which WriteFile takes as a reason to
    // keep the document's own accessor.
    try
    {
        return new SCEngine::SC_PictureAccessorW2007(file);
    }
    catch (const CsException&)
    {
        return nullptr;
    }
}

void SCRXFilter::WriteFile(FILE* output, FILE* source, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress)
{
    SCRProgressAdapter adapter(progress);
    OfficeOpenXML::ZavoArchive archive(document, adapter);
    std::vector<std::string> warnings;
    archive.SetWarnings(&warnings);
    // During a save over the source every picture of the package is read
    // from the source; the document's own accessor comes back afterwards.
    struct SwappedAccessor
    {
        SCEngine::Scribent_DOM& document;
        SCEngine::SC_PictureAccessor* kept = nullptr;
        // Kept apart from the pointer because the document may have had no accessor, and null must
        // then be put back.
        bool swapped = false;
        // Runs on every way out, so the document gets its accessor back even when the writing
        // throws.
        ~SwappedAccessor()
        {
            if (swapped)
                document.UpdatePictureAccessor(kept);
        }
    } swap{document};
    if (source)
        if (SCEngine::SC_PictureAccessor* own = createPictureAccessor(source))
        {
            swap.kept = document.SwapPictureAccessor(own);
            swap.swapped = true;
        }
    archive.Write(output, source, m_kind);
    for (const std::string& w : warnings)
    {
        CsString line;
        line.append(w.c_str());
        progress.Warn(line);
    }
}

void SCRXFilter::WriteFile(FILE* output, SCEngine::Scribent_DOM& document, iSCRFilterProgress& progress)
{
    WriteFile(output, nullptr, document, progress);
}

int SCRXFilter::CheckRestrictions(FILE** file, bool& writeProtected, bool& readOnlyRecommended)
{
    // Cleared before anything can fail, so the caller never sees old values after an error code or
    // exception.
    writeProtected = false;
    readOnlyRecommended = false;
    if (!file || !*file)
        throw CsException(1003);
    // Takes the address of the FILE pointer, so everything after it must use *file anew. A result
    // other than 0 goes to the caller unchanged.
    if (const int r = BASE::OpenPackageForReading(file, OpenPassword()))
        return r;
    const WriteProtection p = ReadWriteProtection(*file);
    // The two answers are independent: a file can recommend reading only without having a
    // password, and the other way round.
    writeProtected = p.hasHash;
    readOnlyRecommended = p.hasRecommended && IsTrue(p.recommended);
    return 0;
}

namespace {

// Whether the iterated hash of the salt and the text (UTF-16LE) is the
// protection's hash.
bool MatchesHash(const WriteProtection& p, int kind, uint64_t rounds, const unsigned char* salt, size_t saltSize,
                 const ORX::zvstring& text)
{
    // The first digest covers the salt and then the password; each round then hashes the previous
    // digest followed by the round number. The one object serves all rounds, so Final must leave
    // it ready for a new digest.
    Digest digest(kind);
    // Room for SHA-512, the longest digest; shorter ones use the first Size() bytes.
    unsigned char h[64];
    digest.Update(salt, saltSize);
    std::vector<unsigned char> units(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i)
    {
        units[2 * i] = static_cast<unsigned char>(text[i] & 0xFF);
        units[2 * i + 1] = static_cast<unsigned char>(text[i] >> 8);
    }
    digest.Update(units.data(), units.size());
    SecureWipe(units.data(), units.size());
    digest.Final(h);
    const size_t size = digest.Size();
    unsigned char counter[4];
    for (uint64_t i = 0; i < rounds; ++i)
    {
        // The round number goes in as four bytes, lowest first: round 258 gives 2, 1, 0, 0. Four
        // bytes are enough because the caller limits the rounds.
        for (int k = 0; k < 4; ++k)
            counter[k] = static_cast<unsigned char>(i >> (8 * k));
        digest.Update(h, size);
        digest.Update(counter, 4);
        digest.Final(h);
    }
    unsigned char encoded[96];
    BASE::ProtectionUtil::Base64Encode(h, static_cast<int>(size), encoded);
    SecureWipe(h, sizeof h);
    // Base64 length with padding: 32 bytes give 34 / 3 * 4 = 44 characters, and the longest
    // digest, 64 bytes, gives 88. Comparing lengths first keeps the loop inside both texts.
    const size_t length = (size + 2) / 3 * 4;
    if (p.hash.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (p.hash[i] != encoded[i])
            return false;
    return true;
}

} // namespace

bool SCRXFilter::ModifyAllowed(FILE* file, const ORX::zvstring& password)
{
    if (!file)
        return false;
    WriteProtection p;
    // A package that cannot be read refuses modification instead of passing the exception on.
    try
    {
        p = ReadWriteProtection(file);
    }
    catch (const CsException&)
    {
        return false;
    }
    if (!p.hasHash || !p.hasSalt)
        return true;
    const int kind = HashKind(p);
    // Stands when the element gives no spin count; one that is given but is not a number refuses.
    uint64_t rounds = 50000;
    if (p.hasSpin && !ParseUnsigned(p.spin, rounds))
        return false;
    // No file asks for hours of hashing.
    if (kind == 0 || p.hash.empty() || rounds > 10000000)
        return false;
    // The salt's Base64 text, decoded.
    std::string saltText;
    // Spaces and line breaks inside the Base64 text are dropped. Characters beyond ASCII become
    // '?', which is not in the Base64 alphabet, so the narrowing cast cannot turn them into a
    // valid letter.
    for (unsigned short c : p.salt)
        if (c > ' ')
            saltText.push_back(static_cast<char>(c < 0x80 ? c : '?'));
    if (saltText.size() % 4 != 0 || saltText.size() > 1024)
        return false;
    // Three bytes for each four characters, and three to spare, so the pointer is valid even for
    // an empty salt.
    std::vector<unsigned char> salt(saltText.size() / 4 * 3 + 3);
    BASE::ProtectionUtil::Base64Decode(reinterpret_cast<const unsigned char*>(saltText.data()),
                                       static_cast<int>(saltText.size()), salt.data());
    // Each padding sign stands for one byte less: 24 characters ending in "==" give 18 - 2 = 16
    // bytes. A wrong size would add stray bytes to the hash and no password would match.
    size_t saltSize = saltText.size() / 4 * 3;
    if (!saltText.empty() && saltText.back() == '=')
        --saltSize;
    if (saltText.size() >= 2 && saltText[saltText.size() - 2] == '=')
        --saltSize;
    // Word's legacy form (the algorithm named by cryptAlgorithmSid) may hash
    // not the password but its 32-bit verifier of the binary formats, its
    // four bytes in reverse order as eight upper-case hexadecimal digits;
    // LibreOffice hashes the password itself in the same form. Either matches.
    if (MatchesHash(p, kind, rounds, salt.data(), saltSize, password))
        return true;
    // The second form is tried only for an element that has the numeric id and no algorithm name.
    if (!p.hasSid || p.hasAlgorithm)
        return false;
    const uint32_t key = static_cast<uint32_t>(BASE::ProtectionUtil::CalculateMsHash(password));
    char hex[9];
    // The lowest byte is printed first: 0x12345678 becomes "78563412".
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", key & 0xFFu, (key >> 8) & 0xFFu, (key >> 16) & 0xFFu, key >> 24);
    ORX::zvstring legacy(hex, hex + 8);
    SecureWipe(hex, sizeof hex);
    const bool matched = MatchesHash(p, kind, rounds, salt.data(), saltSize, legacy);
    // The verifier is derived from the password, so both copies made here are wiped, this one only
    // after the comparison has used it.
    SecureWipe(&legacy[0], legacy.size() * sizeof legacy[0]);
    return matched;
}

} } // namespace ORX::ZavOFilter
