/*
 * Parses a property list into a value tree, gathers the resources of a page and its nested frames
 * from it, and finds them again by URL. Reading fills m_root first, then the main resource, then
 * walks the frames depth first, adding each usable resource to a list and its URL to an index. The
 * resources point at bytes inside m_root, so the tree has to live as long as they do. Lookup
 * resolves a reference against the main resource's URL before it searches that index.
 */
#include "platform/web/PfWebArchive.h"

#include "foundation/base/CsException.h"
#include "platform/foundation/Utf.h"
#include "platform/store/PfPropertyList.h"

#include <cctype>

namespace pf {

namespace {

// Stores the reason if the caller asked for one, then throws; code after a call to it can rely on
// the tested condition.
[[noreturn]] void fail(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    throw CsException(1);
}

std::string text(const Value& dictionary, const char16_t* key)
{
    // A value of another kind reads as an empty string, which callers treat the same as an absent
    // field.
    const Value& v = dictionary[key];
    return v.kind() == Value::Kind::String ? zvplatform::utf::Utf16ToUtf8(v.string()) : std::string();
}

// A resource's fields; false when it has no bytes or no MIME type.
bool resourceOf(const Value& v, WebResource& out)
{
    if (v.kind() != Value::Kind::Dictionary)
        return false;
    const Value& data = v[u"WebResourceData"];
    if (data.kind() != Value::Kind::Data)
        return false;
    out.mimeType = text(v, u"WebResourceMIMEType");
    if (out.mimeType.empty())
        return false;
    // Lower case lets later comparisons ignore how the archive spelled the type. The cast is
    // needed because tolower is undefined for negative char values.
    for (char& c : out.mimeType)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    out.url = text(v, u"WebResourceURL");
    out.textEncoding = text(v, u"WebResourceTextEncodingName");
    // Borrowed, not copied: the pointer is good only while the value tree is alive.
    out.data = &data.bytes();
    return true;
}

// The length of the reference's scheme with its colon, 0 when it has none.
size_t schemeLength(const std::string& s)
{
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return 0;
    for (size_t i = 1; i < s.size(); ++i)
    {
        const char c = s[i];
        if (c == ':')
            return i + 1;
        // Another character ends the search, so a colon further on does not count: "https:" gives
        // 6, but "img/a:b" gives 0 at the slash.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return 0;
    }
    return 0;
}

// The path without its "." and ".." segments.
std::string withoutDots(const std::string& path)
{
    std::vector<std::string> kept;
    size_t from = 0;
    const bool absolute = !path.empty() && path[0] == '/';
    if (absolute)
        from = 1;
    bool endsAsFolder = false;
    // The bound is inclusive so that a trailing slash yields a last empty segment and survives:
    // "/a/" keeps "a" and "", joined again as "/a/".
    while (from <= path.size())
    {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string segment = path.substr(from, slash - from);
        endsAsFolder = segment == "." || segment == "..";
        if (segment == "..")
        {
            // A ".." with nothing left to remove is dropped, so a path cannot climb above its
            // root.
            if (!kept.empty())
                kept.pop_back();
        }
        else if (segment != ".")
            kept.push_back(segment);
        from = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i)
        out += (i ? "/" : "") + kept[i];
    // A final "." or ".." names a folder: "/a/b/.." becomes "/a/". With nothing kept, the leading
    // slash already says so.
    if (endsAsFolder && !kept.empty())
        out += "/";
    return out;
}

} // namespace

std::string WebArchive::resolve(const std::string& base, const std::string& reference)
{
    // The fragment is cut first, as it selects a place within a resource and not another resource.
    std::string ref = reference.substr(0, reference.find('#'));
    const size_t refScheme = schemeLength(ref);
    if (refScheme)
    {
        const size_t rest = ref.compare(refScheme, 2, "//") == 0 ? ref.find('/', refScheme + 2) : refScheme;
        if (rest == std::string::npos)
            return ref;
        const size_t query = ref.find('?', rest);
        return ref.substr(0, rest) + withoutDots(ref.substr(rest, query == std::string::npos ? query : query - rest)) +
               (query == std::string::npos ? std::string() : ref.substr(query));
    }
    const std::string b = base.substr(0, base.find('#'));
    const size_t scheme = schemeLength(b);
    // Without a scheme in the base there is nothing to resolve against; the reference goes back
    // without its fragment.
    if (!scheme)
        return ref;
    if (ref.compare(0, 2, "//") == 0)
        return b.substr(0, scheme) + ref;
    // Scheme and authority, then the path up to the query.
    size_t pathStart = scheme;
    if (b.compare(scheme, 2, "//") == 0)
    {
        // A "?" also ends the authority, so a query that follows it directly is not taken for part
        // of the host.
        pathStart = b.find_first_of("/?", scheme + 2);
        if (pathStart == std::string::npos)
            pathStart = b.size();
    }
    const std::string prefix = b.substr(0, pathStart);
    const size_t baseQuery = b.find('?', pathStart);
    const std::string basePath = b.substr(pathStart, baseQuery == std::string::npos ? baseQuery : baseQuery - pathStart);
    // A reference that was only a fragment means the base itself, query included.
    if (ref.empty())
        return b;
    if (ref[0] == '?')
        return prefix + basePath + ref;
    const size_t refQuery = ref.find('?');
    const std::string refPath = ref.substr(0, refQuery);
    const std::string refRest = refQuery == std::string::npos ? std::string() : ref.substr(refQuery);
    if (refPath[0] == '/')
        return prefix + withoutDots(refPath) + refRest;
    const size_t slash = basePath.rfind('/');
    // The base's last segment gives way to the reference: base path "/x/y.html" with "../z.png"
    // gives folder "/x/", then "/x/../z.png", then "/z.png".
    const std::string folder = slash == std::string::npos ? std::string("/") : basePath.substr(0, slash + 1);
    return prefix + withoutDots(folder + refPath) + refRest;
}

std::shared_ptr<const WebArchive> WebArchive::read(const uint8_t* data, size_t size, std::string* why)
{
    auto archive = std::make_shared<WebArchive>();
    std::string reason;
    try
    {
        // The binary form is tested first, and the text reader gets only what that test declined.
        if (PropertyList::looksLikeBinaryPropertyList(data, size))
            archive->m_root = PropertyList::readBinary(data, size, &reason);
        else if (PropertyList::looksLikePropertyList(data, size))
            archive->m_root = PropertyList::read(data, size, &reason);
        else
            fail(why, "not a property list");
    }
    catch (const CsException&)
    {
        // The fail call inside the try lands here too; reason is still empty then, so the same
        // message is written again.
        fail(why, reason.empty() ? std::string("not a property list") : "damaged property list: " + reason);
    }
    const Value& root = archive->m_root;
    if (root.kind() != Value::Kind::Dictionary)
        fail(why, "the archive's root is not a dictionary");
    if (!resourceOf(root[u"WebMainResource"], archive->m_main))
        fail(why, "the archive has no main resource with data and a MIME type");

    // The subresources of the page, then of its frames (a frame's page is
    // a resource the main page may name too).
    size_t seen = 0;
    // A struct rather than a lambda so that subresources can call itself; seen is a reference,
    // making the limit hold for the whole archive and not per frame.
    struct Walker
    {
        WebArchive& archive;
        size_t& seen;
        std::string* why;
        void subresources(const Value& frame, int depth)
        {
            const Value& list = frame[u"WebSubresources"];
            if (!list.isNull() && list.kind() != Value::Kind::Array)
                fail(why, "the subresources are not an array");
            for (const Value& v : list.array())
            {
                // Counted before the entry is examined, so unusable entries use up the limit too;
                // exactly kMaxResources are accepted.
                if (++seen > kMaxResources)
                    fail(why, "more than " + std::to_string(kMaxResources) + " resources");
                WebResource r;
                if (resourceOf(v, r))
                    add(r);
            }
            const Value& frames = frame[u"WebSubframeArchives"];
            if (frames.isNull())
                return;
            if (frames.kind() != Value::Kind::Array)
                fail(why, "the frames are not an array");
            // The root is depth 0. A frame at depth kMaxFrameDepth may hold resources but no
            // further frames, which bounds the recursion.
            if (!frames.array().empty() && depth >= kMaxFrameDepth)
                fail(why, "frames nested deeper than " + std::to_string(kMaxFrameDepth) + " levels");
            for (const Value& f : frames.array())
            {
                if (++seen > kMaxResources)
                    fail(why, "more than " + std::to_string(kMaxResources) + " resources");
                if (f.kind() != Value::Kind::Dictionary)
                    continue;
                WebResource page;
                // A frame without a usable main resource adds no page, yet its subresources are
                // still walked.
                if (resourceOf(f[u"WebMainResource"], page))
                    add(page);
                subresources(f, depth + 1);
            }
        }
        void add(const WebResource& r)
        {
            // The index is taken before push_back, so it is the place the resource is about to
            // get. Positions stay valid when the vector grows, where pointers would not. A
            // resource without a URL stays in the list only.
            if (!r.url.empty())
                archive.m_byURL.emplace(r.url, archive.m_subresources.size());
            archive.m_subresources.push_back(r);
        }
    } walker{*archive, seen, why};
    walker.subresources(root, 0);
    return archive;
}

const WebResource* WebArchive::resourceForReference(const std::string& reference) const
{
    if (reference.empty())
        return nullptr;
    auto found = m_byURL.find(resolve(m_main.url, reference));
    // Keys are the URLs as the archive spells them, so the raw reference is tried when its
    // resolved form is not among them.
    if (found == m_byURL.end())
        found = m_byURL.find(reference);
    return found == m_byURL.end() ? nullptr : &m_subresources[found->second];
}

} // namespace pf
