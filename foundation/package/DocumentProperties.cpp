/*
 * Reads and writes a package's document properties: the core part, the extended part's manager and
 * company, and the custom part. Reading feeds a part to a ParsingState subclass that tracks
 * element depth, recognises names by numeric code and fills a copy of the properties, which
 * replaces the caller's once the whole part has been parsed. Writing builds the XML as a UTF-8
 * string and hands it to the archive, after finding the part through its relationship or content
 * type. Times are held as 100-ns ticks since 1601, with 0 meaning none, and are converted to and
 * from W3CDTF text in UTC.
 */
#include "foundation/package/DocumentProperties.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/Utf8.h"
#include "foundation/package/MsXmlArchive.h"
#include "foundation/xml/XmlBaseParser.h"
#include "foundation/xml/XmlPartReader.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <ctime>
#include <vector>

namespace ORX {

namespace {

using OfficeOpenXML::AttributeList;
using OfficeOpenXML::ParsingState;
using OfficeOpenXML::XmlName;

const char kCoreNamespace[] = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
// A strict package's core part keeps the same namespaces.
const char kDcNamespace[] = "http://purl.org/dc/elements/1.1/";
const char kTermsNamespace[] = "http://purl.org/dc/terms/";
const char kExtendedNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const char kExtendedRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";

// Both constants have to agree on the tick length; the difference is a whole number of seconds, so
// dividing it by kTicksPerSecond loses nothing.
const uint64_t kEpochDifference = 116444736000000000ull; // 1601 to 1970 in 100-ns ticks
const uint64_t kTicksPerSecond = 10000000ull;

// Gives the numeric code that parsed names are compared by. Bytes are widened one to one, not
// decoded, so the text has to be ASCII.
unsigned int codeOf(const char* text)
{
    std::vector<unsigned short> units;
    for (; *text; ++text)
        units.push_back(static_cast<unsigned char>(*text));
    return OfficeOpenXML::NameCode(units.data(), units.size());
}

// Days from 1970-01-01 to the date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the shifted year.
    y -= m <= 2;
    // Subtracting 399 first makes the division round down for negative years, so yoe stays within
    // 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 is the day number of 1970-01-01 in this
    // count. For that date y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads the direct children of the document element, each one's text.
class CoreState : public ParsingState
{
public:
    explicit CoreState(DocumentProperties& props) : ParsingState(nullptr, nullptr), m_props(props) {}

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName&, const AttributeList&) override
    {
        // The document element is depth 1 and its children are depth 2. Text is cleared when a
        // child starts, so nothing carries over from the one before.
        ++m_depth;
        if (m_depth == 2)
            m_text.clear();
    }
    void EndElement(const XmlName& name) override
    {
        // The depth still counts the element being closed, so the test comes before the decrement.
        if (m_depth == 2)
            take(name);
        --m_depth;
    }
    void CharacterData(const zvstring& text) override
    {
        // Text may arrive in several pieces, hence the appending. Text of deeper elements is left
        // out.
        if (m_depth == 2)
            m_text += text;
    }

private:
    void take(const XmlName& name)
    {
        // The codes are computed on the first call and kept, since this runs for each property
        // element.
        static const unsigned int cp = codeOf(kCoreNamespace), dc = codeOf(kDcNamespace),
                                  terms = codeOf(kTermsNamespace), extended = codeOf(kExtendedNamespace);
        static const unsigned int company = codeOf("Company"), manager = codeOf("Manager");
        static const unsigned int title = codeOf("title"), subject = codeOf("subject"), creator = codeOf("creator"),
                                  description = codeOf("description"), keywords = codeOf("keywords"),
                                  lastModifiedBy = codeOf("lastModifiedBy"), category = codeOf("category"),
                                  created = codeOf("created"), revision = codeOf("revision"),
                                  contentStatus = codeOf("contentStatus"), language = codeOf("language"),
                                  version = codeOf("version");
        const unsigned int ns = name.GetNamespace(), local = name.GetLocalName();
        // Stays null for an element that is not known, which is then ignored. One chain serves the
        // core and the extended part, as the namespace tells them apart.
        zvstring* target = nullptr;
        if (ns == dc)
            target = local == title ? &m_props.title
                   : local == subject ? &m_props.subject
                   : local == creator ? &m_props.author
                   : local == description ? &m_props.comments
                   : local == language ? &m_props.language
                                          : nullptr;
        else if (ns == cp)
            target = local == keywords ? &m_props.keywords
                   : local == lastModifiedBy ? &m_props.lastAuthor
                   : local == category ? &m_props.category
                   : local == revision ? &m_props.revision
                   : local == contentStatus ? &m_props.contentStatus
                   : local == version ? &m_props.version
                                       : nullptr;
        else if (ns == extended)
            target = local == company ? &m_props.company : local == manager ? &m_props.manager : nullptr;
        else if (ns == terms && local == created)
            m_props.created = FileTimeFromW3cdtf(m_text);
        // The creation time has been converted and stored above and has no text target. When an
        // element is repeated, the last one wins.
        if (target)
            *target = m_text;
    }

