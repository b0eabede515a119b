#pragma once

#include "app/platform/services.h"

#include <QApplication>

#include <exception>

namespace quelmora::platform {

// The text shown for a failure that reached the event dispatch: a file error names its file and
// line, a lack of memory says so, anything else gives what it says of itself.
Bilingual EscapedFailureText(std::exception_ptr failure);

// The application object of Quelmora. Every event and every queued call passes through
// notify(); a failure that escapes the window's handler is stopped there, shown through the
// message service in the interface language, and the program goes on with the session as the
// handler left it, instead of ending with unsaved work lost.
class GuardedApplication final : public QApplication
{
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void Report(std::exception_ptr failure) noexcept;

    bool m_reporting = false;
};

} // namespace quelmora::platform
