// zelvane ppt-records over LibreOffice .ppt files (their slides' animation
// trees in their tags' data included), checked against an independent Python
// walker, and over damaged and foreign files.
#include "tools/zelvane/tests/RunHost.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <unistd.h>

namespace ppt_records_test {

namespace {

// Drives the ppt-records verb through its plain, --classes, --clone, --parse and --rewrite
// listings. Each line starts with offset, type, instance, version and body length, indented by
// depth, and the options add their columns after these. The tests lean on that shared prefix: they
// walk two or three listings line by line, against a Python walker or against each other. Damaged
// files are left to Python scripts that get the host program's path and a scratch directory and
// report through their exit status.
const std::string kTests = ZV_SOURCE_DIR "/formats/powerpoint/tests/";
const std::string kOfficeArtData = ZV_SOURCE_DIR "/formats/officeart/tests/data/";

} // namespace

TEST(PptRecordsVerb, ListingsAgreeWithAnIndependentWalker)
{
    // The files cover plain drawings, nested groups and two special storage layouts. An ASSERT
    // that fails ends the test at that file, so later files are not reached.
    for (const std::string& path :
         {kOfficeArtData + "drawing.ppt", kOfficeArtData + "groups.ppt", kOfficeArtData + "shape_samples.ppt",
          kTests + "data/records.ppt", kTests + "data/reader/dual95.ppt", kTests + "data/reader/opaque0428.ppt"})
    {
        const HostResult ours = runHost({"ppt-records", path});
        ASSERT_EQ(ours.status, 0) << path << ": " << ours.err;
        // The plain listing already descends into the tags' data, so the walker needs --tag-data
        // to print the same lines.
        const HostResult theirs = runProgram(ZV_PYTHON, {kTests + "walk_ppt_records.py", path, "--tag-data"});
        ASSERT_EQ(theirs.status, 0) << path << ": " << theirs.err;
        // The full text is compared, so offsets, indentation and order of the records must all
        // agree, not just the set of records.
        EXPECT_EQ(ours.out, theirs.out) << path;
    }
    // The document container first, its document atom directly inside.
    const std::string records = runHost({"ppt-records", kTests + "data/records.ppt"}).out;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Version 15 marks a container.
    EXPECT_EQ(records.rfind("0 0x03E8 0 15 ", 0), 0u);
    // Two spaces of indentation put the atom one level down, and offset 8 is the first byte after
    // the container's 8-byte header. The 40 is the length of its body.
    EXPECT_NE(records.find("\n  8 0x03E9 0 1 40\n"), std::string::npos);
    // The document stream the reader reads: the one in PP97_DUALSTORAGE, not
    // the root's of another layout; a round-trip copy stored as a container
    // is one record.
    EXPECT_EQ(runHost({"ppt-records", kTests + "data/reader/dual95.ppt"}).out,
              runHost({"ppt-records", kTests + "data/reader/dual.ppt"}).out);
    // The numbers show that the container was not entered: its 8-byte header and 48-byte body end
    // at 56, and the next line is a record at offset 56 with no indentation.
    EXPECT_EQ(runHost({"ppt-records", kTests + "data/reader/opaque0428.ppt"}).out.rfind("0 0x0428 0 15 48\n56 0x1772 ", 0),
              0u);
}

TEST(PptRecordsVerb, DamagedAndForeignFilesEndWithOneLine)
{
    // The process id keeps test runs that go on at the same time out of each other's directory.
    const std::string work = ::testing::TempDir() + "zv-ppt-records-" + std::to_string(getpid());
    // The script writes into this directory, so the test stops here if it can't be made. With -p
    // an existing directory is no error.
    ASSERT_EQ(runProgram("/bin/mkdir", {"-p", work}).status, 0);
    const HostResult damaged = runProgram(ZV_PYTHON, {kTests + "check_damaged_ppt_records.py", hostProgram(),
                                                      kTests + "data/records.ppt", work});
    // EXPECT rather than ASSERT, so that the directory is removed below even when the script
    // reports a failure.
    EXPECT_EQ(damaged.status, 0) << damaged.out << damaged.err;
    runProgram("/bin/rm", {"-rf", work});

    // A spreadsheet is a well-formed compound file, so it gets past the container check and fails
    // only on the stream's name. The message is compared whole, and standard output must stay
    // empty.
    const std::string xls = kOfficeArtData + "picture.xls";
    const HostResult foreign = runHost({"ppt-records", xls});
    EXPECT_EQ(foreign.status, 2);
    EXPECT_EQ(foreign.err, "zelvane: " + xls + ": no PowerPoint Document stream\n");
    EXPECT_EQ(foreign.out, "");

    // The walker's own source serves as a file that is no compound file at all. Only the start of
    // the message is fixed, as more detail may follow it.
    const std::string text = kTests + "walk_ppt_records.py";
    const HostResult notCompound = runHost({"ppt-records", text});
    EXPECT_EQ(notCompound.status, 2);
    EXPECT_EQ(notCompound.err.rfind("zelvane: " + text + ": bad compound file", 0), 0u) << notCompound.err;
}

TEST(PptRecordsVerb, ClassesAndClonesFollowTheRecordTypeTable)
{
    // The record-type table keyed by the [MS-PPT] name of each type: the
    // walker names the types from its own map.
    const std::map<std::string, std::string> byName = {
        {"RT_DocumentAtom", "PptDocumentAtom"},
        {"RT_SlideAtom", "PptSlideAtom"},
        {"RT_NotesAtom", "PptNotesAtom"},
        {"RT_SlidePersistAtom", "PptSlidePersistAtom"},
        {"RT_SlideShowSlideInfoAtom", "PptSSSlideInfoAtom"},
        {"RT_GuideAtom", "PptGuideAtom"},
        {"RT_ViewInfoAtom", "PptViewInfoAtom"},
        {"RT_SlideViewInfoAtom", "PptSlideViewInfoAtom"},
        {"RT_VbaInfoAtom", "PptVBAInfoAtom"},
        {"RT_SlideShowDocInfoAtom", "PptSSDocInfoAtom"},
        {"RT_DocRoutingSlipAtom", "PptDocRoutingSlip"},
        {"RT_ExternalObjectListAtom", "PptExObjListAtom"},
        {"RT_GridSpacing10Atom", "PptBPTUnknownAtomTempl<1037, 8>"},
        {"RT_NamedShowSlidesAtom", "PptNamedShowSlidesAtom"},
        {"RT_NormalViewSetInfo9Atom", "PptViewSettingsAtom"},
        {"RT_SoundCollectionAtom", "PptSoundCollAtom"},
        {"RT_SoundDataBlob", "PptSoundDataAtom"},
        {"RT_BookmarkSeedAtom", "PptBookmarkSeedAtom"},
        {"RT_ColorSchemeAtom", "PptColorSchemeAtom"},
        {"RT_BlipEntity9Atom", "PptBinaryTagBlipAtom"},
        {"RT_ExternalObjectRefAtom", "PptExObjRefAtom"},
        {"RT_PlaceholderAtom", "PptOEPlaceholderAtom"},
        {"RT_ShapeAtom", "PptOEShapeAtom"},
        {"RT_OutlineTextRefAtom", "PptOutlineTextRefAtom"},
        {"RT_TextHeaderAtom", "PptTextHeaderAtom"},
        {"RT_TextCharsAtom", "PptTextCharsAtom"},
        {"RT_StyleTextPropAtom", "PptStyleTextPropertyAtom"},
        {"RT_MasterTextPropAtom", "PptBaseTextPropertyAtom"},
        {"RT_TextMasterStyleAtom", "PptTxMasterStyleAtom"},
        {"RT_TextCharFormatExceptionAtom", "PptTxCFStyleAtom"},
        {"RT_TextParagraphFormatExceptionAtom", "PptTxPFStyleAtom"},
        {"RT_TextRulerAtom", "PptTextRulerAtom"},
        {"RT_TextBookmarkAtom", "PptTextBookmarkAtom"},
        {"RT_TextBytesAtom", "PptTextBytesAtom"},
        {"RT_TextSpecialInfoDefaultAtom", "PptTxSIStyleAtom"},
        {"RT_TextSpecialInfoAtom", "PptTextSpecInfoAtom"},
        {"RT_StyleTextProp9Atom", "PptTxBulletStyleAtom"},
        {"RT_TextMasterStyle9Atom", "PptMasterBulletStyleAtom"},
        {"RT_OutlineTextPropsHeader9Atom", "PptOutlineBulletAtom"},
        {"RT_StyleTextProp10Atom", "PptBPT4017Atom"},
        {"RT_FontEntityAtom", "PptFontEntityAtom"},
        {"RT_FontEmbedDataBlob", "PptFontEmbedDataAtom"},
        {"RT_CString", "PptCString"},
        {"RT_ExternalOleObjectAtom", "PptExOleObjAtom"},
        {"RT_ExternalOleEmbedAtom", "PptExEmbedAtom"},
        {"RT_BookmarkEntityAtom", "PptBookmarkEntityAtom"},
        {"RT_ExternalOleLinkAtom", "PptExLinkAtom"},
        {"RT_KinsokuAtom", "PptSrKinsokuAtom"},
        {"RT_ExternalHyperlinkAtom", "PptExHyperlinkAtom"},
        {"RT_SlideNumberMetaCharAtom", "PptSlideNumberMCAtom"},
        {"RT_HeadersFootersAtom", "PptHeadersFootersAtom"},
        {"RT_TextInteractiveInfoAtom", "PptTxInteracInfoAtom"},
        {"RT_RecolorInfoAtom", "PptRecolorInfoAtom"},
        {"RT_AnimationInfoAtom", "PptAnimationInfoAtom"},
        {"RT_InteractiveInfoAtom", "PptInteractiveInfoAtom"},
        {"RT_UserEditAtom", "PptUserEditAtom"},
        {"RT_CurrentUserAtom", "PptCurrentUserAtom"},
        {"RT_DateTimeMetaCharAtom", "PptDateTimeMCAtom"},
        {"RT_GenericDateMetaCharAtom", "PptGenericDateMCAtom"},
        {"RT_HeaderMetaCharAtom", "PptHeaderMCAtom"},
        {"RT_FooterMetaCharAtom", "PptFooterMCAtom"},
        {"RT_ExternalOleControlAtom", "PptExControlAtom"},
        {"RT_ExternalMediaAtom", "PptExMediaAtom"},
        {"RT_ExternalOleObjectStg", "PptExOleObjStg"},
        {"RT_ExternalCdAudioAtom", "PptExCDAudioAtom"},
        {"RT_ExternalWavAudioEmbeddedAtom", "PptExWaveAudioEmbeddedAtom"},
        {"RT_RtfDateTimeMetaCharAtom", "PptRTFDateTimeMCAtom"},
        {"RT_ExternalHyperlinkFlagsAtom", "PptExHyperlinkExtraAtom"},
        {"RT_PrintOptionsAtom", "PptPrintOptions"},
        {"RT_PersistDirectoryAtom", "PptPersistPtrIncrAtom"},
        {"RT_EnvelopeData9Atom", "PptBPTMsoEnvelopeAtom"},
        {"RT_VisualShapeAtom", "PptBPTAnimTargetElementAtom"},
        {"RT_HashCodeAtom", "PptBPTAnimAtom"},
        {"RT_VisualPageAtom", "PptBPTUnknownAtomTempl<11009, 4>"},
        {"RT_BuildAtom", "PptBPTAnimDeliveryDescriptorAtom"},
        {"RT_ChartBuildAtom", "PptBPTAnimChartOptionsAtom"},
        {"RT_ParaBuildAtom", "PptBPTAnimTextOptionsAtom"},
        {"RT_Comment10Atom", "PptCommentAtom"},
        {"RT_CommentIndex10Atom", "PptBPTUnknownAtomTempl<12005, 8>"},
        {"RT_LinkedShape10Atom", "PptBPTUnknownAtomTempl<12006, 8>"},
        {"RT_LinkedSlide10Atom", "PptBPTUnknownAtomTempl<12007, 8>"},
        {"RT_SlideFlags10Atom", "PptBPTUnknownAtomTempl<12010, 4>"},
        {"RT_SlideTime10Atom", "PptBPTUnknownAtomTempl<12011, 8>"},
        {"RT_DocToolbarStates10Atom", "PptReviewAtom"},
        {"RT_TimeNode", "PptBPTAnimHeaderAtom"},
        {"RT_TimeCondition", "PptBPTUnknownAnimAtomTempl<61736, 4>"},
        {"RT_TimeModifier", "PptBPTAnim61737Atom"},
        {"RT_TimeBehavior", "PptBPTAnimTargetAtom"},
        {"RT_TimeAnimateBehavior", "PptBPTAnimAttributeAnimationAtom"},
        {"RT_TimeColorBehavior", "PptBPTAnimColorAtom"},
        {"RT_TimeEffectBehavior", "PptBPTAnimFilterAtom"},
        {"RT_TimeMotionBehavior", "PptBPTAnimPathAtom"},
        {"RT_TimeRotationBehavior", "PptBPTAnimRotationAtom"},
        {"RT_TimeScaleBehavior", "PptBPTAnimScaleAtom"},
        {"RT_TimeSetBehavior", "PptBPTAnimSetAttributeAtom"},
        {"RT_TimeCommandBehavior", "PptBPTUnknownAnimAtomTempl<61755, 2>"},
        {"RT_TimeIterateData", "PptBPTUnknownAnimAtomTempl<61760, 5>"},
        {"RT_TimeSequenceData", "PptBPTUnknownAnimAtomTempl<61761, 5>"},
        {"RT_TimeVariant", "PptBPTAnimVariantAtom"},
        {"RT_TimeAnimationValue", "PptBPTAnimKeyframeAtom"},
    };
    // Each file is listed three ways, and the three listings are read in step, one record per
    // line: the walker's names, the verb's classes and its clone outcomes.
    for (const std::string& path : {kOfficeArtData + "drawing.ppt", kOfficeArtData + "groups.ppt",
                                    kOfficeArtData + "shape_samples.ppt", kTests + "data/records.ppt",
                                    kTests + "data/factory.ppt"})
    {
        const HostResult named = runProgram(ZV_PYTHON, {kTests + "walk_ppt_records.py", path, "--names", "--tag-data"});
        ASSERT_EQ(named.status, 0) << path << ": " << named.err;
        const HostResult classes = runHost({"ppt-records", path, "--classes"});
        const HostResult clones = runHost({"ppt-records", path, "--clone"});
        ASSERT_EQ(classes.status, 0) << path << ": " << classes.err;
        ASSERT_EQ(clones.status, 0) << path << ": " << clones.err;
        std::istringstream theirs(named.out), ours(classes.out), cloned(clones.out);
        std::string their, our, clone;
        size_t lines = 0;
        while (std::getline(theirs, their))
        {
            // A listing that ends early must stop the test, since each later check assumes that
            // the three lines describe the same record.
            ASSERT_TRUE(std::getline(ours, our)) << path;
            ASSERT_TRUE(std::getline(cloned, clone)) << path;
            ++lines;
            // The same tree: the five columns before the name or class (a
            // template class holds a space).
            const auto fiveColumns = [](const std::string& line) {
                // Finds the end of the fifth column from the left, because the class can't be cut
                // off at the last space. For "  8 0x03E9 0 1 40 PptDocumentAtom" the search starts
                // at 2 and stops after 3, 10, 12, 14 and 17, so the prefix is the first 17
                // characters and the class starts at 18.
                size_t at = line.find_first_not_of(' ');
                for (int i = 0; i < 5 && at != std::string::npos; ++i)
                    at = line.find(' ', line.find_first_not_of(' ', at));
                return at;
            };
            const size_t theirEnd = fiveColumns(their), ourEnd = fiveColumns(our);
            // The prefix keeps its leading spaces, so this compares the record's depth as well as
            // its numbers.
            ASSERT_EQ(our.substr(0, ourEnd), their.substr(0, theirEnd)) << path;
            // The clone listing must repeat the class line in full before its outcome, so a record
            // can't change its class between the two runs.
            EXPECT_EQ(clone.rfind(our + " clone-", 0), 0u) << clone;
            const std::string name = their.substr(theirEnd + 1), cls = our.substr(ourEnd + 1);
            std::istringstream fields(their);
            std::string offset, typeText;
            unsigned instance, version;
            // The offset is read only to get past it. The type stays text at first because it is
            // printed in hexadecimal; stoul with base 16 accepts the 0x in front.
            fields >> offset >> typeText >> instance >> version;
            const unsigned type = std::stoul(typeText, nullptr, 16);
            // This has to be tested before the version, because OfficeArt containers also carry
            // version 15 and would otherwise be expected to be PptContainer. The range ends at
            // 0xF122, so the animation types, such as 61736 (0xF128), still go through the name
            // table.
            const bool officeArt = type >= 0xF000 && type <= 0xF122;
            // The order of the cases matters, the first that fits decides: OfficeArt by range,
            // containers by version, then the table by name. A type without a name must merely not
            // be a plain container, and a named type that the table lacks must be the generic
            // PptAtom. A new class of its own therefore needs an entry in the table.
            if (officeArt)
                EXPECT_TRUE(cls.rfind("Esh", 0) == 0 || cls.rfind("PptEsh", 0) == 0 || cls == "-") << our;
            else if (version == 15 && type != 0x36B3)
                EXPECT_EQ(cls, type == 0x2EE0 ? "PptCommentContainer" : "PptContainer") << our;
            else if (byName.count(name))
                EXPECT_EQ(cls, byName.at(name)) << our << " " << name;
            else if (name == "-")
                EXPECT_NE(cls, "PptContainer") << our;
            else
                EXPECT_EQ(cls, "PptAtom") << our << " " << name;
            // Types expected to refuse cloning with code 1009: the whole OfficeArt range and four
            // single types.
            const bool refuses = officeArt || type == 0x1772 || type == 0x0406 || type == 0x07F9 || type == 0x0FF6;
            // The outcome holds no space, so here the last space is a reliable cut even after a
            // template class.
            const std::string outcome = clone.substr(clone.rfind(' ') + 1);
            // A record without a class has nothing to clone. It is settled before the check for
            // 1009, because an OfficeArt type may lack a class too and would then be expected to
            // refuse.
            if (cls == "-")
            {
                EXPECT_EQ(outcome, "clone-none") << clone;
                continue;
            }
            // Holds both ways: a listed type that clones fails, and so does another type that
            // refuses.
            EXPECT_EQ(outcome == "clone-1009", refuses) << clone;
            if (!refuses) {
                // The generic classes report clone-atom, the classes with fields of their own
                // clone-ok.
                EXPECT_EQ(outcome, cls == "PptAtom" || cls == "PptContainer" || cls == "PptCommentContainer"
                                       ? "clone-atom"
                                       : "clone-ok")
                    << clone;
            }
        }
        // The loop ends with the walker's last line, so one more read shows whether the class
        // listing has records that the walker did not see.
        EXPECT_FALSE(std::getline(ours, our)) << path;
        // An empty walker listing would skip the loop and all its checks.
        EXPECT_GT(lines, 0u);
    }
}

TEST(PptRecordsVerb, ParseReadsEveryRecordAndShowsTexts)
{
    for (const std::string& path : {kOfficeArtData + "drawing.ppt", kTests + "data/records.ppt",
                                    kTests + "data/factory.ppt", kTests + "data/text.ppt"})
    {
        // The class listing is the yardstick here: the same file is read with and without parsing,
        // and the lines must differ only in what --parse adds.
        const HostResult classes = runHost({"ppt-records", path, "--classes"});
        const HostResult parsed = runHost({"ppt-records", path, "--parse"});
        ASSERT_EQ(parsed.status, 0) << path << ": " << parsed.err;
        // The --classes listing, each line with " parsed" and, for texts,
        // the text.
        std::istringstream listed(classes.out), read(parsed.out);
        std::string line, withParse;
        size_t lines = 0;
        while (std::getline(listed, line))
        {
            ASSERT_TRUE(std::getline(read, withParse)) << path;
            EXPECT_EQ(withParse.rfind(line + " parsed", 0), 0u) << withParse;
            // The space in front makes the class name match from its first letter, so a longer
            // name that merely ends in one of these does not count as text.
            const bool text = line.find(" PptTextCharsAtom") != std::string::npos ||
                              line.find(" PptCString") != std::string::npos ||
                              line.find(" PptTextBytesAtom") != std::string::npos;
            // The 7 is the length of " parsed". A line without text is exactly that much longer
            // than its class line, and a text record must add something more, even if its text is
            // empty.
            EXPECT_EQ(withParse.size() > line.size() + 7, text) << withParse;
            ++lines;
        }
        EXPECT_FALSE(std::getline(read, withParse));
        // Guards against a listing that is empty or breaks off early, which the loop alone would
        // let pass.
        EXPECT_GT(lines, 100u);
    }
    // UTF-16 text in UTF-8, the paragraph mark escaped.
    const std::string text = runHost({"ppt-records", kTests + "data/text.ppt", "--parse"}).out;
    // The doubled backslash stands for the two characters \r in the output, so the paragraph mark
    // does not break the one line per record that the other checks count on. The closing quote and
    // newline make sure that nothing follows the text.
    EXPECT_NE(text.find(" PptTextCharsAtom parsed \"Gr\u00FC\u00DFe aus Z\u00FCrich: caf\u00E9, d\u00E9j\u00E0 vu, 5 "
                        "\u20AC pro St\u00FCck\\rSecond paragraph of slide 1\"\n"),
              std::string::npos);
    EXPECT_NE(text.find(" PptCString parsed \"Odd slides\"\n"), std::string::npos);
}

TEST(PptRecordsVerb, DamagedBodiesEndCleanly)
{
    // The directory's name differs from the one in the test of damaged files, as both tests may
    // run in one process and so have the same id.
    const std::string work = ::testing::TempDir() + "zv-ppt-bodies-" + std::to_string(getpid());
    ASSERT_EQ(runProgram("/bin/mkdir", {"-p", work}).status, 0);
    const HostResult damaged = runProgram(ZV_PYTHON, {kTests + "check_damaged_ppt_bodies.py", hostProgram(),
                                                      kTests + "data/text.ppt", work});
    // As above, a failure is only noted here so that the clean-up still runs.
    EXPECT_EQ(damaged.status, 0) << damaged.out << damaged.err;
    runProgram("/bin/rm", {"-rf", work});
}

TEST(PptRecordsVerb, RewriteGivesEveryBodyBackButTheNormalForms)
{
    // An independent decoder of the changed bodies: same field values, and
    // the writer's normal forms in the fields set apart.
    const HostResult check = runProgram(
            ZV_PYTHON, {kTests + "check_rewritten_bodies.py", hostProgram(), kTests + "data/records.ppt",
                        kTests + "data/factory.ppt", kTests + "data/text.ppt", kTests + "data/animations.ppt",
                        kOfficeArtData + "drawing.ppt", kOfficeArtData + "groups.ppt",
                        kOfficeArtData + "shape_samples.ppt"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    // Every atom's line ends in its verdict, containers keep their class.
    const HostResult ours = runHost({"ppt-records", kTests + "data/records.ppt", "--rewrite"});
    ASSERT_EQ(ours.status, 0) << ours.err;
    // The newline and two spaces in front fix the record's depth, and the newline behind makes
    // "same" the whole verdict.
    EXPECT_NE(ours.out.find("\n  8 0x03E9 0 1 40 PptDocumentAtom same\n"), std::string::npos);
    // The adjacent literals join into one run of 16 hexadecimal digits, two for each of the 8
    // bytes that the length column gives.
    EXPECT_NE(ours.out.find(" 0x03F1 0 1 8 PptNotesAtom changed 4 00010000" "0700" "0000\n"), std::string::npos);
    EXPECT_NE(ours.out.find(" PptTextCharsAtom same\n"), std::string::npos);
    EXPECT_EQ(ours.out.rfind("0 0x03E8 0 15 ", 0), 0u);
    // No record of this file may come back longer or shorter; a changed body has to keep its
    // length.
    EXPECT_EQ(ours.out.find(" grown"), std::string::npos);
    EXPECT_EQ(ours.out.find(" shrunk"), std::string::npos);

    // Client anchors of 12 and 20 bytes come back whole (they were written
    // as 8 zero bytes).
    const HostResult anchors =
            runHost({"ppt-records", ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/anchors.ppt", "--rewrite"});
    ASSERT_EQ(anchors.status, 0) << anchors.err;
    // The fifth column tells the two kinds of anchor apart, 12 and 20 bytes. Both must be found,
    // so keeping one size intact is not enough.
    EXPECT_NE(anchors.out.find(" 0xF010 0 0 12 PptEshClientAnchor same\n"), std::string::npos) << anchors.out;
    EXPECT_NE(anchors.out.find(" 0xF010 0 0 20 PptEshClientAnchor same\n"), std::string::npos) << anchors.out;
    EXPECT_EQ(anchors.out.find(" shrunk"), std::string::npos);

    // Bytes after Mac styles that are no style come back (they were
    // dropped).
    const HostResult mac =
            runHost({"ppt-records", ZV_SOURCE_DIR "/engines/presentation/ppt/tests/data/macrest.ppt", "--rewrite"});
    ASSERT_EQ(mac.status, 0) << mac.err;
    // Each of the three style records has its own type and length, and each is looked for
    // separately, so their order in the file does not matter and a failure names the line that is
    // absent.
    for (const char* line : {" 0x101C 0 0 132 PptBPTMacDefaultCharStyleAtom same\n",
                             " 0x101A 0 0 138 PptBPTMacMasterCharStyleAtom same\n",
                             " 0x1019 0 0 131 PptBPTMacCharStyleAtom same\n"})
        EXPECT_NE(mac.out.find(line), std::string::npos) << line;
}

}  // namespace ppt_records_test
