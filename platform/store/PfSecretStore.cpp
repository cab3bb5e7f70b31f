/*
 * Keeps password items in one encrypted file that is read whole, changed in memory and written
 * whole again. The four item operations check their dictionaries first, take the store's mutex,
 * then build a Session. Its openKey() must succeed before load() or save(), because it fills in
 * the key and takes the lock that makes reading, changing and writing one step between processes.
 * load() turns the file into Stored records; add(), update() and remove() alter that list and hand
 * it to save(), while copyMatching() only copies out of it. An early return simply drops the list,
 * so a refused change does not reach the file.
 */
#include "platform/store/PfSecretStore.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/SaveBeside.h"
#include "platform/runtime/PfClock.h"
#include "platform/store/PfPaths.h"
#include "platform/store/PfPropertyList.h"
#include "platform/store/PfStoreFiles.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

// Secret bytes.

SecretBytes::SecretBytes(const uint8_t* data, size_t size) : m_bytes(data, data + size) {}

// The bytes are copied without a terminating zero, and the caller's string is left as it was, so
// wiping that text stays the caller's job.
SecretBytes SecretBytes::fromText(const std::string& utf8)
{
    return SecretBytes(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

SecretBytes& SecretBytes::operator=(const SecretBytes& o)
{
    if (this != &o)
    {
        // The old buffer is zeroed and freed before the new bytes go into a fresh allocation.
        // Assigning straight over it could free or shorten the old secret without zeroing it.
        clear();
        m_bytes.assign(o.m_bytes.begin(), o.m_bytes.end());
    }
    return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& o) noexcept
{
    if (this != &o)
    {
        // A vector's move assignment frees the old buffer as it stands, so the secret held until
        // now has to be wiped first.
        clear();
        m_bytes = std::move(o.m_bytes);
        o.m_bytes.clear();
    }
    return *this;
}

SecretBytes::~SecretBytes()
{
    clear();
}

// Also gives the memory back: after the swap the vector has no capacity, so the next assignment
// allocates anew. Calling it twice, or on an empty object, does nothing.
void SecretBytes::clear()
{
    // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be removed by
    // the optimizer.
    if (!m_bytes.empty())
        OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    std::vector<uint8_t>().swap(m_bytes);
}

namespace {

const size_t kKeyBytes = 32;
const size_t kNonceBytes = 12;
const size_t kTagBytes = 16;
// Eight bytes of magic and version, then the nonce: 8 + 12 = 20. The encrypted bytes start at this
// offset, and the nonce is at offset 8.
const size_t kHeaderBytes = 8 + kNonceBytes;
const size_t kMaxItemsFile = size_t(64) << 20;
const char16_t* const kGeneric = u"generic-password";
const char16_t* const kInternet = u"internet-password";

// Zeroes the secrets of a list of records that this file made: the data
// under "secret" of each record is held by nothing else (other attributes
// may share their values with the caller's and are left alone).
void wipeSecrets(const Value& records)
{
    for (const Value& record : records.array())
    {
        const Value& secret = record[u"secret"];
        // The cast allows zeroing the value's own buffer in place; a copy would leave the original
        // bytes in memory. Only Data values are written to, as the kind is tested before the
        // cleanse.
        auto& bytes = const_cast<std::vector<uint8_t>&>(secret.bytes());
        if (secret.kind() == Value::Kind::Data && !bytes.empty())
            OPENSSL_cleanse(bytes.data(), bytes.size());
    }
}

void wipe(std::string& s)
{
    if (!s.empty())
        OPENSSL_cleanse(&s[0], s.size());
    std::string().swap(s);
}

void wipe(std::vector<uint8_t>& b)
{
    if (!b.empty())
        OPENSSL_cleanse(b.data(), b.size());
    std::vector<uint8_t>().swap(b);
}

// The attributes each class accepts, with their kinds.
const std::map<std::u16string, Value::Kind>& attributesOf(bool internet)
{
    static const std::map<std::u16string, Value::Kind> generic = {
        {u"account", Value::Kind::String}, {u"label", Value::Kind::String},
        {u"description", Value::Kind::String}, {u"comment", Value::Kind::String},
        {u"generic", Value::Kind::Data}, {u"service", Value::Kind::String},
        {u"creator", Value::Kind::Integer}, {u"type", Value::Kind::Integer},
        {u"negative", Value::Kind::Bool},
    };
    static const std::map<std::u16string, Value::Kind> inet = {
        {u"account", Value::Kind::String}, {u"label", Value::Kind::String},
        {u"description", Value::Kind::String}, {u"comment", Value::Kind::String},
        {u"generic", Value::Kind::Data}, {u"server", Value::Kind::String},
        {u"protocol", Value::Kind::String}, {u"port", Value::Kind::Integer},
        {u"path", Value::Kind::String}, {u"securityDomain", Value::Kind::String},
        {u"authenticationType", Value::Kind::String},
        {u"creator", Value::Kind::Integer}, {u"type", Value::Kind::Integer},
        {u"negative", Value::Kind::Bool},
    };
    // Neither table holds "class" or the two dates, so checkAttributes() treats those names on
    // their own. A name that belongs to the other class, such as "service" on an internet item, is
    // a bad parameter.
    return internet ? inet : generic;
}

// Which role a dictionary plays. Add and Query need a class; Change must not have one. Only Query
// may name the two dates, which the store sets itself.
enum class Use
{
    Add,
    Query,
    Change,
};

// Checks the dictionary; puts the class into *internet. False for a bad
// parameter.
bool checkAttributes(const Value& attributes, Use use, bool& internet)
{
    if (attributes.kind() != Value::Kind::Dictionary)
        return false;
    // For Change, internet is an input: it holds the class found by an earlier check of the query,
    // and it selects the table that the changes are checked against.
    if (use != Use::Change)
    {
        const Value& cls = attributes[u"class"];
        if (cls.string() == kGeneric)
            internet = false;
        else if (cls.string() == kInternet)
            internet = true;
        else
            return false;
    }
    const auto& allowed = attributesOf(internet);
    for (const auto& a : attributes.dictionary())
    {
        if (a.first == u"class")
        {
            if (use == Use::Change)
                return false;
            continue;
        }
        if (use == Use::Query && (a.first == u"creationDate" || a.first == u"modificationDate"))
        {
            if (a.second.kind() != Value::Kind::Date)
                return false;
            continue;
        }
        auto it = allowed.find(a.first);
        // Kinds must agree exactly, with no conversion: a "port" given as the text "443" is
        // refused, while the integer 443 passes.
        if (it == allowed.end() || a.second.kind() != it->second)
            return false;
        // Port 0 is allowed because it is also what an absent port counts as; 65535 passes and
        // 65536 does not.
        if (a.first == u"port" && (a.second.toInt() < 0 || a.second.toInt() > 65535))
            return false;
    }
    return true;
}

// Gives an absent attribute its empty value. Both identity() and matches() go through here, so
// they agree on what absent means: an internet item saved without a port has the same identity as
// one saved with port 0, and a query for port 0 finds both.
Value attributeOrEmpty(const Value::Dictionary& attributes, const std::u16string& key)
{
    auto it = attributes.find(key);
    if (it != attributes.end())
        return it->second;
    if (key == u"port")
        return Value(int64_t(0));
    if (key == u"generic")
        return Value::data({});
    return Value(std::u16string());
}

} // namespace

// One item in memory. The secret is held apart from the attributes, so publicAttributes() cannot
// hand it out; save() puts it back under "secret" and load() takes it out again.
struct SecretStore::Stored
{
    bool internet = false;
    Value::Dictionary attributes; // without the class
    SecretBytes secret;

    // The values that must be unique in the store, in a fixed order for comparing. The class comes
    // first, so a generic item does not equal an internet one. Attributes outside the key list,
    // such as the label, play no part: two items with equal service and account but different
    // labels are duplicates.
    std::vector<Value> identity() const
    {
        static const char16_t* const genericKeys[] = {u"service", u"account"};
        static const char16_t* const internetKeys[] = {u"server", u"account", u"protocol", u"port", u"path"};
        std::vector<Value> id{Value(internet)};
        if (internet)
            for (const char16_t* k : internetKeys)
                id.push_back(attributeOrEmpty(attributes, k));
        else
            for (const char16_t* k : genericKeys)
                id.push_back(attributeOrEmpty(attributes, k));
        return id;
    }

    // Tests only the attributes that the query names. A query holding nothing but the class
    // therefore matches all items of that class, which matters most for update() and remove().
    bool matches(const Value& query, bool queryInternet) const
    {
        if (queryInternet != internet)
            return false;
        for (const auto& q : query.dictionary())
            if (q.first != u"class" && attributeOrEmpty(attributes, q.first) != q.second)
                return false;
        return true;
    }

    Value publicAttributes() const
    {
        Value::Dictionary d = attributes;
        d[u"class"] = Value(std::u16string(internet ? kInternet : kGeneric));
        return Value(std::move(d));
    }
};

// One operation on the store: the key, held open and locked (so that two
// processes never interleave their reads and writes), and the items.
class SecretStore::Session
{
public:
    ~Session()
    {
        OPENSSL_cleanse(m_key, sizeof m_key);
        if (m_fd >= 0)
            ::close(m_fd); // also drops the lock
    }

    // Opens the key file, making it first when it is missing.
    int32_t openKey(const std::string& path)
    {
        // Two rounds are enough: the first finds no file and makes one, the second opens it. If
        // another process made the key in between, the second round reads that key and the one
        // made here is dropped.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // O_NOFOLLOW refuses a symbolic link as the last part of the path. O_NONBLOCK keeps
            // the open from hanging on a FIFO, which readKey() then rejects as not a regular file.
            m_fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
            if (m_fd >= 0)
                return readKey(path);
            // Only a missing file leads to a new key. After any other error a key may well exist,
            // and a new one could not open the items already stored.
            if (errno != ENOENT)
            {
                logStoreLine(path + ": the key file cannot be opened");
                return IoError;
            }
            const int32_t made = makeKey(path);
            if (made != Success)
                return made;
        }
        return IoError;
    }

    // The items; a file that cannot be opened with the key is moved aside.
    int32_t load(const std::string& path, std::vector<Stored>& items)
    {
        items.clear();
        std::vector<uint8_t> file;
        switch (readStoreFile(path, file, kMaxItemsFile))
        {
        // No file yet is an empty store, not an error. A failed read is an error, so that the
        // caller stops here and does not save an empty list over items that are merely unreadable
        // for now.
        case ReadResult::Missing:
            return Success;
        case ReadResult::Failed:
            logStoreLine(path + ": the secret store cannot be read");
            return IoError;
        case ReadResult::Read:
            break;
        }
        std::string why;
        std::vector<uint8_t> plain;
        if (!decrypt(file, plain, why))
            return moveAside(path, why);
        Value root;
        try
        {
            root = PropertyList::read(plain.data(), plain.size(), &why);
        }
        catch (const CsException&)
        {
            why = "unreadable records (" + why + ")";
        }
        catch (const std::bad_alloc&)
        {
            why = "out of memory";
        }
        // The decrypted text holds the secrets of all items, so it is wiped before either way out,
        // whether or not it could be parsed.
        wipe(plain);
        if (root.kind() != Value::Kind::Array)
        {
            wipeSecrets(root);
            return moveAside(path, why.empty() ? "records are not a list" : why);
        }
        for (const Value& record : root.array())
        {
            Stored item;
            const Value& cls = record[u"class"];
            item.internet = cls.string() == kInternet;
            if (record.kind() != Value::Kind::Dictionary || (!item.internet && cls.string() != kGeneric))
                continue; // a record of an unknown kind is dropped on the next write
            // Attributes are taken over without the checks of checkAttributes(), which also lets
            // the two dates through. The secret is copied into a SecretBytes of its own, so the
            // parsed tree can be wiped afterwards.
            for (const auto& a : record.dictionary())
                if (a.first == u"secret")
                    item.secret = SecretBytes(a.second.bytes().data(), a.second.bytes().size());
                else if (a.first != u"class")
                    item.attributes[a.first] = a.second;
            items.push_back(std::move(item));
        }
        wipeSecrets(root);
        return Success;
    }

    // Rewrites the whole file from the list, so the list must be everything load() gave plus the
    // change. Needs the key and lock from openKey().
    int32_t save(const std::string& path, const std::vector<Stored>& items)
    {
        Value::Array records;
        for (const Stored& item : items)
        {
            Value::Dictionary d = item.attributes;
            d[u"class"] = Value(std::u16string(item.internet ? kInternet : kGeneric));
            d[u"secret"] = Value::data(std::vector<uint8_t>(item.secret.data(), item.secret.data() + item.secret.size()));
            records.push_back(Value(std::move(d)));
        }
        const Value root(std::move(records));
        std::string plain = PropertyList::write(root);
        // The records hold copies of the secrets, made just above, so zeroing them leaves the
        // items untouched. It has to wait until the text has been written from them.
        wipeSecrets(root);
        std::vector<uint8_t> file;
        const bool sealed = encrypt(plain, file);
        wipe(plain);
        if (!sealed)
            return IoError;
        // The callback counts a short write as a failure, so that a full disk is reported and does
        // not pass for a finished file.
        const bool ok = ORX::saveBeside(
            path, [&](FILE* f) { return std::fwrite(file.data(), 1, file.size(), f) == file.size(); }, nullptr, 0600);
        if (!ok)
            logStoreLine(path + ": the secret store could not be written");
        return ok ? Success : IoError;
    }

private:
    int32_t readKey(const std::string& path)
    {
        struct stat st;
        // The checks use the open descriptor, so they describe the very file that is read below,
        // whatever happens to the path meanwhile. The mask 07777 takes in the set-id and sticky
        // bits too: 0640, 0400 and 04600 are all refused, only 0600 passes.
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            (st.st_mode & 07777) != 0600 || st.st_size != off_t(kKeyBytes))
        {
            logStoreLine(path + ": refused as the key file: not a 32-byte file of this user with mode 0600");
            return IoError;
        }
        // Waits until any other holder is done. The lock belongs to this open file and lasts until
        // the destructor closes it, so it covers the load and the save that follow.
        if (::flock(m_fd, LOCK_EX) != 0)
            return IoError;
        size_t done = 0;
        while (done < kKeyBytes)
        {
            const ssize_t n = ::read(m_fd, m_key + done, kKeyBytes - done);
            if (n < 0 && errno == EINTR)
                continue;
            // A zero here means the file ended before 32 bytes, for example because it was cut
            // short after the size check; a partial key is not used.
            if (n <= 0)
                return IoError;
            done += size_t(n);
        }
        return Success;
    }

    // Makes the file only and leaves m_key alone. openKey() then reads the key back from the path,
    // so that all processes use the one that was linked first.
    int32_t makeKey(const std::string& path)
    {
        uint8_t key[kKeyBytes];
        size_t got = 0;
        while (got < kKeyBytes)
        {
            const ssize_t n = ::getrandom(key + got, kKeyBytes - got, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return IoError;
            got += size_t(n);
        }
        // Written under a temporary name, then linked into place, so that no
        // other process ever reads a key file that is not complete.
        const std::string temporary = path + ".new" + std::to_string(::getpid());
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            OPENSSL_cleanse(key, sizeof key);
            logStoreLine(path + ": the key file cannot be made");
            return IoError;
        }
        // The mode is set again because a umask can take bits from the one given to open(), and
        // readKey() accepts nothing but 0600. The fsync comes before the link, so that the final
        // name does not appear ahead of the key's bytes.
        bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key, kKeyBytes) == ssize_t(kKeyBytes) && ::fsync(fd) == 0;
        OPENSSL_cleanse(key, sizeof key);
        // close() stands first in the condition so that it runs even when an earlier step failed.
        ok = ::close(fd) == 0 && ok;
        // link() never replaces a key another process made meanwhile.
        if (ok && ::link(temporary.c_str(), path.c_str()) != 0 && errno != EEXIST)
            ok = false;
        ::unlink(temporary.c_str());
        if (!ok)
        {
            logStoreLine(path + ": the key file cannot be made");
            return IoError;
        }
        return Success;
    }

    // The result decides what load() reports. Success means the path is free: the operation goes
    // on with an empty list and a later save makes a new file. IoError ends the operation before
    // anything is written.
    int32_t moveAside(const std::string& path, const std::string& why)
    {
        moveDamagedAside(path, "secret store " + why);
        struct stat st;
        // Still there: it could not be moved, and it is never overwritten.
        return ::lstat(path.c_str(), &st) == 0 ? IoError : Success;
    }

    bool decrypt(const std::vector<uint8_t>& file, std::vector<uint8_t>& plain, std::string& why)
    {
        // The smallest possible file is 20 + 16 = 36 bytes, which would hold an empty text. The
        // length is tested first, so the comparison and the subtraction below stay within the
        // data.
        if (file.size() < kHeaderBytes + kTagBytes || std::memcmp(file.data(), "ZVKC\x01\0\0\0", 8) != 0)
        {
            why = "not a secret store file";
            return false;
        }
        // GCM does not pad, so this is also the length of the text: a file of 100 bytes has 100 -
        // 20 - 16 = 64.
        const size_t cipherBytes = file.size() - kHeaderBytes - kTagBytes;
        std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        plain.assign(cipherBytes + 16, 0);
        int n = 0, tail = 0;
        // The order is fixed: choose the cipher, set the nonce length, then give key and nonce.
        // The update without an output buffer feeds in the header as authenticated data, so a
        // changed version or nonce fails as surely as changed contents. The tag is compared only
        // in the final call.
        const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceBytes), nullptr) == 1 &&
                        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, m_key, file.data() + 8) == 1 &&
                        EVP_DecryptUpdate(ctx.get(), nullptr, &n, file.data(), int(kHeaderBytes)) == 1 &&
                        EVP_DecryptUpdate(ctx.get(), plain.data(), &n, file.data() + kHeaderBytes, int(cipherBytes)) == 1 &&
                        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(kTagBytes),
                                            const_cast<uint8_t*>(file.data() + file.size() - kTagBytes)) == 1 &&
                        EVP_DecryptFinal_ex(ctx.get(), plain.data() + n, &tail) == 1;
        if (!ok)
        {
            // GCM puts out text before the tag is checked, so after a failure the buffer may hold
            // unverified bytes. They are wiped and do not reach the parser.
            wipe(plain);
            why = "does not open with the key (its tag does not verify)";
            return false;
        }
        plain.resize(size_t(n + tail));
        return true;
    }

    // Builds the file image in the layout decrypt() reads. On false the contents of file are not
    // usable, and save() writes nothing.
    bool encrypt(const std::string& plain, std::vector<uint8_t>& file)
    {
        file.assign(kHeaderBytes, 0);
        std::memcpy(file.data(), "ZVKC\x01\0\0\0", 8);
        size_t got = 0;
        // A new nonce for each call is essential: with GCM, two texts encrypted under the same key
        // and nonce give away their relation and let tags be forged.
        while (got < kNonceBytes)
        {
            const ssize_t n = ::getrandom(file.data() + 8 + got, kNonceBytes - got, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        // Sized once with room to spare, then cut to the real end. For a text of 100 bytes the
        // buffer is 20 + 100 + 16 + 16 = 152; n becomes 100 and tail 0, so the tag goes to offset
        // 120 and the file ends at 136.
        file.resize(kHeaderBytes + plain.size() + 16 + kTagBytes);
        std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        int n = 0, tail = 0;
        const bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(kNonceBytes), nullptr) == 1 &&
                        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, m_key, file.data() + 8) == 1 &&
                        EVP_EncryptUpdate(ctx.get(), nullptr, &n, file.data(), int(kHeaderBytes)) == 1 &&
                        EVP_EncryptUpdate(ctx.get(), file.data() + kHeaderBytes, &n,
                                          reinterpret_cast<const uint8_t*>(plain.data()), int(plain.size())) == 1 &&
                        EVP_EncryptFinal_ex(ctx.get(), file.data() + kHeaderBytes + n, &tail) == 1;
        if (!ok)
            return false;
        const size_t end = kHeaderBytes + size_t(n + tail);
        file.resize(end + kTagBytes);
        // The tag exists only after the final call, so it is fetched last.
        return EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(kTagBytes), file.data() + end) == 1;
    }

    int m_fd = -1;
    uint8_t m_key[kKeyBytes] = {};
};

