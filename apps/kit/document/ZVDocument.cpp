/*
 * Holds a document's open file together with its password and read-only state, leaving the format
 * work to filter hooks the subclass implements. OpenFile creates the filter and runs
 * CheckRestrictions; the outcome decides whether NeedOpenPassword asks for a password, which
 * OpenAllowed hands to the filter and tests with the same check. Saving state puts the password
 * into the secret store and only a random token into the archive; loading follows the token back
 * and gives the password to the filter. m_stateToken ties the store item to the document until
 * CloseFile removes it.
 */
#include "apps/kit/document/ZVDocument.h"

#include <sys/random.h>

#include <cstdint>
#include <vector>

#include "foundation/base/CsException.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfCoder.h"
#include "platform/store/PfSecretStore.h"

const char* const kDocumentIsProtectedKey = "Document_IsProtected";
const char* const kDocumentPasswordKey = "Document_Password";
const char* const ZVDocument::kRestoreService = "com.zelvane.viewer-restore";
const char* const ZVDocument::kRestoreAccount = "document";

void ZVWipeText(std::u16string& text)
{
    // Writes through a volatile pointer have to be carried out, whereas plain stores to a buffer
    // about to be emptied could be optimised away. Zeroing comes before clear(), after which
    // size() is 0 and the loop would touch nothing.
    volatile char16_t* units = text.empty() ? nullptr : &text[0];
    for (size_t i = 0; i < text.size(); ++i)
        units[i] = 0;
    text.clear();
}

void ZVWipeText(std::optional<std::u16string>& text)
{
    if (text)
        ZVWipeText(*text);
    text.reset();
}

