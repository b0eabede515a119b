// Every window of the program and how a user opens it, on a stage that starts the program with
// its sample test.
#include "tests/app/main/formregistry.h"

#include "app/analysis/f_auto.h"
#include "app/analysis/f_bisect.h"
#include "app/analysis/f_calcb.h"
#include "app/analysis/f_corct.h"
#include "app/analysis/f_podbor.h"
#include "app/analysis/f_screen.h"
#include "app/analysis/f_slgln.h"
#include "app/analysis/f_stepdq.h"
#include "app/analysis/f_ucode.h"
#include "app/analysis/f_unsatur.h"
#include "app/arealmodel/blockfile.h"
#include "app/arealmodel/f_aaddpath.h"
#include "app/arealmodel/f_aanimat.h"
#include "app/arealmodel/f_acalc.h"
#include "app/arealmodel/f_aclass.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_across.h"
#include "app/arealmodel/f_adist.h"
#include "app/arealmodel/f_aexport.h"
#include "app/arealmodel/f_aisoln.h"
#include "app/arealmodel/f_alayer.h"
#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_aoptsan.h"
#include "app/arealmodel/f_aparam.h"
#include "app/arealmodel/f_aplot.h"
#include "app/arealmodel/f_aqstep.h"
#include "app/arealmodel/f_asyswell.h"
#include "app/arealmodel/f_atrace.h"
#include "app/arealmodel/f_awell.h"
#include "app/arealmodel/f_cube.h"
#include "app/arealmodel/f_opt3d.h"
#include "app/arealmodel/f_textmod.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/editor/f_digit.h"
#include "app/editor/f_editor.h"
#include "app/main/f_choise.h"
#include "app/main/f_history.h"
#include "app/main/f_savelist.h"
#include "app/main/f_schema.h"
#include "app/main/f_solve.h"
#include "app/main/mf.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/plot/f_plot.h"
#include "app/plotstyle/f_line.h"
#include "app/plotstyle/f_plot_v.h"
#include "app/radialgrid/f_grid.h"
#include "app/radialgrid/gridfiles.h"
#include "tests/app/arealmodel/modelfixture.h"
#include "tests/app/main/mainwindow.h"
#include "tests/app/support/guitest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace quelmora::testing {

namespace {

namespace fs = std::filesystem;

// Copies only the files lying directly in the folder; subfolders are skipped and a file of the
// same name is replaced. The target folder must already exist, since copy_file creates no folders,
// and a missing source folder throws from directory_iterator.
void CopyFolder(const fs::path& from, const std::string& to)
{
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), fs::path(to) / entry.path().filename(),
                fs::copy_options::overwrite_existing);
}

} // namespace

// Passes no position, so the window is resized but not moved. That differs from a position of 0,0,
// which would move it to the corner of the screen.
FormStage::FormStage(bool english, const std::string& resourceFolder, QSize mainSize)
    : FormStage(english, resourceFolder, mainSize, std::nullopt)
{ }

// The rectangle is split between resize and move, which in Qt measure differently: the size is
// that of the window without its frame, while the top left corner is that of the frame.
FormStage::FormStage(bool english, const std::string& resourceFolder, QRect mainGeometry)
    : FormStage(english, resourceFolder, mainGeometry.size(), mainGeometry.topLeft())
{ }

// The two public constructors end here. The order of the steps matters: folders are filled before
// the program starts on them, and geometry and language are set before the window shows and the
// sample test loads.
FormStage::FormStage(
    bool english, const std::string& resourceFolder, QSize mainSize, std::optional<QPoint> at)
    : m_english(english)
    , m_resources(resourceFolder)
{
    // The program gets these copies as its folders and not the resource samples, so what a window
    // writes beside the test goes to the copy and the next stage starts from the same files.
    CopyFolder(fs::path(m_resources) / "defaults", m_app.path());
    CopyFolder(fs::path(m_resources) / "samples" / "sample", m_test.path());
    CopyFolder(fs::path(m_resources) / "samples" / "amodel", m_model.path());
    // This comes after the sample model is copied, because CopyFolder overwrites files of the same
    // name and would undo anything written earlier.
    WriteModelParams(m_model);
    // These two are static, so they outlive a stage. Without the reset a position left by an
    // earlier stage in the same process would carry into this one.
    F_plot::PlotWindowLeft = 0;
    F_plot::PlotWindowTop = 0;
    m_main = StartMainWindow(m_app.path(), m_resources, {});
    m_main->resize(mainSize);
    if (at)
        m_main->move(*at);
    // The index is 0 for English and 1 for the other language. It is chosen before show and Load,
    // so the test is opened with the language already set.
    m_main->ML_EngRus_Click(english ? 0 : 1);
    m_main->show();
    // The file name is appended straight to the path, so path() has to end with a separator.
    // GridFile and Model build their file names the same way.
    m_main->Load(m_test.path() + "sample.oat");
    Settle();
}

// The body runs before the members are destroyed, so the stage's folders are still there while the
// windows close. The model's window goes first, while the main window still lives, and the last
// call handles deletions that closing has put off.
FormStage::~FormStage()
{
    if (m_amodel)
        CloseForm(m_amodel);
    EndMainWindow(m_main);
    SettleAndDelete();
}

namespace {
// A click on the main window's menu bar clear of its menus, as the press that opens a menu is.
void ClickTheMenuBar(QMainWindow& main)
{
    QMenuBar* bar = main.menuBar();
    // Probes from 4 pixels inside the right edge leftwards in steps of 8, at half the bar's
    // height: a bar 400 wide is tried at 396, 388 and so on down to 4. The first point with
    // neither a menu title nor a child widget under it is clicked.
    for (int x = bar->width() - 4; x > 0; x -= 8) {
        const QPoint at(x, bar->height() / 2);
        if (!bar->actionAt(at) && !bar->childAt(at)) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            return;
        }
    }
    // A bar with no free place marks the test as failed but does not stop it, so the command that
    // follows is still triggered.
    ADD_FAILURE() << "no free place on the menu bar";
}

