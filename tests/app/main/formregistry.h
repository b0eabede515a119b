#pragma once

// Every window of the program, each opened the way a user opens it: the one list that the layout
// check and the screenshots walk. A source test finds every form class of app/ and fails when
// one is missing here, so a new window cannot be left out.
#include "app/platform/recorders.h"
#include "tests/support/tempfolder.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace quelmora {

class F_amodel;
class MF;

namespace testing {

// The program as a user starts it: the main window at 1400 x 1000 (or the size given) with the
// bundled sample test open, in one language, its settings in a folder of its own, message boxes and
// file dialogs answered by recorders. The sample areal model opens on first use.
class FormStage
{
public:
    FormStage(bool english, const std::string& resourceFolder, QSize mainSize = { 1400, 1000 });
    // The main window at the given place and size, as the program opens it on a screen.
    FormStage(bool english, const std::string& resourceFolder, QRect mainGeometry);
    ~FormStage();
    FormStage(const FormStage&) = delete;
    FormStage& operator=(const FormStage&) = delete;

    MF& Main() { return *m_main; }
    bool English() const { return m_english; }
    platform::RecordingServices& Services() { return m_services; }
    // The sample areal model window; null (and a failure recorded) when it does not open.
    F_amodel* Model();
    std::string TestFolder() const { return m_test.path(); }
    // A small radial grid written into a folder of its own; its "rz.kas".
    std::string GridFile();

    // Runs a menu item of the main window, as a click on it would.
    void Trigger(const char* item);
    // Clicks a push button (found by name under `owner`) and lets what it opens be shown.
    void Click(QWidget* owner, const char* button);
    // A command that the state of the moment disables opens its window all the same (the
    // default, for checks of a window's layout); with `refused`, it does nothing, as for a user.
    void RefuseDisabledCommands(bool refused) { m_refuseDisabled = refused; }
    bool RefusesDisabledCommands() const { return m_refuseDisabled; }
    // Gives Trigger's and Click's commands as a user gives them: a button is pressed by a click of
    // the mouse, a menu item follows a click on the main window's menu bar, so that the program
    // hears the command's window as it does on a desktop; `before` runs first, given that window.
    void GiveCommandsAsAUser(std::function<void(QWidget*)> before) { m_beforeCommand = before; }

private:
    FormStage(
        bool english, const std::string& resourceFolder, QSize mainSize, std::optional<QPoint> at);

    bool m_english;
    std::string m_resources;
    TempFolder m_app;
    TempFolder m_test;
    TempFolder m_model;
    TempFolder m_grid;
    platform::RecordingServices m_services;
    std::unique_ptr<MF> m_main;
    QPointer<F_amodel> m_amodel;
    bool m_refuseDisabled = false;
    std::function<void(QWidget*)> m_beforeCommand;
};

// A shown window by its object name (a top-level window, or a window of the main window's
// document area); null when none is shown.
QWidget* ShownForm(const QString& name);
// The windows shown now (top-level windows and windows of a document area), and closing every
// one shown since, so that the next form opens on the stage as it was.
std::vector<QPointer<QWidget>> ShownWindows();
void CloseWindowsSince(const std::vector<QPointer<QWidget>>& before);
// Whether the form (or its window) is the one window shown now that was not among `before`.
bool OpenedAloneSince(const std::vector<QPointer<QWidget>>& before, const QWidget* form);
// The model's grid run of 10 x 6 nodes (off the interface thread, waited for); false where the
// grid-run window did not open.
bool RunTheModelsGrid(F_amodel& model);
// The shown windows, for a message when one did not open.
QString ShownForms();

struct FormEntry
{
    FormEntry(QString name, std::function<QWidget*(FormStage&)> open,
        std::function<void(QWidget*)> close = {})
        : Name(std::move(name))
        , Open(std::move(open))
        , Close(std::move(close))
    { }

