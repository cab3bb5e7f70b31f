/*
 * Passes each engine event to itself first and then to a list of owned observers, dropping those
 * that decline to stay. SetDocument registers this object with the document's engine model and
 * Reset takes it off again, so a second SetDocument needs a Reset in between.
 */
#include "apps/wordprocessor/core/Model/ScribentModel.h"

#include "apps/shell/helpers/ZVAssert.h"
#include "apps/wordprocessor/core/Document/ScribentDocument.h"
#include "engines/wordprocessing/model/Scribent_DOM.h"

#include <algorithm>

namespace ORX {
namespace SC_App {

ScribentModel::~ScribentModel()
{
    for (SC_ModelObserver* observer : m_observers)
        delete observer;
    m_observers.clear();
}

void ScribentModel::SetDocument(ScribentDocument* document)
{
    ZV_ASSERT(document, "Document pointer can't be NULL. Call Reset() to reset DOM object to none");
    ZV_ASSERT(!m_document, "Model shold be reset befor secondary using");
    m_document = document;
    if (SCEngine::Scribent_DOM* dom = document->GetDom())
        dom->AddDocumentObserver(this);
}

void ScribentModel::Reset()
{
    if (!m_document)
        return;
    if (SCEngine::Scribent_DOM* dom = m_document->GetDom())
        dom->RemoveDocumentObserver(this);
    m_document = nullptr;
}

void ScribentModel::AddModelObserver(SC_ModelObserver* observer)
{
    m_observers.push_back(observer);
}

void ScribentModel::RemoveModelObserver(SC_ModelObserver* observer)
{
    if (!observer)
        return;
    // The list's remove drops each equal entry, so an observer added twice leaves completely; the
    // caller owns it again.
    m_observers.remove(observer);
}

void ScribentModel::EventReceived(SCEngine::SC_DocEvent& event)
{
    event.Accept(*this);
    for (SC_ModelObserver*& observer : m_observers)
    {
        if (observer && !observer->ReceiveAndKeep(event))
        {
            SC_ModelObserver* leaving = observer;
            // The slot is emptied before the delete and erased after the loop, because erasing the
            // current node would invalidate the loop's iterator.
            observer = nullptr;
            delete leaving;
        }
    }
    m_observers.remove(nullptr);
}

void ScribentModel::BuildSmallColorArray(std::vector<pf::Color>& colors) const
{
    ZV_ASSERT(m_document, "Model should be initialized first");
    static const unsigned char kPalette[16][3] = {
        {0, 0, 0},     {255, 255, 255}, {255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {255, 255, 0},
        {255, 0, 255}, {0, 255, 255},   {128, 0, 0},   {0, 128, 0},   {0, 0, 128},     {139, 139, 0},
        {139, 0, 139}, {0, 139, 139},   {192, 192, 192}, {128, 128, 128}};
    // Bytes become fractions of one, so 128 is stored as about 0.502; alpha is 1 for each colour.
    for (const auto& c : kPalette)
        colors.push_back(pf::Color{c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1});
}

} // namespace SC_App
} // namespace ORX
