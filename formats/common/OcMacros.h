#pragma once
// A macro project held as a tree of storages and streams (names, kinds,
// order and bytes only) from reading a document until writing it again.
#include "formats/storage/OcBinaryData.h"
#include "foundation/base/ChAutoPointable.h"
#include "foundation/base/CsString.h"
#include "foundation/containers/ChVector.h"

class OcMacros : public ChAutoPointable
{
public:
    class OcStorageOrStream : public ChAutoPointable
    {
    public:
        OcStorageOrStream() {}
        ~OcStorageOrStream() override;
        // 0 for a storage, 1 for a stream.
        virtual int getType() const = 0;

        CsString m_name;

    private:
        OcStorageOrStream(const OcStorageOrStream&) = delete;
        OcStorageOrStream& operator=(const OcStorageOrStream&) = delete;
    };

    class OcStorage : public OcStorageOrStream
    {
    public:
        OcStorage() : m_children(10) {}
        // Deletes the children.
        ~OcStorage() override;
        int getType() const override { return 0; }

        ChVector<OcStorageOrStream*> m_children; // owned, in the source's order
    };

    class OcStream : public OcStorageOrStream
    {
    public:
        OcStream() {}
        ~OcStream() override;
        int getType() const override { return 1; }

        OcBinaryData m_data;
    };

    OcMacros() : m_pRoot(nullptr) {}
    // Deletes the tree.
    ~OcMacros() override;

    // Deletes the tree held (if any) and holds root instead.
    void setRoot(OcStorage* root);

    OcStorage* m_pRoot; // owned; null when no macro storage was read

private:
    OcMacros(const OcMacros&) = delete;
    OcMacros& operator=(const OcMacros&) = delete;
};
