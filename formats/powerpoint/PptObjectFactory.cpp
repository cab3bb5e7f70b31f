/*
 * Turns record type numbers into objects and copies existing records. createObject sorts a number
 * in three steps: the root type, then the OfficeArt ranges, which go to the sub-factory in m_esh,
 * then the rest, which createPowerPointObject builds as a container or an atom. Cloning makes the
 * same split but refuses the OfficeArt side. One macro table of type numbers and classes is
 * expanded twice, for making and for cloning, so a new row serves both. init() must run before the
 * first OfficeArt number is asked for; the root and the PowerPoint records do not need it.
 */
#include "formats/powerpoint/PptObjectFactory.h"

#include "formats/officeart/EshRoot.h"
#include "formats/powerpoint/PptAnimationInfoAtom.h"
#include "formats/powerpoint/PptBPTMsoEnvelopeAtom.h"
#include "formats/powerpoint/PptBPTUnknownAtom.h"
#include "formats/powerpoint/PptBaseTextPropertyAtom.h"
#include "formats/powerpoint/PptBinaryTagBlipAtom.h"
#include "formats/powerpoint/PptBookmarkAtoms.h"
#include "formats/powerpoint/PptCString.h"
#include "formats/powerpoint/PptCharFormatAtom.h"
#include "formats/powerpoint/PptColorSchemeAtom.h"
#include "formats/powerpoint/PptCommentAtom.h"
#include "formats/powerpoint/PptContainer.h"
#include "formats/powerpoint/PptCorePictAtom.h"
#include "formats/powerpoint/PptCurrentUserAtom.h"
#include "formats/powerpoint/PptDocRoutingSlip.h"
#include "formats/powerpoint/PptDocumentAtom.h"
#include "formats/powerpoint/PptDocumentLevelAtoms.h"
#include "formats/powerpoint/PptEmFormatAtom.h"
#include "formats/powerpoint/PptEshClientRecords.h"
#include "formats/powerpoint/PptEshShape.h"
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
#include "formats/powerpoint/PptPersistPtrIncrAtom.h"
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
#include "foundation/base/CsException.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

