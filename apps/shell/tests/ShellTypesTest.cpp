// The file-type table: lookups of extensions and MIME types, preferred tags,
// conformance, descriptions, categories, web-view and autosave types; every
// extension of the declared types against Debian's shared-mime-info.
#include "apps/shell/types/DeclaredTypes.h"
#include "apps/shell/types/ZVCustomUniversalType.h"
#include "apps/shell/types/ZVTypeConstants.h"
#include "apps/shell/types/ZVUniversalTypes.h"
#include "foundation/base/tests/TestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Checks the shared type table in both directions, from tag to type and from type to tag, and then
// the answers derived from a type: conformance, description, category, web-view and autosave type.
// Those tests reach the table through one accessor that hands out a const reference, while the
// test of a single type builds its own object and edits that. In these lookups an empty string
// stands for "no answer", so many cases assert it explicitly. The last test takes its expectations
// from the system's MIME database instead of a list written here.
const ZVUniversalTypes& table()
{
    return ZVUniversalTypes::sharedTypes();
}

TEST(ZVUniversalTypes, TypesForTags)
{
    const struct
    {
        const char* tag;
        const char* tagClass;
        // The identifier expected back; an empty string means the lookup must find nothing.
        const char* type;
    } cases[] = {
        {"xlsx", kUTTagClassFilenameExtension, "org.openxmlformats.spreadsheetml.sheet"},
        {"xls", kUTTagClassFilenameExtension, "com.microsoft.excel.xls"},
        {"xlt", kUTTagClassFilenameExtension, "com.microsoft.excel.xlt"},
        {"xltx", kUTTagClassFilenameExtension, "org.openxmlformats.spreadsheetml.template"},
        {"xlsm", kUTTagClassFilenameExtension, "org.openxmlformats.spreadsheetml.sheet.macroenabled"},
        {"doc", kUTTagClassFilenameExtension, "com.microsoft.word.doc"},
        {"docx", kUTTagClassFilenameExtension, "org.openxmlformats.wordprocessingml.document"},
        {"docm", kUTTagClassFilenameExtension, "org.openxmlformats.wordprocessingml.document.macroenabled"},
        {"txt", kUTTagClassFilenameExtension, "public.plain-text"},
        {"ppt", kUTTagClassFilenameExtension, "com.microsoft.powerpoint.ppt"},
        {"pptx", kUTTagClassFilenameExtension, "org.openxmlformats.presentationml.presentation"},
        {"pps", kUTTagClassFilenameExtension, "com.microsoft.powerpoint.pps"},
        {"pot", kUTTagClassFilenameExtension, "com.microsoft.powerpoint.pot"},
        {"ppsx", kUTTagClassFilenameExtension, "org.openxmlformats.presentationml.slideshow"},
        {"rtf", kUTTagClassFilenameExtension, "public.rtf"},
        {"pdf", kUTTagClassFilenameExtension, "com.adobe.pdf"},
        {"html", kUTTagClassFilenameExtension, "public.html"},
        {"jpg", kUTTagClassFilenameExtension, "public.jpeg"},
        {"jpeg", kUTTagClassFilenameExtension, "public.jpeg"},
        {"gif", kUTTagClassFilenameExtension, "com.compuserve.gif"},
        {"png", kUTTagClassFilenameExtension, "public.png"},
        {"tif", kUTTagClassFilenameExtension, "public.tiff"},
        {"tiff", kUTTagClassFilenameExtension, "public.tiff"},
        {"bmp", kUTTagClassFilenameExtension, "com.microsoft.bmp"},
        {"ico", kUTTagClassFilenameExtension, "com.microsoft.ico"},
        {"webarchive", kUTTagClassFilenameExtension, "com.apple.webarchive"},
        {"pages", kUTTagClassFilenameExtension, "com.apple.iwork.pages.pages"},
        {"numbers", kUTTagClassFilenameExtension, "com.apple.iwork.numbers.numbers"},
        {"key", kUTTagClassFilenameExtension, "com.apple.iwork.keynote.key"},
        // Only the suite's own entries carry these.
        {"webdoc", kUTTagClassFilenameExtension, "com.boxnet.webdoc"},
        {"xlam", kUTTagClassFilenameExtension, "com.microsoft.excel.plugin"},
        {"ppam", kUTTagClassFilenameExtension, "com.microsoft.powerpoint.plugin"},
        {"css", kUTTagClassFilenameExtension, "public.css"},
        {"mht", kUTTagClassFilenameExtension, "message.rfc822"},
        {"application/x-pdf", kUTTagClassMIMEType, "com.adobe.pdf"},
        {"text/pdf", kUTTagClassMIMEType, "com.adobe.pdf"},
        {"text/html", kUTTagClassMIMEType, "public.html"},
        {"image/svg-xml", kUTTagClassMIMEType, "public.svg-image"},
        {"application/x-directory", kUTTagClassMIMEType, "public.folder"},
        // Two entries have it first: the first met in the table's order wins.
        {"video/x-m4v", kUTTagClassMIMEType, "com.apple.protected-mpeg-4-video"},
        // Nothing declares these: nothing, never a made-up identifier.
        {"nosuchext", kUTTagClassFilenameExtension, ""},
        {"application/x-nothing", kUTTagClassMIMEType, ""},
        {"", kUTTagClassFilenameExtension, ""},
    };
    for (const auto& c : cases)
    {
        // The expectation below does not stop the loop, so the trace is what tells which tag
        // failed.
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.type, table().preferredTypeForTag(c.tag, c.tagClass));
    }
    // Conformance filters the candidates.
    EXPECT_EQ("", table().preferredTypeForTag("xlsx", kUTTagClassFilenameExtension, kUTTypeDirectory));
    EXPECT_EQ("public.css", table().preferredTypeForTag("css", kUTTagClassFilenameExtension, kUTTypeText));
    // The same tag resolves when filtered by text. With a filter that no candidate meets, the
    // result is empty; it does not fall back to the unfiltered answer.
    EXPECT_EQ("", table().preferredTypeForTag("css", kUTTagClassFilenameExtension, kUTTypeImage));
    // Matching of the suite's entries is exact.
    EXPECT_FALSE(table().tagIsCaseInsensitive("WEBDOC"));
    // Lower-case "webdoc" resolves in the cases above, so a caller holding an upper-case extension
    // gets nothing for this entry.
    EXPECT_EQ("", table().preferredTypeForTag("WEBDOC", kUTTagClassFilenameExtension));

    // The preferred lookup gives one type for "pptx", but three types carry the tag, the .ppt type
    // and the plug-in among them.
    std::vector<std::string> all = table().allTypesForTag("pptx", kUTTagClassFilenameExtension);
    // Sorting keeps the order of the returned list out of the check; the expected names below must
    // therefore stay in alphabetical order.
    std::sort(all.begin(), all.end());
    EXPECT_EQ((std::vector<std::string>{"com.microsoft.powerpoint.plugin", "com.microsoft.powerpoint.ppt",
                                        "org.openxmlformats.presentationml.presentation"}),
              all);
    EXPECT_TRUE(table().allTypesForTag("nosuchext", kUTTagClassFilenameExtension).empty());
}