namespace {

// 128 random bits as 32 hex digits; empty when no randomness is to be had.
std::string zvDocumentRandomToken()
{
    uint8_t bytes[16];
    size_t got = 0;
    // A request may be met in part, so the loop asks for the remaining bytes. An error or a zero
    // count gives an empty token, and SaveStateWithCoder then stores no item.
    while (got < sizeof bytes)
    {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0)
            return {};
        got += size_t(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (uint8_t b : bytes)
    {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

// With an empty token the query has no label and names the item by service and account alone,
// whatever token it was stored under.
pf::Value zvDocumentStateQuery(const std::string& token)
{
    auto text = [](const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); };
    pf::Value::Dictionary query;
    query[u"class"] = pf::Value(u"generic-password");
    query[u"service"] = pf::Value(text(ZVDocument::kRestoreService));
    query[u"account"] = pf::Value(text(ZVDocument::kRestoreAccount));
    if (!token.empty())
        query[u"label"] = pf::Value(text(token.c_str()));
    return pf::Value(std::move(query));
}

// The password's UTF-16LE bytes, as kept in the store.
pf::SecretBytes zvDocumentSecretOf(const std::u16string& password)
{
    std::vector<uint8_t> bytes(password.size() * 2);
    for (size_t i = 0; i < password.size(); ++i)
    {
        // Low byte first: U+20AC is stored as AC 20, and LoadStateWithCoder joins the pairs in the
        // same order.
        bytes[2 * i] = uint8_t(password[i] & 0xFF);
        bytes[2 * i + 1] = uint8_t(password[i] >> 8);
    }
    pf::SecretBytes secret(bytes.data(), bytes.size());
    volatile uint8_t* b = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        b[i] = 0;
    return secret;
}

} // namespace

ZVDocument::ZVDocument() = default;

// CloseFile can't be called from here: the subclass part is already gone, and
// DocumentReleaseFilter is pure virtual in this class. The subclass destructor has to do it.
ZVDocument::~ZVDocument()
{
    ZVWipeText(m_openPassword);
    ZVWipeText(m_modifyPassword);
}

pf::SecretStore& ZVDocument::secretStore()
{
    return pf::SecretStore::shared();
}

bool ZVDocument::OpenFile(const std::string& path)
{
    DocumentCreateFilter(path);
    m_file = std::fopen(path.c_str(), "r");
    m_opened.reset();
    if (m_file)
    {
        // Taken before the check, because the filter may replace m_file there and m_opened is to
        // have the handle that fopen returned.
        m_opened.take(m_file, path);
        try
        {
            CheckRestrictions();
        }
        catch (const CsException& e)
        {
            std::fclose(m_file);
            m_file = nullptr;
            throw CsException(e.m_code);
        }
    }
    return m_file != nullptr;
}

bool ZVDocument::CloseFile()
{
    // The filter goes while its file is still open. A second CloseFile skips the file and the
    // store item but calls this hook again, so subclasses must accept repeated releases.
    DocumentReleaseFilter();
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
    removeStateItem();
    // The passwords stay with the document until it goes: an editor that
    // closes its file once the load has read it still saves its state,
    // the open password with it, when the application goes to the
    // background.
    return true;
}

void ZVDocument::replaceFile(FILE* file)
{
    // Passing the handle already held must not close it, or m_file would be left pointing to a
    // closed stream.
    if (m_file && m_file != file)
        std::fclose(m_file);
    m_file = file;
}

bool ZVDocument::CheckRestrictions()
{
    if (!DocumentFilterCreated())
        return true;
    bool result = false;
    bool readOnlyRecommended = false;
    try
    {
        const int r = DocumentFilterCheckRestrictions(&m_file, m_modifyPasswordProtected, readOnlyRecommended);
        // An encryption no filter here decrypts (agile encryption among
        // them) is no question of a password: no password would open it.
        if (r == kEncryptionNotHandled)
            throw CsException(1006);
        result = r == 0;
    }
    catch (...)
    {
        // This also catches the 1006 thrown just above and throws it anew, so callers see one code
        // whatever went wrong in the check. Nothing is recorded in that case.
        throw CsException(1006);
    }
    // Only the first answer counts. A protected file fails its first check without a password, and
    // m_openPasswordProtected stays true after OpenAllowed succeeds, so a later save still treats
    // the document as protected.
    if (!m_restrictionsChecked)
    {
        m_openPasswordProtected = !result;
        m_restrictionsChecked = true;
    }
    return result;
}

bool ZVDocument::NeedOpenPassword()
{
    if (!m_restrictionsChecked && !m_protectionFromState)
        CheckRestrictions();
    return m_protectionFromState ? false : m_openPasswordProtected;
}

bool ZVDocument::OpenAllowed(const std::u16string& password)
{
    if (!NeedOpenPassword())
        return true;
    ZVWipeText(m_openPassword);
    m_openPassword = password;
    FilterSetOpenPassword(password);
    return CheckRestrictions();
}

bool ZVDocument::ModifyAllowed(const std::u16string& password)
{
    if (!m_restrictionsChecked && !m_protectionFromState)
        CheckRestrictions();
    if (!m_modifyPasswordProtected)
        return true;
    // A refused password makes the document read-only and also drops a modify password accepted
    // earlier.
    const bool allowed = FilterModifyAllowed(password);
    setReadOnly(!allowed);
    ZVWipeText(m_modifyPassword);
    if (allowed)
        m_modifyPassword = password;
    return allowed;
}

void ZVDocument::SaveStateWithCoder(pf::Coder& coder)
{
    const bool need = NeedOpenPassword();
    // After a restore NeedOpenPassword returns false so that the user isn't asked, hence the
    // separate look at m_openPasswordProtected; otherwise a restored document would be saved as
    // unprotected.
    const bool isProtected = (m_protectionFromState && m_openPasswordProtected) ? true : need;
    coder.encodeBool(kDocumentIsProtectedKey, isProtected);
    if (!isProtected)
        return;
    // The password goes into the secret store under a fresh token; the
    // archive keeps only the token. One item per document: the old one goes.
    removeStateItem();
    std::string token;
    if (m_openPassword)
    {
        token = zvDocumentRandomToken();
        pf::SecretStore& store = secretStore();
        const pf::Value query = zvDocumentStateQuery(std::string());
        store.remove(query); // the (service, account) pair names one item
        if (token.empty() || store.add(zvDocumentStateQuery(token), zvDocumentSecretOf(*m_openPassword)) !=
                                 pf::SecretStore::Success)
            token.clear();
    }
    m_stateToken = token;
    // An empty token is written too. On loading it fails the length test, so the password is asked
    // for instead of restored.
    coder.encodeString(kDocumentPasswordKey, std::u16string(token.begin(), token.end()));
}

void ZVDocument::LoadStateWithCoder(pf::Coder& coder)
{
    if (!coder.decodeBool(kDocumentIsProtectedKey))
        return;
    const std::u16string token16 = coder.decodeString(kDocumentPasswordKey);
    std::string token;
    for (char16_t c : token16)
    {
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
        if (!hex)
        {
            token.clear();
            break;
        }
        token += char(c);
    }
    std::vector<pf::SecretStore::Item> items;
    // A token from zvDocumentRandomToken has 32 characters (16 bytes, two digits each); one
    // cleared above for a bad character fails here as well. A secret of odd length can't be whole
    // UTF-16 units.
    if (token.size() != 32 ||
        secretStore().copyMatching(zvDocumentStateQuery(token), items, pf::SecretStore::ReturnData) !=
            pf::SecretStore::Success ||
        items.empty() || items[0].secret.size() % 2 != 0)
        return; // no restored password: the user is asked again
    m_protectionFromState = true;
    m_openPasswordProtected = true;
    setReadOnly(true);
    std::u16string password;
    const pf::SecretBytes& secret = items[0].secret;
    password.reserve(secret.size() / 2);
    for (size_t i = 0; i + 1 < secret.size(); i += 2)
        password += char16_t(secret.data()[i] | (secret.data()[i + 1] << 8));
    ZVWipeText(m_openPassword);
    m_openPassword = password;
    ZVWipeText(password);
    m_stateToken = token; // this document now answers for the item
    FilterSetOpenPassword(*m_openPassword);
    // The result is not used, but the check refreshes m_modifyPasswordProtected, and a CsException
    // from it reaches the caller.
    CheckRestrictions();
}

void ZVDocument::removeStateItem()
{
    // Without this test an empty token would give the query without a label, which could remove an
    // item saved by another document. keepStateItemOnClose relies on it too: clearing the token
    // turns this call into a no-op.
    if (m_stateToken.empty())
        return;
    secretStore().remove(zvDocumentStateQuery(m_stateToken));
    m_stateToken.clear();
}
