#include "platform/graphics/PgFont.h"

#include <cairo-ft.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/graphics/PgFontImpl.h"

namespace pg {

namespace {

// Faces are shaped in units of 1/64 at this size and scaled to the font's.
const int kShapeSize = 1024;

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

// Metric-compatible faces for the families Windows documents name most, by
// exact family name only (a family such as "Arial Narrow" or "Arial Black"
// has other widths and goes to fontconfig's own match). Keys are lower case
// without spaces; PostScript names of the faces ("ArialMT",
// "TimesNewRomanPS-BoldMT") reach them without their "MT" and "PS" ends.
struct Substitute
{
    const char* family;
    const char* face;
};

const Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans"},    {"helvetica", "Liberation Sans"}, {"timesnewroman", "Liberation Serif"},
    {"times", "Liberation Serif"},   {"couriernew", "Liberation Mono"}, {"courier", "Liberation Mono"},
    {"calibri", "Carlito"},          {"cambria", "Caladea"},
};

std::string lowerSqueezed(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

bool endsWith(const std::string& s, const char* end)
{
    const size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

const char* substituteOf(const std::string& family)
{
    std::string key = lowerSqueezed(family);
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Substitute& s : kSubstitutes)
            if (key == s.family)
                return s.face;
        // "TimesNewRomanPSMT" and "TimesNewRomanPS" as "TimesNewRoman".
        if (endsWith(key, "mt"))
            key.resize(key.size() - 2);
        if (endsWith(key, "ps"))
            key.resize(key.size() - 2);
    }
    return nullptr;
}

// A name split into family and style: "Arial-BoldItalicMT", "Helvetica-Oblique",
// "Times-Roman", "Tahoma-Bold". The part after the last hyphen is a style
// only when it is made of style words; "Noto-Sans" stays one family.
struct Request
{
    std::string family;
    bool bold = false;
    bool italic = false;
};

Request parseName(const std::string& name)
{
    Request r;
    r.family = name;
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash == 0)
        return r;
    std::string style = lowerSqueezed(name.substr(dash + 1));
    if (endsWith(style, "mt"))
        style.resize(style.size() - 2);
    bool bold = false, italic = false;
    for (size_t at = 0; at < style.size();)
    {
        static const char* const kWords[] = {"bold", "italic", "oblique", "regular", "roman", "book"};
        bool known = false;
        for (const char* w : kWords)
            if (style.compare(at, std::strlen(w), w) == 0)
            {
                bold |= w[0] == 'b' && w[1] == 'o' && w[2] == 'l';
                italic |= w[0] == 'i' || w[0] == 'o';
                at += std::strlen(w);
                known = true;
                break;
            }
        if (!known)
            return r;
    }
    r.family = name.substr(0, dash);
    r.bold = bold;
    r.italic = italic;
    return r;
}

// The one fontconfig configuration of the process: loaded on first use,
// held here and released at exit after the last use, so nothing fontconfig
// allocates for it outlives the process's own references.
FcConfig* g_config = nullptr;

bool g_released = false;

void releaseFallbackLists();

void releaseConfig()
{
    if (g_released)
        return;
    g_released = true;
    releaseFallbackLists();
    if (g_config)
    {
        FcConfigDestroy(g_config);
        g_config = nullptr;
    }
    FcFini();
}

FcConfig* config()
{
    static const bool loaded = [] {
        g_config = FcInitLoadConfigAndFonts();
        if (!g_config)
            return false;
        FcConfigSetCurrent(g_config);
        std::atexit(releaseConfig);
        return true;
    }();
    return loaded ? g_config : nullptr;
}

std::string fileFromPattern(FcPattern* p)
{
    FcChar8* file = nullptr;
    if (p && FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch && file)
        return reinterpret_cast<const char*>(file);
    return std::string();
}

std::string findExactPostscript(const std::string& name)
{
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_POSTSCRIPT_NAME, nullptr);
    FcFontSet* set = FcFontList(config(), pat, os);
    std::string file;
    if (set && set->nfont > 0)
        file = fileFromPattern(set->fonts[0]);
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return file;
}

