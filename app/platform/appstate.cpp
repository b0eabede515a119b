#include "appstate.h"

#include "app/platform/desktophints.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

// The toolkit's entry for a key as the window system delivers it to a window (shortcuts first,
// then the focus widget), exported for its test library; declared there, not in a public header.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
    const QString& text, bool autorep, ushort count);

namespace quelmora::platform {

namespace {
QPointer<QMainWindow>& MainWindowPointer()
{
    static QPointer<QMainWindow> window;
    return window;
}

// Whether a window manager maps the windows (where it may focus a window on its own).
bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window the user last worked in: the last of the program's windows that became active and
// takes the keys as it shows (not a tool window of a mode).
QPointer<QWidget>& WorkedInPointer()
{
    static QPointer<QWidget> window;
    return window;
}

// The last windows that became active, newest last, each with since when and whether the
// program opened it or the user typed or clicked in it since: a press on the main window's
// minimise button makes the main window active a moment before it goes, and a manager may hand
// the keys on to another window as it minimises, which is no choice of the user's to work there.
struct Activation
{
    QPointer<QWidget> Window;
    QElapsedTimer Since;
    bool Chosen = false;
    // Since the program opened it, where this activation or an earlier one was its opening.
    QElapsedTimer Opened;
};
// A window the manager took the keys from and gave back within this time after it opened keeps
// its opening's claim.
constexpr int BouncedAfterOpeningMs = 2000;
struct WorkedInHistory
{
    std::vector<Activation> Last;
    // The window last opened that takes the keys, until its first activation.
    QPointer<QWidget> Opened;
};
WorkedInHistory& History()
{
    static WorkedInHistory history;
    return history;
}

void WorkedIn(QWidget* window)
{
    WorkedInHistory& history = History();
    const bool opening = history.Opened == window;
    if (opening)
        history.Opened = nullptr;
    WorkedInPointer() = window;
    std::vector<Activation>& last = history.Last;
    if (!last.empty() && last.back().Window == window) {
        last.back().Chosen = last.back().Chosen || opening;
        return;
    }
    Activation now { window, {}, opening, {} };
    now.Since.start();
    if (opening)
        now.Opened.start();
    // Unless the user chose another window since.
    for (auto a = last.rbegin(); a != last.rend() && !(a->Window != window && a->Chosen); ++a)
        if (a->Window == window && a->Opened.isValid()
            && a->Opened.elapsed() < BouncedAfterOpeningMs) {
            now.Chosen = true;
            now.Opened = a->Opened;
        }
    std::erase_if(last, [window](const Activation& a) { return !a.Window || a.Window == window; });
    constexpr std::size_t Kept = 8;
    if (last.size() >= Kept)
        last.erase(last.begin());
    last.push_back(now);
}

// The user typed or clicked in a window: working there is the user's choice (also where the
// program hears the press before the window's activation).
void UserWorksIn(QWidget* window)
{
    std::vector<Activation>& last = History().Last;
    if (last.empty() || last.back().Window != window) {
        std::erase_if(last, [window](const Activation& a) { return a.Window == window; });
        last.push_back({ window, {}, true, {} });
        last.back().Since.start();
    }
    last.back().Chosen = true;
}

// The window the user worked in: the last one made active but a moment ago, or opened by the
// program or chosen by the user's typing or clicking there; else the last one.
QWidget* WorkedInBefore(int momentMs)
{
    const std::vector<Activation>& last = History().Last;
    for (auto a = last.rbegin(); a != last.rend(); ++a)
        if (a->Window && a->Window->isVisible() && (a->Chosen || a->Since.elapsed() >= momentMs))
            return a->Window.data();
    // None but a moment ago: the last one still shown.
    for (auto a = last.rbegin(); a != last.rend(); ++a)
        if (a->Window && a->Window->isVisible())
            return a->Window.data();
    return nullptr;
}

// Whether the window has been active lately (one of the last windows made active).
bool ActiveLately(const QWidget* window)
{
    const std::vector<Activation>& last = History().Last;
    return std::any_of(
        last.begin(), last.end(), [window](const Activation& a) { return a.Window == window; });
}

// The modal window that takes the keys before `w` (a dialog that holds the main window, say): the
// active modal window unless it is `w`, or `w` is one of its own windows; null when none.
QWidget* ModalWindowBefore(const QWidget* w)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->window() == w)
        return nullptr;
    const QWindow* modalHandle = modal->window()->windowHandle();
    for (const QWindow* h = w->windowHandle(); h; h = h->transientParent())
        if (h == modalHandle)
            return nullptr;
    return modal->window();
}

// Whether a modal window other than `w` and the windows it owns takes the keys before it.
bool BlockedByAnother(const QWidget* w) { return ModalWindowBefore(w) != nullptr; }

QWidget* LastControlOf(const QWidget* window);

// A minimise and a restore of the main window leave the keys where the user had them: in the
// window the user worked in as the main window went (a dialog beside it, a window that holds it,
// a tool window beside a dialog), whichever window the manager activates as it restores.
void KeepTheModalWindowBetween(QWidget* main);

class KeysComeBackAfterARestore
{
public:
    // How long before the program hears of a minimise a window the manager made active on its
    // way (not chosen by the user) is still the minimise's doing: a busy manager focuses the main
    // window, then takes its time to iconify it.
    static constexpr int MainActivatedByTheMinimiseMs = 1500;
    // However long a manager takes to put the windows back and to activate what it chooses.
    static constexpr int RestoreMs = 10000;

    // The main window minimised (true) or restored (false).
    static void MainMinimised(QWidget* main, bool minimised)
    {
        State& s = Get();
        if (minimised) {
            // A give-back still under way ends: it would bring the window back.
            ++s.Round;
            s.Restoring = false;
            s.GivingBack = false;
            QWidget* had = WorkedInBefore(MainActivatedByTheMinimiseMs);
            s.Had = had;
            // The control too: a window of a document area, inactive while the main window is,
            // no longer names it, and the toolkit would focus the first control of the window.
            QWidget* control = had ? LastControlOf(had) : nullptr;
            s.Control = control ? control : (had ? had->focusWidget() : nullptr);
            s.MinimisedAt.start();
            return;
        }
        KeepTheModalWindowBetween(main);
        if (!s.Had)
            return;
        s.Restoring = true;
        s.Round++;
        const int round = s.Round;
        QTimer::singleShot(RestoreMs, main, [round] {
            if (Get().Round == round)
                Get().Restoring = false;
        });
        // At the restore itself too: a manager may leave the keys where they were without a new
        // activation the program hears of.
        QTimer::singleShot(0, main, [round] {
            const State& s = Get();
            if (s.Round == round && s.Restoring && s.Had)
                GiveBack(round, Attempts);
        });
    }

    // A window of ours made active while a restore lasts: once whatever else the activation sets
    // off has run (a held main window hands the keys to its holder), the window the user had
    // gets them back.
    static void Activated(QWidget* window)
    {
        State& s = Get();
        if (!s.Restoring || !s.Had)
            return;
        // The restore lasts on while the windows come back: a manager may activate another one
        // after it (the main window again, which hands the keys to its holder).
        const int round = s.Round;
        if (window == s.Had) {
            // Once the activation has given the focus to a control of the toolkit's choice.
            QTimer::singleShot(0, window,
                [round] { QTimer::singleShot(0, qApp, [round] { GiveBackTheControl(round); }); });
            return;
        }
        QTimer::singleShot(0, window, [round] {
            QTimer::singleShot(0, qApp, [round] {
                // The restore lasts on: a window activated later (a holder the main window hands
                // the keys to, a window the manager maps late) gives them back again.
                State& s = Get();
                if (s.Round != round || !s.Restoring || !s.Had)
                    return;
                // One round of asking at a time; a round under way asks again at once (the keys
                // the window had a moment ago were taken by a request made before it had them,
                // a held window handing them to its holder), not only at its next attempt.
                if (s.GivingBack) {
                    QWidget* had = s.Had.data();
                    const QMainWindow* main = MainWindowPointer().data();
                    if (QApplication::activeWindow() != had && had->isVisible()
                        && !had->isMinimized() && had->isEnabled() && !BlockedByAnother(had) && main
                        && !main->isMinimized())
                        AskForTheKeysAgain(had, main);
                    return;
                }
                GiveBack(round, Attempts);
            });
        });
    }

    // The window the user worked in while a restore gives it the keys back (the round of asking
    // that answers every activation of another window of ours); null otherwise.
    static QWidget* GivingTheKeysBackTo()
    {
        const State& s = Get();
        QWidget* had = s.Had.data();
        const QMainWindow* main = MainWindowPointer().data();
        if (!s.Restoring || !had || !had->isVisible() || !had->isEnabled() || BlockedByAnother(had)
            || !main || main->isMinimized())
            return nullptr;
        return had;
    }

    // Whether a restore of the main window is giving the keys back.
    static bool Restoring() { return Get().Restoring && Get().Had; }

    // Whether the window is the one the user worked in, back during a restore.
    static bool CameBack(const QWidget* window)
    {
        const State& s = Get();
        return s.Restoring && s.Had == window;
    }

    // Whether the window is the one the user worked in as the main window went, coming back with
    // it (a manager may map it again before the program hears that the main window is back).
    static bool ComesBack(const QWidget* window)
    {
        const State& s = Get();
        const QMainWindow* main = MainWindowPointer().data();
        return s.Had == window && (s.Restoring || (main && main->isMinimized()));
    }