// The tab that holds a control is shown, as a user shows it to reach the control.
void ShowTheTabOf(QWidget* control)
{
    // Climbs from the control to its window, and wherever the parent is a stack, the widget
    // reached is one of its pages. The climb goes on after a match, so a control on a tab inside
    // another tab gets both shown.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            // QTabWidget keeps its pages in a stack of its own. Switching through the tab widget
            // keeps the tab bar in step with the page, which setting the stack directly would not
            // do.
            if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                pages->setCurrentWidget(w);
        }
    Settle();
}
} // namespace

// Runs a menu command by the item's name and lets the events it causes settle. It returns nothing:
// whether a window came up is found out afterwards, with ShownForm for instance.
void FormStage::Trigger(const char* item)
{
    QAction* action = m_main->Item(QString::fromLatin1(item));
    if (!action) {
        ADD_FAILURE() << "no menu item " << item;
        return;
    }
    // A window that only a state of the test enables (a slug test, a variable rate, a saved
    // plot) opens here on the sample test all the same: its layout does not depend on it.
    const bool enabled = action->isEnabled();
    // A stage that refuses disabled commands leaves without reporting a failure. The opener then
    // finds no new form and gives null, which ByButton accepts on such a stage.
    if (!enabled && m_refuseDisabled)
        return;
    action->setEnabled(true);
    // The hook runs before the press, so whatever it sets up on the main window is in place when
    // the click arrives. Without a hook the item is triggered with no mouse event at all.
    if (m_beforeCommand) {
        m_beforeCommand(m_main.get());
        ClickTheMenuBar(*m_main);
    }
    action->trigger();
    // The value read before the command is put back, so a later Trigger of the same item sees the
    // state the program gave it and not the one forced here.
    action->setEnabled(enabled);
    Settle();
}

// Presses a button found by object name anywhere below the owner. A null owner is reported like a
// missing button, so callers may pass on the result of a Show call unchecked.
void FormStage::Click(QWidget* owner, const char* button)
{
    // Held in a QPointer because the press may close the owner and delete the button with it. The
    // enabled state is restored below only if the button is still there.
    QPointer<QAbstractButton> b
        = owner ? owner->findChild<QAbstractButton*>(QString::fromLatin1(button)) : nullptr;
    if (!b) {
        ADD_FAILURE() << "no button " << button;
        return;
    }
    // A button that only a state of the test enables opens its window here all the same.
    const bool enabled = b->isEnabled();
    // As in Trigger, a refusal is silent and is not a test failure.
    if (!enabled && m_refuseDisabled)
        return;
    // QAbstractButton::click does nothing on a disabled button and a mouse press has no effect on
    // one either, so it has to be enabled for both ways below.
    b->setEnabled(true);
    if (m_beforeCommand)
        ShowTheTabOf(b);
    // A button that does not show (on a panel the state of the test hides) is pressed by code.
    if (m_beforeCommand && b->isVisible()) {
        // The hook gets the window that holds the owner, because the owner itself may be a
        // document inside the main window.
        m_beforeCommand(owner->window());
        QTest::mouseClick(b, Qt::LeftButton);
    } else {
        b->click();
    }
    if (b)
        b->setEnabled(enabled);
    Settle();
}

// Writes the grid, its flags and two block files into one folder and returns the path of the grid
// file, which the open command is then given. Calling it again writes the same files over the old
// ones.
std::string FormStage::GridFile()
{
    // Ten columns growing outward, six layers of two kinds of ground, a well screened in three.
    const std::string path = m_grid.path();
    radialgrid::RadialGrid g;
    g.NR = 10;
    g.NZ = 6;
    g.dx.Redim(g.NR);
    g.dz.Redim(g.NZ);
    // The arrays count from 1. The first column is 0.1 wide and column i after it 0.5 * i, so the
    // widths run 0.1, 1.0, 1.5 up to 5.0 and add up to 27.1.
    for (int i = 1; i <= g.NR; ++i)
        g.dx(i) = i == 1 ? 0.1f : 0.5f * static_cast<float>(i);
    for (int i = 1; i <= g.NZ; ++i)
        g.dz(i) = 2.0f;
    radialgrid::WellFlags flags;
    flags.Redim(g.NZ);
    // The well takes layers 1 to 4 and the screen layers 2 to 4, so layer 1 has the well without a
    // screen and layers 5 and 6 lie below it.
    for (int r = 1; r <= 4; ++r)
        flags(radialgrid::FlagWell, r) = 1;
    for (int r = 2; r <= 4; ++r)
        flags(radialgrid::FlagScreen, r) = 1;
    radialgrid::SaveGridFiles(path, g, flags, std::nullopt);
    std::vector<amodel::BlockRecord> records;
    // Records go layer by layer with the columns innermost, 60 in all: layer r, column c is record
    // (r - 1) * 10 + (c - 1) counted from 0. Record 30, at layer 4 and column 1, is thus the first
    // with the value 12. Swapping the loops would mix the two kinds of ground along each layer.
    for (int r = 1; r <= g.NZ; ++r)
        for (int c = 1; c <= g.NR; ++c)
            records.push_back({ r <= 3 ? 0.01f : 12.0f, r <= 3 ? 0x5A7890u : 0x6BD7F0u });
    amodel::WriteBlockFile(path + "kx.bin", records);
    amodel::WriteBlockFile(path + "head.bin", records);
    return path + "rz.kas";
}

// The model is opened once and then kept, so several entries on one stage share it along with
// whatever earlier ones did to it. After a failed opening nothing is kept and the next call tries
// again.
F_amodel* FormStage::Model()
{
    if (m_amodel)
        return m_amodel;
    const std::string file = m_model.path() + "amodel.atm";
    // The answer has to be queued before the command, because the command asks for the file while
    // Trigger is still running.
    m_services.FileDialogs->Answers.push_back(platform::FileDialogResult { file, "amodel.atm", 1 });
    Trigger("Ma_open");
    m_amodel = m_main->findChild<F_amodel*>();
    if (!m_amodel)
        ADD_FAILURE() << "the sample areal model did not open";
    return m_amodel;
}

