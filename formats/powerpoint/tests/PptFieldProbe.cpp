/*
 * Walks a PowerPoint record through the visitor interface and either changes its fields or lists
 * them as "path=value" strings. fillFields and listFields each build one Probe and pass it to the
 * record's accept, which leads to the visit overload for that class. That overload handles the
 * header part through atom and then hands the fields to the f overloads, which recurse until they
 * reach plain values. The mode flag, step counter, name path and result list live in the Probe, so
 * one walk needs its own Probe. A path part "~" marks values that the record's assignment does not
 * carry over.
 */
#include "formats/powerpoint/tests/PptFieldProbe.h"

#include "formats/officeart/EshColor.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptBulletStyle.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharFormatAtom.h"
#include "formats/powerpoint/PptCharRun.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptCorePictAtom.h"
#include "formats/powerpoint/PptDataModelVisitor.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEmFormatAtom.h"
#include "formats/powerpoint/PptExOleObjStg.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFieldAtoms.h"
#include "formats/powerpoint/PptFontEmbedDataAtom.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "formats/powerpoint/PptGeometryAtoms.h"
#include "formats/powerpoint/PptHeadersFootersAtom.h"
#include "formats/powerpoint/PptInt4ArrayAtom.h"
#include "formats/powerpoint/PptMacCharStyle.h"
#include "formats/powerpoint/PptMasterBulletStyleAtom.h"
#include "formats/powerpoint/PptParaProperty.h"
#include "formats/powerpoint/PptRecolorInfoAtom.h"
#include "formats/powerpoint/PptSlideAtoms.h"
#include "formats/powerpoint/PptSlideShowAtoms.h"
#include "formats/powerpoint/PptSmallTextAtoms.h"
#include "formats/powerpoint/PptTextAtoms.h"
#include "formats/powerpoint/PptTextRulerAtom.h"
#include "formats/powerpoint/PptTextSpecInfoAtom.h"
#include "formats/powerpoint/PptTimingAtoms.h"
#include "formats/powerpoint/PptTxStyleAtoms.h"
#include "formats/powerpoint/PptUserEditAtom.h"
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/CsString.h"
#include "foundation/geometry/CsColour.h"
#include "foundation/geometry/CsPoint.h"
#include "foundation/geometry/CsRect.h"

#include <ctime>
#include <type_traits>

namespace ppttest {
namespace {

class Probe;

// Names a group of fields for as long as it lives.
class Scope
{
public:
    // The name is copied into the path, so a temporary such as std::to_string(i) may be passed.
    // Naming the Scope object matters: an unnamed temporary would pop its part at the end of the
    // statement, before the fields it should cover.
    Scope(std::vector<std::string>& prefix, const std::string& name) : m_prefix(prefix) { prefix.push_back(name); }
    // Pops whatever part is last, which is right because locals are destroyed in reverse order.
    // Early returns, as in atom, also leave the path balanced.
    ~Scope() { m_prefix.pop_back(); }

private:
    // Refers to the probe's own path, so the probe must outlive the scope. A copied Scope would
    // pop a second time.
    std::vector<std::string>& m_prefix;
};

// Fills or lists one record, depending on m_fill, using the same walk for both modes so that a
// field changed by a fill is generally also a field that gets listed. Declaring visit here would
// hide the inherited overloads, so the using line brings them back. The members are public because
// fillFields and listFields read the results directly.
class Probe : public PptDataModelVisitor
{
public:
    using PptDataModelVisitor::visit;

    explicit Probe(bool fill) : m_fill(fill), m_step(0), m_unprobed(false) {}

    // True changes the fields, false lists them. It is set once by the constructor and tested at
    // the leaves, not in most visit methods.
    bool m_fill;
    // Shared by the whole walk, nested records included, so neighbouring fields receive different
    // amounts. It starts at 0 for each probe, so two equal records filled separately get equal
    // values.
    uint32_t m_step;
    // Set when a record reached the general PptAtom overload. listFields then throws away the
    // collected fields.
    bool m_unprobed;
    // Current path of group names, pushed and popped by Scope. Parts may be empty, and put leaves
    // those out.
    std::vector<std::string> m_prefix;
    // Finished lines in the order of the walk, so two lists of records with the same shape can be
    // compared position by position.
    std::vector<std::string> m_fields;

    // Increments before returning, so the first caller gets 1 and a first addition is not a change
    // by zero.
    uint32_t step() { return ++m_step; }

    void put(const std::string& name, const std::string& value)
    {
        // Joins the path with dots. Inside the scopes "tabs" and "0", a name of "position" with
        // the value 5 becomes "tabs.0.position=5". Empty parts add no dot, which lets atom open a
        // scope in both of its cases.
        std::string full;
        for (const std::string& p : m_prefix)
            if (!p.empty())
                full += p + ".";
        m_fields.push_back(full + name + "=" + value);
    }

    // Integers, enumerations, floats and flags.
    template <class T>
    typename std::enable_if<std::is_arithmetic<T>::value || std::is_enum<T>::value>::type f(const char* name, T& v)
    {
        // Adds to the present value instead of setting a fixed one, so a field that already holds
        // data changes too. A bool is flipped and uses no step. Whole numbers get 1 to 200 added:
        // step 199 adds 200 and step 200 adds 1. That is never a multiple of 256, so even a
        // one-byte field changes; 100 plus 200 wraps to 44. Going through uint64_t keeps the sum
        // free of signed overflow. Listing casts to int64_t, so one-byte values print as numbers,
        // not characters.
        if (m_fill)
        {
            if constexpr (std::is_same<T, bool>::value)
                v = !v;
            else if constexpr (std::is_enum<T>::value)
                v = static_cast<T>(static_cast<int64_t>(v) + step());
            else if constexpr (std::is_floating_point<T>::value)
                v = static_cast<T>(v + static_cast<T>(step()) + static_cast<T>(0.5));
            else
                v = static_cast<T>(static_cast<uint64_t>(v) + (step() % 200u) + 1u);
        }
        else if constexpr (std::is_floating_point<T>::value)
            put(name, std::to_string(v));
        else
            put(name, std::to_string(static_cast<int64_t>(v)));
    }

