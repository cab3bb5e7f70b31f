#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/PfValue.h"

namespace pf {

// Secret bytes (a password): copied only on purpose and zeroed when
// dropped. Never printed.
class SecretBytes
{
public:
    SecretBytes() = default;
    SecretBytes(const uint8_t* data, size_t size);
    // The UTF-8 bytes of a text.
    static SecretBytes fromText(const std::string& utf8);
    SecretBytes(const SecretBytes& o) : SecretBytes(o.data(), o.size()) {}
    SecretBytes(SecretBytes&& o) noexcept : m_bytes(std::move(o.m_bytes)) {}
    SecretBytes& operator=(const SecretBytes& o);
    SecretBytes& operator=(SecretBytes&& o) noexcept;
    ~SecretBytes();

    const uint8_t* data() const { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    bool operator==(const SecretBytes& o) const { return m_bytes == o.m_bytes; }
    void clear();

private:
    std::vector<uint8_t> m_bytes; // never grown, so no copy is left behind unzeroed
};

// The keychain: generic and internet password items, each a dictionary of
// attributes and a secret. Kept in Library/Keychain/items.zvk, encrypted
// with AES-256-GCM under a 32-byte key from getrandom in
// Library/Keychain/store.key ($ZELVANE_SECRET_KEY names another key file).
// The file: "ZVKC", u32 version 1, a 12-byte nonce (fresh for every write),
// then the encrypted XML property list (an array of item dictionaries, the
// secret under "secret") and the 16-byte tag; the first 20 bytes are the
// authenticated data. Both files are 0600. A key file that is not a regular
// file of this user with mode 0600 is refused (IoError); an items file whose
// tag does not verify is moved aside and the store starts empty.
//
// Attributes (pf::Value dictionaries): "class" ("generic-password" or
// "internet-password"), "account", "label", "description", "comment",
// "generic" (data), "creator" and "type" (integers: four-character codes),
// "negative" (boolean: the item records that no password is kept);
// generic items add "service", internet items "server",
// "protocol", "port" (integer), "path", "securityDomain" and
// "authenticationType". "creationDate" and "modificationDate" are kept by the
// store. A generic item is identified by (service, account), an internet one
// by (server, account, protocol, port, path); an absent attribute counts as
// empty (0 for the port).
class SecretStore
{
public:
    enum Status : int32_t
    {
        Success = 0,
        ItemNotFound = -25300,
        DuplicateItem = -25299,
        BadParameter = -50,
        IoError = -36,
    };
    enum Returns
    {
        ReturnAttributes = 1,
        ReturnData = 2,
    };
    enum class Limit
    {
        One,
        All,
    };
    struct Item
    {
        Value attributes; // with ReturnAttributes
        SecretBytes secret; // with ReturnData
    };

    static SecretStore& shared();
    // A store in another folder, with another key file (tests).
    SecretStore(std::string itemsPath, std::string keyPath);

    // The query holds the class and any attributes to match.
    int32_t add(const Value& attributes, const SecretBytes& secret);
    // Changes the attributes (not the class) and, when given, the secret of
    // every item the query matches.
    int32_t update(const Value& query, const Value& changes, const SecretBytes* secret = nullptr);
    int32_t copyMatching(const Value& query, std::vector<Item>& out, int returns = ReturnAttributes,
                         Limit limit = Limit::One);
    int32_t remove(const Value& query);

    const std::string& itemsPath() const { return m_itemsPath; }
    const std::string& keyPath() const { return m_keyPath; }

private:
    struct Stored;
    class Session;
    std::mutex m_mutex;
    std::string m_itemsPath;
    std::string m_keyPath;
};

} // namespace pf
