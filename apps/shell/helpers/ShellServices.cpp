#include "apps/shell/helpers/ShellServices.h"

namespace {

std::shared_ptr<ShellServices>& servicesSlot()
{
    static std::shared_ptr<ShellServices> slot;
    return slot;
}

} // namespace

ShellServices* ShellServices::current()
{
    return servicesSlot().get();
}

void ShellServices::setCurrent(std::shared_ptr<ShellServices> services)
{
    servicesSlot() = std::move(services);
}

std::u16string ShellServices::clientString(const std::u16string& english)
{
    ShellServices* services = current();
    return services ? services->storageClientString(english) : english;
}
