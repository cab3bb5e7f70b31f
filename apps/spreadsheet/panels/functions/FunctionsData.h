#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The catalogue of the insert-function browser, read from the property list
// "functionsData" of the spreadsheet viewer's bundle: category 0 holds every
// function and is the table functions are looked up in, category 1 is
// skipped when a function's category is searched, categories 2 and later are
// the ordinary ones. A missing or unreadable file gives no categories.
class FunctionsData
{
public:
    struct Function
    {
        std::u16string fullName; // the name with its arguments, ";" between them
        std::u16string description;
    };
    struct Category
    {
        std::u16string name;
        std::map<std::u16string, Function> content;
    };

    // Limits of the reader: larger files, deeper nesting or longer texts are
    // not read (entries of the wrong kinds are skipped).
    static const size_t kMaxFileSize = 1 << 20;
    static const int kMaxDepth = 8;
    static const size_t kMaxString = 4096;

    // Loads "functionsData.plist" of the viewer's bundle.
    FunctionsData();
    // Loads the file at path.
    explicit FunctionsData(const std::string& path);

    // The entry function of the reader: the categories of the bytes (none
    // when they are not a catalogue). Never throws.
    static std::vector<Category> read(const uint8_t* data, size_t size);

    const std::string& pathToFunctionsDataFile() const { return m_path; }
    const std::vector<Category>& categoriesArray() const { return m_categories; }

    // Empty for an index past the end.
    std::u16string categoryNameForIndex(unsigned index) const;
    std::vector<std::u16string> categoryContentForIndex(unsigned index) const;
    // Null when category 0 does not list the key.
    const Function* functionFromAllForKey(const std::u16string& key) const;
    // The name of the first category from index 2 on that lists the key;
    // empty when none does.
    std::u16string categoryNameForFunctionKey(const std::u16string& key) const;
    // The full name as stored where the engine separates arguments with
    // ";" (a locale whose decimal separator is ","), else with each ";"
    // replaced by ",".
    static std::u16string checkArgumentsSeparatorForFullFunctionName(const std::u16string& fullName);

private:
    void load();

    std::string m_path;
    std::vector<Category> m_categories;
};