// The record-type table: every atom type with a class of its own, but the
// persist directory (6002), which has no default construction.
#define PPT_ATOM_TABLE(X)                                                                                             \
    X(0x03E9, PptDocumentAtom)                                                                                        \
    X(0x03ED, PptSlideBaseAtom)                                                                                       \
    X(0x03EF, PptSlideAtom)                                                                                           \
    X(0x03F1, PptNotesAtom)                                                                                           \
    X(0x03F3, PptSlidePersistAtom)                                                                                    \
    X(0x03F7, PptSSlideLayoutAtom)                                                                                    \
    X(0x03F9, PptSSSlideInfoAtom)                                                                                     \
    X(0x03FB, PptGuideAtom)                                                                                           \
    X(0x03FD, PptViewInfoAtom)                                                                                        \
    X(0x03FE, PptSlideViewInfoAtom)                                                                                   \
    X(0x0400, PptVBAInfoAtom)                                                                                         \
    X(0x0401, PptSSDocInfoAtom)                                                                                       \
    X(0x0406, PptDocRoutingSlip)                                                                                      \
    X(0x040A, PptExObjListAtom)                                                                                       \
    X(0x040D, PptGridSpacing10Atom)                                                                                   \
    X(0x0412, PptNamedShowSlidesAtom)                                                                                 \
    X(0x0415, PptViewSettingsAtom)                                                                                    \
    X(0x07E5, PptSoundCollAtom)                                                                                       \
    X(0x07E7, PptSoundDataAtom)                                                                                       \
    X(0x07E9, PptBookmarkSeedAtom)                                                                                    \
    X(0x07EF, PptInt4ArrayAtom)                                                                                       \
    X(0x07F0, PptColorSchemeAtom)                                                                                     \
    X(0x07F9, PptBinaryTagBlipAtom)                                                                                   \
    X(0x0BC1, PptExObjRefAtom)                                                                                        \
    X(0x0BC3, PptOEPlaceholderAtom)                                                                                   \
    X(0x0BD1, PptGRectAtom)                                                                                           \
    X(0x0BD7, PptGRatioAtom)                                                                                          \
    X(0x0BDA, PptGPointAtom)                                                                                          \
    X(0x0BDB, PptOEShapeAtom)                                                                                         \
    X(0x0F9E, PptOutlineTextRefAtom)                                                                                  \
    X(0x0F9F, PptTextHeaderAtom)                                                                                      \
    X(0x0FA0, PptTextCharsAtom)                                                                                       \
    X(0x0FA1, PptStyleTextPropertyAtom)                                                                               \
    X(0x0FA2, PptBaseTextPropertyAtom)                                                                                \
    X(0x0FA3, PptTxMasterStyleAtom)                                                                                   \
    X(0x0FA4, PptTxCFStyleAtom)                                                                                       \
    X(0x0FA5, PptTxPFStyleAtom)                                                                                       \
    X(0x0FA6, PptTextRulerAtom)                                                                                       \
    X(0x0FA7, PptTextBookmarkAtom)                                                                                    \
    X(0x0FA8, PptTextBytesAtom)                                                                                       \
    X(0x0FA9, PptTxSIStyleAtom)                                                                                       \
    X(0x0FAA, PptTextSpecInfoAtom)                                                                                    \
    X(0x0FAC, PptTxBulletStyleAtom)                                                                                   \
    X(0x0FAD, PptMasterBulletStyleAtom)                                                                               \
    X(0x0FAF, PptOutlineBulletAtom)                                                                                   \
    X(0x0FB1, PptBPT4017Atom)                                                                                         \
    X(0x0FB7, PptFontEntityAtom)                                                                                      \
    X(0x0FB8, PptFontEmbedDataAtom)                                                                                   \
    X(0x0FBA, PptCString)                                                                                             \
    X(0x0FC2, PptExOleObj)                                                                                            \
    X(0x0FC3, PptExOleObjAtom)                                                                                        \
    X(0x0FC6, PptCorePictAtom)                                                                                        \
    X(0x0FCD, PptExEmbedAtom)                                                                                         \
    X(0x0FD0, PptBookmarkEntityAtom)                                                                                  \
    X(0x0FD1, PptExLinkAtom)                                                                                          \
    X(0x0FD2, PptSrKinsokuAtom)                                                                                       \
    X(0x0FD3, PptExHyperlinkAtom)                                                                                     \
    X(0x0FD8, PptSlideNumberMCAtom)                                                                                   \
    X(0x0FDA, PptHeadersFootersAtom)                                                                                  \
    X(0x0FDF, PptTxInteracInfoAtom)                                                                                   \
    X(0x0FE1, PptEmFormatAtom)                                                                                        \
    X(0x0FE2, PptCharFormatAtom)                                                                                      \
    X(0x0FE3, PptParaFormatAtom)                                                                                      \
    X(0x0FE7, PptRecolorInfoAtom)                                                                                     \
    X(0x0FF1, PptAnimationInfoAtom)                                                                                   \
    X(0x0FF3, PptInteractiveInfoAtom)                                                                                 \
    X(0x0FF5, PptUserEditAtom)                                                                                        \
    X(0x0FF6, PptCurrentUserAtom)                                                                                     \
    X(0x0FF7, PptDateTimeMCAtom)                                                                                      \
    X(0x0FF8, PptGenericDateMCAtom)                                                                                   \
    X(0x0FF9, PptHeaderMCAtom)                                                                                        \
    X(0x0FFA, PptFooterMCAtom)                                                                                        \
    X(0x0FFB, PptExControlAtom)                                                                                       \
    X(0x1004, PptExMediaAtom)                                                                                         \
    X(0x1011, PptExOleObjStg)                                                                                         \
    X(0x1012, PptExCDAudioAtom)                                                                                       \
    X(0x1013, PptExWaveAudioEmbeddedAtom)                                                                             \
    X(0x1015, PptRTFDateTimeMCAtom)                                                                                   \
    X(0x1018, PptExHyperlinkExtraAtom)                                                                                \
    X(0x1019, PptBPTMacCharStyleAtom)                                                                                 \
    X(0x101A, PptBPTMacMasterCharStyleAtom)                                                                           \
    X(0x101C, PptBPTMacDefaultCharStyleAtom)                                                                          \
    X(0x1770, PptPrintOptions)                                                                                        \
    X(0x1785, PptBPTMsoEnvelopeAtom)                                                                                  \
    X(0x2710, PptRulerIndentAtom)                                                                                     \
    X(0x2711, PptGScalingAtom)                                                                                        \
    X(0x2712, PptGRColorAtom)                                                                                         \
    X(0x2714, PptGLineAtom)                                                                                           \
    X(0x2AFB, PptBPTAnimTargetElementAtom)                                                                            \
    X(0x2B00, PptBPTAnimAtom)                                                                                         \
    X(0x2B01, PptVisualPageAtom)                                                                                      \
    X(0x2B03, PptBPTAnimDeliveryDescriptorAtom)                                                                       \
    X(0x2B05, PptBPTAnimChartOptionsAtom)                                                                             \
    X(0x2B09, PptBPTAnimTextOptionsAtom)                                                                              \
    X(0x2EE1, PptCommentAtom)                                                                                         \
    X(0x2EE5, PptCommentIndex10Atom)                                                                                  \
    X(0x2EE6, PptLinkedShape10Atom)                                                                                   \
    X(0x2EE7, PptLinkedSlide10Atom)                                                                                   \
    X(0x2EEA, PptSlideFlags10Atom)                                                                                    \
    X(0x2EEB, PptSlideTime10Atom)                                                                                     \
    X(0x36B1, PptReviewAtom)                                                                                          \
    X(0xF127, PptBPTAnimHeaderAtom)                                                                                   \
    X(0xF128, PptTimeConditionAtom)                                                                                   \
    X(0xF129, PptBPTAnim61737Atom)                                                                                    \
    X(0xF133, PptBPTAnimTargetAtom)                                                                                   \
    X(0xF134, PptBPTAnimAttributeAnimationAtom)                                                                       \
    X(0xF135, PptBPTAnimColorAtom)                                                                                    \
    X(0xF136, PptBPTAnimFilterAtom)                                                                                   \
    X(0xF137, PptBPTAnimPathAtom)                                                                                     \
    X(0xF138, PptBPTAnimRotationAtom)                                                                                 \
    X(0xF139, PptBPTAnimScaleAtom)                                                                                    \
    X(0xF13A, PptBPTAnimSetAttributeAtom)                                                                             \
    X(0xF13B, PptTimeCommandBehaviorAtom)                                                                             \
    X(0xF140, PptTimeIterateDataAtom)                                                                                 \
    X(0xF141, PptTimeSequenceDataAtom)                                                                                \
    X(0xF142, PptBPTAnimVariantAtom)                                                                                  \
    X(0xF143, PptBPTAnimKeyframeAtom)

