/*
 * A text::FileError thrown by the command becomes a message box and a false result, while a
 * per-thread chain of scopes linked through m_outer decides whether the message was already shown.
 */
#include "writeorreport.h"

#include "app/platform/services.h"
#include "core/text/fileerror.h"

namespace quelmora {

namespace {

thread_local EachFailureReportedOnce* g_reportedOnce = nullptr;

} // namespace

EachFailureReportedOnce::EachFailureReportedOnce()
    : m_outer(g_reportedOnce)
{
    g_reportedOnce = this;
}

// Scopes on a thread must end in the reverse order of their start, or g_reportedOnce would point
// to a dead one.
EachFailureReportedOnce::~EachFailureReportedOnce() { g_reportedOnce = m_outer; }

bool WrittenOrReported(const std::function<void()>& write, QWidget* parent)
{
    try {
        write();
        return true;
    } catch (const text::FileError& e) {
        // The English message is the key, so a repeat is recognised in either language; it still
        // answers false, only without the box.
        if (g_reportedOnce && !g_reportedOnce->m_shown.insert(e.Message(true)).second)
            return false;
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, parent);
        return false;
    }
}

LoadingReportsEachFailureOnce::LoadingReportsEachFailureOnce(QWidget* parent)
    : m_fit(parent)
    , m_saves([parent](const text::FileError& e) { WrittenOrReported([&e] { throw e; }, parent); })
{ }

} // namespace quelmora