    // The form's class name, which is also its object name.
    QString Name;
    // Opens the form on the stage as the program does and returns it shown; null when it did not
    // open.
    std::function<QWidget*(FormStage&)> Open;
    // Closes it where closing it as a window would not do (a dialog the program keeps).
    std::function<void(QWidget*)> Close;
    // The window it is opened from, when that is not the main window (nor the areal model
    // window); empty otherwise.
    QString Opener;
    // The state it is opened in, for an opening in a state other than the one a user meets
    // first; empty for that one.
    QString State;
};

const std::vector<FormEntry>& Forms();
// Windows opened again in the state that enables or shows controls the opening of Forms()
// leaves disabled or hidden (each after the state's own set-up; its closing undoes the state).
const std::vector<FormEntry>& FormsInOtherStates();
// Every opening a walk of the windows' rules takes: Forms(), then FormsInOtherStates().
std::vector<const FormEntry*> EveryOpening();

// Whether Escape closes the form. Elsewhere it stops a run or an animation, leaves a mode of the
// plot or the map, or is a key the form's boxes ignore; their buttons and close box close them.
bool EscapeClosesIt(const QString& form);

// Whether the form has no taskbar button of its own: the tool windows, the small dialogs that go
// with the window they were opened from, and the windows of the main window's document area.
bool StaysOffTheTaskbar(const QString& form);

// The buttons that Enter and Escape press in a window, by object name (empty where the key means
// something else there: Escape stops the animation), and the controls that give Enter a meaning
// of their own (a grid column that picks a colour, a box whose Enter only takes its value).
struct KeyButtons
{
    const char* Form;
    const char* Default;
    const char* Cancel;
    QStringList OwnEnter;
};
const std::vector<KeyButtons>& WindowKeyButtons();

// What a window does with the keys, as the program's design gives it for that window.
struct KeyContract
{
    // The window's object name.
    const char* Form;
    // The control with the focus as it opens; "" where the design names none (then the first
    // control of its shown tab, never the tab strip); "-" where it opens without taking the keys
    // (a tool window of a mode leaves them with the plot or the map).
    const char* FocusOnOpening;
    // That box's text is selected as it opens (the box selects its text on focus).
    bool Selected;
    // Not shown in the task bar.
    bool OffTaskbar;
    // A click into it gives it the keys (false: they stay where they were).
    bool ClickTakesKeys;
    // Modeless beside the window it opened from, the user working in both: it keeps the keys
    // across a minimise and restore of the main window.
    bool BesideItsOpener;
    // The control that gets the keys as it closes; "" where they go back to the control of the
    // window it opened from that had them.
    const char* KeysAfterClosing;
};
const std::vector<KeyContract>& KeyContracts();
// The contract of a window; null where it has none.
const KeyContract* KeyContractOf(const QString& form);

// The key that acts on a control the keys go back to as a window closes (an arrow on a map, a
// plot, a grid or a list, a digit in a box), and what it changes there: after the close, the next
// key the user types acts where it acted before the window opened.
struct ControlKey
{
    int Key = 0;
    // What the key changes, read before and after it; empty where the control shows nothing of it
    // in the state the walk leaves it (a command button, a picture outside its modes): there the
    // key reaching the control is what is read.
    std::function<QString()> State;
};
// The key for the control as it is now (an arrow that has somewhere to go, a digit that differs
// from the box's text).
ControlKey KeyActingOn(QWidget* control);

// The border its design gives a window (the window manager draws it for a window of its own,
// the document area for one of its windows): whether it keeps its size, and which title-bar
// buttons it has.
struct BorderContract
{
    const char* Form;
    // Not resizable: its least and largest sizes are its size.
    bool Fixed;
    bool Minimise;
    bool Maximise;
    // The control box: a close button and a close function. A window without one closes by its
    // own buttons, Escape or the end of its mode.
    bool CloseBox;
};
const std::vector<BorderContract>& BorderContracts();
// The border contract of a window; null where it has none (the main window, the borderless
// picture).
const BorderContract* BorderContractOf(const QString& form);

// Closes a form that Open returned, with whatever it opened, so the next form opens on the
// stage as it was.
void CloseForm(QWidget* form);
void CloseForm(const FormEntry& entry, QWidget* form);

} // namespace testing
} // namespace quelmora
