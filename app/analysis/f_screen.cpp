/*
 * Drives an automatic parameter search one trial at a time and prints its progress as scrolling
 * text on a picture surface. Load places the window and disables the dialog behind it;
 * RunAutoMatching then creates the search and queues the first trial, and Trial keeps queuing
 * itself until a result, a failure or a stop. Continue restarts that chain after a result, while
 * End leaves its request in the window title for the next trial to find. Closing goes through
 * Cancel, which drops the search and makes a trial still in the queue harmless.
 */
#include "f_screen.h"

#include "app/platform/appstate.h"
#include "app/platform/services.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QMainWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

// Designed in twips, 15 to the pixel.
constexpr int Px(int twips) { return twips / 15; }

// Doubles as the stop flag: C_end_Click puts it in the window title and Trial compares the title
// with it, so nothing else may give the window this caption while a search runs.
const QString StopCaption = QStringLiteral("STOP");

// Columns a step line may take: "da =" at column 70 and a number of up to 13 characters.
constexpr int LogColumns = 86;

} // namespace

// The window deletes itself on close, so it has to be created with new. Continue starts disabled
// because there is nothing to continue before the first result.
F_screen::F_screen(Session& session, QWidget* autoForm)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_session(session)
    , m_autoForm(autoForm)
{
    setObjectName(QStringLiteral("F_screen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_surface = new platform::PictureBox(this);
    m_surface->setObjectName(QStringLiteral("F_screen_surface"));
    m_surface->setFont(font());
    C_continue = new QPushButton(this);
    C_continue->setObjectName(QStringLiteral("C_continue"));
    C_continue->setGeometry(Px(120), Px(120), Px(1212), Px(372));
    C_continue->setEnabled(false);
    C_end = new QPushButton(this);
    C_end->setObjectName(QStringLiteral("C_end"));
    C_end->setGeometry(Px(1440), Px(120), Px(1212), Px(372));
    Im_auto = new QFrame(this);
    Im_auto->setObjectName(QStringLiteral("Im_auto"));
    Im_auto->setFrameShape(QFrame::Box);
    Im_auto->setAttribute(Qt::WA_TransparentForMouseEvents);
    Im_auto->setGeometry(Px(60), Px(600), Px(7092), Px(6252));
    connect(C_continue, &QPushButton::clicked, this, &F_screen::C_continue_Click);
    connect(C_end, &QPushButton::clicked, this, &F_screen::C_end_Click);
    // Enter continues, Esc ends, as far as the buttons are enabled.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter })
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] {
            if (C_continue->isEnabled())
                C_continue->click();
        });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (C_end->isEnabled())
            C_end->click();
    });
    // Wide enough for the step line's last item at column 70 in the fixed-width font.
    const int lineWidth
        = QFontMetrics(font()).horizontalAdvance(QString(LogColumns, QLatin1Char('0')));
    // The larger width wins: with digits 8 pixels wide the line needs 86 * 8 + 20 = 708 pixels,
    // more than the designed 7335 / 15 = 489.
    resize(std::max(Px(7335), lineWidth + 20), Px(6945));
}

void F_screen::Load()
{
    // Only the top edge and the height follow the main window; the width stays as the constructor
    // chose it for the step line.
    if (QMainWindow* main = platform::MainWindow()) {
        move(x(), main->y());
        resize(width(), main->height());
    }
    if (m_autoForm)
        m_autoForm->setEnabled(false);
    const bool english = m_session.IsEnglish;
    setWindowTitle(english ? QStringLiteral("Window of auto-matching")
                           : QStringLiteral("Окно автоподбора параметров"));
    C_continue->setText(english ? QStringLiteral("Continue") : QStringLiteral("Продолжить"));
    C_end->setText(english ? QStringLiteral("End") : QStringLiteral("Выход"));
}

void F_screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_surface->setGeometry(rect());
    // The frame starts 40 pixels down, so taking 50 off the height leaves 10 below it: a height of
    // 463 gives a frame of 413 ending at 453. The lower bound of 1 keeps the size positive in a
    // very small window.
    Im_auto->resize(std::max(1, width() - 10), std::max(1, height() - 50));
    SetAutoLogArea();
}

double F_screen::TextHeight() const { return m_surface->TextHeight(QStringLiteral("1")); }

// The area depends on the frame and on the text height, so it is computed on each resize and once
// more when a run starts.
void F_screen::SetAutoLogArea()
{
    const QRect frame = Im_auto->geometry();
    m_area = leastsquares::AutoLogArea(
        frame.left(), frame.top(), frame.width(), frame.height(), TextHeight());
}

void F_screen::RunAutoMatching(
    const AutoSearchSettings& settings, std::function<void(const std::string&)> history)
{
    show();
    SetAutoLogArea();
    m_history = std::move(history);
    m_surface->SetCurrentX(0);
    m_surface->SetCurrentY(Im_auto->y() + TextHeight());
    // Replaces any earlier search. The history callback and the print position are set before the
    // first trial can run.
    m_search.emplace(m_session, settings);
    ScheduleTrial();
}