// A line of text for failure messages. Top-level windows appear as objectName(class) and documents
// of an MDI area as mdi:objectName, separated by spaces. Documents need their own search since
// topLevelWidgets does not return them.
QString ShownForms()
{
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            names << w->objectName() + QLatin1Char('(') + w->metaObject()->className()
                    + QLatin1Char(')');
        for (auto* sub : w->findChildren<QMdiSubWindow*>())
            if (sub->widget() && sub->isVisible())
                names << QStringLiteral("mdi:") + sub->widget()->objectName();
    }
    return names.join(QLatin1Char(' '));
}

// For a document the form inside is listed and not its QMdiSubWindow, to match what ShownForm
// returns. The QPointers let a caller close the windows one after another, as closing one may
// delete others in the list.
std::vector<QPointer<QWidget>> ShownWindows()
{
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            shown.emplace_back(w);
        for (auto* sub : w->findChildren<QMdiSubWindow*>())
            if (sub->widget() && sub->isVisible())
                shown.emplace_back(sub->widget());
    }
    return shown;
}

// Takes a list made by ShownWindows before an entry was opened and closes whatever has come up
// since. Windows already in that list are left alone, so the main window and the plot of the
// sample test stay.
void CloseWindowsSince(const std::vector<QPointer<QWidget>>& before)
{
    for (const QPointer<QWidget>& w : ShownWindows()) {
        // An entry turns null when closing an earlier window has deleted it, as happens to a child
        // dialog of a closed form.
        if (!w || std::find(before.begin(), before.end(), w) != before.end())
            continue;
        CloseForm(w);
    }
    // Every form the entry opened is gone: the main window is as the stage left it.
    SetMainWindowEnabled(true);
}

// True only if exactly one window is new and it is the form or the window holding it. With
// F_symbol opened from an F_line that still shows there are two new windows, so the answer is
// false; a null form gives false too.
bool OpenedAloneSince(const std::vector<QPointer<QWidget>>& before, const QWidget* form)
{
    auto opened = ShownWindows();
    std::erase_if(opened, [&](const QPointer<QWidget>& w) {
        return !w || std::find(before.begin(), before.end(), w) != before.end();
    });
    return form && opened.size() == 1
        && (opened.front() == form || opened.front() == form->window());
}

// Finds a form by object name among what is visible: for each top-level window first the window
// itself, then its MDI documents, then the windows below it. A form that exists but is hidden
// gives null, so openers using this report it as not opened.
QWidget* ShownForm(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
        // The name is compared on the form inside the frame and that form is returned, so callers
        // get the class they can cast to.
        for (auto* sub : w->findChildren<QMdiSubWindow*>())
            if (sub->widget() && sub->widget()->objectName() == name && sub->isVisible())
                return sub->widget();
        for (auto* child : w->findChildren<QWidget*>(name))
            if (child->isWindow() && child->isVisible())
                return child;
    }
    return nullptr;
}

// An entry's own Close takes over completely, and the general closing is then not tried. That is
// how an empty Close keeps a window open. With a null form the call falls through and does
// nothing.
void CloseForm(const FormEntry& entry, QWidget* form)
{
    if (entry.Close && form) {
        entry.Close(form);
        SettleAndDelete();
        return;
    }
    CloseForm(form);
}

// Closes a form and makes sure it no longer shows, whatever its own close handling does. Pending
// events and deletions are worked off before returning, so the next entry does not meet the
// remains of this one.
void CloseForm(QWidget* form)
{
    if (!form)
        return;
    QPointer<QWidget> kept = form;
    QWidget* window = form;
    // A document is closed through its frame. If it must be deleted below, deleting the frame
    // takes the form inside with it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        window = sub;
    // As the close box does; a form that stays (it only hides on a later event, or asks) goes.
    window->close();
    SettleAndDelete();
    // Checked only after events have settled, to give a form that hides late its chance. A form
    // that has merely hidden itself is left undeleted, as its owner may use it again.
    if (kept && kept->isVisible())
        delete window;
    SettleAndDelete();
}