    // A window of the program the user brought back while the main window is minimised (Alt+Tab
    // to a dialog, which some managers restore alone): the main window comes back with it, behind
    // it. Not as the main window goes (a manager may hand the focus on as it minimises).
    static void BroughtBackAlone(QWidget* window)
    {
        QMainWindow* main = MainWindowPointer().data();
        State& s = Get();
        if (!main || window == main || !main->isMinimized() || !window->isVisible()
            || !s.MinimisedAt.isValid() || s.MinimisedAt.elapsed() < SettledMinimiseMs)
            return;
        const QPointer<QWidget> kept = window;
        QTimer::singleShot(0, main, [main, kept] {
            if (!main->isMinimized() || !kept || !kept->isVisible())
                return;
            main->showNormal();
            kept->raise();
            ActivateAsTheUsersChoice(kept);
        });
    }

    // The user typed or clicked: what the user does next decides where the keys are.
    static void UserActed()
    {
        State& s = Get();
        if (s.Restoring || s.GivingBack) {
            s.Restoring = false;
            s.GivingBack = false;
            ++s.Round;
        }
    }

private:
    // A manager that puts the windows of a restore back one by one may refuse to activate one it
    // has not mapped yet: the request is made again a few times, until the user acts.
    static constexpr int AttemptMs = 250;
    static constexpr int Attempts = RestoreMs / AttemptMs;

    // The control the user worked in has the keys again in the window given back, also where the
    // window's parts move the focus once more as they take the activation in turn (a document
    // area reactivating its window after the toolkit focused the main window's first control).
    static void GiveBackTheControl(int round, int checks = ControlChecks)
    {
        const State& s = Get();
        QWidget* control = s.Control.data();
        if (s.Round != round || !s.Restoring || !s.Had || !control || control->window() != s.Had)
            return;
        if (QApplication::activeWindow() == s.Had && QApplication::focusWidget() != control
            && control->isVisible() && control->isEnabled()) {
            // A control in a window of a document area: that window becomes the area's active
            // one.
            for (QWidget* w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                    if (QMdiArea* area = sub->mdiArea(); area && area->activeSubWindow() != sub)
                        area->setActiveSubWindow(sub);
                    break;
                }
            control->setFocus(Qt::ActiveWindowFocusReason);
        }
        if (checks > 1)
            QTimer::singleShot(ControlCheckMs, control,
                [round, checks] { GiveBackTheControl(round, checks - 1); });
    }
    static constexpr int ControlCheckMs = 150;
    static constexpr int ControlChecks = 14;

    static void GiveBack(int round, int attempts)
    {
        State& s = Get();
        QWidget* had = s.Had.data();
        if (s.Round == round && had && QApplication::activeWindow() == had)
            GiveBackTheControl(round);
        s.GivingBack = false;
        // A window a modal one holds hands the keys to that one itself.
        if (s.Round != round || !had || !had->isEnabled() || QApplication::activeWindow() == had
            || BlockedByAnother(had) || attempts <= 0)
            return;
        // A window the manager left minimised as the main window came back (it minimised it with
        // its owner) comes back too; one the program has not shown again yet is waited for.
        const QMainWindow* main = MainWindowPointer().data();
        if (had->isVisible() && had->isMinimized() && main && !main->isMinimized()) {
            had->setWindowState(had->windowState() & ~Qt::WindowMinimized);
            had->show();
        }
        if (had->isVisible() && !had->isMinimized() && main && !main->isMinimized())
            AskForTheKeysAgain(had, main);
        s.GivingBack = true;
        QTimer::singleShot(AttemptMs, had, [round, attempts] { GiveBack(round, attempts - 1); });
    }

    static constexpr int SettledMinimiseMs = 500;

    struct State
    {
        QElapsedTimer MinimisedAt;
        QPointer<QWidget> Had;
        QPointer<QWidget> Control;
        bool Restoring = false;
        bool GivingBack = false;
        int Round = 0;
    };
    static State& Get()
    {
        static State state;
        return state;
    }
};

// Where the keys belong when a window manager gave them to a window that leaves them: the window
// the user last worked in while it shows, else the main window (which hands them on to a window
// that holds it).
QWidget* WindowTheUserWorksIn(const QWidget* besides)
{
    QWidget* w = WorkedInPointer().data();
    if (w && w != besides && w->isVisible() && !w->isMinimized())
        return w;
    // None while the user has minimised the main window: the keys are not for the program then.
    QMainWindow* main = MainWindowPointer().data();
    return main && main != besides && main->isVisible() && !main->isMinimized() ? main : nullptr;
}

// A key the user typed, kept to be typed again into the window it was meant for.
struct TypedKey
{
    QEvent::Type Type;
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
    bool AutoRepeat;
    ushort Count;

    static TypedKey Of(const QKeyEvent* key)
    {
        return { key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
            static_cast<ushort>(key->count()) };
    }
};

// Kept keys on their way to the window they were meant for: typed into it once the events
// before have run and it is active. A busy manager may hand the keys back and forth a moment
// (the window made active, another one, the window again): the keys wait for the window's next
// activation then, a while, instead of being lost.
class KeysOnTheirWay final : public QObject
{
public:
    static constexpr int WaitMs = 3000;

    KeysOnTheirWay(QWidget* to, std::vector<TypedKey> typed)
        : QObject(to)
        , m_to(to)
        , m_typed(std::move(typed))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { TypeIfActive(); });
        QTimer::singleShot(WaitMs, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (watched == m_to)
                QTimer::singleShot(0, this, [this] { TypeIfActive(); });
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            // A key typed after the kept ones that reaches the window before them (it became
            // active in the same pass) waits behind them: they go in first.
            if (!m_typed.empty() && m_to && InTheWindow(watched))
                TypeIfActive();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void TypeIfActive()
    {
        if (m_typed.empty() || !m_to || !m_to->windowHandle() || !m_to->isActiveWindow())
            return;
        const std::vector<TypedKey> typed = std::exchange(m_typed, {});
        deleteLater();
        const QPointer<QWidget> to = m_to;
        for (const TypedKey& k : typed)
            if (to && to->windowHandle() && to->isActiveWindow())
                qt_handleKeyEvent(
                    to->windowHandle(), k.Type, k.Key, k.Modifiers, k.Text, k.AutoRepeat, k.Count);
    }

    bool InTheWindow(const QObject* watched) const
    {
        if (watched->isWidgetType())
            return static_cast<const QWidget*>(watched)->window() == m_to;
        return watched->isWindowType() && watched == m_to->windowHandle();
    }

    QWidget* m_to;
    std::vector<TypedKey> m_typed;
};

// Types the kept keys into the window once the events before have run, while it is active.
void RetypeInto(QWidget* window, std::vector<TypedKey> typed)
{
    if (window && !typed.empty())
        new KeysOnTheirWay(window, std::move(typed));
}

// The toolkit's own tie: a window is opened from the modal one where that is its transient parent
// (or one's further up), the help window of a dialog among them.
bool OpenedFrom(const QWidget* w, const QWidget* modal)
{
    const QWindow* own = w->windowHandle();
    const QWindow* from = modal->windowHandle();
    return own && from && own != from && from->isAncestorOf(own, QWindow::IncludeTransients);
}

// Raises a modal window, and the windows opened from it after it in the order they stand: a
// manager raises the one window asked for, and a help window read beside the dialog would go
// under it.
void RaiseWithTheWindowsOpenedFromIt(QWidget* modal)
{
    std::vector<QWidget*> opened;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != modal && w->isVisible() && !w->isMinimized() && OpenedFrom(w, modal)
            && MappedOnTheScreen(w))
            opened.push_back(w);
    std::stable_sort(opened.begin(), opened.end(),
        [](const QWidget* a, const QWidget* b) { return StandsAbove(b, a); });
    modal->raise();
    for (QWidget* w : opened)
        w->raise();
}

// A greyed tool window shown (again) while a window holds its owner stays below that window, which
// keeps the keys. A window manager stacks a window as it maps it, and a restore maps several in its
// own order, after a request of ours or before it: the screen is looked at for a while after the
// window is on it, and the request made again wherever the order is wrong.
class HolderStaysAbove final : public QObject
{
public:
    static constexpr int LookEveryMs = 100;
    // How long after the window is on the screen.
    static constexpr int LookForMs = 5000;
    static constexpr int LongestMappingMs = 20000;
    // Time for the manager to answer a request before it is made again.
    static constexpr int AnswerMs = 300;

    static void Start(QWidget* tool)
    {
        if (!OnX11() || !tool)
            return;
        // One look-out per window: a new showing starts the time anew.
        const std::vector<HolderStaysAbove*> keepers = Keepers();
        for (HolderStaysAbove* old : keepers)
            if (old->m_tool == tool)
                delete old;
        new HolderStaysAbove(tool);
    }

    ~HolderStaysAbove() override { std::erase(Keepers(), this); }
    HolderStaysAbove(const HolderStaysAbove&) = delete;
    HolderStaysAbove& operator=(const HolderStaysAbove&) = delete;

private:
    explicit HolderStaysAbove(QWidget* tool)
        : QObject(tool)
        , m_tool(tool)
    {
        Keepers().push_back(this);
        m_since.start();
        QTimer::singleShot(0, this, [this] { Look(); });
    }

    static std::vector<HolderStaysAbove*>& Keepers()
    {
        static std::vector<HolderStaysAbove*> keepers;
        return keepers;
    }