bool familyInstalled(const std::string& family)
{
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(config(), pat, os);
    const bool found = set && set->nfont > 0;
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

// fontconfig's answer for the family, as desktop programs ask for it: the
// configuration's aliases and the generic family the name belongs to decide
// a family that is not installed. Type 1 faces are passed over, as
// LibreOffice cannot use them.
std::string bestMatch(const std::string& family, bool bold, bool italic)
{
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config(), pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcFontSet* sorted = FcFontSort(config(), pat, FcFalse, nullptr, &result);
    std::string file;
    for (int i = 0; sorted && i < sorted->nfont && file.empty(); ++i)
    {
        FcChar8* format = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
            std::strcmp(reinterpret_cast<const char*>(format), "Type 1") == 0)
            continue;
        file = fileFromPattern(sorted->fonts[i]);
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    FcPatternDestroy(pat);
    return file;
}

std::mutex& resolvedLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, std::string>& resolvedNames()
{
    static std::map<std::string, std::string> names;
    return names;
}

// The one choice of a face for a name, for every text the program sets: a
// face with that PostScript name; else the family in the style the name
// ends with, when installed; else its metric-compatible face by exact
// family name; else fontconfig's match for it.
std::string resolve(const std::string& name)
{
    std::lock_guard<std::mutex> guard(resolvedLock());
    std::map<std::string, std::string>& cache = resolvedNames();
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    if (cache.size() >= Font::kRememberedNames)
        cache.clear();
    if (!config())
        return std::string();
    std::string file = name.empty() ? std::string() : findExactPostscript(name);
    if (file.empty())
    {
        Request r = familyInstalled(name) ? Request{name} : parseName(name);
        if (r.family.empty())
            r.family = "sans-serif";
        const char* substitute = familyInstalled(r.family) ? nullptr : substituteOf(r.family);
        file = bestMatch(substitute ? substitute : r.family, r.bold, r.italic);
    }
    cache[name] = file;
    return file;
}

// The PostScript names of the installed faces that match the pattern and
// have a glyph for the character.
std::vector<std::string> facesWithCharacter(FcPattern* pat, uint32_t character)
{
    std::vector<std::string> names;
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pat, FC_CHARSET, wanted);
    FcObjectSet* os = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(config(), pat, os);
    for (int i = 0; set && i < set->nfont; ++i)
    {
        FcCharSet* has = nullptr;
        FcChar8* name = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && has &&
            FcCharSetHasChar(has, character) &&
            FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch && name)
            names.push_back(reinterpret_cast<const char*>(name));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcCharSetDestroy(wanted);
    return names;
}

// fontconfig's fallback order for a face: its sorted list of the installed
// faces for the face's family and style, kept for each face file asked
// about (at most kRememberedNames of them), and the face each character
// falls back to, for at most kRememberedFallbacks characters.
std::mutex& fallbackLock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, FcFontSet*>& fallbackLists()
{
    static std::map<std::string, FcFontSet*>* lists = new std::map<std::string, FcFontSet*>;
    return *lists;
}

std::map<std::pair<std::string, uint32_t>, std::string>& fallbackFiles()
{
    static std::map<std::pair<std::string, uint32_t>, std::string>* files =
        new std::map<std::pair<std::string, uint32_t>, std::string>;
    return *files;
}

void clearFallbackLists()
{
    for (auto& list : fallbackLists())
        if (list.second)
            FcFontSetDestroy(list.second);
    fallbackLists().clear();
}

void releaseFallbackLists()
{
    std::lock_guard<std::mutex> guard(fallbackLock());
    clearFallbackLists();
    fallbackFiles().clear();
}

