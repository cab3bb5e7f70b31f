/*
 * Answers questions about document types by combining the declared types with a table of the
 * suite's own entries. For a preferred type or tag the declarations are asked first and the
 * entries fill the gaps; for a description the entry comes first. Conformance checks can pass into
 * ZVCustomUniversalType, which calls back through sharedTypes. Because this also happens while the
 * table is being filled, sharedTypes has a separate path for the filling thread. Categories, web
 * view MIME types and autosave types are built on these lookups.
 */
#include "apps/shell/types/ZVUniversalTypes.h"

#include "apps/shell/types/DeclaredTypes.h"
#include "apps/shell/types/ZVCustomUniversalType.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfBundle.h"

#include <atomic>
#include <set>

#include <strings.h>

namespace {

// An identifier shorter than four characters, even an empty one, simply compares unequal, since
// compare clips the range to the string.
bool isDynamic(const std::string& identifier)
{
    return identifier.compare(0, 4, "dyn.") == 0;
}

// Case-sensitive, unlike the equality and conformance checks, and false when the string is shorter
// than the prefix.
bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The shared table once it is filled, and, on the thread filling it, the
// table being filled: entries added during the setup already ask it about
// conformance.
std::atomic<ZVUniversalTypes*> g_shared{nullptr};
// Being per thread, it shows the half-filled table to the filling thread alone; other threads wait
// at the static in sharedTypes.
thread_local ZVUniversalTypes* t_settingUp = nullptr;

// The text is fetched while the table is set up, and the entry keeps that copy from then on.
std::string localized(const char* key)
{
    std::u16string units;
    zvplatform::utf::Utf8ToUtf16(key, std::char_traits<char>::length(key), units);
    return zvplatform::utf::Utf16ToUtf8(pf::Bundle::main().localizedString(units, u""));
}

} // namespace

ZVUniversalTypes& ZVUniversalTypes::sharedTypes()
{
    // The acquire load pairs with the release store below: a thread that sees the pointer also
    // sees the filled entries.
    if (ZVUniversalTypes* ready = g_shared.load(std::memory_order_acquire))
        return *ready;
    // Must stay ahead of the static: entering its initializer again on the same thread is
    // undefined behaviour.
    if (t_settingUp)
        return *t_settingUp;
    static ZVUniversalTypes* table = [] {
        auto* t = new ZVUniversalTypes; // lives as long as the process
        // Set before the setup runs, because addConformsToType reaches sharedTypes through
        // conformsToType.
        t_settingUp = t;
        t->setupUniversalTypes();
        t_settingUp = nullptr;
        g_shared.store(t, std::memory_order_release);
        return t;
    }();
    return *table;
}

