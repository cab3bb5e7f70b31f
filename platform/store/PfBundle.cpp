/*
 * Finds resource files in a folder and looks up translated texts, both steered by the language
 * list built from LANG. A text lookup locks the bundle, loads the wanted table on first use by
 * parsing one .strings file per language into it, and serves it from the cache after that; file
 * lookups go to the disk and take no lock. The parser keeps one position that its helpers move
 * forward, so they must be called in the order in which an entry is written.
 */
#include "platform/store/PfBundle.h"

#include "platform/foundation/Utf.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

bool isFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string programFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    // readlink adds no terminating zero, so the string is built from the returned length.
    // /opt/app/tool gives /opt/app, and /tool gives an empty string, to which main still adds
    // /resources.
    std::string path(buffer, size_t(n));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string join(const std::string& a, const std::string& b)
{
    if (b.empty())
        return a;
    if (a.empty())
        return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

class StringsParser
{
public:
    explicit StringsParser(const std::string& text) : m_text(text) {}

    void run(std::map<std::u16string, std::u16string>& table)
    {
        for (;;)
        {
            skipSpace();
            if (m_at >= m_text.size())
                return;
            std::u16string key, value;
            // The && chain stops at the first part that does not fit, and table is written after
            // the semicolon has been seen, so half an entry leaves no trace. A repeated key takes
            // the later value.
            if (quoted(key) && (skipSpace(), expect('=')) && (skipSpace(), quoted(value)) && (skipSpace(), expect(';')))
                table[key] = value;
            else
                skipLine();
        }
    }

private:
    void skipSpace()
    {
        while (m_at < m_text.size())
        {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                ++m_at;
            else if (m_text.compare(m_at, 2, "//") == 0)
                skipLine();
            else if (m_text.compare(m_at, 2, "/*") == 0)
            {
                const size_t end = m_text.find("*/", m_at + 2);
                // A comment that is never closed swallows the rest of the text.
                m_at = end == std::string::npos ? m_text.size() : end + 2;
            }
            else
                return;
        }
    }
    void skipLine()
    {
        const size_t end = m_text.find('\n', m_at);
        m_at = end == std::string::npos ? m_text.size() : end + 1;
    }
    bool expect(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c)
        {
            ++m_at;
            return true;
        }
        return false;
    }
    bool flush(std::string& run, std::u16string& out)
    {
        // quoted may call this several times for one string, so it depends on the conversion
        // adding to out rather than replacing it. Clearing run keeps the same bytes from being
        // converted twice.
        const bool ok = zvplatform::utf::Utf8ToUtf16(run.data(), run.size(), out);
        run.clear();
        return ok;
    }
    bool quoted(std::u16string& out)
    {
        if (!expect('"'))
            return false;
        std::string run;
        while (m_at < m_text.size())
        {
            const char c = m_text[m_at++];
            if (c == '"')
                return flush(run, out);
            if (c == '\n')
                return false;
            if (c != '\\')
            {
                run += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char e = m_text[m_at++];
            switch (e)
            {
            case 'n': run += '\n'; break;
            case 't': run += '\t'; break;
            case 'r': run += '\r'; break;
            case '"': run += '"'; break;
            case '\\': run += '\\'; break;
            case 'U':
            case 'u':
            {
                if (m_at + 4 > m_text.size())
                    return false;
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i)
                {
                    const char h = m_text[m_at++];
                    unit <<= 4;
                    if (h >= '0' && h <= '9')
                        unit |= unsigned(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        unit |= unsigned(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        unit |= unsigned(h - 'A' + 10);
                    else
                        return false;
                }
                // run holds UTF-8 bytes while the escape is a UTF-16 unit, so what came before is
                // converted first to keep the order: in caf\U00e9 the bytes caf go out, then
                // 0x00E9.
                if (!flush(run, out))
                    return false;
                out += char16_t(unit); // a surrogate pair comes as two escapes
                break;
            }
            default:
                run += e;
            }
        }
        return false;
    }

    const std::string& m_text;
    size_t m_at = 0;
};

} // namespace

void parseStringsFile(const std::string& text, std::map<std::u16string, std::u16string>& table)
{
    // A byte order mark would stand before the first quote and make that entry unreadable, so its
    // three bytes are dropped.
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    const std::string body = text.substr(start);
    StringsParser(body).run(table);
}

Bundle& Bundle::main()
{
    // The static is set up once, on the first call, so a later change of the variable has no
    // effect. An empty variable counts as unset.
    static Bundle bundle([] {
        if (const char* env = std::getenv("ZELVANE_RESOURCES"); env && *env)
            return std::string(env);
        return programFolder() + "/resources";
    }());
    return bundle;
}

std::shared_ptr<Bundle> Bundle::bundleWithPath(const std::string& path)
{
    if (!isFolder(path))
        return nullptr;
    return std::make_shared<Bundle>(path);
}

Bundle::Bundle(std::string path) : m_path(std::move(path)) {}

std::vector<std::string> Bundle::preferredLanguages()
{
    std::vector<std::string> languages;
    const char* lang = std::getenv("LANG");
    std::string text = lang ? lang : "";
    const size_t cut = text.find_first_of(".@");
    if (cut != std::string::npos)
        text.resize(cut);
    // The text becomes part of a folder name, so one with a slash or two dots in a row is refused;
    // C and POSIX name no language.
    if (!text.empty() && text != "C" && text != "POSIX" && text.find('/') == std::string::npos &&
        text.find("..") == std::string::npos)
    {
        languages.push_back(text);
        const size_t underscore = text.find('_');
        if (underscore != std::string::npos)
            languages.push_back(text.substr(0, underscore));
    }
    // en_GB has already added en, so nothing is added here; de_DE and de get en as their last
    // resort.
    if (languages.empty() || languages.back() != "en")
        languages.push_back("en");
    return languages;
}

std::string Bundle::pathForResource(const std::string& name, const std::string& type,
                                    const std::string& subfolder) const
{
    std::string file = name;
    if (!type.empty())
        file += type[0] == '.' ? type : "." + type;
    std::string doubled; // "name@2x.type"
    if (!type.empty())
        doubled = name + "@2x" + (type[0] == '.' ? type : "." + type);
    const std::string folder = join(m_path, subfolder);
    std::vector<std::string> places;
    for (const std::string& language : preferredLanguages())
        places.push_back(join(folder, language + ".lproj"));
    places.push_back(folder);
    for (const std::string& place : places)
    {
        if (isFile(join(place, file)))
            return join(place, file);
        if (!doubled.empty() && isFile(join(place, doubled)))
            return join(place, doubled);
    }
    return std::string();
}

const Bundle::Table& Bundle::table(const std::string& name) const
{
    const std::string key = name.empty() ? "Localizable" : name;
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return it->second;
    // The table is cached even when no file is found, so missing files are not looked for again.
    // The caller must hold m_mutex, as this changes m_tables; references into the map stay valid
    // when other tables are added.
    Table& table = m_tables[key];
    // The user's languages first: an entry of theirs wins over the English one.
    std::vector<std::string> languages = preferredLanguages();
    // Read backwards so that later files overwrite earlier ones: for de_DE the order is en, de,
    // de_DE.
    for (auto l = languages.rbegin(); l != languages.rend(); ++l)
    {
        std::ifstream in(join(m_path, *l + ".lproj/" + key + ".strings"), std::ios::binary);
        if (!in)
            continue;
        std::ostringstream text;
        text << in.rdbuf();
        Table found;
        parseStringsFile(text.str(), found);
        for (auto& entry : found)
            table[entry.first] = std::move(entry.second);
    }
    return table;
}

std::u16string Bundle::localizedString(const std::u16string& key, const std::u16string& value,
                                       const std::string& table) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Table& texts = this->table(table);
    auto it = texts.find(key);
    // An entry with an empty text counts as found and is returned empty.
    if (it != texts.end())
        return it->second;
    return value.empty() ? key : value;
}

} // namespace pf
