#include "writeorreport.h"

#include "app/platform/services.h"
#include "core/text/fileerror.h"

namespace quelmora {

bool WrittenOrReported(const std::function<void()>& write, QWidget* parent)
{
    try {
        write();
        return true;
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, parent);
        return false;
    }
}

} // namespace quelmora
