#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

class ZVCustomUniversalType;

// The suite's table of document types: type identifiers for extensions and
// MIME types, their preferred tags, conformance, descriptions and display
// categories, over the declared types (DeclaredTypes.tab) and the suite's
// own entries, which extend or correct them. Empty strings stand for
// nothing. One shared instance, filled on first use and only read after.
class ZVUniversalTypes
{
public:
    // Display categories (categoryForType).
    enum Category
    {
        kCategoryOther = 0,
        kCategoryFolder = 1,
        kCategoryWordProcessing = 2,
        kCategorySpreadsheet = 3,
        kCategoryPresentation = 4,
        kCategoryPDF = 5,
        kCategoryImage = 6,
        kCategoryAudio = 7,
        kCategoryVideo = 8,
        kCategoryWebPage = 9,
        kCategoryRichText = 10,
        kCategoryArchive = 11,
    };

    static ZVUniversalTypes& sharedTypes();

    // Registers the suite's 29 entries, in order.
    void setupUniversalTypes();
    // Stores the entry under its identifier (replacing one of that identifier).
    void addCustomType(std::shared_ptr<ZVCustomUniversalType> type);
    const ZVCustomUniversalType* customType(const std::string& identifier) const;
    // The entries by identifier.
    const std::map<std::string, std::shared_ptr<ZVCustomUniversalType>>& customTypes() const { return m_custom; }

    std::string preferredTypeForTag(const std::string& tag, const std::string& tagClass,
                                    const std::string& conformsTo = std::string()) const;
    // No duplicates, in no particular order.
    std::vector<std::string> allTypesForTag(const std::string& tag, const std::string& tagClass,
                                            const std::string& conformsTo = std::string()) const;
    std::string preferredTagForType(const std::string& type, const std::string& tagClass) const;
    bool universalTypeConformsToType(const std::string& type, const std::string& to) const;
    bool universalTypeIsEqualToType(const std::string& a, const std::string& b) const;
    std::string descriptionOfType(const std::string& type) const;
    int categoryForType(const std::string& type) const;
    // "text/html" for the web document type's extension; empty for others.
    std::string preferredWebViewMIMETypeForTag(const std::string& extension) const;
    // The preferred type, except that a plain-text type is autosaved as the
    // type of "doc".
    std::string preferredAutosaveTypeForTag(const std::string& tag, const std::string& tagClass,
                                            const std::string& conformsTo = std::string()) const;
    bool tagIsCaseInsensitive(const std::string& tag) const;
    // The type a document of the type is saved in: the .ppt type for the
    // 2007 presentation type, which the suite reads and edits but never
    // writes; the type itself for every other (a 2007 slide show is shown
    // and presented only). A document saved in another type is saved as a
    // copy beside its file, never over it.
    std::string savedTypeForType(const std::string& type) const;

private:
    bool isCandidate(const ZVCustomUniversalType& entry, const std::string& tag, const std::string& tagClass,
                     const std::string& conformsTo, bool caseInsensitive) const;
    std::map<std::string, std::shared_ptr<ZVCustomUniversalType>> m_custom;
};
