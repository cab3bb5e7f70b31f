#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/presentation/model/PZ_ExObjList.h"
#include "engines/presentation/model/PZ_FontTable.h"
#include "engines/presentation/model/PZ_ImageList.h"
#include "engines/presentation/model/PZ_SoundList.h"
#include "engines/presentation/model/PZ_Url.h"
#include "formats/officeart/EshBSE.h"
#include "formats/officeart/EshBlip.h"
#include "formats/powerpoint/PptExternalAtoms.h"
#include "formats/powerpoint/PptFontEntityAtom.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace stores_test {

using namespace ORX::PZEngine;
using ORX::ObjectOrNothing;
using ORX::Smart_ptr;

namespace {

CsString text(const char* s)
{
    CsString out;
    out.append(s);
    return out;
}

std::string plain(const CsString& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.m_ulCount; ++i)
        out += static_cast<char>(s.m_pBuffer[i]);
    return out;
}

// A picture made in memory, or a reference into the source file.
class TestImage : public PZ_ImageBase
{
public:
    explicit TestImage(bool fromFile) : m_fromFile(fromFile) {}
    Smart_ptr<PZ_Image> getImage() override
    {
        return Smart_ptr<PZ_Image>(new PZ_Image(new unsigned char[3]{1, 2, 3}, 3, EshBlipType_png));
    }
    bool isFromFile() const override { return m_fromFile; }
    EshBSE* getBSE() override
    {
        if (!m_bse)
            m_bse = new EshBSE;
        return m_bse;
    }
    EshBlip* retrieveAtom() override { return nullptr; }
    bool m_fromFile;
};

class TestSound : public PZ_SoundBase
{
public:
    explicit TestSound(bool fromFile) : m_fromFile(fromFile) {}
    Smart_ptr<PZ_Sound> getSound() override { return Smart_ptr<PZ_Sound>(new PZ_Sound(new unsigned char[1]{9}, 1, 4)); }
    bool isFromFile() const override { return m_fromFile; }
    bool m_fromFile;
};

class EmbeddedFont : public PZ_EmbeddedFontInt
{
public:
    CsString GetFontName() const override { return text("Unknown"); }
    uint32_t GetSize() const override { return 2; }
    unsigned char* GetBuffer() override { return new unsigned char[2]{0, 1}; }
};

PptFontEntityAtom* fontRecord(const char* name)
{
    PptFontEntityAtom* record = new PptFontEntityAtom;
    record->setFaceName(text(name));
    return record;
}

Smart_ptr<PZ_ExObjWav> wave(uint32_t soundId)
{
    PptExWaveAudioEmbeddedAtom* audio = new PptExWaveAudioEmbeddedAtom;
    audio->m_soundIdRef = soundId;
    return Smart_ptr<PZ_ExObjWav>(new PZ_ExObjWav(new PptExMediaAtom, audio));
}

} // namespace

TEST(StoresTest, PictureIdsOnlyGrow)
{
    PZ_ImageList store;
    EXPECT_EQ(0u, store.GetLastID());
    EXPECT_EQ(1u, store.GetNextID());
    EXPECT_EQ(1u, store.GetLastID());
    EXPECT_EQ(2u, store.GetNextID());

    Smart_ptr<PZ_ImageBase> memory(new TestImage(false));
    store.SetImage(memory, 7);
    EXPECT_EQ(8u, store.GetNextID());
    store.SetImage(Smart_ptr<PZ_ImageBase>(new TestImage(true)), 5);
    store.SetImage(Smart_ptr<PZ_ImageBase>(), 5); // removes only
    EXPECT_FALSE(store.GetImage(5));
    EXPECT_EQ(9u, store.GetNextID());
    store.SetImage(memory, 7); // the same picture again stays
    EXPECT_EQ(memory, store.GetImage(7));

    // A picture made in memory survives a proxy for its id; proxies replace
    // proxies and go all at once.
    store.SetImageFromFile(Smart_ptr<PZ_ImageBase>(new TestImage(true)), 7);
    EXPECT_EQ(memory, store.GetImage(7));
    Smart_ptr<PZ_ImageBase> proxy(new TestImage(true));
    store.SetImageFromFile(Smart_ptr<PZ_ImageBase>(new TestImage(true)), 2);
    store.SetImageFromFile(proxy, 2);
    EXPECT_EQ(proxy, store.GetImage(2));
    store.SetImageFromFile(proxy, 30);
    EXPECT_EQ(31u, store.GetNextID());
    store.DeleteImagesFromFile();
    EXPECT_EQ(1u, store.getImages().size());
    EXPECT_EQ(memory, store.GetImage(7));
    store.DeleteImage(7);
    EXPECT_TRUE(store.getImages().empty());

    store.SetImage(memory, 0xFFFFFFFFu);
    EXPECT_EQ(1004, codeOf([&] { store.GetNextID(); }));
}

