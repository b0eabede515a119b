#include "app/platform/guardedapplication.h"

#include "app/platform/appstate.h"
#include "core/text/fileerror.h"

#include <QMainWindow>

#include <new>
#include <stdexcept>

namespace quelmora::platform {

Bilingual EscapedFailureText(std::exception_ptr failure)
{
    static const Bilingual unknown { "The command could not be completed.",
        "Команда не может быть выполнена." };
    const std::string tail = " The command was stopped; the program goes on.";
    const std::string tailRu = " Команда прервана; работа программы продолжается.";
    try {
        std::rethrow_exception(failure);
    } catch (const text::FileError& e) {
        return { e.Message(true) + tail, e.Message(false) + tailRu };
    } catch (const std::bad_alloc&) {
        return { "Not enough memory to complete the command." + tail,
            "Недостаточно памяти для выполнения команды." + tailRu };
    } catch (const std::exception& e) {
        return { unknown.English + " " + e.what() + tail,
            unknown.Russian + " " + e.what() + tailRu };
    } catch (...) {
        return { unknown.English + tail, unknown.Russian + tailRu };
    }
}

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{ }

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        Report(std::current_exception());
        // The handler took the event, even though it failed on it: it goes to no one else.
        return true;
    }
}

void GuardedApplication::Report(std::exception_ptr failure) noexcept
{
    // A failure while the message itself is shown (its own events pass through here too) is not
    // reported again: one box is enough, and a second could repeat without end.
    if (m_reporting)
        return;
    m_reporting = true;
    try {
        ShowMessage(EscapedFailureText(failure), { "Error", "Ошибка" }, MessageIcon::Error,
            MessageButtons::Ok, MainWindow());
    } catch (...) { }
    m_reporting = false;
}

} // namespace quelmora::platform
