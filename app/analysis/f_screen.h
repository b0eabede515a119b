#pragma once

// The log window of the automatic least-squares search: every trial prints a step line, every
// result a result block; after a result the search waits for Continue (next pass with a smaller
// step) or End. The search runs one trial per turn of the event loop, so the window stays
// responsive and End takes effect at the next trial.

#include "app/analysis/leastsquares.h"
#include "app/platform/picturebox.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QFrame;
class QPushButton;

namespace quelmora {

class F_screen final : public QWidget
{
    Q_OBJECT

public:
    // autoForm is disabled while the window is open and enabled again when it closes or End
    // is clicked.
    F_screen(Session& session, QWidget* autoForm);

    // Places the window beside the main window's top and height, disables the dialog and sets
    // the captions of the interface language.
    void Load();
    // Shows the window and starts the search; history receives the History tab's line of each
    // result.
    void RunAutoMatching(
        const AutoSearchSettings& settings, std::function<void(const std::string&)> history);

    // The lines printed so far, in order, scrolled-out lines included.
    const QStringList& PrintedLines() const { return m_lines; }
    bool Waiting() const { return m_search && m_search->Waiting(); }
    // Ends the search at once: a trial already queued does nothing, and nothing of the session or
    // of the dialog that started the run is touched again. Closing the window does it too.
    void Cancel();

signals:
    // The window has been unloaded (end of the run or of the dialog).
    void Unloaded();

private slots:
    void C_continue_Click();
    void C_end_Click();
    void Trial();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetAutoLogArea();
    void ScrollAutoLog();
    void PrintLine(const std::string& text);
    void PrintAutoStep(const leastsquares::StepLine& line);
    void PrintAutoResult();
    void CloseAutoScreen();
    void ScheduleTrial();
    double TextHeight() const;

    Session& m_session;
    QPointer<QWidget> m_autoForm;
    platform::PictureBox* m_surface;
    QPushButton* C_continue;
    QPushButton* C_end;
    QFrame* Im_auto;
    leastsquares::LogArea m_area;
    std::optional<leastsquares::AutoSearch> m_search;
    std::function<void(const std::string&)> m_history;
    QStringList m_lines;
    bool m_closing = false;
};

} // namespace quelmora
