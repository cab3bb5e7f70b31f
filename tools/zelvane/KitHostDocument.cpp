#include "tools/zelvane/KitHostDocument.h"

#include "foundation/base/CsException.h"
#include "foundation/engine/zvstring.h"
#include "tools/zelvane/BinaryDecrypt.h"

namespace zelvane {

KitHostDocument::~KitHostDocument()
{
    CloseFile();
    ZVWipeText(m_password);
}

void KitHostDocument::DocumentCreateFilter(const std::string&)
{
    m_filter = true;
}

void KitHostDocument::DocumentReleaseFilter()
{
    m_filter = false;
}

void KitHostDocument::FilterSetOpenPassword(const std::u16string& password)
{
    ZVWipeText(m_password);
    m_password = password;
}

int KitHostDocument::DocumentFilterCheckRestrictions(FILE** file, bool&, bool&)
{
    if (!file || !*file)
        return 0;
    ORX::zvstring password(m_password.begin(), m_password.end());
    std::rewind(*file);
    BinaryDecryptResult result = decryptBinaryDocument(*file, password);
    for (auto& unit : password)
        unit = 0;
    for (auto& stream : result.streams)
        for (auto& b : stream.second)
            b = 0;
    std::rewind(*file);
    switch (result.status)
    {
    case BinaryDecryptStatus::Decrypted:
    case BinaryDecryptStatus::NotEncrypted:
        return 0;
    case BinaryDecryptStatus::WrongPassword:
        return 1;
    default:
        // Neither a Word nor an Excel binary document (whose protection
        // this check cannot see), or an encryption it cannot read.
        throw CsException(1006);
    }
}

} // namespace zelvane