TEST(ZVUniversalTypes, TagsConformanceDescriptionsAndCategories)
{
    // Several MIME types lead to the PDF type, "text/pdf" and "application/x-pdf" among them, but
    // the way back gives just this one.
    EXPECT_EQ("application/pdf", table().preferredTagForType(kZVPDFType, kUTTagClassMIMEType));
    // Going from type to MIME type and back need not return to the start: this type gives
    // "text/html", which resolves to public.html.
    EXPECT_EQ("text/html", table().preferredTagForType(kZVWebDocType, kUTTagClassMIMEType));
    EXPECT_EQ("css", table().preferredTagForType(kZVCSSTextType, kUTTagClassFilenameExtension));
    EXPECT_EQ("xlsx", table().preferredTagForType(kZVMSExcel2007SpreadsheetType, kUTTagClassFilenameExtension));
    EXPECT_EQ("", table().preferredTagForType("", kUTTagClassMIMEType));

    EXPECT_TRUE(table().universalTypeConformsToType("com.microsoft.excel.plugin", "com.microsoft.excel"));
    EXPECT_TRUE(table().universalTypeConformsToType("public.mpeg-4", kUTTypeVideo));
    EXPECT_TRUE(table().universalTypeConformsToType("public.css", "public.data")); // through public.text
    // A type conforms to itself, so callers need no separate equality test.
    EXPECT_TRUE(table().universalTypeConformsToType("public.jpeg", "public.jpeg"));
    EXPECT_FALSE(table().universalTypeConformsToType("public.jpeg", ""));
    // The empty identifier equals nothing, not even itself, so two failed lookups never count as
    // the same type.
    EXPECT_FALSE(table().universalTypeIsEqualToType("", ""));
    // Must be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(table().customType("public.svg-image"));
    EXPECT_TRUE(table().customType("public.svg-image")->conformsToTypes().empty());

    EXPECT_EQ("Excel 2007 Add-In", table().descriptionOfType("com.microsoft.excel.plugin"));
    EXPECT_EQ("PowerPoint 2007 Add-In", table().descriptionOfType("com.microsoft.powerpoint.plugin"));
    EXPECT_EQ("Microsoft Word document", table().descriptionOfType(kZVMSWord2007DocType));
    // An unknown type gives an empty description, not its identifier.
    EXPECT_EQ("", table().descriptionOfType("com.example.unknown"));

    const struct
    {
        const char* type;
        // 0 is returned for the empty and the unknown identifier, but also for types such as
        // public.jpeg-2000, so it cannot be read as "type not known".
        int category;
    } categories[] = {
        {"", 0},
        {"public.folder", 1},
        {"com.apple.iwork.pages.pages", 2}, // a package is no folder
        {"public.jpeg-2000", 0},            // JPEG 2000 is not an image here
        {"public.png", 6},
        {"public.mp3", 7},
        {"com.microsoft.windows-media-wma", 0},
        {"public.mpeg-4", 8},
        {"com.apple.m4v-video", 8},
        {"org.openxmlformats.wordprocessingml.document", 2},
        {"com.microsoft.excel.xls", 3},
        {"com.apple.iwork.numbers.numbers", 3},
        {"org.openxmlformats.presentationml.slideshow", 4},
        {"com.adobe.pdf", 5},
        {"public.html", 9},
        {"public.css", 9},
        {"com.boxnet.webdoc", 9},
        {"public.zip-archive", 11},
        {"public.plain-text", 2},
        {"public.comma-separated-values-text", 2},
        {"public.rtf", 10},
        {"com.example.unknown", 0},
    };
    for (const auto& c : categories)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.category, table().categoryForType(c.type));
    }
    EXPECT_EQ("text/html", table().preferredWebViewMIMETypeForTag("webdoc"));
    // Empty here does not mean an unknown tag: "html" resolves to public.html in the first test,
    // yet has no web-view MIME type of its own in this lookup.
    EXPECT_EQ("", table().preferredWebViewMIMETypeForTag("html"));
    // The autosave type can differ from the type of the tag: "txt" is public.plain-text, but it is
    // autosaved as a Word document.
    EXPECT_EQ(kZVMSWordDocType, table().preferredAutosaveTypeForTag("txt", kUTTagClassFilenameExtension));
    EXPECT_EQ(kZVMSExcel2007SpreadsheetType, table().preferredAutosaveTypeForTag("xlsx", kUTTagClassFilenameExtension));
    // The 2007 presentation type is read, edited and saved as .ppt; a 2007
    // slide show is only shown.
    EXPECT_EQ(kZVMSPowerpointPresentationType, table().preferredAutosaveTypeForTag("pptx", kUTTagClassFilenameExtension));
    EXPECT_EQ(kZVMSPowerpointPresentationType, table().savedTypeForType(kZVMSPowerpoint2007PresentationType));
    // These types map to themselves. As the .ppt type is among them, applying the mapping twice
    // changes nothing more: 2007 presentation to .ppt, then .ppt to .ppt.
    for (const char* type : {kZVMSPowerpointPresentationType, kZVMSPowerpoint2007SlideshowType,
                             kZVMSExcel2007SpreadsheetType, kZVMSWord2007DocType})
        EXPECT_EQ(type, table().savedTypeForType(type)) << type;
}

