#include "formats/officeart/EshAtom.h"
#include "formats/officeart/EshContainer.h"
#include "formats/officeart/EshHeader.h"
#include "formats/officeart/EshMark.h"
#include "formats/officeart/EshRoot.h"
#include "formats/officeart/EshShape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "foundation/base/CsException.h"
#include "foundation/base/tests/ExceptionCode.h"

namespace esh_record_model_test {

namespace {

// A root that counts the child accessors it is asked.
class CountingRoot : public EshRoot
{
public:
    uint16_t getChildType(uint32_t index) const override
    {
        ++calls;
        return EshRoot::getChildType(index);
    }
    mutable int calls = 0;
};

class CountingAtom : public EshAtom
{
public:
    CountingAtom() : EshAtom(0xF00A, 2) {}
    uint32_t getNumChildren() const override
    {
        ++calls;
        return 0;
    }
    uint16_t getChildType(uint32_t) const override
    {
        ++calls;
        throw CsException(1005);
    }
    mutable int calls = 0;
};

} // namespace

// Headers packed by Python's struct split into the same fields and pack back
// to the same bytes.
TEST(EshHeader, SplitsAndPacksHeadersMadeByPython)
{
    std::ifstream in(ZV_SOURCE_DIR "/formats/officeart/tests/data/record_headers.txt");
    std::string line;
    int rows = 0;
    while (std::getline(in, line))
    {
        char hex[17];
        unsigned version, instance, type;
        unsigned long length;
        if (line.empty() || line[0] == '#' ||
            std::sscanf(line.c_str(), "%16s %u %u %u %lu", hex, &version, &instance, &type, &length) != 5)
            continue;
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
        {
            unsigned b;
            std::sscanf(hex + 2 * i, "%2x", &b);
            bytes[i] = static_cast<unsigned char>(b);
        }
        EshHeader header;
        header.readBytes(bytes);
        EXPECT_EQ(header.m_version, version) << line;
        EXPECT_EQ(static_cast<unsigned>(header.m_instance), instance) << line;
        EXPECT_EQ(header.m_recordType, type) << line;
        EXPECT_EQ(static_cast<uint32_t>(header.m_dataLength), length) << line;
        unsigned char packed[8];
        header.writeBytes(packed);
        EXPECT_EQ(std::memcmp(packed, bytes, 8), 0) << line;
        ++rows;
    }
    EXPECT_GT(rows, 40);

    const unsigned char word[8] = {0x12, 0x0F, 0, 0, 0, 0, 0, 0};
    EshHeader header;
    header.readBytes(word);
    EXPECT_EQ(header.m_version, 2);
    EXPECT_EQ(header.m_instance, 0x0F1);
}

TEST(EshHeader, DefaultAndEquality)
{
    EshHeader header(2, 0x0F1, 0xF00A, 8, 100);
    EXPECT_FALSE(header.isDefault());
    EshHeader copy(header);
    EXPECT_EQ(copy, header);
    copy.m_offset = 101;
    EXPECT_NE(copy, header);
    copy.makeDefault();
    EXPECT_TRUE(copy.isDefault());
    EXPECT_EQ(copy, EshHeader());
}

TEST(EshObject, RecordTypeRange)
{
    const struct
    {
        uint16_t type;
        bool escher;
    } cases[] = {{0xEFFF, false}, {0xF000, true}, {0xF122, true}, {0xF123, false}, {1, false}, {0xFFFF, false}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EshObject(c.type).isEscher(), c.escher) << std::hex << c.type;
        EXPECT_EQ(EshAtom(c.type, 0).isEscherRecord(), c.escher) << std::hex << c.type;
    }
}

