#pragma once
// The .pptx package reader: reads the parts of a package in their order
// (the presentation part with its properties, the slide masters with their
// layouts, the notes masters, the slides with their notes) into the
// open-XML presentation model, and keeps the lookups across parts (layouts
// and pictures by part name).
#include <cstdint>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "foundation/engine/ProgressDivisor.h"
#include "foundation/engine/zvstring.h"
#include "foundation/package/MsXmlArchive.h"
#include "openxml/pptx/model/PZX_Slide.h"

namespace ORX {
namespace PZX_Engine {
class PZX_Presentation;
class PZX_CommonSlide;
class PZX_SlideMaster;
class PZX_SlideLayout;
class PZX_Slide;
class PZX_SlideNotes;
class PZX_NotesMaster;
class PZX_PictureData;
class PZX_GroupShape;
} // namespace PZX_Engine
namespace PZX_Filter {

class PptXArchive;
class PptXImageNameProviderBuilder;
class PptXThemeBuilder;
class PptXTableStyleHelper;
class PptXTableStyleListBuilder;
struct PptxPackageParts;
struct SlideInfo;

struct TopLevelParameter;

// What the builders of a part may ask of the package being read.
class iPptXArchive
{
public:
    virtual ~iPptXArchive() {}
    virtual boost::shared_ptr<PptXImageNameProviderBuilder> GetImageNameProviderBuilder() = 0;
    virtual boost::shared_ptr<PptXThemeBuilder> GetThemeBuilder() = 0;
    virtual boost::shared_ptr<PptXTableStyleHelper> GetTableStyleHelper() = 0;
    // The picture part a legacy drawing (VML) of the package shows for its
    // shape of the id (an embedded object's picture), as a part name; empty
    // when the drawing, the shape or its picture is not there.
    virtual zvstring LegacyShapePicture(const zvstring& /*drawingPart*/, const zvstring& /*shapeId*/)
    {
        return zvstring();
    }
    // The shapes a diagram (SmartArt) was last drawn as, from its drawing
    // part, as the children of a group in the frame's own coordinates (EMU
    // from its top left corner). The part of the owner's page: the one the
    // data part (named by the id among the page's relationships) names,
    // else the page's only diagram drawing. Null when there is none, it
    // cannot be read (with a warning), or inside another diagram's drawing.
    virtual boost::shared_ptr<PZX_Engine::PZX_GroupShape> DiagramDrawing(const TopLevelParameter& /*page*/,
                                                                        const zvstring& /*dataId*/)
    {
        return {};
    }
};

// The context the root builder of a part hands down to every builder below
// it: the package, the part's relationships (targets as part names) and the
// part's progress divisor, and the part's name for warnings (none for a
// part read from memory). Valid while the part is parsed.
struct TopLevelParameter
{
    iPptXArchive* archive;
    const OfficeOpenXML::MsoxRelationshipList* relationships;
    ProgressDivisor* divisor;
    const zvstring* part = nullptr;
};

// Pictures by part name: each picture part is read once, on first use, and
// appended to the presentation's pictures; blips name it by its index.
class PptXImageNameProviderBuilder
{
public:
    static constexpr unsigned int kNoPicture = 0xFFFFFFFFu;

    PptXImageNameProviderBuilder(PZX_Engine::PZX_Presentation& presentation, PptXArchive& archive)
        : m_presentation(presentation), m_archive(archive)
    {
    }
    // The index of the picture in the part, reading it on first use;
    // kNoPicture, with one warning, for a part that is missing or cannot be
    // read (the blip then shows no picture).
    unsigned int Build(const zvstring& part);
    // The size in pixels of the picture of the index as its header gives it
    // (PNG and JPEG); false, leaving both alone, for any other picture.
    bool PixelSize(unsigned int index, int32_t& width, int32_t& height) const;
    // The pixels per inch the picture's header states (JPEG and PNG); false,
    // leaving both alone, when it states none.
    bool Resolution(unsigned int index, double& perInchX, double& perInchY) const;
    // The warning for a blip of the part whose relationship id names no
    // picture of the package (an id the part does not list, an external
    // target, a link): the blip keeps no picture and the load goes on.
    void NotFound(const zvstring& id, const zvstring* part);

private:
    PZX_Engine::PZX_Presentation& m_presentation;
    PptXArchive& m_archive;
    std::map<zvstring, unsigned int> m_indices;
};

// Reads one picture part.
class PptXImageDataBuilder
{
public:
    explicit PptXImageDataBuilder(PptXArchive& archive) : m_archive(archive) {}
    // Closes the picture's own handle on the package.
    ~PptXImageDataBuilder();
    // The picture in the part: its bytes, read as they come (never by the
    // size the package declares) up to the zip reader's in-memory limit,
    // and its type. Throws the zip reader's codes (27649 missing, 27648
    // damaged or over the limit).
    boost::shared_ptr<PZX_Engine::PZX_PictureData> Build(const zvstring& part);
    // The type by the extension after the last "." of the name's last
    // segment (png, gif, jpg or jpeg, emf, wmf, bmp in any case; else
    // unknown), unless the bytes start with the signature of one of these
    // kinds, which decides.
    static int TypeOf(const zvstring& part, const unsigned char* bytes, std::size_t size);
    // The bytes to keep: BMP data of more than 13 bytes starting "BM" loses
    // its 14-byte file header; anything else stays.
    static void UpdatePicture(std::vector<unsigned char>& bytes, int type);

private:
    PptXArchive& m_archive;
};

// The package being read. One archive reads one package once.
class PptXArchive : public OfficeOpenXML::MsXmlArchive, public iPptXArchive
{
public:
    // Warnings of the read go to the list; the parts read to *parts when
    // given. The divisor is copied, never advanced.
    PptXArchive(PZX_Engine::PZX_Presentation& presentation, const ProgressDivisor& divisor,
                std::vector<std::string>& warnings, PptxPackageParts* parts = nullptr);
    ~PptXArchive() override;