// The result tells whether the run window came up and the run was started, not how the run ended.
// Callers rely on it: after true they use GridRunWindow() without checking for null.
bool RunTheModelsGrid(F_amodel& model)
{
    model.findChild<QAbstractButton*>(QStringLiteral("C_post"))->click();
    Settle();
    F_Amgrid* grid = model.GridRunWindow();
    if (!grid)
        return false;
    for (const auto& [name, count] : { std::pair { "T_nx", "10" }, { "T_ny", "6" } }) {
        auto* box = grid->findChild<QLineEdit*>(QLatin1String(name));
        box->setText(QLatin1String(count));
        // setText does not emit editingFinished, which Qt sends when a user leaves the box or
        // presses Enter. Emitting it by hand lets the window take over the new count.
        emit box->editingFinished();
    }
    grid->C_run_Click();
    QElapsedTimer waited;
    waited.start();
    // Waits at most 20 seconds and keeps handling events, in turns of up to 50 ms, so that
    // anything the run does through the event loop can go on. A plain sleep would stop that.
    while (grid->Running() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return true;
}

namespace {

// Opened by a menu item of the main window.
FormEntry ByMenu(const char* name, const char* item)
{
    // The form's name is copied into the entry but the item is kept as a pointer, so it must
    // outlive the list. The string literals passed here do.
    const QString form = QString::fromLatin1(name);
    return { form, [form, item](FormStage& stage) {
                stage.Trigger(item);
                return ShownForm(form);
            } };
}

// Opened by a button of a form that opens first.
FormEntry ByButton(const char* name, const char* owner,
    std::function<QWidget*(FormStage&)> openOwner, const char* button)
{
    // As with ByMenu, the owner and button names are kept as pointers and need to be literals.
    const QString form = QString::fromLatin1(name);
    FormEntry entry { form, [form, owner, openOwner, button](FormStage& stage) -> QWidget* {
                         QWidget* parent = openOwner(stage);
                         if (!parent) {
                             // A stage that refuses disabled commands may rightly fail to open the
                             // owner, so a null owner counts as a failure only on other stages.
                             if (!stage.RefusesDisabledCommands())
                                 ADD_FAILURE() << owner << " did not open";
                             return nullptr;
                         }
                         stage.Click(parent, button);
                         return ShownForm(form);
                     } };
    // Records which form has to open first. It also tells apart two entries that have the same
    // form name.
    entry.Opener = QString::fromLatin1(owner);
    return entry;
}

// The same steps as in a ByMenu entry, but run at once, for entries that need the first window in
// order to go on to a second one.
QWidget* OpenMenu(FormStage& stage, const char* item, const char* name)
{
    stage.Trigger(item);
    return ShownForm(QString::fromLatin1(name));
}

// Opened by the sample areal model window.
FormEntry ByModel(const char* name, std::function<void(F_amodel&, FormStage&)> open)
{
    const QString form = QString::fromLatin1(name);
    return { form, [form, open](FormStage& stage) -> QWidget* {
                F_amodel* model = stage.Model();
                if (!model)
                    return nullptr;
                // The callback's own result is not used. Success is judged by whether a visible
                // form of the given name is found once events have settled, so a callback may
                // simply return when one of its steps fails.
                open(*model, stage);
                Settle();
                return ShownForm(form);
            } };
}

// A grid run of 10 x 6 nodes over the model, then the model's 3D button.
F_cube* OpenCube(F_amodel& model)
{
    // Gives null if the grid run could not start. On success the run window exists, which is why
    // the next line uses it unchecked.
    if (!RunTheModelsGrid(model))
        return nullptr;
    // The run window is hidden and not closed, so it drops out of the shown windows while the run
    // it belongs to stays with the model.
    model.GridRunWindow()->hide();
    model.findChild<QAbstractButton*>(QStringLiteral("C_3D"))->click();
    Settle();
    return F_cube::Opened();
}

// Only builds the list: no window opens until an entry's function is called with a stage. The
// lambdas keep nothing of any stage, so one list serves many stages.
std::vector<FormEntry> MakeForms()
{
    std::vector<FormEntry> forms;
    // The main window and what its menus open on the sample test.
    forms.push_back(
        { QStringLiteral("MF"), [](FormStage& stage) -> QWidget* { return &stage.Main(); } });
    // The plot window of the sample test stays open under the others.
    forms.push_back({ QStringLiteral("F_plot"),
        [](FormStage&) { return ShownForm(QStringLiteral("F_plot")); }, [](QWidget*) {} });
    forms.push_back(ByMenu("F_schema", "Mch_schema"));
    // The scheme's picture at full size: a click on the picture of the scheme dialog.
    forms.push_back({ QStringLiteral("F_img"), [](FormStage& s) -> QWidget* {
                         QWidget* schema = OpenMenu(s, "Mch_schema", "F_schema");
                         // The picture is looked up as a plain widget and clicked directly,
                         // because FormStage::Click finds only buttons. The stage's hook is
                         // therefore not run for this second click, only for the menu item.
                         auto* picture = schema ? schema->findChild<QWidget*>(QStringLiteral("Img"))
                                                : nullptr;
                         if (!picture)
                             return nullptr;
                         QTest::mouseClick(picture, Qt::LeftButton);
                         Settle();
                         return ShownForm(QStringLiteral("F_img"));
                     } });
    // Entries not made by ByButton name their opener here. The line applies to the entry pushed
    // last, so it has to stay directly behind it when entries are added or moved.
    forms.back().Opener = QStringLiteral("F_schema");
    forms.push_back(ByMenu("F_type", "Mch_type"));
    forms.push_back(ByMenu("F_choise", "Mch_choise(0)"));
    // Built directly and not through a menu, so neither the hook nor the refusal of disabled
    // commands plays a part in this entry.
    forms.push_back({ QStringLiteral("F_Solve"), [](FormStage& stage) -> QWidget* {
                         auto* dialog = new F_Solve(&stage.Main());
                         dialog->Open();
                         Settle();
                         return ShownForm(QStringLiteral("F_Solve"));
                     } });
    // File > History... and Load plot... on a test with a record and a saved plot.
    forms.push_back({ QStringLiteral("F_history"), [](FormStage& s) -> QWidget* {
                         s.Main().AppendHistory();
                         (new F_history(s.TestFolder(), &s.Main()))->Open();
                         Settle();
                         return ShownForm(QStringLiteral("F_history"));
                     } });
    forms.push_back({ QStringLiteral("F_SaveList"), [](FormStage& s) -> QWidget* {
                         s.Main().SavePlot("saved.sat");
                         (new F_SaveList(
                              s.TestFolder(), [](const std::string&) {}, &s.Main()))
                             ->Open();
                         Settle();
                         return ShownForm(QStringLiteral("F_SaveList"));
                     } });
    forms.push_back(ByMenu("F_prefer", "Mf_pref"));
    forms.push_back(ByMenu("F_text", "Mt_title"));
    forms.push_back(ByMenu("F_axis", "Mt_axis"));
    forms.push_back(ByMenu("F_line", "Mt_curve"));
    forms.push_back(ByButton(
        "F_symbol", "F_line", [](FormStage& s) { return OpenMenu(s, "Mt_curve", "F_line"); },
        "C_symbol"));
    forms.push_back(ByMenu("F_Legend0", "Mt_Legend"));
    forms.push_back(ByMenu("F_plot_v", "Mv_plot(3)"));
    forms.push_back({ QStringLiteral("F_plt_op"), [](FormStage& s) -> QWidget* {
                         auto* small
                             = qobject_cast<F_plot_v*>(OpenMenu(s, "Mv_plot(3)", "F_plot_v"));
                         // One check covers both cases: the cast gives null when the window did
                         // not open and when it is of another class.
                         if (!small)
                             return nullptr;
                         small->ShowOptions(0);
                         Settle();
                         return ShownForm(QStringLiteral("F_plt_op"));
                     } });
    forms.back().Opener = QStringLiteral("F_plot_v");
    forms.push_back(ByMenu("F_value", "Mt_value"));
    forms.push_back(ByMenu("F_CA", "Mt_line"));
    forms.push_back(ByMenu("F_pict", "Mt_picture"));
    forms.push_back(ByMenu("F_podbor", "Mrun_dm"));
    forms.push_back(ByButton(
        "F_unsatur", "F_podbor", [](FormStage& s) { return OpenMenu(s, "Mrun_dm", "F_podbor"); },
        "C_DrainageParam"));
    forms.push_back({ QStringLiteral("F_calcB"), [](FormStage& s) -> QWidget* {
                         QWidget* podbor = OpenMenu(s, "Mrun_dm", "F_podbor");
                         if (!podbor)
                             return nullptr;
                         F_calcB::Open(false, podbor);
                         Settle();
                         return ShownForm(QStringLiteral("F_calcB"));
                     } });
    forms.back().Opener = QStringLiteral("F_podbor");
    forms.push_back(ByMenu("F_auto", "Mrun_mls"));
    forms.push_back(ByButton(
        "F_screen", "F_auto", [](FormStage& s) { return OpenMenu(s, "Mrun_mls", "F_auto"); },
        "C_start"));
    forms.push_back(ByMenu("F_Ucode", "Mrun_u"));
    forms.push_back({ QStringLiteral("F_UcodeProgress"), [](FormStage& s) -> QWidget* {
                         QWidget* ucode = OpenMenu(s, "Mrun_u", "F_Ucode");
                         if (!ucode)
                             return nullptr;
                         // The new window is returned directly and not looked up by name, so a
                         // non-null result here does not show that it became visible. The help
                         // window below is handled the same way.
                         auto* progress = new F_UcodeProgress(ucode);
                         progress->show();
                         Settle();
                         return progress;
                     } });
    forms.back().Opener = QStringLiteral("F_Ucode");
    forms.push_back(ByMenu("F_corct", "Mrun_DataCorrect"));
    // The same window from the matching dialog's "Options" tab, which it disables while open.
    forms.push_back(ByButton(
        "F_corct", "F_podbor", [](FormStage& s) { return OpenMenu(s, "Mrun_dm", "F_podbor"); },
        "C_correct"));
    forms.push_back(ByMenu("F_bisect", "Mrun_bisector"));
    // The one bisecting-line dialog lives as long as the program; it goes with the stage.
    forms.back().Close = [](QWidget*) { F_bisect::Unload(); };
    forms.push_back(ByMenu("F_stepdq", "Mt_stepdq"));
    // Analysis > Graphical method on a slug test.
    forms.push_back({ QStringLiteral("F_slgLn"), [](FormStage& s) -> QWidget* {
                         F_slgLn::Open(&s.Main(), [] {});
                         Settle();
                         return ShownForm(QStringLiteral("F_slgLn"));
                     } });
    forms.push_back(ByMenu("F_editor", "Mf_editor"));
    forms.push_back(ByButton(
        "F_wellcoord", "F_editor",
        [](FormStage& s) { return OpenMenu(s, "Mf_editor", "F_editor"); }, "C_coord"));
    forms.push_back(ByButton(
        "F_Logger", "F_editor", [](FormStage& s) { return OpenMenu(s, "Mf_editor", "F_editor"); },
        "C_DataLog"));
    forms.push_back({ QStringLiteral("F_digit"), [](FormStage& s) -> QWidget* {
                         // Help > Digitize... with a picture of a plot to digitize.
                         QImage picture(480, 360, QImage::Format_RGB32);
                         // A new QImage has undefined pixels, so it is filled before saving. The
                         // file must be on disk before Show is given its path.
                         picture.fill(Qt::white);
                         const std::string path = s.TestFolder() + "plot.png";
                         picture.save(QString::fromStdString(path), "PNG");
                         F_digit::Show(s.Main().MdiArea(), platform::AppSession(), path);
                         Settle();
                         return ShownForm(QStringLiteral("F_digit"));
                     } });
    forms.push_back({ QStringLiteral("HelpWindow"), [](FormStage& s) -> QWidget* {
                         auto* help = platform::HelpWindow::Open(&s.Main(),
                             platform::AppSession().Folders.ResourceFolder, "quelmora", 1010);
                         Settle();
                         return help;
                     } });
    // Quick estimating.
    forms.push_back(ByMenu("F_fschem", "Mq_schem_conf"));
    forms.push_back(ByMenu("F_fschem3", "Mq_schem_leaky"));
    forms.push_back(ByMenu("F_fschem6", "Mq_schem_bound"));
    forms.push_back(ByButton(
        "F_frecov", "F_fschem",
        [](FormStage& s) { return OpenMenu(s, "Mq_schem_conf", "F_fschem"); }, "C_recovery"));
    forms.push_back(ByButton(
        "F_fplot", "F_fschem",
        [](FormStage& s) { return OpenMenu(s, "Mq_schem_conf", "F_fschem"); }, "C_plot"));
    forms.push_back(ByMenu("F_fsteadyR", "Mq_Steady_River"));
    forms.push_back(ByMenu("F_fsteadyD", "Mq_Steady_Dipole"));
    forms.push_back(ByMenu("F_fsteadyC", "Mq_Steady_Circular"));
    forms.push_back(ByMenu("F_fsteadyH", "Mq_Steady_Hetero"));
    forms.push_back(ByMenu("F_fTrans", "Mq_transmissivity"));
    forms.push_back(ByMenu("F_pit", "Mq_Pit"));
    // Engineering tools.
    forms.push_back(ByMenu("F_param", "MH_param"));
    forms.push_back(ByMenu("F_func", "MH_function"));
    forms.push_back(ByMenu("F_dim", "MH_unit"));
    forms.push_back(ByMenu("F_dim2", "MH_unit2"));
    forms.push_back(ByMenu("F_parref", "MH_parref"));
    forms.push_back(ByButton(
        "F_partbl", "F_parref", [](FormStage& s) { return OpenMenu(s, "MH_parref", "F_parref"); },
        "C_Picture"));
    // The areal model.
    forms.push_back(ByMenu("F_Acreate", "Ma_create"));
    // The callback is empty because ByModel itself opens the model, and that is all this entry
    // needs.
    forms.push_back(ByModel("F_amodel", [](F_amodel&, FormStage&) {}));
    forms.push_back(ByModel("F_Aparam", [](F_amodel& m, FormStage&) { F_Aparam::Show(&m); }));
    // Show returns the parameters window, which is passed straight on as the owner of the button.
    // The opener is set by hand after it, since ByModel does not know of a window in between.
    forms.push_back(ByModel(
        "F_acalc", [](F_amodel& m, FormStage& s) { s.Click(F_Aparam::Show(&m), "C_calc"); }));
    forms.back().Opener = QStringLiteral("F_Aparam");
    forms.push_back(ByModel("F_Alayer", [](F_amodel& m, FormStage&) { F_Alayer::Show(&m); }));
    forms.push_back(ByModel(
        "F_aOpmod", [](F_amodel& m, FormStage& s) { s.Click(F_Alayer::Show(&m), "C_option"); }));
    forms.back().Opener = QStringLiteral("F_Alayer");
    forms.push_back(ByModel("F_awell", [](F_amodel& m, FormStage&) { F_awell::Show(&m); }));
    forms.push_back(ByModel("F_Asyswell",
        [](F_amodel& m, FormStage& s) { s.Click(F_awell::Show(&m), "C_createGroup"); }));
    forms.back().Opener = QStringLiteral("F_awell");
    forms.push_back(ByModel(
        "F_aQstep", [](F_amodel& m, FormStage& s) { s.Click(F_awell::Show(&m), "C_vrate"); }));
    forms.back().Opener = QStringLiteral("F_awell");
    forms.push_back(ByModel("F_Aaddpath", [](F_amodel& m, FormStage&) { F_Aaddpath::Open(&m); }));
    forms.push_back(ByModel("F_textmod", [](F_amodel& m, FormStage&) {
        // The dialog edits an existing label, so one is started first and its index passed on.
        const int label = m.StartTextModel();
        m.OpenLabelDialog(label, 0);
    }));
    forms.push_back(ByModel(
        "F_AoptSan", [](F_amodel& m, FormStage&) { m.OptionsWindow()->ShowOptions(false); }));
    forms.push_back(
        ByModel("F_Adist", [](F_amodel& m, FormStage& s) { s.Click(&m, "C_distance"); }));
    forms.push_back(ByModel("F_Amgrid", [](F_amodel& m, FormStage&) { F_Amgrid::Show(&m); }));
    // Model > Analytical model > Create QUELMORA project over the open model.
    forms.push_back(
        ByModel("F_aexport", [](F_amodel&, FormStage& s) { s.Trigger("Ma_crQuelmora"); }));
    // The model's result views.
    forms.push_back(ByModel("F_aIsoln", [](F_amodel& m, FormStage&) { F_aIsoln::Open(&m); }));
    forms.push_back(ByModel("F_Atrace", [](F_amodel& m, FormStage&) { F_Atrace::Show(&m); }));
    forms.push_back(ByModel("F_Aclass", [](F_amodel& m, FormStage&) { F_Aclass::Show(&m); }));
    forms.push_back(ByModel("F_Aanimat", [](F_amodel& m, FormStage&) { F_Aanimat::Show(&m); }));
    // The 3D view over a grid run of the model.
    forms.push_back(ByModel("F_cube", [](F_amodel& m, FormStage&) { OpenCube(m); }));
    forms.push_back(ByModel("F_opt3D", [](F_amodel& m, FormStage&) {
        // Without a cube the options are not touched. ShownForm then finds nothing and the entry
        // gives null.
        if (F_cube* cube = OpenCube(m))
            F_opt3D::Load(cube)->ShowFor(cube);
    }));
    forms.back().Opener = QStringLiteral("F_cube");
    forms.push_back(ByModel("F_aplot", [](F_amodel& m, FormStage&) { F_aplot::Show(&m); }));
    forms.push_back(ByModel(
        "F_aCross", [](F_amodel& m, FormStage&) { F_aCross::Show(F_aplot::Show(&m), &m); }));
    forms.back().Opener = QStringLiteral("F_aplot");
    // Model > KASTO > Open... with a small radial grid, and the windows of its panel's buttons.
    const auto openGrid = [](FormStage& s) -> QWidget* {
        // The files are written and a new answer is queued at every opening, because each run of
        // the open command asks for a file again.
        const std::string file = s.GridFile();
        s.Services().FileDialogs->Answers.push_back(
            platform::FileDialogResult { file, "rz.kas", 1 });
        return OpenMenu(s, "Mm_open", "F_grid");
    };
    forms.push_back({ QStringLiteral("F_grid"), openGrid });
    // Only the first pair spells out its type; the bare braces after it are converted to it. Each
    // ByButton call stores its own copy of openGrid, so the entries still work after this function
    // returns.
    for (const auto& [name, button] : { std::pair { "F_gmesh", "C_mesh" },
             { "F_gclass", "C_class" }, { "F_glegend", "C_legenda" }, { "F_gtrace", "C_trace" },
             { "F_gmodify", "C_modify" }, { "F_ggraph", "C_graph" } })
        forms.push_back(ByButton(name, "F_grid", openGrid, button));
    return forms;
}

} // namespace

// Matches the form's object name exactly. A form not listed counts as shown on the taskbar, so a
// new tool window or document has to be added here.
bool StaysOffTheTaskbar(const QString& form)
{
    static const char* const off[] = { // tool windows
        "F_value", "F_CA", "F_Legend0", "F_Aanimat", "F_Adist", "F_Amgrid",
        // small dialogs beside the window they were opened from
        "F_unsatur", "F_aQstep", "F_acalc", "F_Aaddpath",
        // windows of the document area
        "F_fschem", "F_fschem3", "F_fschem6", "F_fTrans", "F_fsteadyR", "F_fsteadyD", "F_fsteadyC",
        "F_fsteadyH", "F_pit", "F_fplot", "F_frecov", "F_dim2", "F_func", "F_partbl"
    };
    return std::any_of(std::begin(off), std::end(off),
        [&](const char* name) { return form == QLatin1String(name); });
}

// The list holds the exceptions, so a name found nowhere in it, even a misspelt one, gives true. A
// new form that keeps Escape for itself has to be added.
bool EscapeClosesIt(const QString& form)
{
    static const char* const keeps[] = {
        "F_amodel", // leaves the map's modes
        "F_podbor",
        "F_Aanimat",
        "F_cube", // stops a run or an animation
        "F_CA",
        "F_Ucode", // the plot's modes take Escape
        "F_param",
        "F_func",
        "F_dim",
        "F_dim2",
        "F_parref", // the number boxes ignore it
        "F_Legend0",
        "F_plot_v",
        "F_pict",
        "F_editor",
        "F_Logger",
        "F_digit",
        "F_partbl",
        "F_aexport",
        "F_aplot",
        "F_grid",
        "F_UcodeProgress",
    };
    return std::none_of(std::begin(keeps), std::end(keeps),
        [&](const char* name) { return form == QLatin1String(name); });
}

const std::vector<KeyContract>& KeyContracts()
{
    // Built on first use from rows kept in a separate include and not changed afterwards, so the
    // pointers that KeyContractOf returns stay valid to the end of the program.
    static const std::vector<KeyContract> contracts = {
#include "tests/app/main/keycontracts.inc"
    };
    return contracts;
}

// Gives the first row with the form's name, or null if it has none, so callers have to check.
const KeyContract* KeyContractOf(const QString& form)
{
    for (const KeyContract& c : KeyContracts())
        if (form == QLatin1String(c.Form))
            return &c;
    return nullptr;
}

// Picks a key that should visibly change the control, together with a function that reads the
// state the key changes. Reading before and after the press shows whether the key arrived. The
// readers hold QPointers and give an empty string if the control is gone by then.
ControlKey KeyActingOn(QWidget* control)
{
    if (!control)
        return {};
    // The radial grid's mesh: Left and Right move the current cell.
    if (control->objectName() == QLatin1String("P_mesh")) {
        for (QWidget* w = control; w; w = w->parentWidget())
            if (auto* grid = qobject_cast<F_grid*>(w)) {
                const QPointer<F_grid> watched = grid;
                // Left is used unless the current cell is in the first column, where it could not
                // move. From column 5, layer 2 the reader goes from "5,2" to "4,2"; from column 1
                // Right is sent.
                return { grid->CurrentCell().Column > 1 ? Qt::Key_Left : Qt::Key_Right, [watched] {
                            return watched ? QStringLiteral("%1,%2")
                                                 .arg(watched->CurrentCell().Column)
                                                 .arg(watched->CurrentCell().Layer)
                                           : QString();
                        } };
            }
    }
    // Kept before a spin box is swapped for its inner line edit, so the name checks at the end
    // still see the original control, even when no line edit was found.
    const QPointer<QWidget> watched = control;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        control = spin->findChild<QLineEdit*>();
    if (auto* box = qobject_cast<QLineEdit*>(control); box && !box->isReadOnly()) {
        const QPointer<QLineEdit> line = box;
        // The digit has to change the text even when typing replaces a selection: typing 1 over a
        // selected "1" would show no difference, so 2 is sent there and 1 everywhere else.
        // Read-only boxes do not get here and fall through.
        return { box->text() == QLatin1String("1") ? Qt::Key_2 : Qt::Key_1,
            [line] { return line ? line->text() : QString(); } };
    }
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->count() > 1) {
        const QPointer<QComboBox> list = combo;
        // Down, unless the last item is current: with three items, index 0 gives Down and index 2
        // gives Up. A list of one item has nowhere to go and falls through to the end.
        return { combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up,
            [list] { return list ? QString::number(list->currentIndex()) : QString(); } };
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        const QModelIndex at = view->currentIndex();
        const int rows = model->rowCount(view->rootIndex());
        const int columns = model->columnCount(view->rootIndex());
        int key = 0;
        // Rows are preferred, and columns serve only for a view with a single row. With 4 rows and
        // row 3 current the key is Up, since Down would stay put. With no current cell the key is
        // Down or Right. A view of one cell leaves key at 0 and falls through.
        if (rows > 1)
            key = at.isValid() && at.row() + 1 >= rows ? Qt::Key_Up : Qt::Key_Down;
        else if (columns > 1)
            key = at.isValid() && at.column() + 1 >= columns ? Qt::Key_Left : Qt::Key_Right;
        if (key) {
            const QPointer<QAbstractItemView> list = view;
            return { key, [list] {
                        if (!list)
                            return QString();
                        const QModelIndex i = list->currentIndex();
                        return QStringLiteral("%1,%2").arg(i.row()).arg(i.column());
                    } };
        }
    }
    if (auto* bar = qobject_cast<QTabBar*>(control); bar && bar->count() > 1) {
        const QPointer<QTabBar> tabs = bar;
        // The same choice as for the list box, along the bar: Right, or Left from the last tab.
        return { bar->currentIndex() + 1 < bar->count() ? Qt::Key_Right : Qt::Key_Left,
            [tabs] { return tabs ? QString::number(tabs->currentIndex()) : QString(); } };
    }
    // The map and the plots take the arrows for their modes; a command button is pressed by
    // Space, which would open its window again: the key reaching them is read.
    if (watched
        && (watched->objectName() == QLatin1String("P_plane")
            || watched->objectName() == QLatin1String("PictG")))
        return { Qt::Key_Left, {} };
    // What is left, such as buttons, read-only boxes and lists with one item, gets Shift, which
    // types and presses nothing. The reader is empty, as no value would change.
    return { Qt::Key_Shift, {} };
}