FcFontSet* sortedFor(const std::string& file, FT_Face face)
{
    auto it = fallbackLists().find(file);
    if (it != fallbackLists().end())
        return it->second;
    if (fallbackLists().size() >= Font::kRememberedNames)
        clearFallbackLists();
    FcPattern* pat = FcPatternCreate();
    if (face->family_name)
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(face->family_name));
    FcPatternAddInteger(pat, FC_WEIGHT, face->style_flags & FT_STYLE_FLAG_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, face->style_flags & FT_STYLE_FLAG_ITALIC ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config(), pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    // Trimmed: a face that adds no character to the ones before it is never
    // the first to have one.
    FcFontSet* sorted = FcFontSort(config(), pat, FcTrue, nullptr, &result);
    FcPatternDestroy(pat);
    fallbackLists()[file] = sorted;
    return sorted;
}

// The file of the first face in the face's fallback order that has the
// character, other than the face's own file (and not a Type 1 face, which
// the layer does not draw); empty when there is none.
std::string fallbackFile(const std::string& file, FT_Face face, uint32_t character)
{
    std::lock_guard<std::mutex> guard(fallbackLock());
    const std::pair<std::string, uint32_t> key(file, character);
    auto known = fallbackFiles().find(key);
    if (known != fallbackFiles().end())
        return known->second;
    if (fallbackFiles().size() >= Font::kRememberedFallbacks)
        fallbackFiles().clear();
    std::string found;
    if (config() && character != 0 && character <= 0x10FFFF)
    {
        FcFontSet* sorted = sortedFor(file, face);
        for (int i = 0; sorted && i < sorted->nfont && found.empty(); ++i)
        {
            FcCharSet* has = nullptr;
            FcChar8* format = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !has ||
                !FcCharSetHasChar(has, character))
                continue;
            if (FcPatternGetString(sorted->fonts[i], FC_FONTFORMAT, 0, &format) == FcResultMatch && format &&
                std::strcmp(reinterpret_cast<const char*>(format), "Type 1") == 0)
                continue;
            const std::string candidate = fileFromPattern(sorted->fonts[i]);
            if (candidate != file)
                found = candidate;
        }
    }
    fallbackFiles().emplace(key, found);
    return found;
}

// Characters that belong with the one before them (marks, joiners,
// variation selectors) or draw nothing of their own (controls, default
// ignorables): they stay in the run of the character before them.
bool staysInRun(uint32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x34F || (c >= 0x200B && c <= 0x200F) ||
        (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
        c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF))
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c))
    {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SURROGATE:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string faceWithCharacter(uint32_t character, const char* const* families, size_t familyCount)
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!config() || character == 0 || character > 0x10FFFF)
        return std::string();
    for (size_t i = 0; i <= familyCount; ++i)
    {
        FcPattern* pat = FcPatternCreate();
        if (i < familyCount)
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(families[i]));
        const std::vector<std::string> names = facesWithCharacter(pat, character);
        FcPatternDestroy(pat);
        // A family's regular face comes first: its PostScript name is the
        // shortest.
        if (!names.empty())
            return *std::min_element(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
                return a.size() != b.size() ? a.size() < b.size() : a < b;
            });
    }
    return std::string();
}

std::string styledFamilyName(const std::string& family, bool bold, bool italic)
{
    if (!bold && !italic)
        return family;
    return family + "-" + (bold ? "Bold" : "") + (italic ? "Italic" : "");
}

bool loadFontConfiguration()
{
    return config() != nullptr;
}

void releaseFontConfiguration()
{
    releaseConfig();
}

Font::Impl::~Impl()
{
    if (hb)
        hb_font_destroy(hb);
    // The cairo face owns the last reference to the FreeType face and drops
    // it when cairo lets the face go (it may cache it beyond this point).
    if (cairo)
        cairo_font_face_destroy(cairo);
    if (face && (ownsFace || !cairo))
        FT_Done_Face(face);
}

