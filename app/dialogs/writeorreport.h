#pragma once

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

} // namespace quelmora