    void Look()
    {
        QWidget* holder = QApplication::activeModalWidget();
        holder = holder ? holder->window() : nullptr;
        const bool mapped = m_tool && MappedOnTheScreen(m_tool);
        if (mapped && !m_mapped.isValid())
            m_mapped.start();
        if (!m_tool || !m_tool->isVisible() || m_tool->isEnabled() || !holder || holder == m_tool
            || !holder->isVisible()
            || (m_mapped.isValid() ? m_mapped.elapsed() > LookForMs
                                   : m_since.elapsed() > LongestMappingMs)) {
            deleteLater();
            return;
        }
        // Never raised over the window of another program the user has gone to meanwhile.
        if (mapped && MappedOnTheScreen(holder) && !StandsAbove(holder, m_tool)
            && (!m_asked.isValid() || m_asked.elapsed() >= AnswerMs)
            && !AnotherProgramHasTheKeys()) {
            RaiseWithTheWindowsOpenedFromIt(holder);
            StackBelow(m_tool, holder);
            m_asked.start();
        }
        QTimer::singleShot(LookEveryMs, this, [this] { Look(); });
    }

    QPointer<QWidget> m_tool;
    QElapsedTimer m_since;
    QElapsedTimer m_mapped;
    QElapsedTimer m_asked;
};

// After a restore, a modal window stands between the windows it holds and the windows opened from
// it (a window beside it, a help window): a manager restacks the windows it maps again by its own
// rules (a modal window above the rest of its group), and the window the user worked in beside
// the modal one, with the keys, would stand hidden under it. The screen is looked at for a while
// after the restore, and where the modal window stands above a window opened from it, the manager
// is asked to stack it just below that window, and a window it holds that stands above it (or
// above a held window opened from it, the main window above its greyed tool window) just below
// that one (one request at a time).
class ModalStaysBelowItsWindows final : public QObject
{
public:
    static constexpr int LookEveryMs = 100;
    static constexpr int LookForMs = 3000;
    static constexpr int AnswerMs = 300;

    static void Start(QWidget* main)
    {
        if (!OnX11() || !main)
            return;
        static QPointer<ModalStaysBelowItsWindows> current;
        delete current.data();
        current = new ModalStaysBelowItsWindows(main);
    }

private:
    explicit ModalStaysBelowItsWindows(QWidget* main)
        : QObject(main)
        , m_main(main)
    {
        m_since.start();
        QTimer::singleShot(LookEveryMs, this, [this] { Look(); });
    }

    void Look()
    {
        if (!m_main || !m_main->isVisible() || m_main->isMinimized()
            || m_since.elapsed() > LookForMs) {
            deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        modal = modal ? modal->window() : nullptr;
        if (modal && modal->isVisible() && MappedOnTheScreen(modal)
            && (!m_asked.isValid() || m_asked.elapsed() >= AnswerMs)
            && !AnotherProgramHasTheKeys()) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w == modal || !w->isVisible() || w->isMinimized()
                    || !IsUsersWindowType(w->windowType()) || BlockedByAnother(w)
                    || !OpenedFrom(w, modal) || !MappedOnTheScreen(w) || StandsAbove(w, modal))
                    continue;
                StackBelow(modal, w);
                m_asked.start();
                break;
            }
            // And above the windows it holds (a manager may carry out that request below them),
            // each of those below the held windows of its own (the main window below its greyed
            // tool windows).
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (m_asked.isValid() && m_asked.elapsed() < AnswerMs)
                    break;
                if (w == modal || !w->isVisible() || w->isMinimized()
                    || !IsUsersWindowType(w->windowType()) || ModalWindowBefore(w) != modal
                    || !MappedOnTheScreen(w))
                    continue;
                QWidget* upper = PlaceBelow(w, modal);
                if (StandsAbove(upper, w))
                    continue;
                StackBelow(w, upper);
                m_asked.start();
            }
        }
        QTimer::singleShot(LookEveryMs, this, [this] { Look(); });
    }

    // The window a held window belongs just below: the modal window, or a held window opened
    // from it that stands lower.
    static QWidget* PlaceBelow(const QWidget* held, QWidget* modal)
    {
        QWidget* upper = modal;
        for (QWidget* v : QApplication::topLevelWidgets())
            if (v != held && v != modal && v->isVisible() && !v->isMinimized()
                && ModalWindowBefore(v) == modal && OpenedFrom(v, held) && MappedOnTheScreen(v)
                && StandsAbove(upper, v))
                upper = v;
        return upper;
    }

    QPointer<QWidget> m_main;
    QElapsedTimer m_since;
    QElapsedTimer m_asked;
};

void KeepTheModalWindowBetween(QWidget* main) { ModalStaysBelowItsWindows::Start(main); }

// A window shown without taking the keys (WA_ShowWithoutActivating) may be made active all the
// same by a window manager as it maps it, at its first showing or when a restore maps it again:
// it gives the keys back to the window the user works in, and the keys typed into it meanwhile go
// there too. The watch lasts from the showing until a while after the window is on the screen, or
// until the user clicks into it (then the window is the user's choice).
class KeysStayWhereTheyWere final : public QObject
{
public:
    static constexpr int GraceMs = 1000;
    // Time for the program to read the events the X server sent before the grace ended.
    static constexpr int ReadMs = 50;
    // However long the window manager takes to put it on the screen, the watch ends then.
    static constexpr int LongestMappingMs = 20000;

    explicit KeysStayWhereTheyWere(QWidget* tool)
        : QObject(tool)
        , m_tool(tool)
    {
        Watches().push_back(this);
        QTimer::singleShot(LongestMappingMs, this, &QObject::deleteLater);
    }
    ~KeysStayWhereTheyWere() override { std::erase(Watches(), this); }
    KeysStayWhereTheyWere(const KeysStayWhereTheyWere&) = delete;
    KeysStayWhereTheyWere& operator=(const KeysStayWhereTheyWere&) = delete;

    static std::vector<KeysStayWhereTheyWere*>& Watches()
    {
        static std::vector<KeysStayWhereTheyWere*> watches;
        return watches;
    }

    static KeysStayWhereTheyWere* Of(const QWidget* tool)
    {
        for (KeysStayWhereTheyWere* watch : Watches())
            if (watch->m_tool == tool)
                return watch;
        return nullptr;
    }

    // Whether the window has the keys by the window manager's choice only, not yet given back
    // (the user has not clicked into it).
    static bool HeldByTheManagersChoice(const QWidget* tool)
    {
        const KeysStayWhereTheyWere* watch = Of(tool);
        return watch && !watch->m_ended;
    }

    // The program gives the window the keys itself (back to it as a window opened from it
    // closes): its activation is no manager's choice, and keys kept for it meanwhile are its own.
    static void GivenTheKeys(QWidget* tool)
    {
        KeysStayWhereTheyWere* watch = Of(tool);
        if (!watch)
            return;
        if (!watch->m_typed.empty())
            RetypeInto(tool, std::exchange(watch->m_typed, {}));
        watch->End();
    }