namespace {

// Texts up to this many units are shaped in the thread's kept buffer; a
// longer one gets a buffer of its own, so the kept one never holds on to a
// long text's room.
const size_t kKeptBufferUnits = 4096;

// The thread's shaping buffer, cleared and reused: layout measures every
// piece of every line, and a fresh buffer per call allocates (and, under the
// sanitizers, fills) its glyph arrays each time.
struct KeptBuffer
{
    hb_buffer_t* buffer = hb_buffer_create();
    bool inUse = false;
    ~KeptBuffer() { hb_buffer_destroy(buffer); }
};

// The shaped glyphs of one text, in the kept buffer when it is free and the
// text short enough.
class Shaped
{
public:
    // The item [begin, begin + length) of the text, shaped with the text
    // around it as context; clusters are indexes into the whole text.
    Shaped(hb_font_t* font, const uint16_t* text, size_t count, bool kerning)
        : Shaped(font, text, count, 0, count, kerning)
    {
    }
    Shaped(hb_font_t* font, const uint16_t* text, size_t count, size_t begin, size_t length, bool kerning)
    {
        static thread_local KeptBuffer kept;
        if (!kept.inUse && length <= kKeptBufferUnits)
        {
            m_kept = &kept;
            kept.inUse = true;
            m_buffer = kept.buffer;
        }
        else
            m_buffer = hb_buffer_create();
        hb_buffer_add_utf16(m_buffer, text, int(count), unsigned(begin), int(length));
        hb_buffer_guess_segment_properties(m_buffer);
        static const hb_feature_t noKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, 0, HB_FEATURE_GLOBAL_END};
        hb_shape(font, m_buffer, kerning ? nullptr : &noKerning, kerning ? 0 : 1);
        m_info = hb_buffer_get_glyph_infos(m_buffer, &m_count);
        m_positions = hb_buffer_get_glyph_positions(m_buffer, &m_count);
    }
    ~Shaped()
    {
        if (m_kept)
        {
            hb_buffer_clear_contents(m_buffer);
            m_kept->inUse = false;
        }
        else
            hb_buffer_destroy(m_buffer);
    }
    Shaped(const Shaped&) = delete;
    Shaped& operator=(const Shaped&) = delete;

    unsigned count() const { return m_count; }
    hb_direction_t direction() const { return hb_buffer_get_direction(m_buffer); }
    const hb_glyph_info_t& info(unsigned i) const { return m_info[i]; }
    const hb_glyph_position_t& position(unsigned i) const { return m_positions[i]; }

private:
    KeptBuffer* m_kept = nullptr;
    hb_buffer_t* m_buffer = nullptr;
    const hb_glyph_info_t* m_info = nullptr;
    const hb_glyph_position_t* m_positions = nullptr;
    unsigned m_count = 0;
};

} // namespace

namespace {

// The text's runs, one shaping each: the thread's kept vector, reused (a
// text of one face, the common case, makes one run).
std::vector<Font::Impl::Run>& keptRuns()
{
    static thread_local std::vector<Font::Impl::Run> runs;
    return runs;
}

} // namespace

bool Font::Impl::hasCharacter(uint32_t character) const
{
    hb_codepoint_t glyph = 0;
    return hb && hb_font_get_nominal_glyph(hb, character, &glyph) && glyph != 0;
}

const Font::Impl* Font::Impl::fallbackFor(uint32_t character) const
{
    {
        std::lock_guard<std::mutex> guard(m_fallbackLock);
        auto chosen = m_chosen.find(character);
        if (chosen != m_chosen.end())
            return chosen->second;
    }
    const std::string other = fallbackFile(file, face, character);
    std::lock_guard<std::mutex> guard(m_fallbackLock);
    if (m_chosen.size() >= Font::kRememberedFallbacks)
        m_chosen.clear();
    const Impl* found = nullptr;
    if (!other.empty() && other != file)
    {
        for (const auto& known : m_fallbacks)
            if (known.first == other)
                found = known.second.get();
        if (!found)
            if (Impl* opened = openFace(other))
            {
                m_fallbacks.emplace_back(other, std::unique_ptr<Impl>(opened));
                found = opened;
            }
    }
    m_chosen[character] = found;
    return found;
}