// The zero timer returns to the event loop before the trial, which lets clicks and repaints in
// between. With the window as receiver, the call is dropped if the window is destroyed first.
void F_screen::ScheduleTrial() { QTimer::singleShot(0, this, &F_screen::Trial); }

void F_screen::Trial()
{
    if (m_closing || !m_search)
        return;
    // End was clicked during the pass.
    if (windowTitle() == StopCaption) {
        CloseAutoScreen();
        return;
    }
    // The title is tested before this call, so a click on End during the previous trial costs no
    // further one.
    const leastsquares::Event event = m_search->Next();
    if (event == leastsquares::Event::Failed) {
        const platform::Bilingual reason { m_search->FailureMessage(true),
            m_search->FailureMessage(false) };
        platform::ShowMessage(reason, { "Error", "Ошибка" }, platform::MessageIcon::Error);
        CloseAutoScreen();
        return;
    }
    PrintAutoStep(m_search->LastStep());
    if (event == leastsquares::Event::Result) {
        PrintAutoResult();
        C_continue->setEnabled(true);
        C_end->setEnabled(true);
        return; // waits for Continue or End
    }
    ScheduleTrial();
}

void F_screen::C_continue_Click()
{
    // Disabled before a trial is queued, so a second click or Enter cannot start another chain
    // beside the first. Trial enables it again at the next result.
    C_continue->setEnabled(false);
    if (m_search && m_search->Waiting()) {
        m_search->Continue();
        ScheduleTrial();
    }
}

void F_screen::C_end_Click()
{
    C_end->setEnabled(false);
    setWindowTitle(StopCaption);
    // The dialog becomes usable at once, even when a running pass closes this window only at its
    // next trial.
    if (m_autoForm)
        m_autoForm->setEnabled(true);
    // A waiting search ends at once; a running pass at its next trial.
    if (m_search && m_search->Waiting())
        CloseAutoScreen();
}

// Makes room for one line when the print position has reached the last line, by moving the picture
// up one text height. With an area from 40 to 440 and a height of 16, rows 56 to 440 are copied to
// row 40 and rows 425 to 440 are cleared.
void F_screen::ScrollAutoLog()
{
    if (m_surface->CurrentY() < m_area.LastLineY)
        return;
    const int th = static_cast<int>(std::nearbyint(TextHeight()));
    const QRect scroll(QPoint(m_area.Left, m_area.Top), QPoint(m_area.Right, m_area.Bottom));
    const QRect moved = scroll.adjusted(0, th, 0, 0);
    // An area no taller than one line has nothing to move and is only cleared.
    if (moved.isValid()) {
        const QImage part = m_surface->Image().copy(moved);
        m_surface->PaintPicture(part, scroll.left(), scroll.top());
    }
    m_surface->FilledBox(scroll.left(), std::max(scroll.top(), scroll.bottom() - th + 1),
        scroll.right(), scroll.bottom(), m_surface->BackColor());
    m_surface->SetCurrentY(m_area.LastLineY);
}

void F_screen::PrintLine(const std::string& text)
{
    const QString line = QString::fromStdString(text);
    m_surface->SetCurrentX(0);
    m_surface->Print(line);
    m_lines << line;
}

void F_screen::PrintAutoStep(const leastsquares::StepLine& line)
{
    ScrollAutoLog();
    PrintLine(leastsquares::StepLineText(line, m_session.IsEnglish));
}

void F_screen::PrintAutoResult()
{
    const leastsquares::SearchResult& result = m_search->LastResult();
    const std::string& key = m_session.Analysis.SchemeKey;
    const bool english = m_session.IsEnglish;
    ScrollAutoLog();
    PrintLine({});
    ScrollAutoLog();
    PrintLine(leastsquares::ResultLineText(result, key, english));
    if (m_history)
        m_history(leastsquares::HistoryLineText(result, key, english));
    PrintLine({});
    ScrollAutoLog();
    PrintLine({});
}

void F_screen::Cancel()
{
    // Set first, since Trial and CloseAutoScreen both return early on this flag. Calling Cancel
    // again changes nothing.
    m_closing = true;
    m_search.reset();
    m_history = nullptr;
}

void F_screen::CloseAutoScreen()
{
    if (!m_closing)
        close();
}

// However the window closes (End, the end of the run, the dialog closing), the search ends with
// it: the window is only deleted later, and a trial queued meanwhile must not run.
void F_screen::closeEvent(QCloseEvent* event)
{
    // Read before Cancel sets the flag. After an earlier explicit Cancel this is false, so closing
    // neither enables the dialog nor emits Unloaded.
    const bool first = !m_closing;
    Cancel();
    if (first) {
        if (m_autoForm)
            m_autoForm->setEnabled(true);
        emit Unloaded();
    }
    QWidget::closeEvent(event);
}

} // namespace quelmora