void ZVUniversalTypes::setupUniversalTypes()
{
    // A null conformsTo adds no parent. A null description leaves the entry's own empty, so
    // descriptionOfType goes on to the declared one.
    struct Row
    {
        const char* identifier;
        std::vector<const char*> mimeTypes;
        std::vector<const char*> extensions;
        const char* conformsTo;
        const char* description; // a key of the main bundle's texts
    };
    // Order inside a tag list matters, as the first tag becomes the preferred one: "doc", not
    // "docx", for the Word type. The order of the rows does not decide lookups, because the
    // entries end up in a map sorted by identifier.
    const Row rows[] = {
        {kUTTypeFolder, {"application/directory", "application/x-directory"}, {}, nullptr, nullptr},
        {kUTTypeJPEG2000, {"image/jpeg2000"}, {}, nullptr, nullptr},
        {kZVKeynotePackageDocumentType, {"application/x-iwork-keynote-key"}, {}, nullptr, nullptr},
        {kZVPagesPackageDocumentType, {"application/x-iwork-pages-pages"}, {}, nullptr, nullptr},
        {kZVNumbersPackageDocumentType, {"application/x-iwork-numbers-numbers"}, {}, nullptr, nullptr},
        {kUTTypeRTF, {"application/rtf"}, {}, nullptr, nullptr},
        {kZVWebDocType, {"text/html"}, {"webdoc"}, nullptr, nullptr},
        {kZVMSWordDocType, {"application/vnd.ms-word"}, {"doc", "docx"}, nullptr, nullptr},
        {"com.microsoft.excel.plugin", {"application/vnd.ms-excel.addin.macroenabled.12"}, {"xlam", "xla"},
         "com.microsoft.excel", "Excel 2007 Add-In"},
        {kZVMSPowerpointPresentationType, {"application/vnd.ms-powerpoint"}, {"ppt", "pptx", "pps"}, nullptr, nullptr},
        {"com.microsoft.powerpoint.plugin", {"application/vnd.ms-powerpoint.addin.macroenabled.12"},
         {"ppam", "pptx", "ppsx"}, "com.microsoft.powerpoint", "PowerPoint 2007 Add-In"},
        {kUTTypePNG, {"image/png"}, {"png"}, nullptr, nullptr},
        {kUTTypeICO, {"image/ico"}, {}, nullptr, nullptr},
        {kUTTypeJPEG, {"image/pjpeg"}, {}, nullptr, nullptr},
        {"public.svg-image", {"image/svg-xml"}, {}, nullptr, nullptr},
        {"message.rfc822", {"message/rfc822"}, {"mht"}, nullptr, nullptr},
        {kZVCSSTextType, {"text/css"}, {"css"}, kUTTypeText, nullptr},
        {"com.apple.protected-mpeg-4-video", {"video/x-m4v"}, {}, kUTTypeVideo, nullptr},
        {"com.apple.quicktime-movie", {}, {}, kUTTypeVideo, nullptr},
        {"public.mpeg", {}, {}, kUTTypeVideo, nullptr},
        {"public.mpeg-4", {"video/x-m4v"}, {}, kUTTypeVideo, nullptr},
        {"public.mpeg-2-video", {}, {}, kUTTypeVideo, nullptr},
        {"public.3gpp2", {}, {}, kUTTypeVideo, nullptr},
        {"public.3gpp", {}, {}, kUTTypeVideo, nullptr},
        {"public.mpeg4", {}, {}, kUTTypeVideo, nullptr},
        {"com.apple.m4v-video", {}, {}, kUTTypeVideo, nullptr},
        {kZVPDFType,
         {"application/pdf", "application/x-pdf", "application/vnd.pdf", "application/acrobat", "application/nappdf",
          "text/pdf", "text/x-pdf"},
         {"pdf"},
         nullptr,
         nullptr},
        {kZVMSExcelSpreadsheetType, {"application/vnd.ms-excel"}, {"xls", "xlsx"}, nullptr, nullptr},
        {kUTTypeHTML, {"text/html"}, {"html"}, nullptr, nullptr},
    };
    for (const Row& r : rows)
    {
        auto entry = std::make_shared<ZVCustomUniversalType>(r.identifier);
        for (const char* m : r.mimeTypes)
            entry->addTag(m, kUTTagClassMIMEType);
        for (const char* e : r.extensions)
            entry->addTag(e, kUTTagClassFilenameExtension);
        // The entry has no parents yet, so the parent is compared with the entry's own identifier
        // alone and is stored even if the declarations already state it.
        if (r.conformsTo)
            entry->addConformsToType(r.conformsTo);
        if (r.description)
            entry->setDescription(localized(r.description));
        addCustomType(entry);
    }
    // The "public.svg-image" entry would conform to itself: nothing is added.
    if (ZVCustomUniversalType* svg = const_cast<ZVCustomUniversalType*>(customType("public.svg-image")))
        svg->addConformsToType("public.svg-image");
}

void ZVUniversalTypes::addCustomType(std::shared_ptr<ZVCustomUniversalType> type)
{
    // A null entry is ignored. Reading the identifier in the same statement works because
    // std::move is just a cast; the pointer is taken over inside the assignment, after the key has
    // been used.
    if (type)
        m_custom[type->identifier()] = std::move(type);
}

// Matches the exact spelling, whereas declared types are found in any ASCII case. The table keeps
// its ownership of the entry, so the pointer should not be held across a replacement.
const ZVCustomUniversalType* ZVUniversalTypes::customType(const std::string& identifier) const
{
    auto it = m_custom.find(identifier);
    return it == m_custom.end() ? nullptr : it->second.get();
}