void Font::Impl::runs(const uint16_t* text, size_t count, std::vector<Run>& out) const
{
    out.clear();
    const Impl* current = this;
    size_t begin = 0;
    for (size_t i = 0; i < count;)
    {
        uint32_t c = text[i];
        size_t units = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        const Impl* chosen = current;
        if (hasCharacter(c))
            chosen = this;
        else if (i == 0 || !staysInRun(c))
        {
            // Each character the face lacks goes to its own fallback, whatever
            // stands beside it, so that a piece of the text is set as the
            // whole text sets it.
            const Impl* other = staysInRun(c) ? nullptr : fallbackFor(c);
            chosen = other ? other : this;
        }
        if (chosen != current)
        {
            if (i > begin)
                out.push_back(Run{begin, i, current});
            begin = i;
            current = chosen;
        }
        i += units;
    }
    if (count > begin || out.empty())
        out.push_back(Run{begin, count, current});
}

bool Font::Impl::glyphs(double size, const uint16_t* text, size_t count, double x, double y,
                        std::vector<cairo_glyph_t>& out, std::vector<double>* unitAdvances, bool kerning,
                        const double* unitOffsets, std::vector<GlyphFace>* faces) const
{
    out.clear();
    if (faces)
        faces->clear();
    if (unitAdvances)
        unitAdvances->assign(count, 0.0);
    if (!hb || count > 0x3FFFFFFF)
        return false;
    std::vector<Run>& textRuns = keptRuns();
    runs(text, count, textRuns);
    const double scale = size / (kShapeSize * 64.0);
    double pen = 0;
    // With given offsets a glyph lies from its unit's offset as far as the
    // unit's earlier glyphs advance.
    double clusterPen = 0;
    uint32_t cluster = UINT32_MAX;
    for (const Run& run : textRuns)
    {
        const Shaped shaped(run.face->hb, text, count, run.begin, run.end - run.begin, kerning);
        out.reserve(out.size() + shaped.count());
        for (unsigned i = 0; i < shaped.count(); ++i)
        {
            const hb_glyph_info_t& info = shaped.info(i);
            const hb_glyph_position_t& pos = shaped.position(i);
            cairo_glyph_t g;
            g.index = info.codepoint;
            if (unitOffsets && info.cluster < count)
            {
                if (info.cluster != cluster)
                    cluster = info.cluster, clusterPen = pen;
                g.x = x + unitOffsets[info.cluster] + (pen - clusterPen + pos.x_offset) * scale;
            }
            else
                g.x = x + (pen + pos.x_offset) * scale;
            g.y = y - pos.y_offset * scale;
            out.push_back(g);
            pen += pos.x_advance;
            if (unitAdvances && info.cluster < count)
                (*unitAdvances)[info.cluster] += pos.x_advance * scale;
        }
        if (faces)
        {
            if (!faces->empty() && faces->back().face == run.face->cairo)
                faces->back().end = out.size();
            else
                faces->push_back(GlyphFace{out.size(), run.face->cairo});
        }
    }
    return true;
}

double Font::Impl::advances(double size, const uint16_t* text, size_t count, std::vector<double>* unitAdvances,
                            bool kerning) const
{
    // Without the caller's vector the units' advances go to the thread's
    // scratch vector (released when a long text made it large).
    static thread_local std::vector<double> scratch;
    std::vector<double>& units = unitAdvances ? *unitAdvances : scratch;
    if (!unitAdvances && scratch.capacity() > kKeptBufferUnits)
        std::vector<double>().swap(scratch);
    units.assign(count, 0.0);
    if (!hb || count > 0x3FFFFFFF)
        return 0;
    std::vector<Run>& textRuns = keptRuns();
    runs(text, count, textRuns);
    const double scale = size / (kShapeSize * 64.0);
    for (const Run& run : textRuns)
    {
        const Shaped shaped(run.face->hb, text, count, run.begin, run.end - run.begin, kerning);
        for (unsigned i = 0; i < shaped.count(); ++i)
        {
            const hb_glyph_info_t& info = shaped.info(i);
            if (info.cluster < count)
                units[info.cluster] += shaped.position(i).x_advance * scale;
        }
    }
    // Summed in text order, each unit's glyphs first, as drawing places them.
    double total = 0;
    for (size_t i = 0; i < count; ++i)
        total += units[i];
    return total;
}

