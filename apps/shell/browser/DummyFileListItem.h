#pragma once
#include <string>

#include "platform/runtime/PfObject.h"

// The item of the placeholder row while the name of a new folder or file
// is typed: its name and type, nothing else.
class DummyFileListItem : public pf::Object
{
public:
    DummyFileListItem() = default;
    DummyFileListItem(const std::u16string& fileName, const std::string& fileUTI)
        : m_fileName(fileName), m_fileUTI(fileUTI)
    {
    }
    const std::u16string& fileName() const { return m_fileName; }
    void setFileName(const std::u16string& name) { m_fileName = name; }
    const std::string& fileUTI() const { return m_fileUTI; }
    void setFileUTI(const std::string& uti) { m_fileUTI = uti; }
    bool isDirectory() const { return true; }

private:
    std::u16string m_fileName;
    std::string m_fileUTI;
};