bool ZVUniversalTypes::isCandidate(const ZVCustomUniversalType& entry, const std::string& tag,
                                   const std::string& tagClass, const std::string& conformsTo,
                                   bool caseInsensitive) const
{
    // An empty conformsTo sets no restriction. The tag is tested first, which spares the
    // conformance walk for entries that lack it.
    return entry.hasTag(tag, tagClass, caseInsensitive) && (conformsTo.empty() || entry.conformsToType(conformsTo));
}

std::string ZVUniversalTypes::preferredTypeForTag(const std::string& tag, const std::string& tagClass,
                                                  const std::string& conformsTo) const
{
    if (tag.empty() || tagClass.empty())
        return std::string();
    const std::string declared = DeclaredTypes::preferredIdentifierForTag(tagClass, tag, conformsTo);
    // A declared type wins even over an entry whose preferred tag is the one asked for.
    if (!declared.empty() && !isDynamic(declared))
        return declared;
    const bool caseInsensitive = tagIsCaseInsensitive(tag);
    std::string result;
    for (const auto& e : m_custom)
    {
        const ZVCustomUniversalType& entry = *e.second;
        if (!isCandidate(entry, tag, tagClass, conformsTo, caseInsensitive))
            continue;
        // Remembers this match but keeps looking for an entry that prefers the tag; without one,
        // the last match in identifier order stands. If no declared type carries "pptx",
        // com.microsoft.powerpoint.plugin matches first but prefers "ppam", then
        // com.microsoft.powerpoint.ppt matches but prefers "ppt", and the latter is returned. For
        // "text/html", com.boxnet.webdoc prefers the tag and is returned before public.html is
        // reached.
        result = entry.identifier();
        const std::string preferred = entry.preferredTagInClass(tagClass);
        if (caseInsensitive ? ::strcasecmp(preferred.c_str(), tag.c_str()) == 0 : preferred == tag)
            return result;
    }
    return result;
}

std::vector<std::string> ZVUniversalTypes::allTypesForTag(const std::string& tag, const std::string& tagClass,
                                                          const std::string& conformsTo) const
{
    std::set<std::string> found;
    if (tag.empty() || tagClass.empty())
        return {};
    const bool caseInsensitive = tagIsCaseInsensitive(tag);
    for (const auto& e : m_custom)
        if (isCandidate(*e.second, tag, tagClass, conformsTo, caseInsensitive))
            found.insert(e.first);
    // An identifier known to both sources in the same spelling appears once, since both go into
    // the set.
    for (const std::string& id : DeclaredTypes::allIdentifiersForTag(tagClass, tag, conformsTo))
        if (!isDynamic(id))
            found.insert(id);
    return std::vector<std::string>(found.begin(), found.end());
}

std::string ZVUniversalTypes::preferredTagForType(const std::string& type, const std::string& tagClass) const
{
    if (type.empty() || tagClass.empty())
        return std::string();
    // An entry's tags count only when the type declares none in this class, so setPreferredTag on
    // an entry does not override a declaration.
    const std::string declared = DeclaredTypes::preferredTagWithClass(type, tagClass);
    if (!declared.empty())
        return declared;
    const ZVCustomUniversalType* entry = customType(type);
    return entry ? entry->preferredTagInClass(tagClass) : std::string();
}

bool ZVUniversalTypes::universalTypeConformsToType(const std::string& type, const std::string& to) const
{
    if (type.empty() || to.empty())
        return false;
    if (DeclaredTypes::conformsTo(type, to))
        return true;
    // Consults the entry of the type itself. That entry compares its parents and then calls this
    // method for them, which lets a chain alternate between entries and declarations.
    const ZVCustomUniversalType* entry = customType(type);
    return entry && entry->conformsToType(to);
}

bool ZVUniversalTypes::universalTypeIsEqualToType(const std::string& a, const std::string& b) const
{
    return !a.empty() && !b.empty() && DeclaredTypes::equal(a, b);
}

std::string ZVUniversalTypes::descriptionOfType(const std::string& type) const
{
    if (type.empty())
        return std::string();
    const ZVCustomUniversalType* entry = customType(type);
    // An entry without a description does not hide the declared one.
    if (entry && !entry->description().empty())
        return entry->description();
    return DeclaredTypes::description(type);
}