const std::vector<BorderContract>& BorderContracts()
{
    // Handled like the key contracts: built once, never changed, so BorderContractOf can hand out
    // pointers into it.
    static const std::vector<BorderContract> contracts = {
#include "tests/app/main/bordercontracts.inc"
    };
    return contracts;
}

const BorderContract* BorderContractOf(const QString& form)
{
    for (const BorderContract& c : BorderContracts())
        if (form == QLatin1String(c.Form))
            return &c;
    return nullptr;
}

const std::vector<KeyButtons>& WindowKeyButtons()
{
    // Rows are found by the form's object name, the same name that Forms() and ShownForm use, so
    // renaming a form means changing it in all these tables.
    static const std::vector<KeyButtons> buttons = {
        { "F_choise", "C_OK", "C_cncl", {} },
        { "F_line", "C_OK", "C_cncl", {} },
        { "F_bisect", "C_OK", "C_cncl", {} },
        { "F_slgLn", "C_OK", "C_cncl", {} },
        { "F_unsatur", "C_OK", "C_cncl", {} },
        { "F_schema", "C_OK", "C_cncl", {} },
        { "F_type", "C_OK", "C_cncl", {} },
        { "F_Solve", "C_OK", "C_cncl", {} },
        { "F_SaveList", "C_OK", "C_cncl", {} },
        { "F_text", "C_OK", "C_cncl", {} },
        { "F_axis", "C_OK", "C_cncl", {} },
        { "F_symbol", "C_OK", "C_cncl", {} },
        { "F_plt_op", "C_OK", "C_cncl", {} },
        { "F_corct", "C_OK", "", {} },
        { "F_stepdq", "C_OK", "", { QStringLiteral("T_number") } },
        { "F_auto", "C_start", "", { QStringLiteral("T_history") } },
        // The areal model's windows, after those of the main window: the model replaces its test.
        { "F_Amgrid", "C_run", "C_close", {} },
        { "F_Aanimat", "C_run", "", { QStringLiteral("T_cross") } },
        { "F_Aclass", "C_OK", "C_cncl", { QStringLiteral("T_number"), QStringLiteral("MSFGrid") } },
        { "F_Atrace", "C_OK", "C_cncl", {} },
        { "F_Alayer", "C_OK", "C_cncl", {} },
        { "F_aQstep", "C_OK", "C_cncl", {} },
        { "F_Asyswell", "C_create", "C_cncl", {} },
        { "F_Aaddpath", "C_close", "", {} },
        { "F_acalc", "C_close", "C_close", {} },
        { "F_textmod", "C_OK", "C_cncl", {} },
        { "F_opt3D", "C_OK", "", {} },
    };
    return buttons;
}