SecretStore& SecretStore::shared()
{
    // Built once, on first use, and not deleted, so it stays usable while other static objects are
    // destroyed at exit. The environment variable is read at that moment only; later changes to it
    // have no effect.
    static SecretStore* store = [] {
        std::string folder;
        try
        {
            folder = Paths::keychain();
        }
        catch (const CsException&)
        {
        }
        const char* key = std::getenv("ZELVANE_SECRET_KEY");
        // Without a folder the items path stays empty, and the operations answer IoError even when
        // the variable names a key file. An empty variable counts as not set.
        return new SecretStore(folder.empty() ? std::string() : folder + "/items.zvk",
                               key && *key ? std::string(key) : folder.empty() ? std::string() : folder + "/store.key");
    }();
    return *store;
}

SecretStore::SecretStore(std::string itemsPath, std::string keyPath)
    : m_itemsPath(std::move(itemsPath)), m_keyPath(std::move(keyPath))
{
}

int32_t SecretStore::add(const Value& attributes, const SecretBytes& secret)
{
    bool internet = false;
    if (!checkAttributes(attributes, Use::Add, internet))
        return BadParameter;
    // Taken before the Session is built, so the Session is destroyed first: the key file is
    // unlocked before the next thread gets in.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_itemsPath.empty() || m_keyPath.empty())
        return IoError;
    try
    {
        Session session;
        std::vector<Stored> items;
        int32_t status = session.openKey(m_keyPath);
        if (status == Success)
            status = session.load(m_itemsPath, items);
        if (status != Success)
            return status;
        Stored item;
        item.internet = internet;
        for (const auto& a : attributes.dictionary())
            if (a.first != u"class")
                item.attributes[a.first] = a.second;
        // Whole seconds, because the XML form drops fractions; the value in memory is then the
        // same as the one read back later.
        const double now = std::floor(Clock::current().wallDate());
        item.attributes[u"creationDate"] = Value::date(now);
        item.attributes[u"modificationDate"] = Value::date(now);
        item.secret = secret;
        // The new item is compared before it joins the list, so it does not meet itself. Only the
        // identity counts, not the secret: adding the same account with another password is a
        // duplicate, and update() is the way to change it.
        for (const Stored& other : items)
            if (other.identity() == item.identity())
                return DuplicateItem;
        items.push_back(std::move(item));
        return session.save(m_itemsPath, items);
    }
    catch (const std::bad_alloc&)
    {
        return IoError;
    }
    catch (const CsException&)
    {
        return IoError;
    }
}

