#include "platform/ui/PfWindow.h"

#include "foundation/engine/SaveBeside.h"
#include "platform/graphics/PgContext.h"
#include "platform/runtime/PfRunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace pf {

namespace {
std::vector<Window*>& shownWindows()
{
    static std::vector<Window*> list;
    return list;
}
Window* g_keyWindow = nullptr;
uint64_t g_showCount = 0;

void ensureTurnObserver()
{
    static bool added = false;
    if (!added)
    {
        added = true;
        RunLoop::main().addTurnObserver([] { Window::layoutAll(); });
    }
}

std::string number(double v)
{
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}
} // namespace

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::configure(Size size, double scale)
{
    m_size = size;
    m_scale = scale > 0 ? scale : 1;
    m_idiom = std::min(size.w, size.h) >= 768 ? Idiom::Tablet : Idiom::Phone;
}

Window::Window()
{
    RunLoop::checkMainThread();
    layer().setHidden(true);
    layer().setContentsScale(Screen::main().scale());
}

Window::~Window()
{
    auto& list = shownWindows();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (g_keyWindow == this)
        g_keyWindow = nullptr;
}

void Window::setWindowLevel(double level)
{
    RunLoop::checkMainThread();
    m_level = level;
}

void Window::show()
{
    ensureTurnObserver();
    setHidden(false);
    auto& list = shownWindows();
    if (std::find(list.begin(), list.end(), this) == list.end())
    {
        m_shownOrder = ++g_showCount;
        list.push_back(this);
    }
}

void Window::makeKeyAndVisible()
{
    RunLoop::checkMainThread();
    show();
    g_keyWindow = this;
}

void Window::makeKeyWindow()
{
    RunLoop::checkMainThread();
    g_keyWindow = this;
}

bool Window::isKeyWindow() const
{
    return g_keyWindow == this;
}

Window* Window::keyWindow()
{
    return g_keyWindow;
}

std::vector<Window*> Window::windows()
{
    RunLoop::checkMainThread();
    std::vector<Window*> list = shownWindows();
    std::stable_sort(list.begin(), list.end(), [](const Window* a, const Window* b) {
        return a->m_level < b->m_level || (a->m_level == b->m_level && a->m_shownOrder < b->m_shownOrder);
    });
    return list;
}

void Window::layoutAll()
{
    for (Window* w : windows())
        w->layoutIfNeeded();
}

std::unique_ptr<pg::Context> Compositor::compose(double scale)
{
    RunLoop::checkMainThread();
    const Size size = Screen::main().size();
    const double pw = std::ceil(size.w * scale - 1e-9), ph = std::ceil(size.h * scale - 1e-9);
    if (!(pw >= 1 && ph >= 1 && pw <= pg::kMaxImageSide && ph <= pg::kMaxImageSide))
        return nullptr;
    std::unique_ptr<pg::Context> c = pg::Context::createBitmap(int(pw), int(ph));
    if (!c)
        return nullptr;
    // Black where no window covers the screen.
    c->setFillColor(pg::Rgba{0, 0, 0, 1});
    c->fillRect(pg::Rect{0, 0, pw, ph});
    // Points, y down from the top-left.
    c->translateCTM(0, ph);
    c->scaleCTM(scale, -scale);
    for (Window* w : Window::windows())
        w->layer().render(*c, scale);
    return c;
}

void Driver::runUntilIdle()
{
    RunLoop::main().runUntilIdle();
    Window::layoutAll();
}

pg::ImageRef Driver::snapshot(double scale)
{
    runUntilIdle();
    if (!(scale > 0))
        scale = Screen::main().scale();
    std::unique_ptr<pg::Context> c = Compositor::compose(scale);
    return c ? c->snapshot() : nullptr;
}

bool Driver::savePng(const std::string& path, double scale, ORX::SaveFailure* failure)
{
    runUntilIdle();
    if (!(scale > 0))
        scale = Screen::main().scale();
    std::unique_ptr<pg::Context> c = Compositor::compose(scale);
    return c && c->savePng(path, failure);
}

std::string Driver::describe(View& view)
{
    std::string line = view.className();
    if (!view.identifier().empty())
        line += " " + view.identifier();
    const pg::Rect f = view.frame();
    line += " frame " + number(f.x) + " " + number(f.y) + " " + number(f.w) + " " + number(f.h);
    const pg::Rect b = view.bounds();
    if (b.x != 0 || b.y != 0)
        line += " origin " + number(b.x) + " " + number(b.y);
    if (view.alpha() != 1)
        line += " alpha " + number(view.alpha());
    if (view.isHidden())
        line += " hidden";
    if (view.tag() != 0)
        line += " tag " + std::to_string(view.tag());
    if (Window* w = dynamic_cast<Window*>(&view))
        if (w->isKeyWindow())
            line += " key";
    return line;
}

namespace {
void dumpView(View& view, int depth, std::string& out)
{
    out.append(size_t(depth) * 2, ' ');
    out += Driver::describe(view);
    out += '\n';
    for (const auto& s : view.subviews())
        dumpView(*s, depth + 1, out);
}
} // namespace

std::string Driver::dumpTree()
{
    runUntilIdle();
    std::string out;
    for (Window* w : Window::windows())
        dumpView(*w, 0, out);
    return out;
}

} // namespace pf