namespace {

// The one type that createPowerPointObject does not make a container when the version is the
// container version. It has no row in the table, so it ends as a plain PptAtom.
const uint16_t kSmartTagStore = 0x36B3;
// Type 6002 is kept out of the table because cloning needs a default constructor.
// createPowerPointObject therefore has a case of its own for it, and clonePowerPointObject turns
// it away by number.
const uint16_t kPersistDirectory = 0x1772;

// Decides which factory a number belongs to. createObject and cloneObject both ask here, so a
// change of the ranges moves numbers for making and cloning alike.
bool isOfficeArtNumber(uint16_t type)
{
    // Each half tests a range with one comparison: numbers below the start wrap to large 16-bit
    // values and fail. Type 28 gives 26 and passes, 29 gives 27 and fails, and 1 wraps to 0xFFFF
    // and fails. In the second half 0xF122 gives 0x122 and passes, while 0xF127, the first table
    // row above that range, gives 0x127 and fails, so it stays a PowerPoint record.
    return static_cast<uint16_t>(type - 2u) <= 26u || static_cast<uint16_t>(type - 0xF000u) <= 0x122u;
}

// A default-constructed T with the source assigned; deleted again when the
// assignment refuses.
template <class T>
EshObject* cloneAs(const EshObject& source)
{
    // Built empty and then assigned, not copy-constructed, because a table class may delete its
    // copy constructor, as PptMasterBulletStyleAtom does. Each class in the table therefore needs
    // a default constructor and an assignment operator.
    std::unique_ptr<T> copy(new T());
    *copy = static_cast<const T&>(source);
    // Ownership passes to the caller only now, after the assignment has gone through.
    return copy.release();
}

} // namespace