    // Every event of the program passes here while a watch lasts; true when it is taken.
    bool Sees(QObject* watched, QEvent* event)
    {
        if (!m_tool || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool inTool = widget->window() == m_tool;
        if (m_ended) {
            // Over, but for the keys kept for the window the user works in.
            if (event->type() == QEvent::WindowActivate && widget->isWindow() && !inTool
                && !m_typed.empty())
                Retype(widget);
            return false;
        }
        switch (event->type()) {
        case QEvent::Paint:
            // On the screen: the grace begins. Shown greyed under a window that holds its owner,
            // it stays below that window, which keeps the keys.
            if (widget == m_tool && !m_graceStarted) {
                m_graceStarted = true;
                // The grace ends with what the X server took by then: keys typed within it that
                // a busy program has not read yet are still the user's for the other window.
                QTimer::singleShot(GraceMs, this, [this] {
                    SyncWithServer();
                    QTimer::singleShot(ReadMs, this, [this] { End(); });
                });
                if (!m_tool->isEnabled())
                    QTimer::singleShot(0, this, [this] { KeepTheHolderAbove(); });
            }
            break;
        case QEvent::Hide:
            if (widget == m_tool)
                End();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // A window that never takes the keys is no choice of the user's when clicked: the
            // watch goes on.
            if (inTool && !(m_tool->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
                m_typed.clear();
                End();
                // The user's choice, also where the manager leaves a clicked tool window
                // unfocused, or where the keys were just given back from it before the press
                // was heard (the request for it comes after that one).
                if (OnX11())
                    ActivateAsTheUsersChoice(m_tool);
            }
            break;
        case QEvent::WindowActivate:
            if (widget == m_tool) {
                // A click that made it active comes right behind: once the X server has passed
                // on what the manager did, the press is heard first.
                QTimer::singleShot(0, this, [this] {
                    SyncWithServer();
                    QTimer::singleShot(0, this, [this] { GiveBack(); });
                });
            } else if (widget->isWindow() && !m_typed.empty())
                Retype(widget);
            // The toolkit hands the keys of a held window to its holder, which the manager may
            // not hear of.
            if (widget != m_tool && widget->isWindow() && !m_tool->isEnabled())
                QTimer::singleShot(0, this, [this] { KeepTheHolderAbove(); });
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Typed while the window manager's choice stood: for the window the user works in.
            // (Only a window manager makes such a choice; elsewhere keys sent to the window are
            // meant for it.) The toolkit hands a key to the window it has made its focus window,
            // which may be the tool window before it is told active: the key is taken all the same.
            // Not in the window the user worked in, given back by a restore: the keys are the
            // user's there.
            if (inTool && OnX11() && !KeysComeBackAfterARestore::CameBack(m_tool)) {
                m_typed.push_back(TypedKey::Of(static_cast<QKeyEvent*>(event)));
                // Where the window the user works in is active already, no activation will come
                // to send them on.
                if (QWidget* back = WindowTheUserWorksIn(m_tool);
                    back && QApplication::activeWindow() == back)
                    Retype(back);
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void End()
    {
        m_ended = true;
        // Keys still kept go where they belong once that window has the keys.
        if (m_typed.empty())
            deleteLater();
    }

    void GiveBack()
    {
        if (!m_tool || QApplication::activeWindow() != m_tool || m_tool->isMinimized())
            return;
        // Unless the user clicked into it meanwhile (the press may follow the activation), or it
        // is the window the user worked in as the main window went, back with a restore.
        if ((m_ended && m_typed.empty()) || KeysComeBackAfterARestore::CameBack(m_tool))
            return;
        if (QWidget* back = WindowTheUserWorksIn(m_tool))
            GiveBackTheKeys(back, m_tool);
    }

    void KeepTheHolderAbove()
    {
        QWidget* holder = QApplication::activeModalWidget();
        if (!m_tool || !holder || holder == m_tool || !holder->isVisible())
            return;
        holder = holder->window();
        holder->raise();
        StackBelow(m_tool, holder);
        GiveBackTheKeys(holder, m_tool);
        HolderStaysAbove::Start(m_tool);
    }

    void Retype(QWidget* window)
    {
        RetypeInto(window, std::exchange(m_typed, {}));
        if (m_ended)
            deleteLater();
    }

    QPointer<QWidget> m_tool;
    bool m_graceStarted = false;
    bool m_ended = false;
    std::vector<TypedKey> m_typed;
};

int& UserActions();
int& UserClicks();
int& ActivationRequests();
QPointer<QWidget>& LastAskedFor();

// The last window a closing window gave the keys back to, and what the user had done then.
struct GivenBack
{
    QPointer<QWidget> Window;
    QElapsedTimer At;
    int Acted = 0;
    int Clicks = 0;
};

GivenBack& LastGivenBack()
{
    static GivenBack given;
    return given;
}

// A window the keys were just given back to as another one closed: the manager may hand them on
// at once to the modal window it was opened from (the toolkit relays the focus a manager gives a
// held window there, and a manager focuses the main window as a window goes), or to the window it
// had active before the closed one (a window of ours the user had worked in before the click that
// opened it), or to none at all (a manager that ignores the program's own request as the window
// that had the keys goes). While the user does nothing and the program asks for no other window,
// the window asks again as the user's choice, for a moment: as soon as the toolkit hears of the
// other window's activation (a key typed a moment later would reach the modal window), and on a
// poll besides. The program asking for this same window once more (a held main window let go by
// the closing window's code) is no other choice.
bool AskBackIfHandedOn(const QPointer<QWidget>& w, int acted, int clicks, int request)
{
    if (!w || !w->isVisible() || w->isMinimized() || UserActions() != acted
        || UserClicks() != clicks
        || (ActivationRequests() != request && LastAskedFor() != w.data()))
        return false;
    // Any other window of ours: the modal window it was opened from, the main window, or the
    // window a manager had active before the one that closed; or none of ours, where no other
    // program has the keys either.
    const QWidget* active = QApplication::activeWindow();
    const bool handedOn = active != w;
    if (handedOn && !BlockedByAnother(w) && !AnotherProgramHasTheKeys())
        ActivateAsTheUsersChoice(w);
    return true;
}

void KeepTheKeysGivenBack(
    const QPointer<QWidget>& w, int acted, int clicks, int request, int rounds)
{
    constexpr int StepMs = 100;
    constexpr int Rounds = 15;
    if (rounds == 0 && w) {
        // Lives as long as the polls.
        auto* heard = new QObject(w);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, heard, [=] {
            // Once the toolkit has made the window its active one.
            QTimer::singleShot(0, heard, [=] { AskBackIfHandedOn(w, acted, clicks, request); });
        });
        QTimer::singleShot(StepMs * Rounds, heard, &QObject::deleteLater);
    }
    QTimer::singleShot(StepMs, w, [w, acted, clicks, request, rounds] {
        if (AskBackIfHandedOn(w, acted, clicks, request) && rounds + 1 < Rounds)
            KeepTheKeysGivenBack(w, acted, clicks, request, rounds + 1);
    });
}

// A window that took the keys as it was shown gives them back, as it goes, to the window and
// control that had them then (the window it was opened from), not to whatever window the window
// manager makes active next. A window opened meanwhile that has them keeps them.
// The control of each window that last had the focus: a window disabled by the window it opens
// (before that one shows) has no focus widget any more, and its control is still the one the keys
// go back to.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& LastControls()
{
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> controls;
    return controls;
}

void RememberControl(QWidget* control)
{
    QWidget* window = control->window();
    // A menu bar has the keys only while the user goes through its menus from the keyboard.
    if (window == control || qobject_cast<QMenuBar*>(control))
        return;
    auto& controls = LastControls();
    std::erase_if(
        controls, [window](const auto& c) { return !c.first || !c.second || c.first == window; });
    controls.emplace_back(window, control);
}

QWidget* LastControlOf(const QWidget* window)
{
    for (const auto& [w, control] : LastControls())
        if (w == window && control && control->window() == window)
            return control;
    return nullptr;
}

// Gives the control the focus back in its window once that window is enabled again, unless the
// window's own code gave it to another control meanwhile (the toolkit's choice of the tab strip,
// as the window was enabled again, is none).
class FocusOnceEnabled final : public QObject
{
public:
    FocusOnceEnabled(QWidget* window, QWidget* control)
        : QObject(window)
        , m_control(control)
    {
        window->installEventFilter(this);
        // Not for ever: a window that stays disabled leaves it.
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }

    static void GiveBack(QWidget* window, QWidget* control)
    {
        const QWidget* now = window->focusWidget();
        if (control && control->window() == window && control->isVisible() && control->isEnabled()
            && (!now || !now->isVisible() || !now->isEnabled() || qobject_cast<const QTabBar*>(now)
                || qobject_cast<const QTabWidget*>(now)))
            control->setFocus(Qt::ActiveWindowFocusReason);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange && window->isEnabled()) {
            const QPointer<QWidget> control = m_control;
            const QPointer<QWidget> kept = window;
            deleteLater();
            // Once the toolkit has made its own choice as the window was enabled; also where
            // the manager has yet to make the window active (a busy desktop): the control is
            // then the one the keys go to as it becomes active.
            QTimer::singleShot(0, window, [kept, control] {
                if (kept && control)
                    GiveBack(kept, control);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_control;
};

// A control that has the keys and is disabled while its window works (a command that disables
// the window's commands while it runs) has them back as it is enabled again: the toolkit hands the
// focus on to the next control as it disables one, and the next Space or Enter would press that
// one. Not once the user has typed or clicked meanwhile, nor when the focus went on by other means.
class FocusBackOnceReenabled final : public QObject
{
public:
    static FocusBackOnceReenabled& Get()
    {
        static auto* watch = new FocusBackOnceReenabled(QCoreApplication::instance());
        return *watch;
    }

    void FocusChanged(QWidget* old, QWidget* now)
    {
        const bool handedOn = old && now && !old->isEnabled() && old->window() == now->window()
            && old->window()->isEnabled();
        if (!handedOn) {
            Forget();
            return;
        }
        // A chain of disabled controls (each handed the focus on in turn) leads back to the first.
        if (old != m_to || !m_from) {
            Forget();
            m_from = old;
            m_from->installEventFilter(this);
        }
        m_to = now;
    }

    void Forget()
    {
        if (m_from)
            m_from->removeEventFilter(this);
        m_from = nullptr;
        m_to = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && watched == m_from && m_from->isEnabled()) {
            const QPointer<QWidget> control = m_from;
            const QPointer<QWidget> to = m_to;
            Forget();
            if (control->isVisible() && control->window()->focusWidget() == to)
                control->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

private:
    using QObject::QObject;

    QPointer<QWidget> m_from;
    QPointer<QWidget> m_to;
};

bool ClosedByTheUsersCommand(const QWidget* w);
void TheCommandGoesOnFrom(QWidget* window);

class KeysGoBack final : public QObject
{
    // The control that has the keys in the window; in a window disabled meanwhile, the control
    // that had them last.
    static QWidget* ControlOf(QWidget* window)
    {
        QWidget* focus = window->focusWidget();
        if (focus && focus->isEnabled() && window->isEnabled())
            return focus;
        QWidget* last = LastControlOf(window);
        return last ? last : focus;
    }

public:
    // `leftTheKeys`: the window opened leaving the keys where they were (a tool window of a
    // mode); they go back as it closes only where the user had gone there, and it is watched
    // across a minimise, which hides it for a while.
    KeysGoBack(QWidget* window, QWidget* hadTheKeys, bool leftTheKeys = false)
        : QObject(window)
        , m_window(hadTheKeys)
        , m_control(ControlOf(hadTheKeys))
        , m_leftTheKeys(leftTheKeys)
    {
        window->installEventFilter(this);
    }

    // The control that opened the window, named by the window's code: the keys go back to it
    // whatever control its window has focused meanwhile.
    static KeysGoBack* ToControl(QWidget* window, QWidget* control)
    {
        auto* back = new KeysGoBack(window, control->window());
        back->m_control = control;
        back->m_named = true;
        return back;
    }

    bool LeftTheKeys() const { return m_leftTheKeys; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || event->spontaneous())
            return false;
        const QPointer<QWidget> gone = static_cast<QWidget*>(watched);
        if (m_leftTheKeys) {
            const QMainWindow* main = MainWindowPointer().data();
            if (main && main->isMinimized())
                return false;
            // (A window the user's key closes is no longer the active one as it hides.)
            if (QApplication::activeWindow() != gone && !ClosedByTheUsersCommand(gone)) {
                deleteLater();
                return false;
            }
        }
        const QPointer<QWidget> back = m_window;
        const QPointer<QWidget> control = m_control;
        const bool named = m_named;
        deleteLater();
        // Another window of ours has the keys (the window went while the user worked there).
        // (The window it goes back to, made active by the closing window's own code, is no other.)
        const auto elsewhere = [gone, back] {
            const QWidget* active = QApplication::activeWindow();
            return active && active != gone && active != back && active->isVisible();
        };
        // (Not where the user's click or key in this window closed it: a manager may activate
        // the window clicked into only after the command has run, and have another one active
        // until then.)
        const bool closedByTheUser = ClosedByTheUsersCommand(gone);
        if (!back || (elsewhere() && !closedByTheUser))
            return false;
        // The user's command that closed the window goes on from the window the keys go back
        // to: a window its code opens next (a warning after a file dialog's Enter) was opened
        // from there, not from the window gone.
        if (closedByTheUser)
            TheCommandGoesOnFrom(back);
        // A window of ours a manager makes active as this one goes (the one it had active before,
        // which need not be where the user's command came from) is no choice of the user's: only
        // what the user or the program does meanwhile chooses another window.
        const int acted = UserActions();
        const int requests = ActivationRequests();
        QTimer::singleShot(0, back, [gone, back, control, named, elsewhere, acted, requests] {
            // (The closing window's own code asking for the window the keys go back to is no
            // other choice.)
            const bool askedForAnother
                = ActivationRequests() != requests && LastAskedFor() != back.data();
            if ((UserActions() != acted || askedForAnother) && elsewhere())
                return;
            if (!back->isVisible() || back->isMinimized()
                || (back->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                return;
            // A window a modal one holds meanwhile (the main window under a dialog that opened
            // after this window took the keys) is no place for them: the toolkit would hand the
            // focus the manager gives it on to the modal window, and once that closes, the focus
            // would already lie in the held window, where no new request moves it, and the
            // program would be told of it by nobody. The modal window has them; the held one gets
            // them back as that one goes.
            if (QWidget* modal = ModalWindowBefore(back)) {
                if (modal->isVisible() && !modal->isActiveWindow())
                    ActivateWindow(modal);
                return;
            }
            // A window that opens leaving the keys, shown again by the closing window's code,
            // takes them here as the program's choice.
            KeysStayWhereTheyWere::GivenTheKeys(back);
            ActivateWindow(back);
            KeepTheKeysGivenBack(back, UserActions(), UserClicks(), ActivationRequests(), 0);
            GivenBack& given = LastGivenBack();
            given.Window = back;
            given.At.start();
            given.Acted = UserActions();
            given.Clicks = UserClicks();
            // The control comes back too, unless its window's own code gave the focus to another
            // one meanwhile (the toolkit's choice of the tab strip, as the window was enabled
            // again, is none).
            if (!control || control->window() != back)
                return;
            if (named && back->isEnabled() && control->isVisible() && control->isEnabled()) {
                control->setFocus(Qt::ActiveWindowFocusReason);
                return;
            }
            // A window the closing one still held is enabled by its own closing a moment later.
            if (!back->isEnabled())
                new FocusOnceEnabled(back, control);
            else
                FocusOnceEnabled::GiveBack(back, control);
        });
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_control;
    bool m_leftTheKeys = false;
    bool m_named = false;
};

// How many times the user has typed or clicked in the program's windows.
int& UserActions()
{
    static int count = 0;
    return count;
}

// How many times the user has clicked in the program's windows: a click chooses a window, a key
// (one held down and repeating too) does not.
int& UserClicks()
{
    static int count = 0;
    return count;
}

// How many times the program has asked for a window to be made active: a later request outdates
// one still waiting.
int& ActivationRequests()
{
    static int count = 0;
    return count;
}

// The user's last click or key into a window of the program: the window the user's next command
// comes from (a menu's or a list's own window counts as the window it was opened from). Where the
// keys go back as a window opened by that command closes is read from here, never from the window
// a manager has made active by then: some managers activate a clicked window only after the
// program has run the command the click pressed.
struct UsersCommand
{
    QPointer<QWidget> Window;
    // The user's actions counted as it was given: a later key or click is a later command.
    int Acted = 0;
    // Windows opened before it (a window opened since, by the command, opens the next ones).
    int Openings = 0;
};

UsersCommand& LastCommand()
{
    static UsersCommand command;
    return command;
}

// Whether the user's last click or key, with nothing done since, came to the window.
bool ClosedByTheUsersCommand(const QWidget* w)
{
    const UsersCommand& command = LastCommand();
    return w && command.Window == w && command.Acted == UserActions();
}

// The user's last command, which closed a window, counts from here on as given in the window the
// keys went back to.
void TheCommandGoesOnFrom(QWidget* window) { LastCommand().Window = window; }

// How many windows that take the keys the program has opened, and the last of them.
struct Openings
{
    int Count = 0;
    QPointer<QWidget> Last;
};

Openings& WindowsOpened()
{
    static Openings openings;
    return openings;
}

// The window a popup (a menu, a list) was opened from; the widget's own window otherwise. A popup
// with no owner was opened over the active window, which a popup never changes.
QWidget* CommandWindowOf(QWidget* widget)
{
    QWidget* w = widget->window();
    for (int depth = 0; w && w->windowType() == Qt::Popup && depth < 8; ++depth) {
        QWidget* from = w->parentWidget() ? w->parentWidget() : w->focusProxy();
        w = from ? from->window() : QApplication::activeWindow();
    }
    return w;
}

void NoteTheUsersCommand(QWidget* widget)
{
    QWidget* w = CommandWindowOf(widget);
    if (!w)
        return;
    UsersCommand& command = LastCommand();
    command.Window = w;
    command.Acted = UserActions();
    command.Openings = WindowsOpened().Count;
}

// The window the program asked for last.
QPointer<QWidget>& LastAskedFor()
{
    static QPointer<QWidget> window;
    return window;
}

// The property that holds how many times the user had clicked when a window of ours was shown.
const char* const ShownAtClicks = "quelmoraShownAtClicks";

// A click of the user into a window: the counts of clicks and of the program's activation
// requests then, and the time since.
struct ClickedAt
{
    int Clicks = 0;
    int Requests = 0;
    QElapsedTimer At;
    // A list or menu the click opened showed at the watch's last look.
    bool PopupShown = false;
    // One showed since the click.
    bool OpenedAPopup = false;
};

// The window of ours last made active, and the time since.
struct MadeActive
{
    QPointer<QWidget> Window;
    QElapsedTimer At;
};

MadeActive& LastActivation()
{
    static MadeActive last;
    return last;
}

// Whether a request to make a window active, made when the user had clicked `clicks` times, still
// stands: the window shows, the user has clicked nowhere since and the program has asked for no
// other window.
bool StillWanted(const QPointer<QWidget>& w, int clicks, int request)
{
    return w && w->isVisible() && !w->isMinimized() && clicks == UserClicks()
        && request == ActivationRequests();
}

// Whether the user went to another program since the program asked for a window: a window of
// another program has the keys now and had not as the program asked (`elsewhere`). The toolkit
// hears of that only a moment later; the keys are never taken back from there.
bool WentToAnotherProgram(bool elsewhere) { return !elsewhere && AnotherProgramHasTheKeys(); }

// A window the manager gave the keys as it mapped it, which another window of the program takes
// from it a moment later without a click of the user (a manager handing them on to the modal
// window it belongs beside): it asks once, as the toolkit's own request on mapping would have.
void KeepTheKeysAMoment(
    const QPointer<QWidget>& w, int clicks, int request, bool elsewhere, int rounds)
{
    constexpr int StepMs = 100;
    constexpr int Rounds = 15;
    QTimer::singleShot(StepMs, w, [w, clicks, request, elsewhere, rounds] {
        if (!StillWanted(w, clicks, request))
            return;
        const QWidget* active = QApplication::activeWindow();
        if (w->isActiveWindow() || !active || BlockedByAnother(w)) {
            if (rounds + 1 < Rounds)
                KeepTheKeysAMoment(w, clicks, request, elsewhere, rounds + 1);
            return;
        }
        // A click the X server has passed on by now is heard first.
        SyncWithServer();
        QTimer::singleShot(0, w, [w, clicks, request, elsewhere] {
            if (StillWanted(w, clicks, request) && !w->isActiveWindow()
                && !WentToAnotherProgram(elsewhere))
                w->activateWindow();
        });
    });
}

// Waits for the manager to put a window on the screen, then makes it active unless the user has
// clicked since the request or the program has asked for another window. A window the manager
// gave the keys as it mapped it is not asked for: that request would reach the manager only after
// a click it has yet to pass on. The click the X server has passed on by then is heard first.
void ActivateOnceOnTheScreen(
    const QPointer<QWidget>& w, int clicks, int request, bool elsewhere, int rounds)
{
    constexpr int StepMs = 20;
    // How long a request of the program's may take to reach the manager.
    constexpr int AskedLatelyMs = 1000;
    // A manager that never maps it (the window hidden meanwhile ends the wait) is given 10 s.
    constexpr int Rounds = 500;
    QTimer::singleShot(StepMs, w, [w, clicks, rounds, request, elsewhere] {
        if (!StillWanted(w, clicks, request))
            return;
        if (!MappedOnTheScreen(w)) {
            if (rounds + 1 < Rounds)
                ActivateOnceOnTheScreen(w, clicks, request, elsewhere, rounds + 1);
            return;
        }
        SyncWithServer();
        QTimer::singleShot(0, w, [w, clicks, request, elsewhere] {
            if (!StillWanted(w, clicks, request) || WentToAnotherProgram(elsewhere))
                return;
            // Unless a request of the program's for another window may still be on its way to
            // the manager, which would take the keys from it: its own request comes after.
            if ((w->isActiveWindow() || HasTheKeyboardFocus(w))
                && !AskedForAnotherWindowWithin(w, AskedLatelyMs))
                KeepTheKeysAMoment(w, clicks, request, elsewhere, 0);
            else
                w->activateWindow();
        });
    });
}

// Makes a window active as ActivateWindow does, for a request that stands for the moment the user
// had clicked `clicks` times: nothing if the user has clicked since.
void ActivateWindowAsOf(QWidget* window, int clicks);

// A window the program has just opened, once it has had the keys: a busy manager may hand them
// back a moment later to a window of ours shown before it (the dialog it was opened from, the
// one a held window relays them to) while the user has done nothing. The user, who saw the new
// window come up with the keys, types for it: keys that land in the other window meanwhile are
// kept, the new window asks for the keys as the user's choice, and the keys reach it there (an
// Escape would otherwise close the dialog, and the new window with it). The watch ends when the
// user acts, the program asks for another window, or a while after the first activation.
class KeysFollowTheOpenedWindow
{
public:
    static constexpr int WatchMs = 3000;
    // Keys kept for a window that does not have the keys back by then go where they were typed.
    static constexpr int KeptMs = 2000;

    // The program opened a window that takes the keys and asked for it; `acted` and `clicks`
    // count what the user had done as it showed.
    static void Opened(QWidget* w, int acted, int clicks)
    {
        State& s = Get();
        Deliver(s);
        s.Window = w;
        s.Acted = acted;
        s.Clicks = clicks;
        s.Requests = ActivationRequests();
        s.FirstActive.invalidate();
        if (w->isActiveWindow())
            s.FirstActive.start();
        ++s.Round;
    }

    // A window of ours made active.
    static void Activated(QWidget* window)
    {
        State& s = Get();
        if (!s.Window || window != s.Window)
            return;
        if (!s.FirstActive.isValid())
            s.FirstActive.start();
        if (!s.Kept.empty()) {
            RetypeInto(window, std::exchange(s.Kept, {}));
            s.From = nullptr;
        }
    }

    // A key event for a control of `target`'s window: true when it is kept for the window just
    // opened.
    static bool Keeps(QWidget* target, QEvent* event)
    {
        State& s = Get();
        if (!target)
            return false;
        if (!Stands(s))
            return false;
        QWidget* into = target->window();
        QWidget* w = s.Window.data();
        if (into == w || w->isActiveWindow() || QApplication::activeWindow() != into
            || !IsUsersWindowType(into->windowType()) || BlockedByAnother(w))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Not a shortcut of the window it landed in either.
            event->accept();
            return true;
        }
        s.Kept.push_back(TypedKey::Of(static_cast<QKeyEvent*>(event)));
        if (s.Kept.size() == 1) {
            s.From = into;
            ActivateAsTheUsersChoice(w);
            const int round = s.Round;
            QTimer::singleShot(KeptMs, qApp, [round] {
                if (Get().Round == round)
                    Deliver(Get());
            });
        }
        return true;
    }

private:
    struct State
    {
        QPointer<QWidget> Window;
        int Acted = 0;
        int Clicks = 0;
        int Requests = 0;
        QElapsedTimer FirstActive;
        std::vector<TypedKey> Kept;
        // The window the kept keys were typed into.
        QPointer<QWidget> From;
        int Round = 0;
    };
    static State& Get()
    {
        static State state;
        return state;
    }

    static bool Stands(const State& s)
    {
        const QWidget* w = s.Window.data();
        return OnX11() && w && w->isVisible() && !w->isMinimized() && s.FirstActive.isValid()
            && s.FirstActive.elapsed() < WatchMs && s.Acted == UserActions()
            && s.Clicks == UserClicks() && s.Requests == ActivationRequests()
            && !QApplication::activePopupWidget();
    }

    // Keys the window did not get back in time go where they were typed, if the keys are there.
    static void Deliver(State& s)
    {
        if (!s.Kept.empty() && s.From)
            RetypeInto(s.From, std::exchange(s.Kept, {}));
        s.Kept.clear();
        s.From = nullptr;
    }
};

// A key the toolkit hands to the window of a popup an earlier key has closed: typed quickly, the
// next key after the Escape that closes a completion list reaches the X server while the list
// still holds the keyboard, and the toolkit passes it to the list's window, where it is lost (a
// second Escape would no longer close the dialog, an Enter no longer press its button). It goes
// to the window the popup was opened from while that window still has the keys, as it would
// have, typed a moment later. Not from a menu, whose command may have opened a window the key is
// meant for. True when sent on.
// The key a popup took as its window's shortcut question and closed on (a list closes on Escape
// and Enter there): the press that follows is that same key, the list's own, never one for the
// window behind (it would close the dialog, or press its default button, with the list).
struct ClosingKey
{
    QPointer<QWindow> Popup;
    int Key = 0;
};

ClosingKey& KeyThatClosedAPopup()
{
    static ClosingKey closing;
    return closing;
}

bool SendOnFromAClosedPopup(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (const QWidget* open = QApplication::activePopupWidget(); open && open->windowHandle()
            && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == open)
            KeyThatClosedAPopup()
                = { open->windowHandle(), static_cast<const QKeyEvent*>(event)->key() };
        return false;
    }
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        || !watched->isWindowType())
        return false;
    auto* popup = static_cast<QWindow*>(watched);
    if (popup->type() != Qt::Popup || popup->isVisible() || QApplication::activePopupWidget())
        return false;
    if (ClosingKey& closing = KeyThatClosedAPopup();
        closing.Popup == popup && closing.Key == static_cast<const QKeyEvent*>(event)->key()) {
        if (event->type() == QEvent::KeyRelease)
            closing = {};
        return false;
    }
    const QWidget* list = nullptr;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == popup)
            list = w;
    if (!list || qobject_cast<const QMenu*>(list))
        return false;
    // The window it was opened from: its owner's, or (a completion list has none) the window of
    // the box it completes.
    const QWidget* from = list->parentWidget() ? list->parentWidget() : list->focusProxy();
    QWidget* active = QApplication::activeWindow();
    QWindow* to = active ? active->windowHandle() : nullptr;
    if (!to || !from || from->window() != active)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    qt_handleKeyEvent(to, key->type(), key->key(), key->modifiers(), key->text(),
        key->isAutoRepeat(), static_cast<ushort>(key->count()));
    return true;
}

// Gives every window of the program that has no owner of its own the main window as its owner
// on the desktop as it is shown. A window manager keeps an owned window above its owner; one
// without an owner is left to sink behind the main window when that is clicked, and the program
// looks frozen behind a dialog nobody can see.
class WindowOwner final : public QObject
{
public:
    using QObject::QObject;

    // A window already shown that a new command of the user's brings forward again gives the keys
    // back, as it closes, to the window that command came from.
    static void KeysGoBackAnew(QWidget* w)
    {
        if (!w || !w->isVisible())
            return;
        QWidget* opener = OpenerOf(w);
        if (!opener || opener == w)
            return;
        const QObjectList children = w->children();
        for (QObject* child : children)
            if (auto* old = dynamic_cast<KeysGoBack*>(child); old && !old->LeftTheKeys())
                delete old;
        new KeysGoBack(w, opener);
    }

    // A window opened from one that hides itself while it is open and shows again as it closes:
    // the keys go back there as it closes, to the control that opened it.
    static void KeysGoBackTo(QWidget* w, QWidget* control)
    {
        if (!w || !control || control->window() == w)
            return;
        const QObjectList children = w->children();
        for (QObject* child : children)
            if (auto* old = dynamic_cast<KeysGoBack*>(child); old && !old->LeftTheKeys())
                delete old;
        KeysGoBack::ToControl(w, control);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (SendOnFromAClosedPopup(watched, event))
            return true;
        if (!KeysStayWhereTheyWere::Watches().empty()) {
            const auto watches = KeysStayWhereTheyWere::Watches();
            for (KeysStayWhereTheyWere* watch : watches)
                if (watch->Sees(watched, event))
                    return true;
        }
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow()) {
                LastActivation().Window = w;
                LastActivation().At.start();
            }
            KeysFollowTheOpenedWindow::Activated(w);
            if (TakesTheKeys(w)) {
                KeysComeBackAfterARestore::BroughtBackAlone(w);
                KeysComeBackAfterARestore::Activated(w);
                WorkedIn(w);
                // The window the user worked in, back after a restore, is the user's still.
                if (KeysComeBackAfterARestore::CameBack(w))
                    UserWorksIn(w);
            } else if (TakesTheKeysOnAClick(w) && KeysComeBackAfterARestore::CameBack(w)) {
                // So is one that opens without the keys: the next minimise brings it back again,
                // not the window the manager activated as it restored.
                UserWorksIn(w);
            }
        }
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            RememberControl(static_cast<QWidget*>(watched));
            KeysLeaveAnIdleMenuBar(static_cast<QWidget*>(watched), event);
        }
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
                || event->type() == QEvent::ShortcutOverride)
            && KeysFollowTheOpenedWindow::Keeps(WidgetOf(watched), event))
            return true;
        // A key whose shortcut runs a command is heard only as the shortcut's question.
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType())
            NoteTheUsersCommand(static_cast<QWidget*>(watched));
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::NonClientAreaMouseButtonPress) {
            ++UserActions();
            if (event->type() != QEvent::KeyPress)
                ++UserClicks();
            if (watched->isWidgetType() && event->type() != QEvent::NonClientAreaMouseButtonPress)
                NoteTheUsersCommand(static_cast<QWidget*>(watched));
            if (watched->isWidgetType()) {
                // A key in a window that opens without the keys may have been meant for the
                // window the manager took them from: only a click there is the user's choice.
                if (QWidget* w = static_cast<QWidget*>(watched)->window(); TakesTheKeys(w)
                    || (event->type() != QEvent::KeyPress && TakesTheKeysOnAClick(w))) {
                    UserWorksIn(w);
                    if (event->type() != QEvent::KeyPress)
                        StartWatchingTheClickedWindow(w);
                } else if (event->type() != QEvent::KeyPress && w->windowType() == Qt::Popup) {
                    // A click into a list or menu chooses the window it was opened from again.
                    if (QWidget* from = CommandWindowOf(w); from && from != w && TakesTheKeys(from))
                        StartWatchingTheClickedWindow(from);
                }
            }
            KeysComeBackAfterARestore::UserActed();
            FocusBackOnceReenabled::Get().Forget();
        }
        if (event->type() == QEvent::WindowStateChange && watched == MainWindowPointer().data()) {
            auto* main = static_cast<QWidget*>(watched);
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            const bool was = change->oldState() & Qt::WindowMinimized;
            if (main->isMinimized() != was)
                KeysComeBackAfterARestore::MainMinimised(main, main->isMinimized());
        }
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (Own(w)) {
                const bool shownBefore = w->property(ShownAtClicks).isValid();
                w->setProperty(ShownAtClicks, UserClicks());
                // A tool window goes with its owner: no button of its own in the taskbar; nor
                // has a window marked so.
                if (StaysOffTaskbar(w))
                    KeepOffTaskbar(w);
                // Its border and title-bar buttons as its design gives them.
                StateTheBorder(w);
                // A window the program opens is the one the user works in next: it takes the
                // keys, also where the window manager leaves a new tool window unfocused. One
                // that leaves them where they were says so (WA_ShowWithoutActivating).
                if (w->testAttribute(Qt::WA_ShowWithoutActivating)) {
                    // Shown again by a restore that gives it back the keys the user had there:
                    // no opening, and the keys typed there are the user's, also once the
                    // restore is over; they go back as it closes where they went as it opened.
                    if (!(shownBefore && KeysComeBackAfterARestore::ComesBack(w))) {
                        WatchTheKeys(w);
                        KeysGoBackFromATool(w);
                    } else if (KeysStayWhereTheyWere* watch = KeysStayWhereTheyWere::Of(w)) {
                        delete watch;
                    }
                } else if (!event->spontaneous()
                    // Shown again by the restore of the main window (a tool window the
                    // minimise hid): no window opened, the keys stay with the window the user
                    // worked in.
                    && !(shownBefore && KeysComeBackAfterARestore::Restoring()))
                    TakeTheKeys(w);
            }
        }
        return false;
    }

