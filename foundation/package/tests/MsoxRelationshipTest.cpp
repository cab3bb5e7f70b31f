#include "foundation/package/MsoxRelationshipList.h"

#include "foundation/base/tests/PythonOutput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace msox_relationship_test {

using ORX::zvstring;
using ORX::OfficeOpenXML::MsoxRelationship;
using ORX::OfficeOpenXML::MsoxRelationshipList;
using ORX::OfficeOpenXML::MsoxRelationshipPtr;

namespace {

zvstring z(const std::string& s)
{
    return zvstring(s.begin(), s.end());
}

std::string a(const zvstring* s)
{
    return s ? std::string(s->begin(), s->end()) : std::string("(null)");
}

// A relationship as the reader makes it: from the id text.
MsoxRelationshipPtr readRel(const std::string& id, const std::string& type = "T",
                            MsoxRelationship::TargetMode_t mode = MsoxRelationship::Internal)
{
    return MsoxRelationshipPtr(
        new MsoxRelationship(new zvstring(z(id)), new zvstring(z(type)), new zvstring(z("t/" + id)), mode));
}

std::vector<std::string> ids(const MsoxRelationshipList& list)
{
    std::vector<std::string> out;
    for (const MsoxRelationshipPtr& r : list)
        out.push_back(a(r->getId()));
    return out;
}

TEST(MsoxRelationship, IdTextAndNumber)
{
    struct Case
    {
        const char* id;
        int32_t number;
        bool canonical;
    } cases[] = {
        {"rId0", 0, true},
        {"rId12", 12, true},
        {"rId-3", -3, true},
        {"rId2147483647", INT32_MAX, true},
        {"rId-2147483648", INT32_MIN, true},
        {"rId7a", 7, false},       // int prefix only
        {"xyz5", 5, false},        // the first three units are skipped whatever they are
        {"img3", 3, false},
        {"rId03", 3, false},
        {"rId+5", 5, false},
        {"rId", 0, false},
        {"x", 0, false},           // shorter than the prefix
        {"", 0, false},
        {"rIdx", 0, false},
        {"rId99999999999", 0, false},  // out of int range: no number
    };
    for (const Case& c : cases)
    {
        MsoxRelationshipPtr r = readRel(c.id);
        EXPECT_EQ(c.number, r->getNumber()) << c.id;
        EXPECT_EQ(c.canonical, r->hasCanonicalId()) << c.id;
        EXPECT_EQ(c.id, a(r->getId()));
    }

    const int32_t numbers[] = {0, 12, -3, INT32_MIN, INT32_MAX};
    const char* texts[] = {"rId0", "rId12", "rId-3", "rId-2147483648", "rId2147483647"};
    for (int i = 0; i < 5; ++i)
    {
        MsoxRelationship r(numbers[i], new zvstring(z("T")), new zvstring(z("t")), MsoxRelationship::External);
        EXPECT_EQ(texts[i], a(r.getId()));
        EXPECT_TRUE(r.hasCanonicalId());
        EXPECT_EQ(MsoxRelationship::External, r.getTargetMode());
    }
}

TEST(MsoxRelationshipList, CopiesShareRelationships)
{
    MsoxRelationshipList list;
    list.AddRelationship(readRel("rId1"));
    EXPECT_EQ(1, list.begin()->get()->refCount());
    {
        MsoxRelationshipList copy(list);
        MsoxRelationshipList assigned;
        assigned = list;
        EXPECT_EQ(3, list.begin()->get()->refCount());
        EXPECT_EQ(list.begin()->get(), copy.begin()->get());
        EXPECT_EQ(2, copy.previewNextID());
        EXPECT_EQ(2, assigned.previewNextID());
    }
    EXPECT_EQ(1, list.begin()->get()->refCount());
}

// The numbering example: read rId1..rId3, delete rId2, then the type of rId1.
TEST(MsoxRelationshipList, NumberingSequence)
{
    MsoxRelationshipList list;
    EXPECT_EQ(0, list.previewNextID());

    enum Op { Read, DelId, DelType, Add, Preview, Clear };
    struct Step
    {
        Op op;
        const char* arg;
        const char* expect;  // id returned, or preview number as text
    } steps[] = {
        {Add, "N", "rId0"},  {Add, "N", "rId1"},  {Clear, "", ""},       {Preview, "", "0"},
        {Read, "rId1", ""},  {Read, "rId2", ""},  {Read, "rId3", ""},    {Preview, "", "4"},
        {DelId, "rId2", ""}, {DelType, "T-rId1", ""}, {Preview, "", "2"},
        {Add, "N", "rId2"},  {Preview, "", "1"},  {Add, "N", "rId1"},    {Add, "N", "rId4"},
        {Add, "N", "rId5"},
        // A read number at or above the counter raises it; below or negative does not.
        {Read, "rId7", ""},  {Preview, "", "8"},  {Read, "rId2", ""},    {Read, "rId-4", ""},
        {Preview, "", "8"},  {Clear, "", ""},     {Add, "N", "rId0"},
    };
    for (const Step& s : steps)
    {
        switch (s.op)
        {
        case Read:
            list.AddRelationship(readRel(s.arg, std::string("T-") + s.arg));
            break;
        case DelId:
            EXPECT_TRUE(list.deleteById(z(s.arg))) << s.arg;
            break;
        case DelType:
            EXPECT_TRUE(list.deleteByType(z(s.arg))) << s.arg;
            break;
        case Add:
        {
            zvstring* id = list.AddRelationship(z(s.arg), z("target"));
            EXPECT_EQ(s.expect, a(id));
            EXPECT_EQ(MsoxRelationship::Internal, std::prev(list.end())->get()->getTargetMode());
            break;
        }
        case Preview:
            EXPECT_EQ(s.expect, std::to_string(list.previewNextID()));
            break;
        case Clear:
            list.clear();
            EXPECT_TRUE(list.empty());
            break;
        }
    }
}

TEST(MsoxRelationshipList, LookupsAndDeletionsTakeFirstMatch)
{
    MsoxRelationshipList list;
    list.AddRelationship(readRel("rId1", "A"));
    list.AddRelationship(readRel("rId2", "B", MsoxRelationship::External));
    list.AddRelationship(readRel("rId3", "A"));
    list.AddRelationship(readRel("rId4", "A"));
    list.AddRelationship(readRel("rId5", "C"));
    list.AddRelationship(readRel("rId6", "A"));  // last of the list

    EXPECT_EQ("rId1", a(list.getRelIdFromType(z("A"))));
    EXPECT_EQ("t/rId1", a(list.getTargetFromType(z("A"))));
    EXPECT_EQ("t/rId2", a(list.getTargetFromId(z("rId2"))));
    EXPECT_EQ(MsoxRelationship::External, std::next(list.begin())->get()->getTargetMode());
    // Exact comparison: case and spelling matter.
    EXPECT_EQ(nullptr, list.getRelIdFromType(z("a")));
    EXPECT_EQ(nullptr, list.getTargetFromId(z("RID2")));
    EXPECT_FALSE(list.deleteByType(z("a")));
    EXPECT_FALSE(list.deleteById(z("rid1")));
    EXPECT_EQ(0, list.deleteAllByType(z("c")));

    EXPECT_TRUE(list.deleteByType(z("A")));
    EXPECT_EQ((std::vector<std::string>{"rId2", "rId3", "rId4", "rId5", "rId6"}), ids(list));
    // Adjacent and last relationships of the type each go exactly once.
    EXPECT_EQ(3, list.deleteAllByType(z("A")));
    EXPECT_EQ((std::vector<std::string>{"rId2", "rId5"}), ids(list));
    EXPECT_EQ(0, list.deleteAllByType(z("A")));
    EXPECT_EQ(2u, list.size());
    // Freed numbers come back in removal order, then the counter.
    const char* expected[] = {"rId1", "rId3", "rId4", "rId6", "rId7"};
    for (const char* e : expected)
        EXPECT_EQ(e, a(list.AddRelationship(z("N"), z("n"))));
}

// Ids named by a part but missing from the list are reserved: no new
// relationship takes them, whether they lie above the counter, below it, in
// the queue of freed numbers or at the int maximum; ids that are not
// canonical or that the list has are ignored.
TEST(MsoxRelationshipList, ReservedIdsAreNotHandedOut)
{
    MsoxRelationshipList list;
    list.AddRelationship(readRel("rId1"));
    list.AddRelationship(readRel("rId2"));
    list.AddRelationship(readRel("rId3", "F"));
    EXPECT_TRUE(list.deleteByType(z("F")));  // 3 queued
    for (const char* id : {"rId3", "rId5", "rId2", "img7", "rId08", "rId"})
        list.reserveId(z(id));
    EXPECT_EQ(6, list.previewNextID());
    const char* expected[] = {"rId6", "rId7", "rId8"};
    for (const char* e : expected)
        EXPECT_EQ(e, a(list.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ((std::vector<std::string>{"rId1", "rId2", "rId6", "rId7", "rId8"}), ids(list));

    // At the int maximum the smallest number neither used nor reserved.
    MsoxRelationshipList high;
    high.AddRelationship(readRel("rId1"));
    high.reserveId(z("rId0"));
    high.reserveId(z("rId2"));
    high.reserveId(z("rId2147483647"));
    EXPECT_EQ("rId3", a(high.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ("rId4", a(high.AddRelationship(z("N"), z("n"))));

    // Emptied, the list reserves nothing.
    list.clear();
    EXPECT_EQ("rId0", a(list.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ("rId1", a(list.AddRelationship(z("N"), z("n"))));
}

// Ids the numbering cannot use, ids at the ends of the int range and an id
// present twice, followed by many new relationships: no id is ever repeated.
// The ids are dumped and checked by Python as well.
TEST(MsoxRelationshipList, MalformedIdsNeverGiveDuplicates)
{
    MsoxRelationshipList list;
    const char* read[] = {"rId2147483647", "rId-2147483648", "rId", "x", "rId99999999999",
                          "rId03", "img3", "rId5", "rId5"};
    for (const char* id : read)
        list.AddRelationship(readRel(id));
    // The counter stops at the int maximum instead of wrapping; from there the
    // smallest free number is handed out.
    EXPECT_EQ(0, list.previewNextID());
    for (int i = 0; i < 1000; ++i)
    {
        int32_t preview = list.previewNextID();
        zvstring* id = list.AddRelationship(z("N"), z("n"));
        EXPECT_EQ("rId" + std::to_string(preview), a(id));
    }
    // Deleting "rId03" and "img3" frees nothing; deleting both rId5 queues 5
    // twice, but it is handed out once only while "rId5" exists.
    EXPECT_TRUE(list.deleteById(z("rId03")));
    EXPECT_TRUE(list.deleteById(z("img3")));
    EXPECT_TRUE(list.deleteById(z("rId5")));
    EXPECT_EQ(1001, list.previewNextID());  // 5 is still in use; 0..1000 but 5 are taken
    EXPECT_TRUE(list.deleteById(z("rId5")));
    EXPECT_EQ(5, list.previewNextID());
    EXPECT_EQ("rId5", a(list.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ("rId1001", a(list.AddRelationship(z("N"), z("n"))));
    for (int i = 0; i < 998; ++i)
        list.AddRelationship(z("N"), z("n"));

    // Counting up to the maximum by hand-outs ends the same way.
    MsoxRelationshipList high;
    high.AddRelationship(readRel("rId2147483645"));
    EXPECT_EQ("rId2147483646", a(high.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ("rId0", a(high.AddRelationship(z("N"), z("n"))));
    EXPECT_EQ("rId1", a(high.AddRelationship(z("N"), z("n"))));

    std::string path = std::string(ZV_BINARY_DIR) + "/relationship_ids.txt";
    {
        std::ofstream out(path);
        for (const MsoxRelationshipList* l : {&list, &high})
        {
            for (const std::string& id : ids(*l))
                out << id << "\n";
            out << "--\n";
        }
    }
    PythonOutput py = runPythonScript("foundation/package/tests/check_unique_ids.py", path);
    EXPECT_EQ(0, py.status) << py.out;
    EXPECT_EQ("lists 2 ids 2009 unique\n", py.out);
}

} // namespace

}  // namespace msox_relationship_test