void Font::Impl::shaping(double size, const uint16_t* text, size_t count, Font::Shaping& out, bool kerning) const
{
    out.advances.assign(count, 0.0);
    out.cuts.assign(count + 1, 0);
    out.strong.assign(count + 1, 0);
    out.cuts[0] = 1;
    out.cuts[count] = 1;
    if (!hb || count == 0 || count > 0x3FFFFFFF)
        return;
    // Strong characters (of a script other than common, inherited or
    // unknown) decide the script the shaper guesses for a piece: the first
    // one it holds. Pieces are cut inside the text only when all are of
    // one script.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    hb_script_t script = HB_SCRIPT_INVALID;
    bool oneScript = true;
    uint32_t seen = 0;
    for (size_t i = 0; i < count;)
    {
        hb_codepoint_t c = text[i];
        size_t units = 1;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        const hb_script_t s = hb_unicode_script(unicode, c);
        const bool isStrong = s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
        if (isStrong)
        {
            if (script == HB_SCRIPT_INVALID)
                script = s;
            else if (s != script)
                oneScript = false;
        }
        for (size_t k = 0; k < units; ++k)
            out.strong[i + k] = seen;
        seen += isStrong ? 1 : 0;
        i += units;
    }
    out.strong[count] = seen;

    std::vector<Run>& textRuns = keptRuns();
    runs(text, count, textRuns);
    const double scale = size / (kShapeSize * 64.0);
    // A place is a cut when a cluster starts there and none of its glyphs
    // is flagged unsafe to break.
    std::vector<uint8_t> unsafe(count, 0);
    std::vector<uint8_t> starts(count, 0);
    bool forward = true;
    for (const Run& run : textRuns)
    {
        const Shaped shaped(run.face->hb, text, count, run.begin, run.end - run.begin, kerning);
        forward = forward && HB_DIRECTION_IS_FORWARD(shaped.direction());
        for (unsigned i = 0; i < shaped.count(); ++i)
        {
            const hb_glyph_info_t& info = shaped.info(i);
            if (info.cluster >= count)
                continue;
            out.advances[info.cluster] += shaped.position(i).x_advance * scale;
            starts[info.cluster] = 1;
            if (hb_glyph_info_get_glyph_flags(&info) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK)
                unsafe[info.cluster] = 1;
        }
    }
    if (!oneScript || !forward)
        return;
    for (size_t i = 1; i < count; ++i)
        out.cuts[i] = starts[i] && !unsafe[i] ? 1 : 0;
}

bool Font::Shaping::exact(size_t begin, size_t end) const
{
    if (begin >= end || end >= cuts.size() || !cuts[begin] || !cuts[end])
        return false;
    return strong[end] > strong[begin] || strong.back() == 0;
}

double Font::Shaping::width(size_t begin, size_t end) const
{
    // Summed from the piece's first unit, as measure sums a text.
    double total = 0;
    for (size_t i = begin; i < end && i < advances.size(); ++i)
        total += advances[i];
    return total;
}

void Font::shape(const uint16_t* text, size_t count, Shaping& out) const
{
    m_impl->shaping(m_size, text, text ? count : 0, out, m_setting.kerning);
}

Font::Font(Impl* impl, double size, const FontSetting& setting) : m_impl(impl), m_size(size), m_setting(setting) {}

Font::~Font()
{
    delete m_impl;
}

