#pragma once
#include <string>

// The application's four-digit passcode. It is never kept in the clear: the
// secret store holds a salted verifier (PBKDF2-HMAC-SHA-256, 16 random
// bytes of salt, 100,000 iterations) under the item "nev.hismhog.jgs.DOJozoknmj"
// of the application's service, and the user default of the same name says
// whether one is set. The code gates the screens; it encrypts nothing.
class ApplicationPasscode
{
public:
    static constexpr const char16_t* kPasscodeKeychainItemName = u"nev.hismhog.jgs.DOJozoknmj";
    static constexpr int kIterations = 100000;
    static constexpr size_t kSaltBytes = 16;
    static constexpr size_t kVerifierBytes = 32;

    // Stores (or replaces) the verifier of a non-empty text and sets the flag;
    // an empty text removes the item and clears the flag. False when the
    // verifier or the flag cannot be written: no passcode is set then (a
    // verifier already written is removed again).
    static bool setPasscode(const std::u16string& passcode);
    // Whether the text is the stored passcode (compared in constant time).
    static bool passcodeIsCorrect(const std::u16string& passcode);
    // The flag is set and a verifier is stored.
    static bool hasPasscode();
    // Removes the item; when that succeeds, clears the flag.
    static bool deletePasscode();
    // The service name of the item: the application's name.
    static std::u16string serviceName();
    ApplicationPasscode() = delete;
};