    // A value shown but never changed (it decides where an entry lives).
    template <class T>
    void shown(const char* name, const T& v)
    {
        // Does nothing when filling and uses no step, so the amounts given to later fields are
        // unaffected.
        if (!m_fill)
            put(name, std::to_string(static_cast<int64_t>(v)));
    }

    template <class T, size_t N>
    void f(const char* name, T (&values)[N])
    {
        // Each element is listed under its index, so element 2 of "values" gets the path
        // "values.2". The element's own type picks the next overload, which may be declared
        // further down, since member bodies see the whole class.
        Scope s(m_prefix, name);
        for (size_t i = 0; i < N; ++i)
            f(std::to_string(i).c_str(), values[i]);
    }

    void f(const char* name, CsString& v)
    {
        // Appending keeps the old text and makes the string longer, so the result differs from the
        // old value whatever that was.
        if (m_fill)
            v.append(("s" + std::to_string(step())).c_str());
        else
        {
            // Units are printed as numbers up to the stored count, not up to a terminator, so
            // control characters and embedded zeros show in the list.
            std::string units;
            for (uint32_t i = 0; i < v.m_ulCount; ++i)
                units += std::to_string(v.m_pBuffer[i]) + " ";
            put(name, units);
        }
    }

    void f(const char* name, CsColour& v)
    {
        // The four channels take consecutive steps, so swapping two of them while copying shows up
        // as a difference in the list.
        Scope s(m_prefix, name);
        f("alpha", v.alpha);
        f("red", v.red);
        f("green", v.green);
        f("blue", v.blue);
    }

    void f(const char* name, PptColor& v)
    {
        Scope s(m_prefix, name);
        f("colour", v.m_colour);
        f("index", v.m_index);
    }

    void f(const char* name, EshColor& v)
    {
        if (m_fill)
        {
            // The three sums are computed before the call, so it does not matter that v is both
            // the source and the target. The step is cut to one byte and may become 0 (step 256),
            // but green and blue still move by 1 and 2. Listing shows the kind beside the encoded
            // value, so colours that differ only in kind stay distinct.
            const unsigned char k = static_cast<unsigned char>(step());
            EshColor::rgb(static_cast<unsigned char>(v.getRed() + k), static_cast<unsigned char>(v.getGreen() + 1),
                          static_cast<unsigned char>(v.getBlue() + 2), v);
        }
        else
            put(name, std::to_string(v.getKind()) + ":" + std::to_string(EshColor::encodeColor(v)));
    }

    template <class T>
    void f(const char* name, CsPoint<T>& v)
    {
        Scope s(m_prefix, name);
        f("x", v[0]);
        f("y", v[1]);
    }

    template <class T>
    void f(const char* name, CsRect<T>& v)
    {
        Scope s(m_prefix, name);
        for (uint32_t i = 0; i < 4; ++i)
            f(std::to_string(i).c_str(), v[i]);
    }

    void f(const char* name, struct tm& v)
    {
        // Covers the nine standard members as raw numbers. Nothing normalises them, so after a
        // fill they need not form a valid date: tm_mon may well exceed 11.
        Scope s(m_prefix, name);
        f("sec", v.tm_sec);
        f("min", v.tm_min);
        f("hour", v.tm_hour);
        f("mday", v.tm_mday);
        f("mon", v.tm_mon);
        f("year", v.tm_year);
        f("wday", v.tm_wday);
        f("yday", v.tm_yday);
        f("isdst", v.tm_isdst);
    }

    // Bytes kept as read: one more byte, the others changed in place.
    void f(const char* name, std::vector<unsigned char>& v)
    {
        if (m_fill)
        {
            // The step is cut to one byte, so k is 0 at step 256 and the existing bytes then stay
            // as they are. The appended byte still makes the vector one longer. For example, {1,
            // 2} with k = 5 becomes {6, 7, 5}.
            const unsigned char k = static_cast<unsigned char>(step());
            for (unsigned char& b : v)
                b = static_cast<unsigned char>(b + k);
            v.push_back(k);
        }
        else
        {
            std::string bytes;
            for (unsigned char b : v)
                bytes += std::to_string(b) + " ";
            put(name, bytes);
        }
    }

    // A byte block: its type word, its length and its bytes, changed in place.
    void f(const char* name, OcBinaryData& v)
    {
        // The type word and the bytes are separate entries under one name. Filling changes bytes
        // in place and leaves the length alone, except for an empty block.
        Scope s(m_prefix, name);
        f("type", v.m_type);
        if (m_fill)
        {
            const unsigned char k = static_cast<unsigned char>(step());
            // An empty block has no byte to change, so it is given three. The first one carries
            // the step, so blocks filled at different points of the walk differ.
            if (!v.m_pBuffer || !v.m_length)
            {
                const unsigned char bytes[3] = {k, 2, 3};
                v.copyBuffer(bytes, 3);
            }
            else
                for (uint32_t i = 0; i < v.m_length; ++i)
                    v.m_pBuffer[i] = static_cast<unsigned char>(v.m_pBuffer[i] + k);
        }
        else
            put("bytes", bytes(v.m_pBuffer, v.m_length));
    }

    // Gives the length, a colon and then the bytes, so {1, 2} becomes "2: 1 2". With a null
    // pointer the loop is skipped but the length still prints, which keeps a missing buffer apart
    // from one filled with zeros.
    static std::string bytes(const unsigned char* p, uint32_t n)
    {
        std::string out = std::to_string(n) + ":";
        for (uint32_t i = 0; p && i < n; ++i)
            out += " " + std::to_string(p[i]);
        return out;
    }

    // A nested record: its own header, persist id and fields.
    void f(const char* name, PptAtom& nested)
    {
        // accept calls back into this same probe, so the nested record's header and fields land
        // under the current name and continue the same step count. If the nested class ends up in
        // the general PptAtom overload, the whole outer list is reported as unprobed as well.
        Scope s(m_prefix, name);
        nested.accept(*this);
    }

    void f(const char* name, PptTab& v)
    {
        Scope s(m_prefix, name);
        f("type", v.m_type);
        f("position", v.m_position);
    }