int32_t SecretStore::update(const Value& query, const Value& changes, const SecretBytes* secret)
{
    bool internet = false;
    // The order of the two checks matters: the first sets internet from the query's class, the
    // second uses it to choose the attributes that may be changed.
    if (!checkAttributes(query, Use::Query, internet) || !checkAttributes(changes, Use::Change, internet))
        return BadParameter;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_itemsPath.empty() || m_keyPath.empty())
        return IoError;
    try
    {
        Session session;
        std::vector<Stored> items;
        int32_t status = session.openKey(m_keyPath);
        if (status == Success)
            status = session.load(m_itemsPath, items);
        if (status != Success)
            return status;
        bool found = false;
        const double now = std::floor(Clock::current().wallDate());
        for (Stored& item : items)
            if (item.matches(query, internet))
            {
                found = true;
                for (const auto& c : changes.dictionary())
                    item.attributes[c.first] = c.second;
                item.attributes[u"modificationDate"] = Value::date(now);
                // A null pointer keeps the old secret, while a pointer to empty bytes replaces it
                // with an empty one.
                if (secret)
                    item.secret = *secret;
            }
        if (!found)
            return ItemNotFound;
        // Checked after all changes are made, since a change may hit several items at once: with
        // accounts "a" and "b" under one service, setting the account to "c" for both makes them
        // collide. Comparing each pair once takes 6 comparisons for 4 items.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                if (items[i].identity() == items[j].identity())
                    return DuplicateItem;
        return session.save(m_itemsPath, items);
    }
    catch (const std::bad_alloc&)
    {
        return IoError;
    }
    catch (const CsException&)
    {
        return IoError;
    }
}