TEST(ZVCustomUniversalType, TagsAndConformance)
{
    ZVCustomUniversalType t("com.example.thing");
    // A class without tags gives a null pointer, not an empty list, so callers must check before
    // dereferencing.
    EXPECT_EQ(nullptr, t.tagsInClass(kUTTagClassFilenameExtension));
    EXPECT_EQ("", t.preferredTagInClass(kUTTagClassFilenameExtension));
    t.addTag("a", kUTTagClassFilenameExtension);
    t.addTag("b", kUTTagClassFilenameExtension);
    // Adding a tag again neither duplicates it nor moves it; the list stays a, b.
    t.addTag("a", kUTTagClassFilenameExtension);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), *t.tagsInClass(kUTTagClassFilenameExtension));
    // Preferring a tag that is already there moves it to the front, turning a, b into b, a without
    // a second "b".
    t.setPreferredTag("b", kUTTagClassFilenameExtension);
    // No MIME tag exists yet, so this call also has to add the tag.
    t.setPreferredTag("x/y", kUTTagClassMIMEType);
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), *t.tagsInClass(kUTTagClassFilenameExtension));
    EXPECT_EQ("x/y", t.preferredTagInClass(kUTTagClassMIMEType));
    // The last argument chooses whether case is ignored.
    EXPECT_TRUE(t.hasTag("A", kUTTagClassFilenameExtension, true));
    EXPECT_FALSE(t.hasTag("A", kUTTagClassFilenameExtension, false));
    t.addConformsToType("com.example.thing"); // itself
    // Must come before public.data: that one is left out because this parent already leads to it.
    t.addConformsToType("public.text");
    t.addConformsToType("public.data"); // reached through public.text
    EXPECT_EQ((std::vector<std::string>{"public.text"}), t.conformsToTypes());
    // The type lists public.text alone, so this holds only if conformance is followed through the
    // parents' own parents.
    EXPECT_TRUE(t.conformsToType("public.item"));
    EXPECT_FALSE(t.conformsToType(""));
}

