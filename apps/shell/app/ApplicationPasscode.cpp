/*
 * Turns a passcode into a salted PBKDF2 verifier, stores it as a keychain item and checks later
 * entries by deriving again with the salt and count kept in that item. An item and a flag in the
 * user defaults share one name and have to agree: hasPasscode asks for both, while
 * passcodeIsCorrect reads the item alone. Setting a passcode writes the item before the flag, and
 * every item read back passes isVerifier before its fields are used.
 */
#include "apps/shell/app/ApplicationPasscode.h"

#include "apps/shell/app/ShellScope.h"
#include "apps/shell/utils/KeychainUtils.h"
#include "platform/foundation/Utf.h"
#include "platform/runtime/PfValue.h"
#include "platform/store/PfUserDefaults.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <vector>

namespace {

// setPasscode writes the item's dictionary under these keys and isVerifier looks for them. With a
// key renamed, items already stored would no longer count as verifiers.
constexpr const char16_t* kPasscodeKey = u"passcode";
constexpr const char16_t* kSaltKey = u"salt";
constexpr const char16_t* kIterationsKey = u"iterations";

// The same passcode, salt and count give the same bytes, which is what makes a later comparison
// possible. The output is sized first because OpenSSL writes straight into it.
bool derive(const std::u16string& passcode, const std::vector<uint8_t>& salt, int iterations,
            std::vector<uint8_t>& out)
{
    std::string utf8 = zvplatform::utf::Utf16ToUtf8(passcode);
    out.assign(ApplicationPasscode::kVerifierBytes, 0);
    const int ok = PKCS5_PBKDF2_HMAC(utf8.data(), int(utf8.size()), salt.data(), int(salt.size()), iterations,
                                     EVP_sha256(), int(out.size()), out.data());
    // OPENSSL_cleanse is used because a plain memset on a buffer about to be freed may be
    // optimised away.
    OPENSSL_cleanse(utf8.data(), utf8.size());
    return ok == 1;
}

pf::Value storedItem()
{
    return KeychainUtils::propertiesForKey(ApplicationPasscode::kPasscodeKeychainItemName,
                                           ApplicationPasscode::serviceName());
}

bool isVerifier(const pf::Value& item)
{
    // Each kind is tested before the value is read as that kind. The exact size matters because
    // the comparison reads kVerifierBytes from the item, and the upper limit keeps the count
    // within an int and bounds the time one check takes.
    return item.kind() == pf::Value::Kind::Dictionary && item[kPasscodeKey].kind() == pf::Value::Kind::Data &&
           item[kPasscodeKey].bytes().size() == ApplicationPasscode::kVerifierBytes &&
           item[kSaltKey].kind() == pf::Value::Kind::Data && !item[kSaltKey].bytes().empty() &&
           item[kIterationsKey].kind() == pf::Value::Kind::Integer && item[kIterationsKey].toInt() > 0 &&
           item[kIterationsKey].toInt() <= 10000000;
}

} // namespace

std::u16string ApplicationPasscode::serviceName()
{
    return ShellScope::infoValue(u"ZVAppName");
}

bool ApplicationPasscode::setPasscode(const std::u16string& passcode)
{
    pf::UserDefaults& defaults = ShellScope::defaults();
    if (passcode.empty())
    {
        KeychainUtils::deleteItemForKey(kPasscodeKeychainItemName, serviceName());
        defaults.setBool(false, kPasscodeKeychainItemName);
        return true;
    }
    std::vector<uint8_t> salt(kSaltBytes), verifier;
    size_t got = 0;
    // getrandom may give fewer bytes than asked: after 10 of 16 the next call asks for the
    // remaining 6. An error ends the loop with a short count, which the test below turns into a
    // failure.
    while (got < salt.size())
    {
        const ssize_t n = getrandom(salt.data() + got, salt.size() - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    // The order of the conditions ensures that nothing is derived from a partial salt and nothing
    // is stored after a failed derivation. The count is stored too, so changing kIterations leaves
    // existing items checkable.
    const bool stored = got == salt.size() && derive(passcode, salt, kIterations, verifier) &&
                        KeychainUtils::storeKey(kPasscodeKeychainItemName,
                                                pf::Value::Dictionary{{kPasscodeKey, pf::Value::data(verifier)},
                                                                      {kSaltKey, pf::Value::data(salt)},
                                                                      {kIterationsKey, pf::Value(int64_t(kIterations))}},
                                                serviceName(), true);
    OPENSSL_cleanse(verifier.data(), verifier.size());
    if (!stored)
        return false;
    if (!defaults.storeObject(pf::Value(true), kPasscodeKeychainItemName))
    {
        // Without its flag the verifier gates nothing: it goes too.
        KeychainUtils::deleteItemForKey(kPasscodeKeychainItemName, serviceName());
        return false;
    }
    return true;
}

bool ApplicationPasscode::passcodeIsCorrect(const std::u16string& passcode)
{
    const pf::Value item = storedItem();
    if (!isVerifier(item) || passcode.empty())
        return false;
    std::vector<uint8_t> verifier;
    // Uses the count from the item, not kIterations, since the item may have been made with
    // another one.
    if (!derive(passcode, item[kSaltKey].bytes(), int(item[kIterationsKey].toInt()), verifier))
        return false;
    const bool same = CRYPTO_memcmp(verifier.data(), item[kPasscodeKey].bytes().data(), kVerifierBytes) == 0;
    OPENSSL_cleanse(verifier.data(), verifier.size());
    return same;
}

bool ApplicationPasscode::hasPasscode()
{
    // The flag is tested first, so the keychain is not read when it is clear. A set flag with a
    // malformed item counts as no passcode.
    return ShellScope::defaults().boolForKey(kPasscodeKeychainItemName) && isVerifier(storedItem());
}

bool ApplicationPasscode::deletePasscode()
{
    // When the item cannot be removed the flag stays as it was, so the passcode remains in force.
    if (!KeychainUtils::deleteItemForKey(kPasscodeKeychainItemName, serviceName()))
        return false;
    ShellScope::defaults().setBool(false, kPasscodeKeychainItemName);
    return true;
}