    void f(const char* name, PptCharProperty& v)
    {
        // Masks are treated as ordinary values and are not used to choose fields. The list
        // therefore shows a field even when its mask bit is clear, and after a fill the masks need
        // not agree with the fields.
        Scope s(m_prefix, name);
        f("styleMask", v.m_styleMask);
        f("attributeMask", v.m_attributeMask);
        f("style", v.m_style);
        f("symbolFont", v.m_symbolFont);
        f("ansiFont", v.m_ansiFont);
        f("eastAsianFont", v.m_eastAsianFont);
        f("font", v.m_font);
        f("size", v.m_size);
        f("colour", v.m_colour);
        f("position", v.m_position);
    }

    // A list of owned entries: the count and every entry; filling changes
    // each entry in place and appends one more.
    template <class Count, class Get, class Add>
    void entries(const char* name, Count count, Get get, Add add)
    {
        Scope s(m_prefix, name);
        // Read once before anything is added. It bounds the loop over the old entries and is also
        // the index of the new one.
        const uint32_t n = static_cast<uint32_t>(count());
        if (!m_fill)
            put("count", std::to_string(n));
        for (uint32_t i = 0; i < n; ++i)
            f(std::to_string(i).c_str(), get(i));
        if (m_fill)
        {
            // get is called again after add, so no reference is held while the list may be moving
            // its storage. A default entry is filled straight away, so it does not stay at its
            // defaults. With two entries, 0 and 1 are changed first, then entry 2 is added and
            // filled; with none, the loop is skipped and entry 0 is created.
            add();
            f(std::to_string(n).c_str(), get(n));
        }
    }

    template <class T>
    void f(const char* name, ChVector<T>& v)
    {
        // Needs a T that can be default constructed, and an f overload that accepts it. Elements
        // that hold lists themselves come back through here with a longer path.
        entries(
                name, [&] { return v.m_count; }, [&](uint32_t i) -> T& { return v.at(i); },
                [&] { v.push_back(T()); });
    }

    void tabs(PptParaProperty& v)
    {
        // Tabs are reached through accessors that take a 16-bit index and return a pointer, hence
        // the cast and the dereference. The pointer is used without a test because the index stays
        // below the reported count or is that of the tab just added.
        entries(
                "tabs", [&] { return v.getTabCount(); },
                [&](uint32_t i) -> PptTab& { return *v.getTab(static_cast<int16_t>(i)); },
                [&] { v.addTab(PptTab()); });
    }

    void f(const char* name, PptParaProperty& v)
    {
        // The tabs go last and sit under this property's name, as in "properties.tabs.0.type".
        Scope s(m_prefix, name);
        f("mask", v.m_mask);
        f("bulletFlags", v.m_bulletFlags);
        f("bulletChar", v.m_bulletChar);
        f("bulletFont", v.m_bulletFont);
        f("bulletSize", v.m_bulletSize);
        f("bulletColour", v.m_bulletColour);
        f("alignment", v.m_alignment);
        f("lineSpacing", v.m_lineSpacing);
        f("spaceBefore", v.m_spaceBefore);
        f("spaceAfter", v.m_spaceAfter);
        f("leftMargin", v.m_leftMargin);
        f("memoryValue", v.m_memoryValue);
        f("indent", v.m_indent);
        f("fontAlignment", v.m_fontAlignment);
        f("defaultTab", v.m_defaultTab);
        f("wrapFlags", v.m_wrapFlags);
        f("textDirection", v.m_textDirection);
        f("flag", v.m_flag);
        tabs(v);
    }

    void f(const char* name, PptCharRun& v)
    {
        Scope s(m_prefix, name);
        f("length", v.m_length);
        f("properties", v.m_properties);
    }

    void f(const char* name, PptParaRun& v)
    {
        Scope s(m_prefix, name);
        f("length", v.m_length);
        f("level", v.m_level);
        f("properties", v.m_properties);
        f("noProperties", v.m_noProperties);
    }

    void f(const char* name, PptSpecialInfo& v)
    {
        // The flags do not gate the values here: spelling and both languages are changed and
        // listed whatever the three flags say, so a copy that drops a value with a clear flag is
        // noticed.
        Scope s(m_prefix, name);
        f("length", v.m_length);
        f("hasSpelling", v.m_hasSpelling);
        f("hasLanguage", v.m_hasLanguage);
        f("hasAltLanguage", v.m_hasAltLanguage);
        f("spelling", v.m_spelling);
        f("language", v.m_language);
        f("altLanguage", v.m_altLanguage);
    }

    void f(const char* name, PptBulletStyle& v)
    {
        Scope s(m_prefix, name);
        f("lowMask", v.m_lowMask);
        f("mask", v.m_mask);
        f("pictureIndex", v.m_pictureIndex);
        f("numberedFlag", v.m_numberedFlag);
        f("scheme", v.m_scheme);
        f("startNumber", v.m_startNumber);
        {
            // Assignment copies every field but this one, which says the
            // reader met the further values in the file.
            Scope keep(m_prefix, "~");
            f("extensionRead", v.m_extensionRead);
        }
        // The inner block has ended by now, so this entry is listed without the "~" part.
        f("further", v.m_further);
    }

    void f(const char* name, PptRecolorSpec& v)
    {
        Scope s(m_prefix, name);
        f("from", v.m_from);
        f("to", v.m_to);
        f("flag", v.m_flag);
        // Shown only, because PptRecolorInfoAtom picks between its colour list and its fill list
        // with this flag. Changing it in place would make an entry contradict the list that holds
        // it.
        shown("fill", v.m_fill);
    }

    void f(const char* name, PptAsAttributeInfo& v)
    {
        Scope s(m_prefix, name);
        f("tag", v.m_tag);
        f("size", v.m_size);
    }

    void f(const char* name, PptAsAttribute& v)
    {
        // The cast selects the overload for the base part; without it this method would call
        // itself without end. It must run before the scope below is opened, since that overload
        // adds the name itself. The result is "x.tag", "x.size" and "x.buffer" side by side.
        f(name, static_cast<PptAsAttributeInfo&>(v));
        Scope s(m_prefix, name);
        if (m_fill)
        {
            const unsigned char k = static_cast<unsigned char>(step());
            // An attribute without a buffer gets two bytes first, so the loop below has something
            // to change.
            if (!v.getBufferLength())
                v.setAttributeBufferSize(2);
            for (uint32_t i = 0; i < v.getBufferLength(); ++i)
                v.getBuffer()[i] = static_cast<unsigned char>(v.getBuffer()[i] + k);
        }
        else
            put("buffer", bytes(v.getBuffer(), v.getBufferLength()));
    }