private:
    // The widget an event is sent to: the window's own where it goes to the toolkit's window (a
    // key reaches that before the control with the focus).
    static QWidget* WidgetOf(QObject* watched)
    {
        if (watched->isWidgetType())
            return static_cast<QWidget*>(watched);
        if (auto* handle = qobject_cast<QWindow*>(watched))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == handle)
                    return w;
        return nullptr;
    }

    static void TakeTheKeys(QWidget* w)
    {
        QWidget* opener = OpenerOf(w);
        if (opener && opener != w) {
            const QObjectList children = w->children();
            for (QObject* child : children)
                if (dynamic_cast<KeysGoBack*>(child))
                    delete child;
            new KeysGoBack(w, opener);
        }
        History().Opened = w;
        Openings& opened = WindowsOpened();
        ++opened.Count;
        opened.Last = w;
        // What the user does from the showing on, not from when the request is made: a click
        // heard in between chose another window.
        const int clicks = UserClicks();
        const int acted = UserActions();
        QTimer::singleShot(0, w, [w, clicks, acted] {
            if (!Wanting(w)) {
                if (w->isVisible() && w->isActiveWindow())
                    KeysFollowTheOpenedWindow::Opened(w, acted, clicks);
                return;
            }
            const QPointer<QWidget> had = QApplication::activeWindow();
            ActivateWindowAsOf(w, clicks);
            KeysFollowTheOpenedWindow::Opened(w, acted, clicks);
            if (OnX11() && had)
                AskAgainWhileRefused(w, had, acted, 0, 0);
        });
    }

    // A menu closed by Escape leaves the keys on its menu bar, and the toolkit's menu bar forgets
    // the control it took them from when its window goes inactive meanwhile: the window made
    // active again would give them to the menu bar, where no key acts (an arrow, Escape). The
    // control that had them before comes back, unless the user is going through the menus.
    static void KeysLeaveAnIdleMenuBar(QWidget* w, QEvent* event)
    {
        auto* bar = qobject_cast<QMenuBar*>(w);
        if (!bar || static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
            return;
        const QPointer<QMenuBar> kept = bar;
        QTimer::singleShot(0, bar, [kept] {
            if (!kept || !kept->hasFocus() || kept->activeAction())
                return;
            QWidget* control = LastControlOf(kept->window());
            if (control && control->isVisible() && control->isEnabled())
                control->setFocus(Qt::ActiveWindowFocusReason);
        });
    }

    // A window that opens leaving the keys where they were, which the user may then work in:
    // closed while it has the keys, it gives them back to the window it was opened from, not to
    // the window a manager activates next (after a restore, the one the manager put back last).
    // Recorded at its first showing only: a restore shows it again.
    static void KeysGoBackFromATool(QWidget* w)
    {
        if (w->windowFlags() & Qt::WindowDoesNotAcceptFocus)
            return;
        const QObjectList children = w->children();
        for (QObject* child : children)
            if (auto* back = dynamic_cast<KeysGoBack*>(child); back && back->LeftTheKeys())
                return;
        if (QWidget* opener = OpenerOf(w); opener && opener != w)
            new KeysGoBack(w, opener, true);
    }

    // The window a window that opens came from, the keys going back there as it closes: the
    // window of the user's click or key that ran the command; a window that command opened
    // before it, where one did (its code opened this one); else, for a window the program opens
    // of its own, the window the user works in.
    static QWidget* OpenerOf(QWidget* w)
    {
        const UsersCommand& command = LastCommand();
        if (command.Acted == UserActions()) {
            const Openings& opened = WindowsOpened();
            QWidget* from
                = opened.Count > command.Openings ? opened.Last.data() : command.Window.data();
            if (from && from != w && from->isVisible() && !from->isMinimized() && OfTheProgram(from)
                && !(from->windowFlags() & Qt::WindowDoesNotAcceptFocus))
                return from;
        }
        QWidget* active = QApplication::activeWindow();
        // A window the manager made active against its hint a moment ago is not where the user
        // works.
        // Nor is a window that never takes the keys.
        if (active
            && (KeysStayWhereTheyWere::HeldByTheManagersChoice(active)
                || (active->windowFlags() & Qt::WindowDoesNotAcceptFocus)))
            active = WindowTheUserWorksIn(w);
        return active;
    }

    static constexpr int RetryMs = 400;
    // Asked again for 2 s from when the window first had the keys...
    static constexpr int RetryRounds = 5;
    // ...and before that for however long a busy manager takes to map it.
    static constexpr int MappingRounds = 25;

    // Some managers now and then refuse a program that asks for itself, or hand the keys back to
    // a modal window a moment after the new one had them: while the keys are with the window of
    // ours that had them and the user has done nothing meanwhile, the window asks again as the
    // user's choice, for a moment.
    static void AskAgainWhileRefused(const QPointer<QWidget>& w, const QPointer<QWidget>& had,
        int acted, int counted, int rounds)
    {
        QTimer::singleShot(RetryMs, w, [w, had, acted, counted, rounds] {
            if (!w || !had || acted != UserActions() || !w->isVisible() || w->isMinimized())
                return;
            // A click elsewhere the X server has passed on by now is heard first: the user's
            // choice of another window is never taken back.
            SyncWithServer();
            QTimer::singleShot(0, w, [w, had, acted, counted, rounds] {
                if (!w || !had || acted != UserActions() || !w->isVisible() || w->isMinimized())
                    return;
                const bool hadTheKeys = counted > 0 || HasHadTheKeys(w);
                // The toolkit names the window that had the keys active a moment after another
                // program took them.
                if (Wanting(w) && QApplication::activeWindow() == had && !BlockedByAnother(w)
                    && !AnotherProgramHasTheKeys())
                    AskForTheKeysAgain(w, MainWindowPointer().data());
                const int next = hadTheKeys ? counted + 1 : 0;
                if (next < RetryRounds && rounds + 1 < MappingRounds)
                    AskAgainWhileRefused(w, had, acted, next, rounds + 1);
            });
        });
    }

    // A click of the user into a window gives it the keys. A busy manager now and then hears the
    // click before it focuses a window it has just mapped, or focuses that window a moment after
    // the click: the window clicked into is left without the keys. For a moment after the click,
    // while the user clicks nowhere else and the program asks for no window, keys that another
    // window of ours, shown before the click, took no later than just after it go back to the
    // window clicked into, as the user's choice. A window made active later than that is the
    // user's next choice (a window chosen from the keyboard through the manager).
    static void StartWatchingTheClickedWindow(QWidget* w)
    {
        if (!OnX11())
            return;
        ClickedAt click;
        click.Clicks = UserClicks();
        click.Requests = ActivationRequests();
        click.At.start();
        WatchTheClickedWindow(w, click);
    }

    // A list or menu the click opens holds the keyboard while it shows, and a manager may hand
    // the keys to another window of ours only as it lets go: the watch waits while it shows and
    // counts its time from the moment it is gone, as from the click.
    static void WatchTheClickedWindow(const QPointer<QWidget>& w, const ClickedAt& click)
    {
        constexpr int StepMs = 100;
        constexpr int WatchMs = 2000;
        QTimer::singleShot(StepMs, w, [w, shown = click] {
            ClickedAt click = shown;
            if (!ClickStillStands(w, click))
                return;
            if (QApplication::activePopupWidget()) {
                click.PopupShown = true;
                click.OpenedAPopup = true;
                WatchTheClickedWindow(w, click);
                return;
            }
            if (std::exchange(click.PopupShown, false))
                click.At.start();
            if (TookFromTheClicked(w, click)) {
                // Another click the X server has passed on by now is heard first.
                SyncWithServer();
                QTimer::singleShot(0, w, [w, click] {
                    if (ClickStillStands(w, click) && TookFromTheClicked(w, click))
                        ActivateAsTheUsersChoice(w);
                });
            }
            if (click.At.elapsed() < WatchMs)
                WatchTheClickedWindow(w, click);
        });
    }

    // Whether a click into `w` is still the user's latest choice of a window.
    static bool ClickStillStands(const QPointer<QWidget>& w, const ClickedAt& click)
    {
        return w && w->isVisible() && !w->isMinimized() && click.Clicks == UserClicks()
            && click.Requests == ActivationRequests() && !BlockedByAnother(w)
            && !QApplication::activeModalWidget();
    }

    // Whether the active window is another window of ours, shown before the click into
    // `clicked` and made active before or just after it.
    static bool TookFromTheClicked(const QWidget* clicked, const ClickedAt& click)
    {
        // How long after a click a manager may still hand the keys to a window it has mapped.
        constexpr qint64 JustAfterMs = 600;
        const QWidget* active = QApplication::activeWindow();
        if (!active || active == clicked || !TakesTheKeys(active))
            return false;
        // A list the click opened held the keyboard while it showed: the toolkit heard nothing of
        // the manager's focus change to the window clicked into meanwhile, and the window that
        // had the keys still has them as the list goes, the main window too (shown before the
        // program watched its windows, it has no record of its showing).
        const QVariant shown = active->property(ShownAtClicks);
        if (shown.isValid() ? shown.toInt() >= click.Clicks : !click.OpenedAPopup)
            return false;
        const MadeActive& last = LastActivation();
        return last.Window == active && click.At.elapsed() - last.At.elapsed() <= JustAfterMs;
    }

    // Whether the window has had the keys (it has them, or is one of the last made active).
    static bool HasHadTheKeys(const QWidget* w) { return w->isActiveWindow() || ActiveLately(w); }

    // Whether the window still waits for the keys it was shown to take.
    static bool Wanting(const QWidget* w)
    {
        return w->isVisible() && !w->isMinimized() && !w->isActiveWindow()
            && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }

    // Every showing, also the one of a restore (spontaneous, or by the program while no window
    // is active).
    static void WatchTheKeys(QWidget* w)
    {
        if (KeysStayWhereTheyWere* old = KeysStayWhereTheyWere::Of(w))
            delete old;
        new KeysStayWhereTheyWere(w);
        // Shown again while painted already (a restore that maps it, then the program's own
        // showing), a greyed window may see no first paint under this watch.
        if (!w->isEnabled() && QApplication::activeModalWidget())
            HolderStaysAbove::Start(w);
    }

    // Whether the widget is a window of the program that takes the keys when it is activated or
    // clicked (not a tool window of a mode, nor one that never takes them).
    static bool TakesTheKeys(const QWidget* w)
    {
        return OfTheProgram(w) && !w->testAttribute(Qt::WA_ShowWithoutActivating)
            && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }

    // Whether the widget is a window of the program that opens leaving the keys where they were,
    // and takes them when the user clicks into it.
    static bool TakesTheKeysOnAClick(const QWidget* w)
    {
        return OfTheProgram(w) && w->testAttribute(Qt::WA_ShowWithoutActivating)
            && !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    }

    // Whether the widget is a window a user works in (not a menu, a tool tip and the like).
    static bool OfTheProgram(const QWidget* w)
    {
        return w->isWindow() && IsUsersWindowType(w->windowType());
    }

    // Whether the window is one of the program's own windows other than the main window.
    static bool Own(QWidget* w)
    {
        if (!OfTheProgram(w))
            return false;
        QMainWindow* main = MainWindowPointer().data();
        if (!main || w == main || !main->windowHandle())
            return false;
        QWindow* handle = w->windowHandle();
        if (handle && !handle->transientParent())
            handle->setTransientParent(main->windowHandle());
        return true;
    }
};
} // namespace

