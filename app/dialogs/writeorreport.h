#pragma once

#include "app/dialogs/loadingsaves.h"
#include "app/dialogs/textfit.h"

#include <QWidget>

#include <functional>
#include <set>
#include <string>

namespace quelmora {

// Runs a command that writes files. A file that cannot be written (text::FileError) is shown in
// a message box in the interface language, over `parent`; answers whether the command ran
// through. The caller puts back what the command had changed before it failed.
bool WrittenOrReported(const std::function<void()>& write, QWidget* parent = nullptr);

// While one lives on this thread, a failure already shown in its lifetime is not shown again:
// a window whose opening runs several handlers that each save the same file tells the user once.
class EachFailureReportedOnce
{
public:
    EachFailureReportedOnce();
    ~EachFailureReportedOnce();
    EachFailureReportedOnce(const EachFailureReportedOnce&) = delete;
    EachFailureReportedOnce& operator=(const EachFailureReportedOnce&) = delete;

private:
    friend bool WrittenOrReported(const std::function<void()>&, QWidget*);
    EachFailureReportedOnce* m_outer;
    std::set<std::string> m_shown;
};

// For the length of a window's loading: a save of the loading that cannot write its file shows
// the failure (once per failure, as above) and the loading goes on. `parent` is fitted to its
// texts once its loading is over, not by the event loop of a message box shown while it loads.
class LoadingReportsEachFailureOnce
{
public:
    explicit LoadingReportsEachFailureOnce(QWidget* parent);

private:
    FitOnceFilled m_fit;
    EachFailureReportedOnce m_once;
    LoadingSaves m_saves;
};

} // namespace quelmora
