#pragma once
// The "--password P" that verbs reading protected documents take. Its text is
// never printed, and every copy held here is wiped when the verb ends,
// however it ends.
#include "foundation/engine/zvstring.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zelvane {

class VerbPassword
{
public:
    VerbPassword() = default;
    VerbPassword(const VerbPassword&) = delete;
    VerbPassword& operator=(const VerbPassword&) = delete;
    ~VerbPassword();

    enum Take { kNotPassword, kTaken, kUsageError };
    // Looks at args[i]. "--password" followed by a value takes the value and
    // moves i onto it; "--password" last, or given a second time, is a usage
    // error; anything else is left to the verb.
    Take take(const std::vector<std::string>& args, size_t& i);

    // Converts the text to UTF-16. False when it is not valid UTF-8; the verb
    // then fails with kNotUtf8.
    bool convert();
    static const char* const kNotUtf8;

    bool given() const { return m_given; }
    // The UTF-16 text (empty when none was given).
    const ORX::zvstring& units() const { return m_units; }
    // The UTF-16 text with a closing 0, or null when no password was given:
    // what the document readers take.
    const unsigned short* unitsOrNull() const { return m_given ? m_terminated.data() : nullptr; }

private:
    bool m_given = false;
    std::string m_utf8;
    ORX::zvstring m_units;
    std::vector<unsigned short> m_terminated;
};

// A "--name" option without a value that a verb takes besides its files and
// password: set is made true when it is given.
struct VerbFlag
{
    const char* name;
    bool* set;
};

// Reads a verb's arguments when they are `count` plain ones (file names), an
// optional "--password P" and the verb's flags, in any order, into files,
// password and the flags, and converts the password. A wrong count, an option
// the verb does not take, an option given twice, or "--password" without a
// value print the usage; a password that is not UTF-8 prints kNotUtf8. True
// to go on; false after printing, and the verb returns kExitFailure.
bool readFilesAndPassword(const std::vector<std::string>& args, size_t count, const std::string& usage,
                          std::vector<std::string>& files, VerbPassword& password,
                          const std::vector<VerbFlag>& flags = {});

// The message for a reader's refusal to open PATH: -1 "PATH: password
// needed", -2 "PATH: wrong password"; empty for any other result.
std::string passwordRefusal(const std::string& path, int result);

} // namespace zelvane