Session& AppSession()
{
    static Session session;
    return session;
}

void SetMainWindow(QMainWindow* window)
{
    MainWindowPointer() = window;
    static QPointer<WindowOwner> owner;
    if (!owner && window && QCoreApplication::instance()) {
        owner = new WindowOwner(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(owner);
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            QObject::connect(
                app, &QApplication::focusChanged, owner, [](QWidget* old, QWidget* now) {
                    FocusBackOnceReenabled::Get().FocusChanged(old, now);
                });
        KeysGoToTheModalWindow();
    }
}

QMainWindow* MainWindow() { return MainWindowPointer().data(); }

QWidget* WindowARestoreGivesTheKeysTo() { return KeysComeBackAfterARestore::GivingTheKeysBackTo(); }

void KeysGoBackAnewFrom(QWidget* window) { WindowOwner::KeysGoBackAnew(window); }

void KeysGoBackTo(QWidget* window, QWidget* control) { WindowOwner::KeysGoBackTo(window, control); }

QWidget* WindowTheKeysGoBackTo()
{
    // As long as the window keeps the keys it was given back against a manager's passing choice.
    constexpr qint64 MomentMs = 1500;
    const GivenBack& given = LastGivenBack();
    QWidget* w = given.Window.data();
    if (!w || !given.At.isValid() || given.At.elapsed() > MomentMs || UserActions() != given.Acted
        || UserClicks() != given.Clicks || !w->isVisible() || w->isMinimized()
        || BlockedByAnother(w))
        return nullptr;
    return w;
}

void GiveBackTheKeysAfterAChoice(QWidget* window, QWidget* from)
{
    // How long after the click a busy manager may still make the clicked window active.
    constexpr int WatchMs = 2000;
    constexpr int StepMs = 100;
    const QPointer<QWidget> to = window ? window->window() : nullptr;
    const QPointer<QWidget> tool = from ? from->window() : nullptr;
    if (!to || !tool)
        return;
    // The user's choice in the tool window hands the work on to the window: a minimise that
    // follows at once brings the keys back there, not to the tool window clicked.
    if (tool->isActiveWindow() || QGuiApplication::mouseButtons() != Qt::NoButton)
        UserWorksIn(to);
    const int acted = UserActions();
    const int request = ActivationRequests();
    const auto stands = [to, tool, acted, request] {
        return to && tool && tool->isVisible() && UserActions() == acted
            && ActivationRequests() == request;
    };
    const auto giveBack = [to, tool, stands] {
        if (stands() && tool->isActiveWindow())
            GiveBackTheKeys(to, tool);
    };
    giveBack();
    // A choice made by a key, or by the program as the window opens, leaves no click for a
    // manager to act on late (and a click into the window right after is the user's).
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        return;
    auto* watch = new QObject(tool);
    QTimer::singleShot(WatchMs, watch, &QObject::deleteLater);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watch, [watch, giveBack] {
        // Once the toolkit has made the window its active one.
        QTimer::singleShot(0, watch, giveBack);
    });
    auto* poll = new QTimer(watch);
    QObject::connect(poll, &QTimer::timeout, watch, [watch, stands, giveBack] {
        if (!stands()) {
            watch->deleteLater();
            return;
        }
        giveBack();
    });
    poll->start(StepMs);
}

namespace {
void ActivateWindowAsOf(QWidget* window, int clicks)
{
    if (!window || clicks != UserClicks())
        return;
    const int request = ++ActivationRequests();
    LastAskedFor() = window;
    if (!OnX11() || MappedOnTheScreen(window)) {
        NoteActivationAsked(window);
        window->activateWindow();
        return;
    }
    ActivateOnceOnTheScreen(window, clicks, request, AnotherProgramHasTheKeys(), 0);
}
} // namespace

void ActivateWindow(QWidget* window) { ActivateWindowAsOf(window, UserClicks()); }

} // namespace quelmora::platform
