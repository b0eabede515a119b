#include "app/platform/guardedapplication.h"

#include "app/platform/appstate.h"
#include "core/text/fileerror.h"

#include <QMainWindow>

#include <new>
#include <stdexcept>

namespace quelmora::platform {

namespace {

// The failure as one sentence: a text that does not end a sentence itself gets its full stop, so
// the note that follows starts a sentence of its own.
std::string Sentence(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    if (!text.empty() && text.back() != '.' && text.back() != '!' && text.back() != '?')
        text += '.';
    return text;
}

} // namespace

Bilingual EscapedFailureText(std::exception_ptr failure)
{
    static const Bilingual unknown { "The command could not be completed.",
        "Команда не может быть выполнена." };
    const auto shown = [](const std::string& english, const std::string& russian) {
        return Bilingual { Sentence(english) + " The command was stopped; the program goes on.",
            Sentence(russian) + " Команда прервана; работа программы продолжается." };
    };
    try {
        std::rethrow_exception(failure);
    } catch (const text::FileError& e) {
        return shown(e.Message(true), e.Message(false));
    } catch (const std::bad_alloc&) {
        return shown("Not enough memory to complete the command.",
            "Недостаточно памяти для выполнения команды.");
    } catch (const std::exception& e) {
        return shown(unknown.English + " " + e.what(), unknown.Russian + " " + e.what());
    } catch (...) {
        return shown(unknown.English, unknown.Russian);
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