PptEshObjectFactory::~PptEshObjectFactory()
{
}

// Picks out the numbers that have a PowerPoint class and leaves the others to the base class.
// Small object kinds and 0xF0xx record types can share one switch because their ranges do not
// overlap. The version plays no part in the cases here and is only handed on to the base.
EshObject* PptEshObjectFactory::createObject(uint16_t type, uint8_t version) const
{
    switch (type)
    {
    case 6: {
        // The group needs init() after its construction. The unique_ptr deletes the group if
        // init() throws, and release() hands it over once it is ready.
        std::unique_ptr<PptEshGroup> group(new PptEshGroup());
        group->init();
        return group.release();
    }
    case 7: return new PptEshShape();
    case 12: return new PptEshBackground();
    case 0xF00D: return new PptEshClientTextBox();
    case 0xF010: return new PptEshClientAnchor();
    case 0xF011: return new PptEshClientData();
    // The base call is qualified: an unqualified one would be dispatched back to this override and
    // recurse without end.
    default: return EshObjectFactory::createObject(type, version);
    }
}

// The sub-factory is not made here but in init(), so a new factory can make PowerPoint records but
// not yet OfficeArt objects.
PptObjectFactory::PptObjectFactory() : m_esh(nullptr)
{
}

PptObjectFactory::~PptObjectFactory()
{
    // Null when init() was never called, and deleting null does nothing. Copying the factory is
    // disabled, so no second factory can hold and delete the same pointer.
    delete m_esh;
}

void PptObjectFactory::init()
{
    // Replacing an existing sub-factory would leak it, or leave pointers from
    // getEshObjectFactory() dangling if it were deleted, so a repeated call changes nothing.
    if (!m_esh)
        m_esh = new PptEshObjectFactory();
}

// Routes a number to the code that knows its class. With a version other than the container
// version, 0x0FAD matches neither OfficeArt range and becomes a PptMasterBulletStyleAtom, while
// 0xF00D falls in the second range and becomes a PptEshClientTextBox whatever its version.
EshObject* PptObjectFactory::createObject(uint16_t type, uint8_t version) const
{
    // Tested ahead of the ranges, so the root never reaches the sub-factory and can be made before
    // init().
    if (type == EshRoot::Type)
        return new EshRoot();
    if (isOfficeArtNumber(type))
    {
        // The constructor leaves m_esh null, so the call below would go through a null pointer if
        // init() had not run.
        if (!m_esh)
            throw CsException(1003);
        // Numbers without a PowerPoint class of their own are passed on from there to the general
        // OfficeArt factory.
        return m_esh->createObject(type, version);
    }
    return createPowerPointObject(type, version);
}

// Chooses first by version and only then by type. It does not test for OfficeArt numbers: called
// directly with one, it gives a plain container or a plain atom, so mixed input belongs in
// createObject.
EshObject* PptObjectFactory::createPowerPointObject(uint16_t type, uint8_t version) const
{
    // The version outranks the table. Type 0x03E9 with the container version becomes a
    // PptContainer, and with another version a PptDocumentAtom. Moving this test below the switch
    // would turn such containers into atoms.
    if (version == EshHeader::ContainerVersion && type != kSmartTagStore)
    {
        // The only container type with a class of its own; the others share PptContainer and
        // differ by the type passed to it.
        if (type == PptCommentContainer::RecordType)
            return new PptCommentContainer();
        return new PptContainer(type);
    }
    // Only version and type are known at this point, so the other header values are 0. The header
    // is passed to the constructors so that the new object carries the version it was asked for,
    // which a default constructor could not know.
    const EshHeader header(version, 0, type, 0, 0);
    switch (type)
    {
// Each table row becomes one case: the row for 0x0FAD turns into a return of a new
// PptMasterBulletStyleAtom made from the header. Each class in the table therefore needs a
// constructor that takes an EshHeader. A number listed twice, or a row for the persist directory,
// would give duplicate case labels and not compile.
#define PPT_CREATE(Type, Class)                                                                                       \
    case Type: return new Class(header);
        PPT_ATOM_TABLE(PPT_CREATE)
#undef PPT_CREATE
    // The persist directory is made from a header only; it is never cloned.
    case kPersistDirectory: return new PptPersistPtrIncrAtom(header);
    // A type without a class is not an error: it gives a plain atom that still carries its type
    // and version.
    default: return new PptAtom(header);
    }
}