    DocumentProperties& m_props;
    int m_depth = 0;
    zvstring m_text;
};

// Reads exactly n decimal digits at a position and fails when the text is too short, so callers
// need no length check of their own. On failure value may already have been changed.
bool digits(const zvstring& t, size_t at, size_t n, int& value)
{
    if (at + n > t.size())
        return false;
    value = 0;
    for (size_t i = at; i < at + n; ++i)
    {
        if (t[i] < '0' || t[i] > '9')
            return false;
        value = value * 10 + (t[i] - '0');
    }
    return true;
}

} // namespace

void ReadCoreProperties(OfficeOpenXML::XmlByteSource* source, DocumentProperties& props)
{
    // Parsing fills a copy, so an exception from the reader leaves the caller's properties as they
    // were. Fields the part does not mention keep their earlier values.
    DocumentProperties read = props;
    OfficeOpenXML::ReadXmlPart(source, new CoreState(read));
    read.read = true;
    props = read;
}

// Tries the relationship types in order, then the content type overrides, so a package that lacks
// the relationship can still be resolved. An empty result means that neither names a core part.
zvstring CorePropertiesPartOf(const OfficeOpenXML::MsXmlArchive& package)
{
    static const char* const types[] = {
        "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
        // The name early packages gave the relationship.
        "http://schemas.openxmlformats.org/officedocument/2006/relationships/metadata/core-properties"};
    for (const char* type : types)
    {
        const zvstring name = FromUtf8(type);
        if (const zvstring* target = package.m_packageRelationships.getTargetFromType(name))
            return OfficeOpenXML::MsXmlArchive::ResolveTarget(zvstring(), *target);
    }
    const zvstring part =
        package.m_contentTypes.GetPartnameFromOverrides(FromUtf8("application/vnd.openxmlformats-package.core-properties+xml"));
    // The empty name is returned as it is; resolving it could turn "not found" into a path.
    return part.empty() ? part : OfficeOpenXML::MsXmlArchive::ResolveTarget(zvstring(), part);
}

namespace {

zvstring extendedPartOf(const OfficeOpenXML::MsXmlArchive& package)
{
    if (const zvstring* target = package.m_packageRelationships.getTargetFromType(FromUtf8(kExtendedRelationship)))
        return OfficeOpenXML::MsXmlArchive::ResolveTarget(zvstring(), *target);
    return zvstring();
}

// The part's direct children into props; false when it is not there or
// cannot be read (props unchanged).
bool readPart(OfficeOpenXML::MsXmlArchive& package, const zvstring& part, DocumentProperties& props)
{
    // Both a part that was not found and a member that cannot be opened are reported as false,
    // without an exception.
    if (part.empty())
        return false;
    minizip::ZipInputStream* stream = package.getReaderStream(part, false);
    if (!stream)
        return false;
    // The copy protects props if the parser throws halfway, which ReadPackageProperties relies on
    // when it carries on after a failure.
    DocumentProperties read = props;
    OfficeOpenXML::ReadXmlPart(new OfficeOpenXML::XmlZipMemberSource(stream), new CoreState(read));
    read.read = true;
    props = read;
    return true;
}

} // namespace

