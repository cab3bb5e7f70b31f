#pragma once
// The descriptive properties a document carries whatever its format: what a
// binary file keeps in its summary property sets and a package in its core
// and extended properties parts. An engine document holds them so that a
// save in the other format writes what the load read.
#include "foundation/engine/zvstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ORX { namespace OfficeOpenXML { class MsXmlArchive; class XmlByteSource; } }

namespace ORX {

// A user-defined property (a package's custom properties part, a binary
// file's user-defined section): its name and a value of one kind.
struct CustomProperty
{
    enum Kind : uint8_t
    {
        kText,
        kInteger,
        kNumber,
        kBoolean,
        // A date and time, as a Windows file time.
        kTime
    };
    zvstring name;
    Kind kind = kText;
    zvstring text;
    int32_t integer = 0;
    double number = 0;
    bool boolean = false;
    uint64_t time = 0;
};

struct DocumentProperties
{
    zvstring title, subject, author, keywords, comments, lastAuthor, category, manager, company;
    // The revision number (cp:revision, a binary file's revision number
    // text), the content status, the language tag (dc:language) and the
    // version (cp:version): kept as text, as both kinds store them.
    zvstring revision, contentStatus, language, version;
    // The creation time as a Windows file time (100-ns ticks since 1601); 0
    // when the file gave none.
    uint64_t created = 0;
    // The file held its properties (a summary set, a core properties part):
    // a save in the other format writes them, a new document has none.
    bool read = false;
    // The user-defined properties, in their order.
    std::vector<CustomProperty> custom;

    bool HasText() const
    {
        return !title.empty() || !subject.empty() || !author.empty() || !keywords.empty() || !comments.empty() ||
               !lastAuthor.empty() || !category.empty() || !manager.empty() || !company.empty() ||
               !revision.empty() || !contentStatus.empty() || !language.empty() || !version.empty();
    }
};

// Reads a core properties part (cp:coreProperties) into props: the Dublin
// Core title, subject, creator and description, cp:keywords,
// cp:lastModifiedBy, cp:category, cp:revision, cp:contentStatus,
// dc:language, cp:version and dcterms:created; of an extended
// properties part, Company and Manager. What else it holds is left. A part
// that is not well-formed throws as the XML reader does, with props
// unchanged. Takes the source.
void ReadCoreProperties(OfficeOpenXML::XmlByteSource* source, DocumentProperties& props);

// The package's core properties part, without a leading "/" (its package
// relationship, else its content type); empty when it has none.
zvstring CorePropertiesPartOf(const OfficeOpenXML::MsXmlArchive& package);
// ReadCoreProperties on the package's core and extended properties parts;
// false, with props unchanged, when it has neither or they cannot be read
// (the properties never stop a document opening).
bool ReadPackageProperties(OfficeOpenXML::MsXmlArchive& package, DocumentProperties& props);

// Reads a custom properties part (op:Properties) into props.custom: each
// op:property's name with its first value of a kind it knows (vt:lpwstr,
// vt:lpstr and vt:bstr text, vt:i1 to vt:i4 and vt:int, vt:ui1 to vt:ui4
// and vt:uint within 32 bits signed, vt:r4, vt:r8 and vt:decimal, vt:bool,
// vt:filetime and vt:date); others are left out. Takes the source.
void ReadCustomProperties(OfficeOpenXML::XmlByteSource* source, DocumentProperties& props);
// The custom properties part of these properties; empty when they have none.
std::string CustomPropertiesPart(const DocumentProperties& props);
// For a package saved without a custom properties part of its own: the
// part at docProps/custom.xml with its content type and its package
// relationship, when props have user-defined properties.
void WriteCustomPropertiesPart(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props);
// The package's core part (CorePropertiesPartOf) written from props as
// CorePropertiesPart at `saved` does; nothing when it has none.
void WriteCorePropertiesPart(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props,
                             uint64_t saved);
// For a package saved over a blank one: its core part written
// (WriteCorePropertiesPart), and props' manager and company added to its
// extended properties part, whose other content stays. A package without
// one of the parts does without it.
void WriteBlankPackageProperties(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props,
                                 uint64_t saved);

// The core properties part of these properties: each text that is not
// empty, dcterms:created (the properties' own time, else `saved`) and
// dcterms:modified `saved` (both file times; 0 writes neither).
std::string CorePropertiesPart(const DocumentProperties& props, uint64_t saved);

// A W3C date and time (YYYY-MM-DDThh:mm:ss, optional fraction, Z or an
// offset; a date alone is midnight UTC) as a file time; 0 when it is none.
uint64_t FileTimeFromW3cdtf(const zvstring& text);
// A file time as YYYY-MM-DDThh:mm:ssZ.
std::string W3cdtfFromFileTime(uint64_t ticks);
// The current time as a file time, whole seconds: the system's, or that of
// the source a running application installed (its own clock, which its
// scripted runs move themselves, so that what they save is the same each run).
uint64_t FileTimeNow();
// Installs the source of FileTimeNow's seconds since 1970 (null: the
// system's again).
void SetFileTimeNowSource(double (*secondsSince1970)());

// The text as XML character data: & < > escaped, CR as a reference, and
// units XML does not allow (controls, U+FFFE, U+FFFF, unpaired surrogates)
// as U+FFFD.
std::string XmlTextOf(const zvstring& text);

} // namespace ORX
