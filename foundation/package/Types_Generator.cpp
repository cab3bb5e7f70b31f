#include "foundation/package/Types_Generator.h"

#include "foundation/base/ChAutoPtr.h"
#include "foundation/package/ContentTypes.h"

namespace OOXml {

ContentType::iCT_Types_Generator* Types_Generator::Get_Types_Generator()
{
    // Walks the defaults, then the overrides, handing out one choice per entry.
    class CT_Types_Generator : public ContentType::iCT_Types_Generator
    {
    public:
        explicit CT_Types_Generator(ContentTypes* contentTypes)
            : m_contentTypes(contentTypes), m_position(contentTypes->defaults.begin()), m_inOverrides(false) {}

        // The document element is written also for empty tables: a part
        // without one is no XML document, and the package could not be read.
        bool ForceStart() override { return true; }

        ContentType::CT_Types_Choice* Get_CT_Types_Choice_Generator() override
        {
            class CT_Default_Generator : public ContentType::iCT_Default_Generator
            {
            public:
                CT_Default_Generator(const ORX::zvstring& contentType, const ORX::zvstring& extension)
                    : m_contentType(contentType), m_extension(extension) {}
                ORX::ObjectOrNothing<ORX::zvstring> Get_Extension_Attribute() override { return m_extension; }
                ORX::ObjectOrNothing<ORX::zvstring> Get_ContentType_Attribute() override { return m_contentType; }

            private:
                ORX::zvstring m_contentType;
                ORX::zvstring m_extension;
            };
            class CT_Override_Generator : public ContentType::iCT_Override_Generator
            {
            public:
                CT_Override_Generator(const ORX::zvstring& contentType, const ORX::zvstring& partName)
                    : m_contentType(contentType), m_partName(partName) {}
                ORX::ObjectOrNothing<ORX::zvstring> Get_ContentType_Attribute() override { return m_contentType; }
                ORX::ObjectOrNothing<ORX::zvstring> Get_PartName_Attribute() override { return m_partName; }

            private:
                ORX::zvstring m_contentType;
                ORX::zvstring m_partName;
            };

            if (!m_inOverrides)
            {
                if (m_position != m_contentTypes->defaults.end())
                {
                    ChAutoPtr<ContentType::iCT_Default_Generator> generator(
                        new CT_Default_Generator(m_position->second, m_position->first));
                    ++m_position;
                    ContentType::CT_Types_Choice* choice = new ContentType::CT_Types_Choice_Default(generator.getValue());
                    generator.releaseValue();
                    return choice;
                }
                m_position = m_contentTypes->overrides.begin();
                m_inOverrides = true;
            }
            if (m_position == m_contentTypes->overrides.end())
                return nullptr;
            ChAutoPtr<ContentType::iCT_Override_Generator> generator(
                new CT_Override_Generator(m_position->second, m_position->first));
            ++m_position;
            ContentType::CT_Types_Choice* choice = new ContentType::CT_Types_Choice_Override(generator.getValue());
            generator.releaseValue();
            return choice;
        }

    private:
        ContentTypes* m_contentTypes;
        ContentTypes::Table::const_iterator m_position;
        bool m_inOverrides;
    };

    if (!m_contentTypes)
        return nullptr;
    return new CT_Types_Generator(m_contentTypes);
}

} // namespace OOXml