bool ReadPackageProperties(OfficeOpenXML::MsXmlArchive& package, DocumentProperties& props)
{
    bool any = false;
    // The try block is inside the loop, so a failure in the core part does not keep the extended
    // part from being read.
    for (const zvstring& part : {CorePropertiesPartOf(package), extendedPartOf(package)})
        try
        {
            // readPart stands on the left of ||; the other way round, a success with the first
            // part would skip reading the second.
            any = readPart(package, part, props) || any;
        }
        catch (const CsException&)
        {
            // A part that cannot be read leaves what the other gave.
        }
    if (const zvstring* target = package.m_packageRelationships.getTargetFromType(FromUtf8(
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties")))
        try
        {
            const zvstring part = OfficeOpenXML::MsXmlArchive::ResolveTarget(zvstring(), *target);
            if (minizip::ZipInputStream* stream = package.getReaderStream(part, false))
            {
                // Custom properties are read into a copy and just that list is taken over. This
                // step has no effect on the return value, which speaks for the core and extended
                // parts.
                DocumentProperties read = props;
                ReadCustomProperties(new OfficeOpenXML::XmlZipMemberSource(stream), read);
                props.custom = read.custom;
            }
        }
        catch (const CsException&)
        {
            // Custom properties that cannot be read are left out.
        }
    return any;
}

void WriteCorePropertiesPart(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props,
                             uint64_t saved)
{
    // Replaces a core part that the package already names; without one nothing is written, so no
    // relationship or content type has to be added here.
    const zvstring core = CorePropertiesPartOf(package);
    if (core.empty())
        return;
    const std::string text = CorePropertiesPart(props, saved);
    package.WriteFile(package.WorkingFolderPath() + core, text.data(), static_cast<int>(text.size()));
}

void WriteBlankPackageProperties(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props,
                                 uint64_t saved)
{
    const zvstring folder = package.WorkingFolderPath();
    WriteCorePropertiesPart(package, props, saved);
    // With neither value to store, the extended part is left untouched.
    if (props.manager.empty() && props.company.empty())
        return;
    const zvstring extended = extendedPartOf(package);
    if (extended.empty())
        return;
    minizip::ZipInputStream* stream = package.getReaderStream(extended, false);
    if (!stream)
        return;
    std::string text;
    {
        // The block ends the source's life before the same part is written again below.
        OfficeOpenXML::XmlZipMemberSource source(stream);
        unsigned char buffer[4096];
        // Reading stops at zero or a negative count, so the cast to size_t sees positive values
        // only.
        for (int32_t n; (n = source.ReadBytes(buffer, sizeof buffer)) > 0;)
            text.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
    }
    // The blank part names neither: they go before its end tag.
    const size_t end = text.rfind("</Properties>");
    // Searching from the back finds the document element's own end tag. If it is absent, for
    // instance because the element is self-closing or prefixed, the part stays as it is.
    if (end == std::string::npos)
        return;
    std::string added;
    // The values are escaped before they are joined to the markup, so a company named A & B is
    // stored as A &amp; B.
    if (!props.manager.empty())
        added += "<Manager>" + XmlTextOf(props.manager) + "</Manager>";
    if (!props.company.empty())
        added += "<Company>" + XmlTextOf(props.company) + "</Company>";
    text.insert(end, added);
    package.WriteFile(folder + extended, text.data(), static_cast<int>(text.size()));
}

// Converts W3CDTF text to ticks, returning 0 for malformed text. It walks the string with one
// position and accepts a year, a year and month, a full date, or a date with a time.
// 1970-01-01T00:00:00Z gives 116444736000000000.
uint64_t FileTimeFromW3cdtf(const zvstring& raw)
{
    // Blanks around the value are no part of it.
    size_t from = 0, to = raw.size();
    while (from < to && (raw[from] == ' ' || raw[from] == '\t' || raw[from] == '\n' || raw[from] == '\r'))
        ++from;
    while (to > from && (raw[to - 1] == ' ' || raw[to - 1] == '\t' || raw[to - 1] == '\n' || raw[to - 1] == '\r'))
        --to;
    const zvstring t = raw.substr(from, to - from);
    // Parts that are left out keep these defaults, so "2024" means midnight on 1 January 2024.
    int y = 0, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    if (!digits(t, 0, 4, y))
        return 0;
    size_t at = 4;
    if (at < t.size())
    {
        if (t[at] != '-' || !digits(t, at + 1, 2, mo))
            return 0;
        // A hyphen and two digits: the position moves from 4 to 7 here, and to 10 after the day.
        at += 3;
        if (at < t.size())
        {
            if (t[at] != '-' || !digits(t, at + 1, 2, d))
                return 0;
            at += 3;
        }
    }
    int64_t offset = 0;
    if (at < t.size())
    {
        // Minutes are required once there is a T. The length test has to come before t[at + 3] is
        // looked at.
        if (t[at] != 'T' || !digits(t, at + 1, 2, h) || at + 3 >= t.size() || t[at + 3] != ':' ||
            !digits(t, at + 4, 2, mi))
            return 0;
        at += 6;
        if (at < t.size() && t[at] == ':')
        {
            if (!digits(t, at + 1, 2, s))
                return 0;
            at += 3;
            if (at < t.size() && t[at] == '.')
            {
                // Fractions of a second are skipped, so the result is in whole seconds.
                ++at;
                while (at < t.size() && t[at] >= '0' && t[at] <= '9')
                    ++at;
            }
        }
        // The zone may be missing, in which case the time is taken as UTC.
        if (at < t.size() && t[at] == 'Z')
            ++at;
        else if (at < t.size() && (t[at] == '+' || t[at] == '-'))
        {
            int oh = 0, om = 0;
            if (!digits(t, at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !digits(t, at + 4, 2, om))
                return 0;
            // The offset is subtracted later: 12:00+02:00 is stored as 10:00 UTC.
            offset = (t[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
            at += 6;
        }
        // Text left over after the zone makes the whole value invalid.
        if (at != t.size())
            return 0;
    }
    // Hour 24 and second 60 pass and carry over in the sum below, so 24:00 becomes midnight of the
    // next day and a leap second the start of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 24 || mi > 59 || s > 60)
        return 0;
    const int64_t seconds = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                            h * 3600 + mi * 60 + s - offset;
    // The start of 1601 in seconds relative to 1970, a negative number.
    const int64_t first = -static_cast<int64_t>(kEpochDifference / kTicksPerSecond);
    // Times at or before the start of 1601 give 0. This also keeps the conversion to an unsigned
    // count from wrapping.
    if (seconds <= first)
        return 0;
    return static_cast<uint64_t>(seconds - first) * kTicksPerSecond;
}

// The inverse of FileTimeFromW3cdtf for whole seconds; smaller fractions are cut off. An input of
// 0 is formatted as 1601-01-01T00:00:00Z, so callers have to test for "no time" first.
std::string W3cdtfFromFileTime(uint64_t ticks)
{
    int64_t seconds = static_cast<int64_t>(ticks / kTicksPerSecond) -
                      static_cast<int64_t>(kEpochDifference / kTicksPerSecond);
    // Rounds down for times before 1970, so that rest is not negative: -1 second is day -1 with a
    // rest of 86399, which is 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    // The civil date of a day count (proleptic Gregorian).
    days += 719468;
    // Undoes daysFromCivil with the same 400-year eras, again rounding down for negative day
    // counts.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days, so that the last day of a leap year is not counted
    // into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Month 0 of the shifted year is March, so 10 and 11 are January and February; these belong to
    // the next calendar year, which the following line adds.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return text;
}

namespace {

// Atomic, so that the source can be replaced while another thread asks for the time.
std::atomic<double (*)()> gNowSource{nullptr};

} // namespace

// Passing a null pointer goes back to the system clock.
void SetFileTimeNowSource(double (*secondsSince1970)())
{
    gNowSource = secondsSince1970;
}

uint64_t FileTimeNow()
{
    int64_t seconds = static_cast<int64_t>(std::time(nullptr));
    // The pointer is loaded once, so the one tested is the one called even if it is replaced
    // meanwhile.
    if (double (*source)() = gNowSource.load())
    {
        const double t = source();
        // Rejects negative values, NaN and very large ones, falling back to the system clock.
        // Below 1e11 seconds the product with the tick rate stays under 1e18 and fits.
        if (t >= 0 && t < 1e11)
            seconds = static_cast<int64_t>(t);
    }
    return static_cast<uint64_t>(seconds) * kTicksPerSecond + kEpochDifference;
}

// Makes text fit for element content: it first replaces units that XML 1.0 does not allow, then
// encodes as UTF-8 and escapes. Double quotes pass unchanged, so an attribute value needs a
// further step, as in CustomPropertiesPart.
std::string XmlTextOf(const zvstring& text)
{
    zvstring clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned short u = text[i];
        // A high surrogate followed by a low one is one valid character; both are kept and the
        // index moves past the second.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            clean += u;
            clean += text[++i];
            continue;
        }
        // What is refused here, such as control characters, lone surrogates, 0xFFFE and 0xFFFF,
        // becomes the replacement character, one for one.
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) ||
                             (u > 0xDFFF && u < 0xFFFE);
        clean += allowed ? u : static_cast<unsigned short>(0xFFFD);
    }
    const std::string bytes = ToUtf8(clean);
    std::string out;
    out.reserve(bytes.size());
    // Going byte by byte is fine, since the bytes of a multi-byte UTF-8 character are 0x80 or
    // higher and cannot equal these ASCII ones.
    for (char c : bytes)
        switch (c)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A literal carriage return would be turned into a line feed by an XML parser; the
        // reference survives.
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    return out;
}

// Builds the whole core part as UTF-8 text. A saved time of 0 leaves out the modified element.
std::string CorePropertiesPart(const DocumentProperties& props, uint64_t saved)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                      "<cp:coreProperties xmlns:cp=\"";
    out += kCoreNamespace;
    out += "\" xmlns:dc=\"";
    out += kDcNamespace;
    out += "\" xmlns:dcterms=\"";
    out += kTermsNamespace;
    out += "\" xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // The entries refer to the strings in props without copying them, which is sound because the
    // table does not outlive the call.
    const struct
    {
        const char* name;
        const zvstring& value;
    } texts[] = {{"dc:title", props.title},           {"dc:subject", props.subject},
                 {"dc:creator", props.author},        {"cp:keywords", props.keywords},
                 {"dc:description", props.comments},  {"cp:lastModifiedBy", props.lastAuthor},
                 {"cp:category", props.category},     {"dc:language", props.language},
                 {"cp:revision", props.revision},     {"cp:contentStatus", props.contentStatus},
                 {"cp:version", props.version}};
    for (const auto& t : texts)
    {
        // Empty properties get no element, so an unset value and an empty one look the same when
        // read back.
        if (t.value.empty())
            continue;
        out += '<';
        out += t.name;
        out += '>';
        out += XmlTextOf(t.value);
        out += "</";
        out += t.name;
        out += '>';
    }
    // A document without a creation time takes the time of saving; if both are 0, neither element
    // is written.
    const uint64_t created = props.created ? props.created : saved;
    if (created)
        out += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + W3cdtfFromFileTime(created) + "</dcterms:created>";
    if (saved)
        out += "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + W3cdtfFromFileTime(saved) + "</dcterms:modified>";
    out += "</cp:coreProperties>";
    return out;
}

} // namespace ORX

namespace ORX {

namespace {

const char kCustomNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties";
const char kVariantNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
const char kCustomRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
const char kCustomContentType[] = "application/vnd.openxmlformats-officedocument.custom-properties+xml";
// The format id every custom property of a package names.
const char kCustomFormatId[] = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";

// One unit outside ASCII empties the whole result. Dropping just that unit could turn invalid text
// into a valid number.
std::string asciiOf(const zvstring& text)
{
    std::string out;
    for (unsigned short u : text)
        if (u < 0x80)
            out += static_cast<char>(u);
        else
            return std::string();
    return out;
}

// The op:property elements of the document element, each one's name and
// the text of its first child (the value, typed by that child's name).
class CustomState : public ParsingState
{
public:
    explicit CustomState(std::vector<CustomProperty>& out) : ParsingState(nullptr, nullptr), m_out(out) {}

    void Initialize(const XmlName&, const AttributeList&) override {}
    void StartElement(const XmlName& name, const AttributeList& attributes) override
    {
        // Codes are computed once, on the first element.
        static const unsigned int op = codeOf(kCustomNamespace), property = codeOf("property"),
                                  nameCode = codeOf("name");
        ++m_depth;
        // A new child of the document element resets the state, so a name or value cannot leak
        // from one property into the next.
        if (m_depth == 2)
        {
            m_inProperty = name.GetNamespace() == op && name.GetLocalName() == property;
            m_valued = false;
            m_name.clear();
            m_named = false;
            for (const auto& a : attributes)
                if (a.first.GetLocalName() == nameCode)
                {
                    m_name = a.second;
                    m_named = true;
                }
        }
        else if (m_depth == 3 && m_inProperty && !m_valued)
        {
            // Remembers the element that gives the value its type. Later children are passed over,
            // because m_valued is set when the first one closes.
            m_value = name;
            m_text.clear();
        }
    }
    void EndElement(const XmlName&) override
    {
        if (m_depth == 3 && m_inProperty && !m_valued)
        {
            m_valued = true;
            // Runs at the close of the value element, when its text is complete, and before the
            // depth goes down.
            take();
        }
        --m_depth;
    }
    void CharacterData(const zvstring& text) override
    {
        if (m_depth == 3 && m_inProperty && !m_valued)
            m_text += text;
    }

private:
    // Turns the collected name, type and text into a property. A value with an unknown type or
    // text that does not fit its type is dropped by returning before the push_back, and parsing
    // continues.
    void take()
    {
        static const unsigned int vt = codeOf(kVariantNamespace);
        if (!m_named || m_name.empty() || m_value.GetNamespace() != vt)
            return;
        const unsigned int local = m_value.GetLocalName();
        // Compares the type's code with those of several names, so aliases share one branch.
        const auto is = [local](std::initializer_list<const char*> names) {
            for (const char* n : names)
                if (codeOf(n) == local)
                    return true;
            return false;
        };
        CustomProperty p;
        p.name = m_name;
        const std::string ascii = asciiOf(m_text);
        if (is({"lpwstr", "lpstr", "bstr"}))
        {
            p.kind = CustomProperty::kText;
            p.text = m_text;
        }
        else if (is({"i1", "i2", "i4", "int", "ui1", "ui2", "ui4", "uint"}))
        {
            char* end = nullptr;
            const long long v = std::strtoll(ascii.c_str(), &end, 10);
            // The number has to use up the whole text and fit in 32 bits, whatever its declared
            // width: a ui4 of 4294967295 is dropped. On overflow strtoll returns an extreme value,
            // which this range test also catches.
            if (ascii.empty() || !end || *end || v < INT32_MIN || v > INT32_MAX)
                return;
            p.kind = CustomProperty::kInteger;
            p.integer = static_cast<int32_t>(v);
        }
        else if (is({"r4", "r8", "decimal"}))
        {
            char* end = nullptr;
            const double v = std::strtod(ascii.c_str(), &end);
            // Non-ASCII text has become empty, and "1.5x" leaves end at the x; both are refused.
            if (ascii.empty() || !end || *end)
                return;
            p.kind = CustomProperty::kNumber;
            p.number = v;
        }
        else if (is({"bool"}))
        {
            if (ascii != "true" && ascii != "false" && ascii != "1" && ascii != "0")
                return;
            p.kind = CustomProperty::kBoolean;
            p.boolean = ascii == "true" || ascii == "1";
        }
        else if (is({"filetime", "date"}))
        {
            p.kind = CustomProperty::kTime;
            p.time = FileTimeFromW3cdtf(m_text);
            // 0 is the converter's sign for text it could not read, so such a property is left
            // out.
            if (!p.time)
                return;
        }
        else
            return;
        m_out.push_back(p);
    }

    // A reference to the caller's list, which has to outlive the parsing.
    std::vector<CustomProperty>& m_out;
    int m_depth = 0;
    bool m_inProperty = false;
    bool m_valued = false;
    bool m_named = false;
    zvstring m_name;
    XmlName m_value;
    zvstring m_text;
};

} // namespace

void ReadCustomProperties(OfficeOpenXML::XmlByteSource* source, DocumentProperties& props)
{
    // The list is filled apart and replaces the old one after parsing, so a failure keeps the
    // previous properties and a success does not add to them.
    std::vector<CustomProperty> read;
    OfficeOpenXML::ReadXmlPart(source, new CustomState(read));
    props.custom = read;
}

// Returns an empty string when there are no custom properties, which WriteCustomPropertiesPart
// takes as a sign to write no part.
std::string CustomPropertiesPart(const DocumentProperties& props)
{
    if (props.custom.empty())
        return std::string();
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Properties xmlns=\"";
    out += kCustomNamespace;
    out += "\" xmlns:vt=\"";
    out += kVariantNamespace;
    out += "\">";
    // Ids from 2, as Word numbers them.
    int id = 2;
    for (const CustomProperty& p : props.custom)
    {
        // Unnamed properties are skipped before the id is taken, so the ids written stay
        // consecutive.
        if (p.name.empty())
            continue;
        out += "<property fmtid=\"";
        out += kCustomFormatId;
        out += "\" pid=\"" + std::to_string(id++) + "\" name=\"";
        std::string name = XmlTextOf(p.name);
        // XmlTextOf leaves quotes alone, and one would end the attribute early. The search resumes
        // 6 characters on, past the inserted &quot;.
        for (size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 6))
            name.replace(at, 1, "&quot;");
        out += name + "\">";
        char number[64];
        switch (p.kind)
        {
        case CustomProperty::kInteger:
            out += "<vt:i4>" + std::to_string(p.integer) + "</vt:i4>";
            break;
        case CustomProperty::kNumber:
            // Seventeen significant digits are enough to read back the same double; 0.1 is written
            // as 0.10000000000000001.
            std::snprintf(number, sizeof number, "%.17g", p.number);
            out += std::string("<vt:r8>") + number + "</vt:r8>";
            break;
        case CustomProperty::kBoolean:
            out += p.boolean ? "<vt:bool>true</vt:bool>" : "<vt:bool>false</vt:bool>";
            break;
        case CustomProperty::kTime:
            out += "<vt:filetime>" + W3cdtfFromFileTime(p.time) + "</vt:filetime>";
            break;
        case CustomProperty::kText:
        // A kind outside the list is written as text, so the property element still gets a value.
        default:
            out += "<vt:lpwstr>" + XmlTextOf(p.text) + "</vt:lpwstr>";
            break;
        }
        out += "</property>";
    }
    out += "</Properties>";
    return out;
}

void WriteCustomPropertiesPart(OfficeOpenXML::MsXmlArchive& package, const DocumentProperties& props)
{
    const std::string text = CustomPropertiesPart(props);
    // A package that already has a custom properties relationship is left alone, so an existing
    // part is not overwritten and no second relationship appears.
    if (text.empty() || package.m_packageRelationships.getTargetFromType(FromUtf8(kCustomRelationship)))
        return;
    // The file path and the relationship target use the name without a leading slash, while the
    // override needs it with one. The relationships file is written last, so that it includes the
    // new entry.
    const zvstring part = FromUtf8("docProps/custom.xml");
    package.WriteFile(package.WorkingFolderPath() + part, text.data(), static_cast<int>(text.size()));
    package.InsertOverride(FromUtf8("/docProps/custom.xml"), FromUtf8(kCustomContentType));
    package.m_packageRelationships.AddRelationship(FromUtf8(kCustomRelationship), part);
    package.WriteRelsFile(package.WorkingFolderPath() + FromUtf8("_rels/.rels"), package.m_packageRelationships);
}

} // namespace ORX
