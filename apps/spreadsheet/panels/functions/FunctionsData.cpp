/*
 * Loads the function catalogue from a property list and answers lookups from memory. load() reads
 * the file up to a size limit and read() turns the bytes into categories, checking depth, kinds
 * and string lengths on the way; a file that can't be used leaves the catalogue empty instead of
 * raising an error. The position of a category matters: lookup by key searches the first one
 * alone, while the category name of a function is sought from the third one on.
 */
#include "apps/spreadsheet/panels/functions/FunctionsData.h"

#include "apps/spreadsheet/core/TabulorViewerRes.h"
#include "engines/spreadsheet/formula/LocaleText.h"
#include "foundation/base/CsException.h"
#include "platform/store/PfBundle.h"
#include "platform/store/PfPropertyList.h"

#include <fstream>
#include <iterator>

namespace {

// Whether the value nests no deeper than depth levels.
bool functionsDataShallow(const pf::Value& v, int depth)
{
    // The test comes before the descent, so the recursion stops at the limit too. A plain string
    // needs a depth of 1, an array of strings 2; the format read below needs 5: root array,
    // category, Content, function, text.
    if (depth <= 0)
        return false;
    if (v.kind() == pf::Value::Kind::Array)
    {
        for (const pf::Value& e : v.array())
            if (!functionsDataShallow(e, depth - 1))
                return false;
    }
    else if (v.kind() == pf::Value::Kind::Dictionary)
    {
        for (const auto& e : v.dictionary())
            if (!functionsDataShallow(e.second, depth - 1))
                return false;
    }
    return true;
}

// The text of a string value within the length limit; false otherwise.
bool functionsDataText(const pf::Value& v, std::u16string& out)
{
    // On failure out is left as it was, so callers that ignore the result keep an empty text.
    if (v.kind() != pf::Value::Kind::String || v.string().size() > FunctionsData::kMaxString)
        return false;
    out = v.string();
    return true;
}

} // namespace

FunctionsData::FunctionsData()
{
    // Without a bundle the path stays empty, and load() then leaves no categories.
    if (gTabulorViewerBundle)
        m_path = gTabulorViewerBundle->pathForResource("functionsData", "plist");
    load();
}

FunctionsData::FunctionsData(const std::string& path) : m_path(path)
{
    load();
}

void FunctionsData::load()
{
    m_categories.clear();
    if (m_path.empty())
        return;
    std::ifstream in(m_path, std::ios::binary);
    if (!in)
        return;
    std::string bytes;
    char buffer[65536];
    // A short last read still counts: gcount() gives the bytes that arrived. A 70000-byte file
    // within the limit comes in as 65536 and then 4464. The size test ends the loop at most one
    // buffer past the limit, enough for the check below to reject the file rather than parse a cut
    // one.
    while (in && bytes.size() <= kMaxFileSize)
    {
        in.read(buffer, sizeof buffer);
        bytes.append(buffer, size_t(in.gcount()));
    }
    if (bytes.size() > kMaxFileSize)
        return;
    m_categories = read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<FunctionsData::Category> FunctionsData::read(const uint8_t* data, size_t size)
{
    std::vector<Category> categories;
    if (size > kMaxFileSize)
        return categories;
    pf::Value root;
    try
    {
        root = pf::PropertyList::read(data, size);
    }
    catch (const CsException&)
    {
        return categories;
    }
    if (root.kind() != pf::Value::Kind::Array || !functionsDataShallow(root, kMaxDepth))
        return categories;
    for (const pf::Value& c : root.array())
    {
        // A category of the wrong kind keeps its place (the indexes of the
        // others are what the browser restores), empty.
        Category category;
        if (c.kind() == pf::Value::Kind::Dictionary)
        {
            functionsDataText(c[u"Name"], category.name);
            const pf::Value& content = c[u"Content"];
            if (content.kind() == pf::Value::Kind::Dictionary)
                for (const auto& e : content.dictionary())
                {
                    Function f;
                    // The full name is required, so an entry without a usable one is skipped; the
                    // description may be missing and then stays empty.
                    if (e.first.size() > kMaxString || e.second.kind() != pf::Value::Kind::Dictionary ||
                        !functionsDataText(e.second[u"FullName"], f.fullName))
                        continue;
                    functionsDataText(e.second[u"Description"], f.description);
                    category.content.emplace(e.first, std::move(f));
                }
        }
        categories.push_back(std::move(category));
    }
    return categories;
}

std::u16string FunctionsData::categoryNameForIndex(unsigned index) const
{
    return index < m_categories.size() ? m_categories[index].name : std::u16string();
}

std::vector<std::u16string> FunctionsData::categoryContentForIndex(unsigned index) const
{
    std::vector<std::u16string> keys;
    if (index < m_categories.size())
        for (const auto& e : m_categories[index].content)
            keys.push_back(e.first);
    return keys;
}

// The result points into m_categories and is valid until this object goes or load() runs again.
// Null when the key is not in the first category.
const FunctionsData::Function* FunctionsData::functionFromAllForKey(const std::u16string& key) const
{
    if (m_categories.empty())
        return nullptr;
    auto it = m_categories[0].content.find(key);
    return it == m_categories[0].content.end() ? nullptr : &it->second;
}

std::u16string FunctionsData::categoryNameForFunctionKey(const std::u16string& key) const
{
    // The first two categories are passed over and the first match wins: a key held by categories
    // 0, 3 and 5 gives the name of 3, one held only by 0 or 1 an empty name.
    for (size_t i = 2; i < m_categories.size(); ++i)
        if (m_categories[i].content.count(key))
            return m_categories[i].name;
    return std::u16string();
}

// The names are expected with ';' between arguments. When that is also the engine's list separator
// the text is returned unchanged; with any other separator "F(a;b)" becomes "F(a,b)".
std::u16string FunctionsData::checkArgumentsSeparatorForFullFunctionName(const std::u16string& fullName)
{
    if (ORX::TB_Engine::ListSeparator() == u';')
        return fullName;
    std::u16string out = fullName;
    for (char16_t& c : out)
        if (c == u';')
            c = u',';
    return out;
}