TEST(StoresTest, PictureBytesOutliveTheirStoreEntry)
{
    PZ_ImageList store;
    store.SetImage(Smart_ptr<PZ_ImageBase>(new TestImage(true)), 1);
    Smart_ptr<PZ_Image> bytes = store.GetImage(1)->getImage();
    EXPECT_EQ(1, bytes->refCount());
    store.GetImage(1)->getBSE();
    store.DeleteImagesFromFile();
    EXPECT_TRUE(store.getImages().empty());
    ASSERT_EQ(3u, bytes->getSize());
    EXPECT_EQ(3, bytes->getBuffer()[2]);
    EXPECT_EQ(EshBlipType_png, bytes->getType());
    EXPECT_FALSE(bytes->getMetafileAttributes().hasValue());

    PZ_Image::MetafileAttributes attributes(4096, CsPoint<uint32_t>(640, 480));
    Smart_ptr<PZ_Image> metafile(new PZ_Image(new unsigned char[1]{0}, 1, EshBlipType_emf,
                                              ObjectOrNothing<PZ_Image::MetafileAttributes>(attributes)));
    ASSERT_TRUE(metafile->getMetafileAttributes().hasValue());
    EXPECT_EQ(4096u, metafile->getMetafileAttributes().get()->getUncompressedBytes());
    EXPECT_EQ(CsPoint<uint32_t>(640, 480), metafile->getMetafileAttributes().get()->getDimensions());
}

TEST(StoresTest, FontTable)
{
    PZ_FontTable fonts;
    fonts.AppendFont(fontRecord("Arial"));
    fonts.AppendFont(Smart_ptr<PZ_FontBase>(new EmbeddedFont));
    fonts.AppendFont(fontRecord("Times"));
    fonts.AppendFont(fontRecord("Arial"));
    EXPECT_EQ(4u, fonts.FontCount());
    EXPECT_EQ(0, fonts.GetFontIndex(text("Arial"))); // the first of two
    EXPECT_EQ(2, fonts.GetFontIndex(text("Times")));
    EXPECT_EQ(-1, fonts.GetFontIndex(text("arial"))); // case matters
    EXPECT_EQ("Times", plain(fonts.GetFontName(2)));
    EXPECT_EQ("", plain(fonts.GetFontName(4)));
    EXPECT_EQ(1005, codeOf([&] { fonts.Font(4); }));

    // The writer visits the table in order, by kind.
    struct Names : FontVisitor
    {
        void visit(PZ_FontEntity& font) override { seen.push_back(plain(font.GetFontName())); }
        void visit(PZ_EmbeddedFontInt& font) override { seen.push_back("embedded " + std::to_string(font.GetSize())); }
        std::vector<std::string> seen;
    } names;
    for (uint32_t i = 0; i < fonts.FontCount(); ++i)
        fonts.Font(i)->accept(names);
    EXPECT_EQ((std::vector<std::string>{"Arial", "embedded 2", "Times", "Arial"}), names.seen);

    Smart_ptr<PZ_FontBase> kept = fonts.Font(0);
    fonts.clear();
    EXPECT_EQ(0u, fonts.FontCount());
    EXPECT_EQ("Arial", plain(kept->GetFontName()));
}

TEST(StoresTest, ExternalObjectsAndSounds)
{
    PZ_ExObjList objects;
    objects.SetSeed(4);
    objects.SetNextID(5);
    Smart_ptr<PZ_ExObjWav> loaded = wave(1);
    Smart_ptr<PZ_ExObjWav> added = wave(2);
    objects.AddExObj(loaded, 4);
    objects.AddExObj(added, 5);
    EXPECT_EQ(1u, objects.getLoaded().count(4));
    EXPECT_EQ(1u, objects.getAdded().count(5));
    EXPECT_EQ(added, objects.GetExObj(5));
    EXPECT_EQ(loaded, objects.GetExObj(4));
    EXPECT_FALSE(objects.GetExObj(6));
    EXPECT_EQ(4u, objects.GetLastID());

    PZ_SoundList sounds(objects);
    Smart_ptr<PZ_SoundBase> memory(new TestSound(false));
    sounds.SetSoundFromFile(memory, 1);
    EXPECT_TRUE(sounds.IsSound(4));  // object 4 names sound 1
    EXPECT_FALSE(sounds.IsSound(5)); // object 5 names sound 2, not stored
    EXPECT_FALSE(sounds.IsSound(6)); // no such object
    sounds.SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new TestSound(true)), 1);
    EXPECT_EQ(memory, sounds.GetSound(1)); // the one made in memory stays
    sounds.SetSoundFromFile(Smart_ptr<PZ_SoundBase>(new TestSound(true)), 2);
    EXPECT_TRUE(sounds.IsSound(5));
    Smart_ptr<PZ_Sound> bytes = sounds.GetSound(2)->getSound();
    sounds.DeleteSoundsFromFile();
    EXPECT_FALSE(sounds.GetSound(2));
    EXPECT_EQ(memory, sounds.GetSound(1));
    EXPECT_EQ(9, bytes->getBuffer()[0]);
    memory->addString(text("name"));
    memory->addString(text("id"));
    ASSERT_EQ(2u, memory->getStrings().size());
    EXPECT_EQ("id", plain(memory->getStrings()[1]));

    PZ_Url url(text("shown"), text("https://example.org/"));
    PZ_Url copy(url);
    const PZ_Url& same = copy;
    copy = same;
    EXPECT_EQ("https://example.org/", plain(copy.m_second));
}

}  // namespace stores_test