// Every extension of the declared types that shared-mime-info knows: our
// preferred MIME type is its type or one of its aliases.
TEST(ZVUniversalTypes, MimeTypesAgreeWithSharedMimeInfo)
{
    const std::string mimeInfo = "/usr/share/mime/packages/freedesktop.org.xml";
    // An unreadable or empty file counts as missing. That fails the test under CI and skips it
    // elsewhere; both macros return, so the rest runs only with a database.
    if (zvtest::readFile(mimeInfo).empty())
    {
        if (zvtest::underCi())
            FAIL() << "missing " << mimeInfo << " (shared-mime-info)";
        GTEST_SKIP() << "missing " << mimeInfo;
    }
    // Prints one line per known extension: the extension, then the type names and aliases of every
    // entry claiming it. Only plain "*.ext" patterns count, and extensions without an entry print
    // nothing, so they go unchecked.
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "ns = '{http://www.freedesktop.org/standards/shared-mime-info}'\n"
        "known = {}\n"
        "for t in ET.parse('" + mimeInfo + "').getroot():\n"
        "    names = [t.get('type')] + [a.get('type') for a in t.findall(ns + 'alias')]\n"
        "    for g in t.findall(ns + 'glob'):\n"
        "        p = g.get('pattern')\n"
        "        if p.startswith('*.') and '*' not in p[2:] and '[' not in p:\n"
        "            known.setdefault(p[2:].lower(), []).append(names)\n"
        "for e in sys.argv[1:]:\n"
        "    if e in known:\n"
        "        print(e, ' '.join(n for names in known[e] for n in names))\n";
    const std::string dir = zvtest::makeTempDir("shellmime");
    // With "-c", the words appended after the script become sys.argv[1:].
    std::vector<std::string> argv{ZV_PYTHON, "-c", script};
    for (size_t i = 0; i < kDeclaredTypeRowCount; ++i)
    {
        std::string word;
        // The loop has no end condition because the terminator must also act as a separator: for
        // "jpg,jpeg" the comma adds "jpg" and the final null adds "jpeg" before the break.
        for (const char* p = kDeclaredTypeRows[i].extensions;; ++p)
        {
            if (*p == ',' || *p == '\0')
            {
                // Skips empty words, so a row without extensions adds no argument.
                if (!word.empty())
                    argv.push_back(word);
                word.clear();
                if (*p == '\0')
                    break;
            }
            else
                word += *p;
        }
    }
    ASSERT_EQ(0, zvtest::runCommand(argv, dir + "/known.txt"));
    const std::string known = zvtest::readFile(dir + "/known.txt");
    int checked = 0;
    size_t start = 0;
    while (start < known.size())
    {
        const size_t end = known.find('\n', start);
        const std::string line = known.substr(start, end - start);
        // Without the npos case, end + 1 would wrap to 0 and the loop would start over forever on
        // output lacking a final newline.
        start = end == std::string::npos ? known.size() : end + 1;
        const size_t space = line.find(' ');
        const std::string extension = line.substr(0, space);
        // The spaces at both ends make the search below match whole names, so "image/svg" is not
        // found inside "image/svg+xml".
        const std::string names = " " + line.substr(space + 1) + " ";
        // Goes from extension to preferred type to its MIME type. If either step finds nothing,
        // the search is for two adjacent spaces, which the list does not contain, so the check
        // fails.
        const std::string ours = table().preferredTagForType(
            table().preferredTypeForTag(extension, kUTTagClassFilenameExtension), kUTTagClassMIMEType);
        EXPECT_NE(std::string::npos, names.find(" " + ours + " ")) << extension << ": " << ours << " not in" << names;
        ++checked;
    }
    // Keeps the test from passing on little or no output, when the loop above would check almost
    // nothing. An extension listed in two rows is printed and counted twice.
    EXPECT_GE(checked, 40);
}

} // namespace
