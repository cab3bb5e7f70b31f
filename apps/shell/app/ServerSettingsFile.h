#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/runtime/PfValue.h"

// The manual settings of the storage service: a text file somewhere in
// which a line holds the digest of the program's pass phrase, followed by
// the settings in the strings format (key = value;). One reader, shared by
// the launch, the host verb, the tests and the fuzz target.
class ServerSettingsFile
{
public:
    // Files larger than this are not read at all.
    static constexpr size_t kMaxBytes = 64 * 1024;

    enum class Encoding
    {
        Utf8,
        Utf8Bom,
        Utf16LE, // with its byte-order mark
        Utf16BE,
    };
    enum class Outcome
    {
        NotRead, // no file, too large, or not text: nothing is written
        Valid,   // the four settings are there
        Invalid, // the error file is due
    };
    struct Result
    {
        Outcome outcome = Outcome::NotRead;
        Encoding encoding = Encoding::Utf8;
        std::u16string text;      // the decoded file
        std::u16string errorText; // Invalid: the error line(s)
        pf::Value::Dictionary settings; // Valid: the parsed settings
        Result() = default;
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        Result(Result&&) = default;
        Result& operator=(Result&&) = default;
        ~Result(); // zeroes the file's text, which holds the password
    };

    // A strings-format text that cannot be read; what() is the reason.
    struct ParseError : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // The entry function: what a settings file's bytes hold.
    static Result read(const uint8_t* data, size_t size);
    // The 32 upper-case hexadecimal digits of the MD5 of the pass phrase.
    static std::string passPhraseDigest();
    // key = value; entries ("key"; alone maps the key to itself), quoted or
    // bare, with comments; throws ParseError, whose reason numbers the
    // lines from firstLine.
    static pf::Value::Dictionary parseStrings(const std::u16string& text, size_t firstLine = 1);
    // The text with every value of the key "password" replaced by eight
    // stars, also where the text cannot be parsed.
    static std::u16string maskPasswords(const std::u16string& text);

    // Where the error file of a settings file goes.
    static std::string errorFilePath(const std::string& settingsPath);
    // The error file's bytes: a comment with the date, the error, and the
    // settings text with the password masked, in the file's encoding.
    static std::string errorFileBytes(const Result& result, const std::u16string& dateText);
    // Reads the file at the path; when it is invalid, writes the error file
    // beside it (a new file renamed over any older one, mode 0600). The
    // date is the wall date in seconds since 1970.
    static Result load(const std::string& settingsPath, double wallDate);
    // The full date and time of a moment, in local time.
    static std::u16string fullDateText(double wallDate);
};