namespace {

// The faces of one font file, opened once and shared by every Font of that
// file: opening a face maps and parses the file, and a document asks for the
// same few files at many sizes and in many runs. Each Font holds a reference
// of each; the table holds one more for the life of the process.
struct SharedFaces
{
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// Remembers what FreeType answers for the character-to-glyph map and the
// horizontal advances of one face: shaping asks both for every character of
// every text, and FreeType looks each up again in the font's tables. A slot
// holds the key plus one beside the answer, so that a slot is read whole or
// not at all; a miss (or another key in the slot) asks the face, whose answer
// for a key never changes.
class FaceAnswers
{
public:
    static hb_font_t* over(hb_font_t* face)
    {
        static hb_font_funcs_t* funcs = [] {
            hb_font_funcs_t* f = hb_font_funcs_create();
            hb_font_funcs_set_nominal_glyph_func(f, &FaceAnswers::nominal, nullptr, nullptr);
            hb_font_funcs_set_glyph_h_advance_func(f, &FaceAnswers::advance, nullptr, nullptr);
            hb_font_funcs_make_immutable(f);
            return f;
        }();
        hb_font_t* font = hb_font_create_sub_font(face);
        hb_font_set_funcs(font, funcs, new FaceAnswers, [](void* data) { delete static_cast<FaceAnswers*>(data); });
        return font;
    }

private:
    static const uint32_t kSlots = 4096;

    static hb_bool_t nominal(hb_font_t* font, void* data, hb_codepoint_t unicode, hb_codepoint_t* glyph, void*)
    {
        std::atomic<uint64_t>& slot = static_cast<FaceAnswers*>(data)->m_glyphs[unicode % kSlots];
        const uint64_t held = slot.load(std::memory_order_relaxed);
        if ((held >> 32) == uint64_t(unicode) + 1)
        {
            *glyph = static_cast<hb_codepoint_t>(held);
            return true;
        }
        if (!hb_font_get_nominal_glyph(hb_font_get_parent(font), unicode, glyph))
            return false;
        if (unicode < 0xFFFFFFFFu)
            slot.store((uint64_t(unicode) + 1) << 32 | *glyph, std::memory_order_relaxed);
        return true;
    }

    static hb_position_t advance(hb_font_t* font, void* data, hb_codepoint_t glyph, void*)
    {
        std::atomic<uint64_t>& slot = static_cast<FaceAnswers*>(data)->m_advances[glyph % kSlots];
        const uint64_t held = slot.load(std::memory_order_relaxed);
        if ((held >> 32) == uint64_t(glyph) + 1)
            return static_cast<hb_position_t>(static_cast<uint32_t>(held));
        const hb_position_t value = hb_font_get_glyph_h_advance(hb_font_get_parent(font), glyph);
        if (glyph < 0xFFFFFFFFu)
            slot.store((uint64_t(glyph) + 1) << 32 | static_cast<uint32_t>(value), std::memory_order_relaxed);
        return value;
    }