    void f(const char* name, PptAsLineInfoData& v)
    {
        Scope s(m_prefix, name);
        f("length", v.m_length);
        f("value", v.m_value);
    }

    void f(const char* name, PptAsStyleRunInfo& v)
    {
        Scope s(m_prefix, name);
        f("runLength", v.m_runLength);
        f("styleIndex", v.m_styleIndex);
    }

    void f(const char* name, PptATSFlatDataStyleListFeatureData& v)
    {
        Scope s(m_prefix, name);
        f("featureType", v.m_featureType);
        f("featureSelector", v.m_featureSelector);
    }

    void f(const char* name, PptATSFlatDataStyleListVariationData& v)
    {
        Scope s(m_prefix, name);
        f("axis", v.m_axis);
        f("value", v.m_value);
    }

    void f(const char* name, PptAsStyleListDataInfo& v)
    {
        Scope s(m_prefix, name);
        f("attributes", v.m_attributes);
        f("features", v.m_features);
        f("variations", v.m_variations);
    }

    void f(const char* name, PptMacAtsuStyle& v)
    {
        Scope s(m_prefix, name);
        f("version", v.m_version);
        f("layoutValue", v.m_layoutValue);
        f("layoutControls", v.m_layoutControls);
        f("lineInfo", v.m_lineInfo);
        f("styleRuns", v.m_styleRuns);
        f("styleList", v.m_styleList);
        f("littleEndian", v.m_littleEndian);
    }

    void f(const char* name, PptBPTMacCharStyle& v)
    {
        Scope s(m_prefix, name);
        f("hasValue", v.m_hasValue);
        f("value", v.m_value);
        f("otherMaskBits", v.m_otherMaskBits);
        // Filling needs a style to change and asks for the reference. Listing goes through the
        // pointer getter and reports a missing style as "none". The cast away from const only
        // satisfies the signature of f, which does not write when listing.
        if (m_fill)
            f("atsu", v.getAtsuStyleRef());
        else if (!v.getAtsuStyle())
            put("atsu", "none");
        else
            f("atsu", const_cast<PptMacAtsuStyle&>(*v.getAtsuStyle()));
    }

    // The record header and persist id. Marked as left alone when the
    // class's assignment does not copy them.
    void atom(PptAtom& r, bool copied = true)
    {
        Scope s(m_prefix, copied ? "" : "~");
        if (m_fill)
        {
            // Works on a copy and stores it back with setHeader. The version stays within 0 to 14,
            // with 14 going to 0. The record type is left alone, as it tells what the record is,
            // but it is still listed. As the first action of a new probe this adds 2 to the
            // instance, 102 to the data length, 1003 to the offset and 4 to the id.
            EshHeader h = r.getHeader();
            h.m_version = static_cast<uint8_t>((h.m_version + 1) % 15);
            h.m_instance = static_cast<int16_t>(h.m_instance + 1 + step() % 100);
            h.m_dataLength += static_cast<int32_t>(100 + step());
            h.m_offset += 1000 + step();
            r.setHeader(h);
            r.setId(r.getId() + static_cast<int32_t>(step()));
            return;
        }
        const EshHeader& h = r.getHeader();
        put("header", std::to_string(h.m_version) + " " + std::to_string(h.m_instance) + " " +
                              std::to_string(h.m_recordType) + " " + std::to_string(h.m_dataLength) + " " +
                              std::to_string(h.m_offset));
        // The number alone cannot tell an id that was set from one that was not, so hasId is
        // listed with it.
        put("id", std::to_string(r.getId()) + (r.hasId() ? " set" : " unset"));
    }

    void binaryData(PptBinaryDataAtom& r)
    {
        // Same split as for the ATSU style: the reference getter for filling, the pointer getter
        // for listing, with "none" for a record without a block.
        if (m_fill)
            f("data", r.getBinaryDataReference());
        else if (!r.getBinaryData())
            put("data", "none");
        else
            f("data", const_cast<OcBinaryData&>(*r.getBinaryData()));
    }

    void macStyles(PptBPTMacCharStyleAtom& r)
    {
        entries(
                "styles", [&] { return r.getStyleCount(); },
                [&](uint32_t i) -> PptBPTMacCharStyle& { return r.getStyle(i); }, [&] { r.addNewStyle(); });
    }

    void styleRuns(PptStyleTextPropertyAtom& r)
    {
        atom(r);
        {
            // The text length is not carried over by assignment, so it gets the "~" part. The
            // block closes before the runs, which are compared as usual.
            Scope s(m_prefix, "~");
            f("textLength", r.m_textLength);
        }
        // Paragraph runs and character runs are two separate lists, and each grows by one when
        // filled. Their lengths are changed as plain numbers, so after a fill they need not add up
        // to the text length.
        entries(
                "paraRuns", [&] { return r.getParaRunCount(); },
                [&](uint32_t i) -> PptParaRun& { return r.getParaRun(i); }, [&] { r.addParaRun(PptParaRun()); });
        entries(
                "charRuns", [&] { return r.getCharRunCount(); },
                [&](uint32_t i) -> PptCharRun& { return r.getCharRun(i); }, [&] { r.addCharRun(PptCharRun()); });
    }

    void animationInfo(PptAnimationInfoAtom& r)
    {
        atom(r);
        f("dimColor", r.m_dimColor);
        f("reverse", r.m_reverse);
        f("automatic", r.m_automatic);
        f("play", r.m_play);
        f("synchronous", r.m_synchronous);
        f("hide", r.m_hide);
        f("animateBackground", r.m_animateBackground);
        f("soundRef", r.m_soundRef);
        f("delayTime", r.m_delayTime);
        f("order", r.m_order);
        f("slideCount", r.m_slideCount);
        f("buildType", r.m_buildType);
        f("effect", r.m_effect);
        f("effectDirection", r.m_effectDirection);
        f("afterEffect", r.m_afterEffect);
        f("subEffect", r.m_subEffect);
        f("oleVerb", r.m_oleVerb);
        f("effectKeptAsRead", r.m_effectKeptAsRead);
    }