    // Reads the whole package in FILE (see ReadPptxPackage).
    void Read(FILE* file);

    boost::shared_ptr<PptXImageNameProviderBuilder> GetImageNameProviderBuilder() override;
    boost::shared_ptr<PptXThemeBuilder> GetThemeBuilder() override;
    boost::shared_ptr<PptXTableStyleHelper> GetTableStyleHelper() override;
    zvstring LegacyShapePicture(const zvstring& drawingPart, const zvstring& shapeId) override;
    boost::shared_ptr<PZX_Engine::PZX_GroupShape> DiagramDrawing(const TopLevelParameter& page,
                                                                const zvstring& dataId) override;

    // The layout read from the part, or null.
    PZX_Engine::PZX_SlideLayout* GetSlideLayoutPtrByFileName(const zvstring& part) const;
    // The relationships of the part, the targets of internal ones resolved
    // to part names (a target that leaves the package throws 1).
    void ReadRelsFileByXMLFileName(const zvstring& part, OfficeOpenXML::MsoxRelationshipList& list);

    std::vector<std::string>& Warnings() { return m_warnings; }

private:
    typedef std::list<boost::shared_ptr<SlideInfo>> SlideInfoList;

    void ReadMasters(const SlideInfoList& entries, const OfficeOpenXML::MsoxRelationshipList& rels,
                     const ProgressDivisor& quarter);
    void ReadSlideMaster(const zvstring& part, ProgressDivisor& perMaster);
    void ReadNotesMasters(const SlideInfoList& entries, const OfficeOpenXML::MsoxRelationshipList& rels,
                          const ProgressDivisor& quarter);
    void ReadSlides(const SlideInfoList& entries, const OfficeOpenXML::MsoxRelationshipList& rels,
                    const ProgressDivisor& quarter);
    void ReadSlide(const zvstring& part, ProgressDivisor& perSlide);
    boost::shared_ptr<PZX_Engine::PZX_SlideNotes> ReadNotesSlide(const zvstring& part, PZX_Engine::PZX_Slide& slide,
                                                                 ProgressDivisor& divisor);
    boost::shared_ptr<PZX_Engine::PZX_NotesMaster> ReadNotesMaster(const zvstring& part, ProgressDivisor& divisor);
    // The comments of the slide from its comments part, if it names one; a
    // part that is missing or cannot be read leaves the slide without them,
    // with a warning. The comment authors likewise.
    void ReadSlideComments(const zvstring& slidePart, const OfficeOpenXML::MsoxRelationshipList& rels,
                           PZX_Engine::PZX_Slide& slide);
    void ReadCommentAuthors(const OfficeOpenXML::MsoxRelationshipList& rels);

    zvstring EntryPart(const SlideInfo& entry, const OfficeOpenXML::MsoxRelationshipList& rels, const char* kind);
    bool Exists(const zvstring& part);
    // Parses the part from a root state of the kind holding the root
    // builder, which it takes; a part whose document element is another
    // than `local` is left unread, with a warning.
    template <class State, class RootBuilder>
    void Parse(const zvstring& part, RootBuilder* builder, const char* kind, const char* local);
    void Name(const PZX_Engine::PZX_CommonSlide* slide, const zvstring& part);
    // The whole member as bytes, at most the zip reader's in-memory limit;
    // a missing or unreadable member throws (27649, 27648).
    std::string ReadMember(const zvstring& part);

    PZX_Engine::PZX_Presentation& m_presentation;
    ProgressDivisor m_progress;
    std::vector<std::string>& m_warnings;
    PptxPackageParts* m_parts;
    boost::shared_ptr<PptXImageNameProviderBuilder> m_imageNames;
    boost::shared_ptr<PptXThemeBuilder> m_themes;
    boost::shared_ptr<PptXTableStyleHelper> m_tableStyles;
    boost::shared_ptr<PptXTableStyleListBuilder> m_tableStyleLists;
    std::map<zvstring, PZX_Engine::PZX_SlideLayout*> m_layouts;
    // Legacy drawings read so far, by part name (empty: unreadable), so that
    // many objects of one drawing read it once.
    std::map<zvstring, std::string> m_legacyDrawings;
    std::map<zvstring, std::map<std::string, zvstring>> m_legacyTargets;
    std::map<zvstring, boost::shared_ptr<PZX_Engine::PZX_NotesMaster>> m_notesMasters;
    // The comment authors the presentation lists, by id.
    std::map<uint32_t, PZX_Engine::PZX_CommentAuthor> m_commentAuthors;
    // A diagram drawing is being read: shapes in it show no diagram of their
    // own (a drawing naming itself would never end).
    bool m_inDiagram = false;
};

} // namespace PZX_Filter
} // namespace ORX