    std::atomic<uint64_t> m_glyphs[kSlots] = {};
    std::atomic<uint64_t> m_advances[kSlots] = {};
};

std::map<std::string, SharedFaces>& sharedFaces()
{
    static std::map<std::string, SharedFaces>* faces = new std::map<std::string, SharedFaces>;
    return *faces;
}

std::mutex& sharedFacesLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

FontRef Font::byFamily(const std::string& family, bool bold, bool italic, double size, const FontSetting& setting)
{
    return byName(styledFamilyName(family, bold, italic), size, setting);
}

size_t Font::rememberedNames()
{
    std::lock_guard<std::mutex> guard(resolvedLock());
    return resolvedNames().size();
}

FontRef Font::byName(const std::string& name, double size)
{
    return byName(name, size, FontSetting());
}

FontRef Font::byName(const std::string& name, double size, const FontSetting& setting)
{
    if (!std::isfinite(size) || !(size > 0) || size > 1e6 || !library())
        return nullptr;
    const std::string file = resolve(name);
    if (file.empty())
        return nullptr;
    Impl* impl = openFace(file);
    if (!impl)
        return nullptr;
    return FontRef(new Font(impl, size, setting));
}

size_t Font::rememberedFallbacks()
{
    std::lock_guard<std::mutex> guard(fallbackLock());
    return fallbackFiles().size();
}

std::string Font::faceNameFor(uint32_t character) const
{
    const Impl* face = m_impl;
    if (!m_impl->hasCharacter(character) && !staysInRun(character))
        if (const Impl* other = m_impl->fallbackFor(character))
            face = other;
    const char* n = FT_Get_Postscript_Name(face->face);
    return n ? n : "";
}

Font::Impl* openFace(const std::string& file)
{
    if (!library())
        return nullptr;
    std::lock_guard<std::mutex> guard(sharedFacesLock());
    auto known = sharedFaces().find(file);
    if (known != sharedFaces().end())
    {
        const SharedFaces& f = known->second;
        Font::Impl* impl = new Font::Impl;
        FT_Reference_Face(f.face);
        impl->face = f.face;
        impl->ownsFace = true;
        impl->file = file;
        impl->hb = hb_font_reference(f.hb);
        impl->cairo = cairo_font_face_reference(f.cairo);
        return impl;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library(), file.c_str(), 0, &face) != 0)
        return nullptr;
    FT_Set_Char_Size(face, 0, kShapeSize * 64, 72, 72);
    Font::Impl* impl = new Font::Impl;
    impl->face = face;
    impl->file = file;
    hb_font_t* ft = hb_ft_font_create_referenced(face);
    hb_ft_font_set_load_flags(ft, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING);
    impl->hb = FaceAnswers::over(ft);
    hb_font_destroy(ft);
    // cairo sets its own sizes on the face it draws with, and shaping reads
    // advances at the shaping size: each gets a face of its own (sharing one
    // only when the second cannot be opened).
    FT_Face drawFace = nullptr;
    if (FT_New_Face(library(), file.c_str(), 0, &drawFace) == 0)
        impl->ownsFace = true;
    else
        drawFace = face;
    impl->cairo = cairo_ft_font_face_create_for_ft_face(drawFace, FT_LOAD_DEFAULT);
    static cairo_user_data_key_t key;
    if (cairo_font_face_set_user_data(impl->cairo, &key, drawFace,
                                      [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) !=
        CAIRO_STATUS_SUCCESS)
    {
        // The face then stays with FreeType until the library ends.
        FT_Reference_Face(drawFace);
    }
    if (impl->ownsFace && cairo_font_face_status(impl->cairo) == CAIRO_STATUS_SUCCESS)
    {
        SharedFaces& kept = sharedFaces()[file];
        FT_Reference_Face(face);
        kept.face = face;
        kept.hb = hb_font_reference(impl->hb);
        kept.cairo = cairo_font_face_reference(impl->cairo);
    }
    return impl;
}

double Font::ascender() const
{
    const FT_Face f = m_impl->face;
    return f->units_per_EM ? double(f->ascender) * m_size / f->units_per_EM : 0;
}

double Font::descender() const
{
    const FT_Face f = m_impl->face;
    return f->units_per_EM ? double(f->descender) * m_size / f->units_per_EM : 0;
}

double Font::lineHeight() const
{
    const FT_Face f = m_impl->face;
    return f->units_per_EM ? double(f->height) * m_size / f->units_per_EM : 0;
}

double Font::windowsAscender() const
{
    const FT_Face f = m_impl->face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF && f->units_per_EM ? double(os2->usWinAscent) * m_size / f->units_per_EM
                                                            : 0;
}

std::string Font::faceName() const
{
    const char* n = FT_Get_Postscript_Name(m_impl->face);
    return n ? n : "";
}

double Font::measure(const uint16_t* text, size_t count, std::vector<double>* unitAdvances) const
{
    if (!text || count == 0)
    {
        if (unitAdvances)
            unitAdvances->assign(count, 0.0);
        return 0;
    }
    return m_impl->advances(m_size, text, count, unitAdvances, m_setting.kerning);
}

} // namespace pg