// The first matching test decides, so the order of the tests is part of the result. Conformance to
// folders and media is tested before the name prefixes, and the broader archive and text tests
// come last.
int ZVUniversalTypes::categoryForType(const std::string& type) const
{
    if (type.empty())
        return kCategoryOther;
    const auto conforms = [&](const char* to) { return universalTypeConformsToType(type, to); };
    const auto equal = [&](const char* to) { return universalTypeIsEqualToType(type, to); };
    // A type that is also a package is passed on, so a document package such as
    // com.apple.iwork.keynote.key can still reach the prefix tests.
    if (conforms(kUTTypeDirectory) && !conforms(kUTTypePackage))
        return kCategoryFolder;
    // A JPEG 2000 type is not settled here; it falls through to the later tests and ends as
    // kCategoryOther if none of them matches.
    if (conforms(kUTTypeImage) && !conforms(kUTTypeJPEG2000))
        return kCategoryImage;
    if (conforms(kUTTypeAudio) && type != "com.microsoft.windows-media-wma")
        return kCategoryAudio;
    if (conforms(kUTTypeVideo))
        return kCategoryVideo;
    // Prefixes take in whole families, so org.openxmlformats.wordprocessingml.document and its
    // macroenabled variant both land here without being listed.
    if (startsWith(type, "com.microsoft.word") || startsWith(type, "org.openxmlformats.wordprocessingml") ||
        startsWith(type, "com.apple.iwork.pages"))
        return kCategoryWordProcessing;
    if (startsWith(type, "com.microsoft.excel") || startsWith(type, "org.openxmlformats.spreadsheetml") ||
        startsWith(type, "com.apple.iwork.numbers"))
        return kCategorySpreadsheet;
    if (startsWith(type, "com.microsoft.powerpoint") || startsWith(type, "org.openxmlformats.presentationml") ||
        startsWith(type, "com.apple.iwork.keynote"))
        return kCategoryPresentation;
    if (equal("com.adobe.pdf"))
        return kCategoryPDF;
    // Matched by equality, not conformance, and ahead of the plain-text test, so a web type that
    // also conforms to plain text stays a web page.
    for (const char* web : {"public.html", "public.xhtml", "com.apple.webarchive", "public.css", "com.boxnet.webdoc"})
        if (equal(web))
            return kCategoryWebPage;
    // Comes after the prefix tests so that an office type declared as an archive keeps its
    // document category.
    if (conforms(kUTTypeArchive))
        return kCategoryArchive;
    // Tested before RTF: a type conforming to both is counted as word processing.
    if (conforms(kUTTypePlainText))
        return kCategoryWordProcessing;
    if (conforms(kUTTypeRTF))
        return kCategoryRichText;
    return kCategoryOther;
}

std::string ZVUniversalTypes::preferredWebViewMIMETypeForTag(const std::string& extension) const
{
    const std::string type = preferredTypeForTag(extension, kUTTagClassFilenameExtension);
    // Compares the text, not the pointers, because one side is a std::string. An unknown extension
    // gives an empty type and so an empty result.
    if (type != kZVWebDocType)
        return std::string();
    return preferredTagForType(type, kUTTagClassMIMEType);
}

std::string ZVUniversalTypes::preferredAutosaveTypeForTag(const std::string& tag, const std::string& tagClass,
                                                          const std::string& conformsTo) const
{
    const std::string type = preferredTypeForTag(tag, tagClass, conformsTo);
    // Asks the declared types alone, so a parent added by an entry does not make a type plain text
    // here. An unknown tag gives an empty type, which conforms to nothing and is returned empty.
    if (DeclaredTypes::conformsTo(type, kUTTypePlainText))
        return preferredTypeForTag("doc", tagClass, conformsTo);
    return savedTypeForType(type);
}

std::string ZVUniversalTypes::savedTypeForType(const std::string& type) const
{
    // Exact match: org.openxmlformats.presentationml.presentation becomes
    // com.microsoft.powerpoint.ppt, while an empty type passes through unchanged.
    if (type == kZVMSPowerpoint2007PresentationType)
        return kZVMSPowerpointPresentationType;
    return type;
}

bool ZVUniversalTypes::tagIsCaseInsensitive(const std::string& tag) const
{
    return DeclaredTypes::conformsTo(tag, "public.case-insensitive-text");
}