// The checked entry for cloning. It refuses by type number alone, before looking at the class of
// the source, and leaves the remaining records to clonePowerPointObject, which does not repeat
// this test for OfficeArt numbers.
EshObject* PptObjectFactory::cloneObject(const EshObject& source) const
{
    const uint16_t type = source.getType();
    if (type == EshRoot::Type || isOfficeArtNumber(type))
        throw CsException(1009);
    return clonePowerPointObject(source);
}

// Tries for a copy of the full class first and falls back to a plain atom made from the header.
// The fallback serves containers, types outside the table, and atoms whose class is not the one
// the table gives for their number.
EshObject* PptObjectFactory::clonePowerPointObject(const EshObject& source) const
{
    const uint16_t type = source.getType();
    // Must come before the fallback at the end, which would otherwise turn a persist directory
    // into a plain atom without its content. The test is on the number, so a container with type
    // 6002 is refused as well.
    if (type == kPersistDirectory)
        throw CsException(1009);
    // Only an atom of the table's class is cloned as that class; a container
    // of a table type, like every other record, becomes a plain atom.
    if (source.isAtom())
    {
        switch (type)
        {
// The number alone does not prove the class: a plain PptAtom can carry 0x0FAD too, and the
// static_cast in cloneAs would then treat it as something it is not. When the dynamic_cast fails,
// the break leaves the switch for the fallback below. An object of a class derived from the
// table's class passes the test and is copied as the table's class.
#define PPT_CLONE(Type, Class)                                                                                        \
    case Type:                                                                                                        \
        if (dynamic_cast<const Class*>(&source))                                                                      \
            return cloneAs<Class>(source);                                                                            \
        break;
            PPT_ATOM_TABLE(PPT_CLONE)
#undef PPT_CLONE
        default: break;
        }
    }
    // The fallback needs a header to copy, and the source is only known as an EshObject. An object
    // that is not an EshRecord cannot supply one and is refused.
    const EshRecord* record = dynamic_cast<const EshRecord*>(&source);
    if (!record)
        throw CsException(1009);
    // The header is all that is passed on, so the clone of a container keeps its type but none of
    // its children.
    return new PptAtom(record->getHeader());
}

// Takes the demangled type name, drops casts and unsigned suffixes from it, and then cuts the
// namespace off. The cut comes last because the cleaning can itself leave a leading "::" behind.
std::string PptObjectFactory::className(const EshObject& object)
{
    // EshObject has virtual methods, so typeid on the reference gives the class of the actual
    // object, not EshObject.
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // When demangling fails the mangled name is used, so the result is still a name and not an
    // error. The text is copied into the string before the buffer is freed.
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it has to go back through free, not
    // delete. After a failure the pointer is null, which free accepts.
    std::free(demangled);
    // Template arguments are written as plain numbers.
    std::string out;
    for (size_t i = 0; i < name.size(); ++i)
    {
        // A bracketed part is left out whole. "X<(unsigned short)1037, 8u>" loses the cast here
        // and the u below, and comes out as "X<1037, 8>". In the same way "(anonymous
        // namespace)::X" becomes "::X", and the namespace cut reduces that to "X".
        if (name[i] == '(')
        {
            const size_t close = name.find(')', i);
            // An opening bracket without a closing one is kept as an ordinary character.
            if (close != std::string::npos)
            {
                // Stops on the closing bracket; the loop's own increment then steps past it.
                i = close;
                continue;
            }
        }
        // Drops the u only directly after a digit, so the letter survives in ordinary words.
        // Testing i first keeps name[i - 1] from reading before the start.
        if (name[i] == 'u' && i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9')
            continue;
        out += name[i];
    }
    // Searches backwards from the first '<', so a "::" inside the template arguments is not taken
    // for the namespace: "a::B<c::D>" gives "B<c::D>". Without a '<' find returns npos and the
    // whole name is searched.
    const size_t ns = out.rfind("::", out.find('<'));
    // The 2 skips the two colons. A name without a namespace is returned as it is.
    return ns == std::string::npos ? out : out.substr(ns + 2);
}
