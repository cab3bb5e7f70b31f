#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

// A folder of resources: files found by name and type, and texts translated
// into the user's language from <lang>.lproj/<table>.strings (UTF-8 lines
// `"key" = "value";` with /* */ and // comments and the escapes \n \t \"
// \Uxxxx and a doubled backslash). The language comes from LANG
// ("de_DE.UTF-8": de_DE, then de),
// falling back to en.
class Bundle
{
public:
    // $ZELVANE_RESOURCES, else resources/ beside the program (which the
    // build fills from every component's resources/ folder).
    static Bundle& main();
    // Null when the path is not a folder.
    static std::shared_ptr<Bundle> bundleWithPath(const std::string& path);

    explicit Bundle(std::string path);
    const std::string& bundlePath() const { return m_path; }

    // The path of "name.type" (type may be empty or start with a dot) in the
    // subfolder, looked for first in the language folders, then in the
    // subfolder itself; empty when there is no such file. A name of
    // "picture" also finds "picture@2x.png" when only that exists.
    std::string pathForResource(const std::string& name, const std::string& type,
                                const std::string& subfolder = std::string()) const;
    // The translation of key in the table (empty: "Localizable"); when there
    // is none, value, or the key itself when value is empty.
    std::u16string localizedString(const std::u16string& key, const std::u16string& value = std::u16string(),
                                   const std::string& table = std::string()) const;

    // The languages looked for, most wanted first (ends with "en").
    static std::vector<std::string> preferredLanguages();

private:
    using Table = std::map<std::u16string, std::u16string>;
    const Table& table(const std::string& name) const;

    std::string m_path;
    mutable std::mutex m_mutex;
    mutable std::map<std::string, Table> m_tables;
};

// Reads the texts of a .strings file into table; a line it cannot read is
// skipped. Exposed for the tests.
void parseStringsFile(const std::string& text, std::map<std::u16string, std::u16string>& table);

} // namespace pf