const std::vector<FormEntry>& Forms()
{
    // Built on the first call and kept unchanged, so references and pointers to its entries stay
    // valid. EveryOpening depends on that.
    static const std::vector<FormEntry> forms = MakeForms();
    return forms;
}

const std::vector<FormEntry>& FormsInOtherStates()
{
    static const std::vector<FormEntry> forms = [] {
        // The model's grid run shown on the map ("Mesh..."), and the way back out of it.
        const auto gridResults = [](F_amodel& m) {
            // A failed run is passed on as false, so the entries below skip their own step and do
            // not press buttons over a model without results.
            if (!RunTheModelsGrid(m))
                return false;
            m.GridRunWindow()->C_mesh_Click();
            Settle();
            return true;
        };
        // Leaving grid results may take a window of the results with it.
        const auto closeOverGridResults = [](QWidget* form) {
            // Watched from the start because leaving the results may delete the form. CloseForm
            // then gets null and returns quietly instead of using a dead pointer.
            const QPointer<QWidget> kept = form;
            // The model is looked up by name and not through the form, since the form may be
            // another window over it. If the model is not shown, only the form itself is closed.
            auto* model = qobject_cast<F_amodel*>(ShownForm(QStringLiteral("F_amodel")));
            if (model && model->GridRunWindow())
                model->GridRunWindow()->C_close_Click();
            SettleAndDelete();
            CloseForm(kept);
        };
        std::vector<FormEntry> list;
        // The map over grid results: its block boxes and their arrows are enabled.
        list.push_back(
            ByModel("F_amodel", [gridResults](F_amodel& m, FormStage&) { gridResults(m); }));
        // The dimensions dialog over grid results: its section block and the block's arrows.
        list.push_back(ByModel("F_Alayer", [gridResults](F_amodel& m, FormStage&) {
            if (gridResults(m))
                F_Alayer::Show(&m);
        }));
        // The animation over grid results: its time step runs over the run's times and its
        // profile block over the grid's rows, where without results both have one value.
        list.push_back(ByModel("F_Aanimat", [gridResults](F_amodel& m, FormStage& s) {
            if (gridResults(m))
                s.Click(&m, "C_animat");
        }));
        // The grid-run window shown again by the model's grid button over the results it keeps.
        list.push_back(ByModel("F_Amgrid", [gridResults](F_amodel& m, FormStage& s) {
            if (gridResults(m))
                s.Click(&m, "C_post");
        }));
        // Marks the four entries pushed so far. The entry added after this loop is meant to miss
        // it: it has another state and is closed in the general way, without leaving the results.
        for (FormEntry& entry : list) {
            entry.State = QStringLiteral("over grid results");
            entry.Close = closeOverGridResults;
        }
        // The grid-run window as a run ends: its table of results, its time list and units,
        // "Mesh..." and "Copy" are enabled. Closing it leaves the results.
        list.push_back(ByModel("F_Amgrid", [](F_amodel& m, FormStage&) { RunTheModelsGrid(m); }));
        // The form name repeats here, so the state is what tells this entry from the F_Amgrid
        // entry over grid results.
        list.back().State = QStringLiteral("after a grid run");
        return list;
    }();
    return forms;
}

// The plain openings come first, then those in other states. The pointers lead into the two static
// lists and the caller owns none of them; a form can occur several times, told apart by its opener
// or state.
std::vector<const FormEntry*> EveryOpening()
{
    std::vector<const FormEntry*> openings;
    for (const FormEntry& entry : Forms())
        openings.push_back(&entry);
    for (const FormEntry& entry : FormsInOtherStates())
        openings.push_back(&entry);
    return openings;
}

} // namespace quelmora::testing