TEST(EshObject, ChildAccessorsOfObjectsWithoutChildrenThrow1005)
{
    const struct
    {
        const char* what;
        void (*run)();
    } cases[] = {
        {"object type", [] { EshObject(7).getChildType(0); }},
        {"atom version", [] { EshAtom(0xF00A, 2).getChildVersion(0); }},
        {"atom instance", [] { EshAtom(0xF00A, 2).getChildInstance(0); }},
        {"container past end", [] { EshContainer c(0xF004); c.addChild(EshHeader()); c.getChildType(1); }},
        {"container header past end", [] { EshContainer(0xF004).getChildHeader(0); }},
        {"container negative header", [] { EshContainer c(0xF004); c.addChild(EshHeader()); c.getChildHeader(-1); }},
        {"container set type", [] { EshContainer(0xF004).setChildType(0, 0xF00A); }},
        {"root instance", [] { EshRoot r; r.appendChild(0xF00A, 2); r.getChildInstance(0); }},
        {"root type past end", [] { EshRoot r; r.getChildType(0); }},
        {"root header past end", [] { EshRoot r; r.getChildHeader(3); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codeOf(c.run), 1005) << c.what;
    EXPECT_EQ(EshAtom(0xF00A, 2).getChildHeader(0), nullptr);
}

TEST(EshObject, GetChildIndexFindsTypeAndInstance)
{
    EshContainer container(0xF004);
    container.addChild(EshHeader(2, 5, 0xF00A, 8, 0));
    container.addChild(EshHeader(3, 1, 0xF00B, 8, 16));
    container.addChild(EshHeader(2, 6, 0xF00A, 8, 32));

    const struct
    {
        uint32_t start;
        uint16_t type;
        int16_t instance;
        uint32_t index;
    } cases[] = {
        {0, 0xF00A, -1, 0}, {1, 0xF00A, -1, 2}, {3, 0xF00A, -1, EshObject::NoIndex},
        {0, 0xF00A, 6, 2},  {0, 0xF00A, 7, EshObject::NoIndex}, {0, 0xF010, -1, EshObject::NoIndex},
        {0xFFFFFFFF, 0xF00A, -1, EshObject::NoIndex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(container.getChildIndex(c.start, c.type, c.instance), c.index) << c.start << " " << c.instance;

    // Atoms and empty roots answer without asking any child accessor.
    CountingAtom atom;
    EXPECT_EQ(atom.getChildIndex(0, 0xF00A, -1), EshObject::NoIndex);
    EXPECT_EQ(atom.calls, 1); // the count only
    CountingRoot root;
    EXPECT_EQ(root.getChildIndex(0, 0xF00A, -1), EshObject::NoIndex);
    EXPECT_EQ(root.calls, 0);

    // A root has no child instances: a search by instance that meets a
    // matching type throws.
    root.appendChild(0xF00A, 2);
    EXPECT_EQ(root.getChildIndex(0, 0xF00A, -1), 0u);
    EXPECT_THROW(root.getChildIndex(0, 0xF00A, 0), CsException);
}

TEST(EshContainer, AddChildCopiesRecordHeadersAndNamesOtherObjects)
{
    EshContainer container(0xF004);
    EXPECT_EQ(container.getVersion(), 15);
    EXPECT_FALSE(container.isAtom());
    EXPECT_TRUE(container.isContainer());

    EshShape shape;
    container.addChild(shape);
    EshAtom atom(EshHeader(0, 3, 0xF00A, 8, 1234));
    container.addChild(atom);
    EshAtom pptRecord(0x0FBA, 0); // not an OfficeArt record type
    container.addChild(pptRecord);
    EshObject notARecord(0xF00A); // a record type id on an object without a header
    container.addChild(notARecord);

    ASSERT_EQ(container.getNumChildren(), 4u);
    EXPECT_EQ(*container.getChildHeader(0), EshHeader(0, 0, 7, 0, 0));
    EXPECT_EQ(*container.getChildHeader(1), EshHeader(0, 3, 0xF00A, 8, 1234));
    EXPECT_EQ(*container.getChildHeader(2), EshHeader(0, 0, 0x0FBA, 0, 0));
    EXPECT_EQ(*container.getChildHeader(3), EshHeader(0, 0, 0xF00A, 0, 0));

    EXPECT_EQ(container.getHeaderOfType(0xF00A), container.getChildHeader(1));
    EXPECT_EQ(container.getHeaderOfType(0xF00A, 0), container.getChildHeader(3));
    EXPECT_EQ(container.getHeaderOfType(0xF011), nullptr);

    container.setChildType(0, 12);
    EXPECT_EQ(container.getChildType(0), 12);
    container.removeChild(0);
    EXPECT_EQ(container.getNumChildren(), 3u);
    EXPECT_EQ(container.getChildInstance(0), 3);
}

TEST(EshContainer, AssignmentCopiesHeaderAndChildren)
{
    EshContainer source(EshHeader(15, 2, 0xF003, 100, 40));
    source.addChild(EshHeader(2, 1, 0xF00A, 8, 48));
    EshContainer target(0xF004);
    target.addChild(EshHeader(0, 0, 0xF00B, 0, 0));
    target.addChild(EshHeader(0, 0, 0xF00B, 0, 0));

    target = source;
    EXPECT_EQ(target.getType(), 0xF004); // the object type id is not copied
    EXPECT_EQ(target.getHeader(), source.getHeader());
    ASSERT_EQ(target.getNumChildren(), 1u);
    EXPECT_NE(target.getChildHeader(0), source.getChildHeader(0));
    EXPECT_EQ(*target.getChildHeader(0), *source.getChildHeader(0));

    const auto& sameTarget = target;
    target = sameTarget;
    EXPECT_EQ(target.getNumChildren(), 1u);
    target.removeChildren();
    EXPECT_EQ(target.getNumChildren(), 0u);
}

TEST(EshRecord, SetRecordTypeChangesTheHeaderOnly)
{
    EshAtom atom(0xF00A, 2);
    atom.setRecordType(0xF00B);
    atom.setInstance(-1);
    atom.setDataLength(-5);
    EXPECT_EQ(atom.getType(), 0xF00A);
    EXPECT_EQ(atom.getRecordType(), 0xF00B);
    EXPECT_EQ(atom.getInstance(), -1);
    EXPECT_EQ(atom.getDataLength(), -5);
    EXPECT_FALSE(atom.hasUnreadBinaryData());

    EshAtom other(EshHeader(1, 2, 0xF010, 3, 4));
    EXPECT_EQ(other.getType(), 0xF010);
    other = atom;
    EXPECT_EQ(other.getType(), 0xF010);
    EXPECT_EQ(other.getHeader(), atom.getHeader());
}

TEST(EshRoot, ChildListGrowsAndShrinks)
{
    EshRoot root;
    EXPECT_EQ(root.getType(), 1);
    EXPECT_FALSE(root.isAtom());
    for (int i = 0; i < 5; ++i)
        root.appendChild(EshHeader(1, 0, static_cast<uint16_t>(0xF000 + i), 0, 0));
    root.setNumChildren(2);
    ASSERT_EQ(root.getNumChildren(), 2u);
    EXPECT_EQ(root.getChildType(1), 0xF001);

    root.setChildType(4, 0xF00A);
    ASSERT_EQ(root.getNumChildren(), 5u);
    EXPECT_TRUE(root.getChildHeader(2)->isDefault());
    EXPECT_TRUE(root.getChildHeader(3)->isDefault());
    EXPECT_EQ(root.getChildType(4), 0xF00A);

    root.setChildVersion(6, 0x10F); // stored in the 8-bit field
    EXPECT_EQ(root.getNumChildren(), 7u);
    EXPECT_EQ(root.getChildVersion(6), 0x0F);

    root.reserveChildren(3); // already longer: nothing
    EXPECT_EQ(root.getNumChildren(), 7u);
    EXPECT_EQ(root.appendChild(0xF010, 0), 8u);

    EshShape shape;
    root.appendChild(shape);
    EXPECT_EQ(*root.getChildHeader(8), EshHeader(0, 0, 7, 0, 0));
    root.removeChildren();
    EXPECT_EQ(root.getNumChildren(), 0u);
}

TEST(EshMark, CopiesAreDeep)
{
    EshMark mark;
    mark.m_position = 77;
    mark.m_containers.push(EshHeader(15, 0, 0xF002, 100, 8));
    EshMark copy(mark);
    mark.m_containers.top().m_dataLength = 5;
    mark.m_containers.push(EshHeader());
    EXPECT_EQ(copy.m_position, 77u);
    EXPECT_EQ(copy.m_containers.count, 1u);
    EXPECT_EQ(copy.m_containers.top().m_dataLength, 100);
}

}  // namespace esh_record_model_test