    // Catches records for which no more specific overload was chosen. It changes and lists nothing
    // but raises the flag, so listFields can report the gap instead of returning a short list that
    // looks complete. fillFields does not look at the flag.
    bool visit(PptAtom&) override
    {
        m_unprobed = true;
        return true;
    }

// One operation per record class: the atom part, then every field.
#define PROBE(Class) bool visit(Class& r) override
// The member's own name becomes the printed name, so renaming a member changes the list. A member
// without an F line or other handling is neither changed nor listed, so a new one has to be added
// here. Line order matters as well: it sets the list order and which step each field gets.
#define F(field) f(#field, r.field)

    PROBE(PptAnimationInfoAtom)
    {
        animationInfo(r);
        return true;
    }
    PROBE(PptBaseTextPropertyAtom)
    {
        // Goes through the helper written for PptStyleTextPropertyAtom, so just the part shared
        // with that class is probed.
        styleRuns(r);
        return true;
    }
    PROBE(PptStyleTextPropertyAtom)
    {
        styleRuns(r);
        return true;
    }
    PROBE(PptColorSchemeAtom)
    {
        // Its assignment copies the colours only; a clone is a new record.
        atom(r, false);
        F(m_colours);
        return true;
    }
    PROBE(PptCString)
    {
        atom(r);
        F(m_text);
        return true;
    }
    PROBE(PptDateTimeMCAtom)
    {
        atom(r);
        F(m_position);
        F(m_formatIndex);
        return true;
    }
    PROBE(PptDocumentAtom)
    {
        atom(r);
        F(m_slideSize);
        F(m_notesSize);
        F(m_notesMasterPersist);
        F(m_handoutMasterPersist);
        F(m_firstSlideNumber);
        F(m_slideSizeType);
        F(m_saveWithFonts);
        F(m_omitTitlePlace);
        F(m_showComments);
        return true;
    }
    PROBE(PptExHyperlinkAtom)
    {
        atom(r);
        F(m_hyperlinkId);
        return true;
    }
    PROBE(PptExHyperlinkExtraAtom)
    {
        atom(r);
        F(m_flags);
        return true;
    }
    PROBE(PptFontEmbedDataAtom)
    {
        atom(r);
        binaryData(r);
        return true;
    }
    PROBE(PptSoundDataAtom)
    {
        atom(r);
        binaryData(r);
        return true;
    }
    PROBE(PptExOleObjStg)
    {
        atom(r);
        // Treated as an independent number, not worked out from the byte block that follows.
        F(m_uncompressedSize);
        binaryData(r);
        return true;
    }
    PROBE(PptFontEntityAtom)
    {
        atom(r);
        F(m_faceName);
        F(m_pitchAndFamily);
        F(m_charSet);
        return true;
    }
    PROBE(PptFooterMCAtom)
    {
        atom(r);
        F(m_position);
        return true;
    }
    PROBE(PptGenericDateMCAtom)
    {
        atom(r);
        F(m_position);
        return true;
    }
    PROBE(PptHeaderMCAtom)
    {
        atom(r);
        F(m_position);
        return true;
    }
    PROBE(PptSlideNumberMCAtom)
    {
        atom(r);
        F(m_position);
        return true;
    }
    PROBE(PptRTFDateTimeMCAtom)
    {
        atom(r);
        F(m_position);
        F(m_format);
        return true;
    }
    PROBE(PptGRColorAtom)
    {
        atom(r);
        F(m_colour);
        return true;
    }
    PROBE(PptHeadersFootersAtom)
    {
        atom(r);
        F(m_formatId);
        F(m_hasDate);
        F(m_hasTodayDate);
        F(m_hasUserDate);
        F(m_hasSlideNumber);
        F(m_hasHeader);
        F(m_hasFooter);
        return true;
    }
    PROBE(PptInteractiveInfoAtom)
    {
        atom(r);
        F(m_soundIdRef);
        F(m_hyperlinkIdRef);
        F(m_action);
        F(m_oleVerb);
        F(m_jump);
        F(m_animated);
        F(m_stopSound);
        F(m_customShowReturn);
        F(m_hyperlinkType);
        F(m_otherFlags);
        return true;
    }
    PROBE(PptMasterBulletStyleAtom)
    {
        atom(r);
        F(m_spare);
        // getBulletStyleReference is given a 16-bit index here, unlike the one in
        // PptTxBulletStyleAtom, hence the cast.
        entries(
                "styles", [&] { return r.getLevelCount(); },
                [&](uint32_t i) -> PptBulletStyle& { return r.getBulletStyleReference(static_cast<int16_t>(i)); },
                [&] { r.addBulletStyle(PptBulletStyle()); });
        return true;
    }
    PROBE(PptTxBulletStyleAtom)
    {
        atom(r);
        entries(
                "styles", [&] { return r.getBulletStyleCount(); },
                [&](uint32_t i) -> PptBulletStyle& { return r.getBulletStyleReference(i); },
                [&] { r.addBulletStyle(PptBulletStyle()); });
        return true;
    }
    PROBE(PptBookmarkSeedAtom)
    {
        atom(r);
        F(m_seed);
        return true;
    }
    PROBE(PptBookmarkEntityAtom)
    {
        atom(r);
        F(m_bookmarkId);
        F(m_name);
        return true;
    }
    PROBE(PptCharFormatAtom)
    {
        atom(r);
        F(m_value1);
        F(m_value2);
        F(m_value3);
        F(m_value4);
        F(m_colour);
        F(m_value5);
        F(m_value6);
        return true;
    }
    PROBE(PptGRectAtom)
    {
        atom(r);
        F(m_rect);
        return true;
    }
    PROBE(PptGRatioAtom)
    {
        atom(r);
        F(m_numerator);
        F(m_denominator);
        return true;
    }
    PROBE(PptGScalingAtom)
    {
        atom(r);
        F(m_x);
        F(m_y);
        return true;
    }
    PROBE(PptGPointAtom)
    {
        atom(r);
        F(m_point);
        return true;
    }
    PROBE(PptGLineAtom)
    {
        atom(r);
        F(m_first);
        F(m_second);
        return true;
    }
    PROBE(PptGuideAtom)
    {
        atom(r);
        F(m_kind);
        F(m_position);
        return true;
    }
    PROBE(PptInt4ArrayAtom)
    {
        atom(r);
        F(m_value1);
        F(m_value2);
        F(m_rest);
        return true;
    }
    PROBE(PptCorePictAtom)
    {
        atom(r);
        F(m_leadingByte);
        F(m_rect);
        return true;
    }
    PROBE(PptEmFormatAtom)
    {
        atom(r);
        F(m_value);
        return true;
    }
    PROBE(PptExCDAudioAtom)
    {
        atom(r);
        F(m_start);
        F(m_end);
        return true;
    }
    PROBE(PptExControlAtom)
    {
        atom(r);
        F(m_slideId);
        return true;
    }
    PROBE(PptExEmbedAtom)
    {
        atom(r);
        F(m_followColorScheme);
        F(m_cantLockServer);
        F(m_noSizeToServer);
        F(m_isTable);
        return true;
    }
    PROBE(PptExLinkAtom)
    {
        atom(r);
        F(m_flag);
        F(m_value);
        F(m_otherBits);
        return true;
    }
    PROBE(PptExMediaAtom)
    {
        atom(r);
        F(m_objectId);
        F(m_loop);
        F(m_rewind);
        F(m_narration);
        return true;
    }
    PROBE(PptExObjListAtom)
    {
        atom(r);
        F(m_seed);
        return true;
    }
    PROBE(PptExObjRefAtom)
    {
        atom(r);
        F(m_objectId);
        return true;
    }
    PROBE(PptExOleObj)
    {
        atom(r);
        F(m_value);
        return true;
    }
    PROBE(PptExOleObjAtom)
    {
        atom(r);
        F(m_drawAspect);
        F(m_objectType);
        F(m_objectId);
        F(m_subType);
        F(m_persistId);
        return true;
    }
    PROBE(PptExWaveAudioEmbeddedAtom)
    {
        atom(r);
        F(m_soundIdRef);
        F(m_soundLength);
        return true;
    }
    PROBE(PptBPT4017Atom)
    {
        atom(r);
        F(m_words);
        F(m_tail);
        F(m_tailLength);
        return true;
    }
    PROBE(PptBPTAnim61737Atom)
    {
        atom(r);
        F(m_modifierType);
        F(m_value);
        return true;
    }
    PROBE(PptBPTAnimAtom)
    {
        atom(r);
        F(m_hash);
        return true;
    }
    PROBE(PptBPTAnimTargetAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_additiveMode);
        F(m_accumulateMode);
        F(m_transformType);
        return true;
    }
    PROBE(PptBPTAnimSetAttributeAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_valueType);
        return true;
    }
    PROBE(PptBPTAnimFilterAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_transition);
        return true;
    }
    PROBE(PptBPTAnimColorAtom)
    {
        atom(r);
        F(m_values);
        return true;
    }
    PROBE(PptBPTAnimRotationAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_by);
        F(m_fromBits);
        F(m_to);
        F(m_direction);
        return true;
    }
    PROBE(PptBPTAnimAttributeAnimationAtom)
    {
        atom(r);
        F(m_calcMode);
        F(m_valueType);
        F(m_propertyFlags);
        return true;
    }
    PROBE(PptBPTAnimKeyframeAtom)
    {
        atom(r);
        F(m_time);
        return true;
    }
    PROBE(PptBPTAnimHeaderAtom)
    {
        atom(r);
        F(m_duration);
        F(m_reserved1);
        F(m_restartMode);
        F(m_nodeType);
        F(m_fillMode);
        F(m_reserved2);
        F(m_reserved3);
        F(m_propertyFlags);
        return true;
    }
    PROBE(PptBPTAnimVariantAtom)
    {
        atom(r);
        // The value slots are filled and listed whatever m_type says, so a copy that keeps just
        // the slot in use shows a difference.
        F(m_type);
        F(m_boolean);
        F(m_integer);
        F(m_real);
        F(m_string);
        return true;
    }
    PROBE(PptBPTAnimScaleAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_byX);
        F(m_byY);
        F(m_fromX);
        F(m_fromY);
        F(m_toX);
        F(m_toY);
        F(m_zoomContents);
        return true;
    }
    PROBE(PptBPTAnimPathAtom)
    {
        atom(r);
        F(m_propertyFlags);
        F(m_byX);
        F(m_byY);
        F(m_fromX);
        F(m_fromY);
        F(m_toX);
        F(m_toY);
        F(m_origin);
        return true;
    }
    PROBE(PptBPTAnimTargetElementAtom)
    {
        atom(r);
        F(m_elementType);
        F(m_referenceType);
        F(m_shapeId);
        F(m_data1);
        F(m_data2);
        return true;
    }
    PROBE(PptBPTAnimDeliveryDescriptorAtom)
    {
        atom(r);
        F(m_buildType);
        F(m_buildId);
        F(m_shapeRef);
        F(m_flags);
        return true;
    }
    PROBE(PptBPTAnimChartOptionsAtom)
    {
        atom(r);
        F(m_chartBuildType);
        F(m_flags);
        return true;
    }
    PROBE(PptBPTAnimTextOptionsAtom)
    {
        atom(r);
        F(m_paragraphBuildType);
        F(m_buildLevel);
        F(m_flags);
        F(m_delayTime);
        return true;
    }
    // Written out because this operation takes a second argument, which PROBE does not allow for.
    // The argument has no name as it plays no part in the probe.
    bool visit(PptBPTMacCharStyleAtom& r, uint32_t) override
    {
        atom(r);
        macStyles(r);
        return true;
    }
    PROBE(PptBPTMacMasterCharStyleAtom)
    {
        atom(r);
        // The shared helper handles the style list, and the value specific to this class follows
        // it.
        macStyles(r);
        F(m_masterValue);
        return true;
    }
    PROBE(PptBPTMacDefaultCharStyleAtom)
    {
        atom(r);
        F(m_style);
        return true;
    }
    PROBE(PptBPTMsoEnvelopeAtom)
    {
        atom(r);
        // Assignment leaves the envelope as built.
        Scope s(m_prefix, "~");
        F(m_envelope.m_present);
        F(m_envelope.m_headerValue);
        F(m_envelope.m_body);
        return true;
    }
    PROBE(PptBPTUnknownAtom)
    {
        atom(r);
        Scope s(m_prefix, "fields");
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
        {
            // The field is read into a local, changed by f and written back, since f needs
            // something it can refer to. When listing, f leaves v alone and the same value is
            // stored again. The uint8_t type matters: 250 plus 10 is stored as 4.
            uint8_t v = r.getField(i);
            f(std::to_string(i).c_str(), v);
            r.setField(i, v);
        }
        return true;
    }
    PROBE(PptBPTUnknownAnimAtom)
    {
        atom(r);
        Scope s(m_prefix, "fields");
        for (uint32_t i = 0; i < r.getFieldCount(); ++i)
        {
            // Same read, change and write back as in PptBPTUnknownAtom, but with 32-bit fields, so
            // v must be wide enough to keep the upper bits.
            uint32_t v = r.getField(i);
            f(std::to_string(i).c_str(), v);
            r.setField(i, v);
        }
        return true;
    }
    PROBE(PptCommentAtom)
    {
        atom(r);
        F(m_index);
        F(m_time);
        F(m_milliseconds);
        F(m_anchor);
        return true;
    }
    PROBE(PptTextCharsAtom)
    {
        atom(r);
        F(m_text);
        return true;
    }
    PROBE(PptTextBytesAtom)
    {
        // Must come after atom when filling, because that call has already raised the data length
        // used below. Existing text is moved up by one per character and keeps its size; missing
        // text is created. Listing prints the size and the bytes.
        atom(r);
        if (!m_fill)
            put("text", bytes(reinterpret_cast<const unsigned char*>(r.getText()), r.getTextSize()));
        else if (!r.getText())
        {
            // The text holds the record's body: as many bytes as its length.
            const uint32_t n = static_cast<uint32_t>(r.getDataLength());
            // One extra byte, zeroed by the trailing parentheses, ends the text. If the length is
            // 102, the buffer has 103 bytes and the last letter, at index 101, is 'x', since 101 %
            // 26 is 23.
            char* text = new char[n + 1]();
            for (uint32_t i = 0; i < n; ++i)
                text[i] = static_cast<char>('a' + i % 26);
            // Hands the buffer to the record and does not free it here. The size passed leaves out
            // the closing zero.
            r.takeText(text, n);
        }
        else
            for (uint32_t i = 0; i < r.getTextSize(); ++i)
                const_cast<char*>(r.getText())[i] = static_cast<char>(r.getText()[i] + 1);
        return true;
    }
    PROBE(PptTextHeaderAtom)
    {
        atom(r);
        F(m_textType);
        return true;
    }
    PROBE(PptTextBookmarkAtom)
    {
        // Begin and end take consecutive steps. In an outermost record atom has used steps 1 to 4,
        // so zeros in these three whole numbers become 6, 7 and 8.
        atom(r);
        F(m_begin);
        F(m_end);
        F(m_bookmarkId);
        return true;
    }
    PROBE(PptTxInteracInfoAtom)
    {
        atom(r);
        F(m_begin);
        F(m_end);
        return true;
    }
    PROBE(PptOutlineTextRefAtom)
    {
        atom(r);
        F(m_index);
        return true;
    }
    PROBE(PptTextRulerAtom)
    {
        atom(r);
        F(m_leftIndent);
        F(m_firstLine);
        F(m_mask);
        F(m_defaultTab);
        entries(
                "tabs", [&] { return r.getTabCount(); },
                [&](uint32_t i) -> PptTab& { return *r.getTab(static_cast<int16_t>(i)); },
                [&] { r.addTab(PptTab()); });
        return true;
    }
    PROBE(PptTextSpecInfoAtom)
    {
        atom(r);
        F(m_runs);
        return true;
    }
    PROBE(PptTxMasterStyleAtom)
    {
        atom(r);
        // Changed as a plain number. The loop below relies on the actual number of stored levels,
        // not on this field.
        F(m_levelCount);
        F(m_derived);
        Scope s(m_prefix, "levels");
        const uint32_t n = r.getParaPropertyCount();
        // Listing shows both counts because paragraph and character properties are stored
        // separately. Filling adds the new level before the loop, unlike entries, so old and new
        // levels are handled in one pass.
        if (!m_fill)
            put("count", std::to_string(n) + " " + std::to_string(r.getCharPropertyCount()));
        else
            r.addLevel(PptParaProperty(), PptCharProperty());
        // The count is read again, so it includes a level just added. The same index is used for
        // the character properties, so there must be at least as many of them as paragraph
        // properties.
        for (uint32_t i = 0; i < r.getParaPropertyCount(); ++i)
        {
            Scope level(m_prefix, std::to_string(i));
            f("para", r.getParaPropertyReference(static_cast<int16_t>(i)));
            f("chars", r.getCharPropertyReference(static_cast<int16_t>(i)));
        }
        return true;
    }
    PROBE(PptTxPFStyleAtom)
    {
        atom(r);
        F(m_properties);
        return true;
    }
    PROBE(PptTxCFStyleAtom)
    {
        atom(r);
        F(m_properties);
        return true;
    }
    PROBE(PptTxSIStyleAtom)
    {
        atom(r);
        F(m_info);
        return true;
    }
    PROBE(PptOutlineBulletAtom)
    {
        atom(r);
        F(m_slideId);
        F(m_textType);
        return true;
    }
    PROBE(PptRulerIndentAtom)
    {
        atom(r);
        F(m_first);
        F(m_second);
        return true;
    }
    PROBE(PptParaFormatAtom)
    {
        atom(r);
        F(m_flags);
        F(m_colour);
        F(m_shorts);
        F(m_longs);
        F(m_byteValue);
        F(m_bytes);
        return true;
    }
    PROBE(PptSlideAtom)
    {
        atom(r);
        F(m_geometry);
        F(m_placeholders);
        F(m_masterId);
        F(m_notesId);
        F(m_followMasterObjects);
        F(m_followMasterScheme);
        F(m_followMasterBackground);
        return true;
    }
    PROBE(PptSlideBaseAtom)
    {
        atom(r);
        F(m_rect);
        F(m_flags);
        return true;
    }
    PROBE(PptNotesAtom)
    {
        atom(r);
        F(m_slideId);
        return true;
    }
    PROBE(PptSlidePersistAtom)
    {
        atom(r);
        F(m_persistId);
        F(m_textCount);
        F(m_slideId);
        F(m_collapse);
        return true;
    }
    PROBE(PptSSlideLayoutAtom)
    {
        atom(r);
        F(m_layout);
        F(m_placeholders);
        return true;
    }
    PROBE(PptOEPlaceholderAtom)
    {
        atom(r);
        F(m_position);
        F(m_type);
        F(m_size);
        return true;
    }
    PROBE(PptOEShapeAtom)
    {
        atom(r);
        F(m_value);
        return true;
    }
    PROBE(PptSSSlideInfoAtom)
    {
        atom(r);
        F(m_slideTime);
        F(m_soundId);
        F(m_direction);
        F(m_effectType);
        F(m_flags);
        // Uses the accessors and keeps the speed within 0 to 2: 0 becomes 1, 1 becomes 2 and 2
        // becomes 0. The general enumeration rule would add the step and leave that range.
        if (m_fill)
            r.setSpeed(static_cast<PptSlideTransSpeedType>((r.getSpeed() + 1) % 3));
        else
            put("speed", std::to_string(r.getSpeed()));
        return true;
    }
    PROBE(PptSSDocInfoAtom)
    {
        atom(r);
        F(m_penColour);
        F(m_firstSlide);
        F(m_lastSlide);
        F(m_namedShow);
        F(m_autoAdvance);
        F(m_skipBuilds);
        F(m_rangeBits);
        F(m_browseBits);
        F(m_skipNarration);
        F(m_loop);
        F(m_hideScrollBar);
        return true;
    }
    PROBE(PptNamedShowSlidesAtom)
    {
        atom(r);
        Scope s(m_prefix, "ids");
        const uint32_t n = r.getSlideIDCount();
        if (m_fill)
        {
            // The list must grow before the loop, which runs up to and including n. With two ids
            // the count becomes 3 and ids 0, 1 and 2 are changed. The ids are handled by hand
            // because they are read and written by value, which entries cannot work with.
            r.setSlideIDCount(n + 1);
            for (uint32_t i = 0; i <= n; ++i)
                r.setSlideIDAt(i, r.getSlideIDAt(i) + step());
        }
        else
        {
            put("count", std::to_string(n));
            for (uint32_t i = 0; i < n; ++i)
                put(std::to_string(i), std::to_string(r.getSlideIDAt(i)));
        }
        return true;
    }
    PROBE(PptSlideViewInfoAtom)
    {
        atom(r);
        F(m_showGuides);
        F(m_snapToGrid);
        F(m_snapToShape);
        return true;
    }
    PROBE(PptUserEditAtom)
    {
        atom(r);
        // Offsets and references are altered like other numbers, so a filled record serves for
        // comparing fields and no longer points at real places in a file.
        F(m_lastSlideId);
        F(m_version);
        F(m_previousOffset);
        F(m_directoryOffset);
        F(m_documentRef);
        F(m_persistIdSeed);
        F(m_lastView);
        return true;
    }
    PROBE(PptPrintOptions)
    {
        atom(r);
        F(m_printWhat);
        F(m_colourMode);
        F(m_printHidden);
        F(m_scaleToFit);
        F(m_frameSlides);
        return true;
    }
    PROBE(PptViewInfoAtom)
    {
        atom(r);
        F(m_currentScale);
        F(m_previousScale);
        F(m_viewSize);
        F(m_origin);
        F(m_zoomToFit);
        F(m_draftMode);
        return true;
    }
    PROBE(PptViewSettingsAtom)
    {
        atom(r);
        F(m_values);
        return true;
    }
    PROBE(PptRecolorInfoAtom)
    {
        atom(r);
        F(m_flags);
        // Both lists are fed by addSpec, and the flag given to the new spec picks the list: false
        // for colours, true for fills. It has to match the getter beside it, because entries reads
        // the new spec back at the old count. The spec is handed over as a raw pointer and not
        // deleted here.
        entries(
                "colors", [&] { return r.getColorSpecCount(); },
                [&](uint32_t i) -> PptRecolorSpec& { return r.getColorSpecReference(static_cast<int16_t>(i)); },
                [&] { r.addSpec(new PptRecolorSpec(false)); });
        entries(
                "fills", [&] { return r.getFillSpecCount(); },
                [&](uint32_t i) -> PptRecolorSpec& { return r.getFillSpecReference(static_cast<int16_t>(i)); },
                [&] { r.addSpec(new PptRecolorSpec(true)); });
        return true;
    }
    PROBE(PptReviewAtom)
    {
        atom(r);
        F(m_showReviewing);
        return true;
    }
    PROBE(PptSoundCollAtom)
    {
        atom(r);
        F(m_seed);
        return true;
    }
    PROBE(PptSrKinsokuAtom)
    {
        atom(r);
        F(m_level);
        return true;
    }
    PROBE(PptVBAInfoAtom)
    {
        atom(r);
        F(m_persistId);
        F(m_hasMacros);
        F(m_version);
        return true;
    }

#undef F
#undef PROBE
};

} // namespace

// Changes the record in place. The amounts depend just on the order of the walk, so filling two
// equal records gives equal results. There is no report when a class has no probe; listFields
// shows that.
void fillFields(EshObject& record)
{
    Probe probe(true);
    record.accept(probe);
}

// Takes a non-const reference because accept and the f overloads need one, although the values are
// meant to stay as they are.
std::vector<std::string> listFields(EshObject& record)
{
    Probe probe(false);
    record.accept(probe);
    // A single record without its own operation replaces the whole list with this one entry, so a
    // partly probed record is not mistaken for a fully listed one.
    if (probe.m_unprobed)
        return {"unprobed"};
    return probe.m_fields;
}

} // namespace ppttest