int32_t SecretStore::copyMatching(const Value& query, std::vector<Item>& out, int returns, Limit limit)
{
    out.clear();
    bool internet = false;
    // At least one of the two flags must be set and no other bit: 1, 2 and 3 pass, 0 and 4 do not.
    // The output list is already empty by then, so a refusal leaves no old results in it.
    if (!checkAttributes(query, Use::Query, internet) || (returns & (ReturnAttributes | ReturnData)) == 0 ||
        (returns & ~(ReturnAttributes | ReturnData)) != 0)
        return BadParameter;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_itemsPath.empty() || m_keyPath.empty())
        return IoError;
    try
    {
        struct stat st;
        if (::lstat(m_itemsPath.c_str(), &st) != 0 && errno == ENOENT)
            return ItemNotFound; // nothing stored yet: no key is made for a look
        Session session;
        std::vector<Stored> items;
        int32_t status = session.openKey(m_keyPath);
        if (status == Success)
            status = session.load(m_itemsPath, items);
        if (status != Success)
            return status;
        for (const Stored& item : items)
            if (item.matches(query, internet))
            {
                Item found;
                if (returns & ReturnAttributes)
                    found.attributes = item.publicAttributes();
                if (returns & ReturnData)
                    found.secret = item.secret;
                out.push_back(std::move(found));
                // Items are searched in file order, and add() appends, so One gives the match that
                // was added first.
                if (limit == Limit::One)
                    break;
            }
        return out.empty() ? ItemNotFound : Success;
    }
    catch (const std::bad_alloc&)
    {
        // Matches found before the failure are dropped, so a caller does not take part of a result
        // for the whole.
        out.clear();
        return IoError;
    }
    catch (const CsException&)
    {
        out.clear();
        return IoError;
    }
}

int32_t SecretStore::remove(const Value& query)
{
    bool internet = false;
    if (!checkAttributes(query, Use::Query, internet))
        return BadParameter;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_itemsPath.empty() || m_keyPath.empty())
        return IoError;
    try
    {
        struct stat st;
        if (::lstat(m_itemsPath.c_str(), &st) != 0 && errno == ENOENT)
            return ItemNotFound;
        Session session;
        std::vector<Stored> items;
        int32_t status = session.openKey(m_keyPath);
        if (status == Success)
            status = session.load(m_itemsPath, items);
        if (status != Success)
            return status;
        const size_t before = items.size();
        std::vector<Stored> kept;
        // Items that stay are moved over in their old order. The source list is left with emptied
        // entries and must not be used after this loop; only kept is saved.
        for (Stored& item : items)
            if (!item.matches(query, internet))
                kept.push_back(std::move(item));
        // Nothing matched, so the file is not rewritten.
        if (kept.size() == before)
            return ItemNotFound;
        return session.save(m_itemsPath, kept);
    }
    catch (const std::bad_alloc&)
    {
        return IoError;
    }
    catch (const CsException&)
    {
        return IoError;
    }
}

} // namespace pf
