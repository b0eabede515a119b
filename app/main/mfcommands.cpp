// The main window's menu and toolbar commands that show no window of their own making: the
// files of the File menu, the history and saved plots, help, the small plots, window
// arrangement, the inversion of the pair plots, the text labels of the plot, and the hooks
// through which the main window reaches the windows of other areas.
#include "app/analysis/f_podbor.h"
#include "app/analysis/matchfiles.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/commandrules.h"
#include "app/main/f_choise.h"
#include "app/main/f_history.h"
#include "app/main/f_savelist.h"
#include "app/main/history.h"
#include "app/main/menurules.h"
#include "app/main/mf.h"
#include "app/main/mfcaptions.h"
#include "app/main/savedplots.h"
#include "app/main/startup.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "core/platform/files.h"
#include "core/testdata/paramlist.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quelmora {

namespace {

// The length goes along with the pointer because a string_view need not end in a zero byte;
// without it the conversion could read past the end of the caption.
QString Q(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Builds the name of a control array's member as Item looks it up: Indexed("Mv_plot", 2) gives
// "Mv_plot(2)". MakeViewMenuAddPlot names its new actions the same way, which is how Mv_plot_Click
// finds them again.
QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

Session& S() { return platform::AppSession(); }

void ShowFileError(const text::FileError& e)
{
    platform::ShowMessage(
        { e.Message(true), e.Message(false) }, { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

// Label texts on screen break lines with LF; the state files and the composed picture keep
// CR LF.
std::string ToFileLines(const QString& text)
{
    // CR LF is first brought down to LF and then LF is widened. Without the first step a text that
    // already holds CR LF would come out with CR CR LF: "a\r\nb" becomes "a\nb" and then "a\r\nb"
    // again.
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toStdString();
}

// Turns the line breaks of ToFileLines back for the labels. CR LF is replaced first, so that a
// pair gives one break and not two; a CR left on its own then becomes a break as well.
QString FromFileLines(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The methods for which SavePlot and Mt_textParam_Click send the plot the command of the Fix item
// before the description is written or the parameters are listed. The comparison is
// case-sensitive.
bool IsGraphicalMethod(const std::string& method)
{
    return method == "Line" || method == "Type" || method == "HLine";
}

// Cuts the last four characters without looking at them, so the caller must pass a title with a
// three-letter extension: "a1.sat" gives "a1". A title of four characters or fewer comes back
// whole, so ".sat" does not turn into an empty base name.
std::string WithoutExtension(const std::string& title)
{
    return title.size() > 4 ? title.substr(0, title.size() - 4) : title;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void MF::ConnectCommands()
{
    const auto on = [this](const QString& name, auto slot) {
        connect(Item(name), &QAction::triggered, this, slot);
    };
    const auto button
        = [this](int index, auto slot) { connect(Button(index), &QAction::triggered, this, slot); };
    // The returned slot keeps the pointer to the member, not the function stored in it. The hook
    // is therefore read when the command fires: one filled or replaced after this wiring still
    // works, and an empty one does nothing.
    const auto hook = [this](std::function<void()> MainWindowHooks::*member) {
        return [this, member] {
            if (m_hooks.*member)
                (m_hooks.*member)();
        };
    };
    // The plot window is looked up at each trigger, since it can be closed and made anew while
    // these connections live on. Without a plot the command has no effect.
    const auto onPlot = [this](void (F_plot::*command)()) {
        return [this, command] {
            if (F_plot* plot = PlotWindow())
                (plot->*command)();
        };
    };
    on(QStringLiteral("Mf_SavePlot"), &MF::Mf_SavePlot_Click);
    on(QStringLiteral("Mf_LoadPlot"), &MF::Mf_LoadPlot_Click);
    on(QStringLiteral("Mf_History"), &MF::Mf_History_Click);
    on(QStringLiteral("Mf_dat"), &MF::Mf_dat_Click);
    on(QStringLiteral("Mf_bmp"), &MF::Mf_bmp_Click);
    on(QStringLiteral("Mf_pref"), hook(&MainWindowHooks::ShowPreferences));
    // The button goes through the menu item instead of a slot of its own, so both run whatever the
    // item is connected to.
    button(4, [this] { Item(QStringLiteral("Mf_editor"))->trigger(); });

    // Only the fixed items 0 and 2 are wired here. The small plot items that depend on the test
    // are made later by MakeViewMenuAddPlot, which connects them itself.
    on(Indexed("Mv_plot", 0), [this] { Mv_plot_Click(0); });
    on(Indexed("Mv_plot", 2), [this] { Mv_plot_Click(2); });

    on(QStringLiteral("Mrun_grm"), &MF::Mrun_grm_Click);
    button(12, &MF::Mrun_grm_Click);
    on(QStringLiteral("Mrun_bisector"), &MF::Mrun_bisector_Click);
    on(QStringLiteral("Mrun_u"), hook(&MainWindowHooks::ShowUcode));
    on(QStringLiteral("Mrun_DataCorrect"), hook(&MainWindowHooks::ShowDataCorrection));

    on(QStringLiteral("Mt_title"), hook(&MainWindowHooks::ShowCaptionDialog));
    on(QStringLiteral("Mt_text"), [this] {
        if (F_plot* plot = PlotWindow())
            plot->StartText();
    });
    on(QStringLiteral("Mt_textParam"), &MF::Mt_textParam_Click);
    button(17, &MF::Mt_textParam_Click);
    on(QStringLiteral("Mt_Legend"), hook(&MainWindowHooks::ShowLegend));
    on(QStringLiteral("Mt_picture"), onPlot(&F_plot::PreparePicture));
    button(18, onPlot(&F_plot::PreparePicture));
    on(QStringLiteral("Mt_Word"), hook(&MainWindowHooks::CreateWordReport));
    on(QStringLiteral("Mt_Excel"), hook(&MainWindowHooks::CreateExcelPlot));
    // Index i serves the menu item and the button together: 0 pairs Mt_axisDefault(0) with button
    // 20, and 1 pairs Mt_axisDefault(1) with button 21. The hook receives the same index.
    for (int i = 0; i < 2; ++i) {
        const auto axes = [this, i] {
            if (m_hooks.AxesDefault)
                m_hooks.AxesDefault(i);
        };
        on(Indexed("Mt_axisDefault", i), axes);
        button(20 + i, axes);
    }
    const auto axis = [this] {
        if (!m_hooks.ShowAxisDialog)
            return;
        m_hooks.ShowAxisDialog();
    };
    on(QStringLiteral("Mt_axis"), axis);
    button(9, axis);
    on(QStringLiteral("Mt_curve"), hook(&MainWindowHooks::ShowCurveDialog));
    button(8, hook(&MainWindowHooks::ShowCurveDialog));
    on(QStringLiteral("Mt_s1s2"), &MF::Mt_s1s2_Click);
    button(13, &MF::Mt_s1s2_Click);
    // The step-function window comes first and the value reading second: the plot hands its rows
    // to the current step-function window, and rows read while there is none are dropped. The plot
    // is looked up after the hook has returned.
    on(QStringLiteral("Mt_stepdq"), [this] {
        if (!m_hooks.ShowStepFunction)
            return;
        m_hooks.ShowStepFunction();
        if (F_plot* plot = PlotWindow())
            plot->Menu_Value();
    });
    on(QStringLiteral("Mt_Q_lgt"), hook(&MainWindowHooks::OverlayRates));

    on(QStringLiteral("Ma_create"), &MF::Ma_create_Click);
    on(QStringLiteral("M1_horizont"), [this] { ArrangeWindows(0); });
    on(QStringLiteral("M1_vertic"), [this] { ArrangeWindows(1); });
    on(QStringLiteral("M1_cascade"), [this] { ArrangeWindows(2); });
    on(QStringLiteral("MH_content"), &MF::MH_content_Click);
    on(QStringLiteral("MH_about"), [this] { ShowHelpTopic(this, 1010); });
    on(QStringLiteral("MH_digitize"), &MF::MH_digitize_Click);
    // Hooks still empty at this point get their commands switched off at once. The function has to
    // run again whenever hooks are filled later, or their ungoverned items stay off.
    RefreshHookedCommands();
}

void MF::RefreshHookedCommands()
{
    // Items that no enabling rule governs follow their entry point both ways; the others (and
    // every toolbar button) are only switched off while their entry point is empty, and the
    // rules switch them on.
    struct Hooked
    {
        // Whether the entry point is filled at the time of the call; the table is built anew on
        // each run and keeps nothing between runs.
        bool Present;
        // True when another rule decides about the items. This function may then switch them off
        // but must not switch them on, or it would override that rule.
        bool Governed;
        std::vector<const char*> Items;
        std::vector<int> Buttons;
    };
    // Mrun_grm leads to two different hooks, as in Mrun_grm_Click: ShowSlugLine for a slug test
    // and MenuLines otherwise. Its row must test the hook the current scheme would use, so the
    // outcome can change with the scheme.
    const bool slug = S().Analysis.SchemeKey == "Slug test";
    const Hooked hooked[] = {
        { bool(m_hooks.ShowPreferences), true, { "Mf_pref" }, {} },
        { bool(m_hooks.ShowCaptionDialog), false, { "Mt_title" }, {} },
        { bool(m_hooks.ShowLegend), false, { "Mt_Legend" }, {} },
        { bool(m_hooks.AxesDefault), false, { "Mt_axisDefault(0)", "Mt_axisDefault(1)" },
            { 20, 21 } },
        { bool(m_hooks.ShowAxisDialog), false, { "Mt_axis" }, { 9 } },
        { bool(m_hooks.ShowCurveDialog), false, { "Mt_curve" }, { 8 } },
        { bool(slug ? m_hooks.ShowSlugLine : m_hooks.MenuLines), true, { "Mrun_grm" }, { 12 } },
        { bool(m_hooks.ShowBisect), true, { "Mrun_bisector" }, {} },
        { bool(m_hooks.ShowUcode), false, { "Mrun_u" }, {} },
        { bool(m_hooks.ShowDataCorrection), false, { "Mrun_DataCorrect" }, {} },
        { bool(m_hooks.ShowStepFunction), true, { "Mt_stepdq" }, {} },
        { bool(m_hooks.OverlayRates), true, { "Mt_Q_lgt" }, {} },
        { bool(m_hooks.CreateWordReport), false, { "Mt_Word" }, {} },
        { bool(m_hooks.CreateExcelPlot), false, { "Mt_Excel" }, {} },
        { bool(m_hooks.ShowModelCreation), false, { "Ma_create" }, {} },
        { bool(m_hooks.ShowDigitizer), false, { "MH_digitize" }, {} },
    };
    for (const Hooked& h : hooked) {
        // A filled hook with governed items needs nothing here. With ShowBisect filled,
        // Mrun_bisector keeps its state, and with it empty the item goes off; Mt_Legend is not
        // governed, so it is switched on or off to match its hook.
        if (h.Present && h.Governed)
            continue;
        for (const char* name : h.Items)
            if (QAction* a = Item(QString::fromLatin1(name)))
                a->setEnabled(h.Present);
        // Buttons are switched off here and not on again. MenuEnableWork enables its button ranges
        // first and calls this function last, so the buttons of empty hooks end up off.
        if (!h.Present)
            for (int b : h.Buttons)
                Button(b)->setEnabled(false);
    }
    // The small plot items share one hook. When it is filled they are left alone, because
    // MakeViewMenuAddPlot has set them according to the test.
    if (!m_hooks.MakeNewForm) {
        for (int index : { 0, 2 })
            Item(Indexed("Mv_plot", index))->setEnabled(false);
        for (QAction* a : m_smallPlots)
            a->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// File menu

void MF::Mf_dat_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Save dat-file...", "Сохранить dat-файл..." };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    request.DefaultExt = "dat";
    request.InitialFolder = m_dialogFolder;
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, S().IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    // A cancelled dialog has returned above and leaves the remembered place alone. The bmp and
    // digitizer dialogs start from the same member.
    m_dialogFolder = chosen->Path;
    SaveDatFile(chosen->Path);
}

bool MF::SaveDatFile(const std::string& path)
{
    const QAbstractItemModel* model = m_grid->model();
    // One inner vector per row exists before the loops, so the cells can be appended by row
    // number; a table without rows gives an empty list. The display text is taken, so the file
    // holds the numbers as the table shows them.
    std::vector<std::vector<std::string>> cells(static_cast<size_t>(model->rowCount()));
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            cells[static_cast<size_t>(r)].push_back(
                model->index(r, c).data(Qt::DisplayRole).toString().toStdString());
    try {
        // A write failure is shown here and reported as false, so no FileError reaches the caller.
        platform::WriteFileAtomic(path, commands::DatFileText(cells));
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return false;
    }
    return true;
}

void MF::Mf_bmp_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Save bmp-file...", "Сохранить bmp-файл..." };
    request.Filter = { "*.bmp|*.bmp", "*.bmp|*.bmp" };
    request.DefaultExt = "bmp";
    request.InitialFolder = m_dialogFolder;
    request.FileMustExist = false;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, S().IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    m_dialogFolder = chosen->Path;
    if (F_plot* plot = PlotWindow())
        plot->MakeBMPfile(chosen->Path);
}

void MF::Mf_SavePlot_Click()
{
    const Session& s = S();
    platform::FileDialogRequest request;
    request.Title = { "Save plot", "Сохранить график" };
    request.Filter = { "*.sat|*.sat", "*.sat|*.sat" };
    request.DefaultExt = "sat";
    request.InitialFolder = s.Folders.TestFolder;
    request.FileMustExist = false;
    // Set before the dialog opens, so the test folder becomes the starting place of the later dat,
    // bmp and digitizer dialogs even when this one is cancelled.
    m_dialogFolder = s.Folders.TestFolder;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, s.IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    // The folder is what remains of the path once the file title is cut from its end:
    // "D:/t1/a.sat" has 11 characters and "a.sat" 5, which leaves the 6 of "D:/t1/". The min keeps
    // the unsigned subtraction from wrapping round if the title were longer than the path.
    const std::string folder = chosen->Path.substr(
        0, chosen->Path.size() - std::min(chosen->Path.size(), chosen->FileTitle.size()));
    // Only the test folder itself holds its saved plots (a subfolder is another folder).
    if (!commands::SameFolder(folder, s.Folders.TestFolder)) {
        platform::ShowMessage({ "Choose folder of open project",
                                  "График необходимо сохранять в каталоге открытого проекта" },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Error);
        return;
    }
    std::string title = chosen->FileTitle;
    // The length test comes first because the subtraction below it would wrap round for a shorter
    // title. The comparison ignores case: "p.SAT" stays, "p" becomes "p.sat", and "p.txt" becomes
    // "p.txt.sat".
    if (title.size() < 4
        || QString::fromStdString(title.substr(title.size() - 4)).toLower() != ".sat")
        title += ".sat";
    SavePlot(title);
}

void MF::SavePlot(const std::string& fileTitle)
{
    Session& s = S();
    // The names are simply joined, so TestFolder must end with a separator.
    const std::string sat = s.Folders.TestFolder + fileTitle;
    try {
        SaveParams(s);
        // The plot gets the command of the Fix item before PlotInfoNow and PictureStateOfPlot read
        // the session and the picture, so that the description and the snapshot both show the
        // state after it.
        if (IsGraphicalMethod(s.Analysis.MethodName))
            if (F_plot* plot = PlotWindow())
                plot->PressEnterSavePlot();
        if (m_hooks.SaveProjectAxisCancel)
            m_hooks.SaveProjectAxisCancel();
        // The description and the snapshot belong together by name: "a1.sat" is written here and
        // the snapshot is stored under "a1". LoadPlotFromList derives the same base name from the
        // title it is given.
        platform::WriteFileAtomic(sat, history::WritePlotInfo(PlotInfoNow()));
        savedplots::SavePlotToFolder(s, WithoutExtension(fileTitle), PictureStateOfPlot());
    } catch (const text::FileError& e) {
        // A description without its snapshot would offer a plot that cannot be restored.
        platform::RemoveFile(sat);
        ShowFileError(e);
    }
}

void MF::Mf_LoadPlot_Click()
{
    // Restoring reopens the test: the plot the command came from is replaced by the restored
    // one, which takes the keys back as the dialog closes.
    const F_plot* plot = PlotWindow();
    // Asked before the dialog is made, because the dialog takes the keys when it opens. With no
    // focus widget the answer is false and the keys are not sent to the restored plot.
    const bool fromThePlot = plot && plot->isAncestorOf(focusWidget());
    // The callback is built before the dialog it has to name, so it holds this shared slot, which
    // is filled once the dialog exists. The QPointer inside turns null if the dialog is destroyed
    // first.
    const auto dialogShown = std::make_shared<QPointer<QWidget>>();
    auto* dialog = new F_SaveList(
        S().Folders.TestFolder,
        [this, fromThePlot, dialogShown](const std::string& name) {
            // Loading can replace the plot window, so the pointer taken at the top of the method
            // must not be used afterwards; PlotWindow is asked again, and it is null when the test
            // could not be reopened.
            LoadPlotFromList(name);
            if (fromThePlot && PlotWindow())
                platform::KeysGoBackTo(dialogShown->data(), PlotWindow()->PictG());
        },
        this);
    *dialogShown = dialog;
    dialog->Open();
}

void MF::Mf_History_Click()
{
    auto* dialog = new F_history(S().Folders.TestFolder, this);
    dialog->Open();
}

// ---------------------------------------------------------------------------------------------
// History and the description lines

history::PlotInfo MF::PlotInfoNow() const
{
    const Session& s = S();
    history::PlotInfo info;
    info.When = history::Now();
    // The scheme is taken as the text standing in the panel, which NameSchemaStatusBar writes.
    // That method must have run after a change of scheme, or the history would carry the earlier
    // one.
    info.SchemeStatus = StatusPanel(6)->text().toStdString();
    info.Treatment = s.Test.Treatment;
    info.PlotName = s.Analysis.PlotName;
    const QAbstractItemModel* model = m_grid->model();
    // Row 0 supplies the headers and column 0 is left out, so a table of four columns gives three
    // of them. A hidden table without rows gives none.
    if (m_grid->isVisible() || model->rowCount() > 0)
        for (int c = 1; c < model->columnCount(); ++c)
            info.WellHeaders.push_back(model->index(0, c).data().toString().toStdString());
    info.CalcExists = platform::FileExists(s.Folders.AppFolder + history::CalcFile);
    info.MethodName = s.Analysis.MethodName;
    info.SolverName = DefSolver(s);
    info.English = s.IsEnglish;
    return info;
}

void MF::AppendHistory()
{
    // The error ends here in a message. The plot window and the matching dialog call this through
    // their links, and a history file that cannot be written does not stop what they are doing.
    const Session& s = S();
    try {
        history::AppendHistory(
            s.Folders.TestFolder, s.Folders.AppFolder, PlotInfoNow(), ParamListText(s));
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
}

// ---------------------------------------------------------------------------------------------
// Saved plots

savedplots::PlotPictureState MF::PictureStateOfPlot() const
{
    // Without a plot window the state goes back as constructed, with no text labels.
    savedplots::PlotPictureState state;
    F_plot* plot = PlotWindow();
    if (!plot)
        return state;
    const plot::PlotFrame& f = plot->Frame();
    // The order is minimum, maximum and step, first for X and then for Y. ApplyPictureState reads
    // the same fields back by name and passes them on in this order.
    state.Axis = { text::GeneralNumberText(f.Xmin), text::GeneralNumberText(f.Xmax),
        text::GeneralNumberText(f.dX), text::GeneralNumberText(f.Ymin),
        text::GeneralNumberText(f.Ymax), text::GeneralNumberText(f.dY) };
    // Caption, X title, Y title: ApplyPictureState lists the labels in the same order, and the
    // saved titles are matched by position alone.
    const QLabel* titles[] = { plot->CaptionLabel(), plot->TitleXLabel(), plot->TitleYLabel() };
    for (size_t i = 0; i < 3; ++i)
        state.Titles[i] = { ToFileLines(titles[i]->text()), LabelSettingsOf(titles[i]) };
    // Positions are stored as pixels times 15 and divided by 15 on restoring: a label at 40 is
    // saved as 600 and comes back to 40. The label's own hidden flag is used, since isVisible
    // would also be false while the plot window is not shown.
    for (const QLabel* label : plot->TextLabels())
        state.Labels.push_back({ !label->isHidden(), static_cast<float>(label->x() * 15),
            static_cast<float>(label->y() * 15), ToFileLines(label->text()),
            LabelSettingsOf(label) });
    return state;
}

void MF::ApplyPictureState(const savedplots::PlotPictureState& state)
{
    F_plot* plot = PlotWindow();
    if (!plot)
        return;
    // The limits go through the axis dialog, whose boxes are the plot's axis settings: drawn by
    // its Apply, they are what the dialog shows and applies again later.
    if (m_hooks.LoadAxisState) {
        // The limits are set before the labels are placed, because the anchors computed at the end
        // go through PixelToX and PixelToY, which depend on the axes in force.
        const savedplots::AxisTexts& a = state.Axis;
        m_hooks.LoadAxisState({ a.MinX, a.MaxX, a.dX, a.MinY, a.MaxY, a.dY });
    }
    QLabel* titles[] = { plot->CaptionLabel(), plot->TitleXLabel(), plot->TitleYLabel() };
    for (size_t i = 0; i < 3; ++i) {
        ApplyLabelSettings(titles[i], state.Titles[i].Look);
        titles[i]->setText(FromFileLines(state.Titles[i].Text));
    }
    for (const savedplots::TextLabelState& l : state.Labels) {
        QLabel* label = plot->AddPlotTextLabel();
        ApplyLabelSettings(label, l.Look);
        label->setText(FromFileLines(l.Text));
        // The size follows from the text and its look, so both are set before this call. The place
        // is rounded to whole pixels: 605 / 15 is 40.33 and gives 40.
        label->adjustSize();
        label->move(qRound(l.Left / 15), qRound(l.Top / 15));
        label->setVisible(l.Visible);
    }
    // The labels' world anchors from their places.
    const auto labels = plot->TextLabels();
    // The anchor arrays count from 1 while the list counts from 0, so the first label fills entry
    // 1. The loop runs over the labels the plot now has, not just those added above.
    for (size_t i = 0; i < labels.size(); ++i) {
        plot->TextLabelX[i + 1] = plot->PixelToX(static_cast<float>(labels[i]->x()));
        plot->TextLabelY[i + 1] = plot->PixelToY(static_cast<float>(labels[i]->y()));
    }
}

void MF::LoadPlotFromList(const std::string& satName)
{
    Session& s = S();
    const std::string base = WithoutExtension(satName);
    // Override cursors are stacked, so each way out of this method has to take this one off again:
    // the failed read, the failed reopening and the normal end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    savedplots::SavedTestState state;
    savedplots::PlotPictureState picture;
    try {
        // The test state and the picture are read before OpenTest, so that an incomplete saved
        // plot is refused while the current plot window is still there.
        state = savedplots::LoadPlotFromFolder(s, base);
        picture
            = savedplots::ReadPictureState(savedplots::MemoryFolder(s.Folders.TestFolder, base));
    } catch (const text::FileError& e) {
        QApplication::restoreOverrideCursor();
        platform::ShowMessage(
            { "The saved plot is incomplete and cannot be restored.\n" + e.Message(true),
                "Сохраненный график неполон и не может быть восстановлен.\n" + e.Message(false) },
            { "Error", "Ошибка" }, platform::MessageIcon::Error);
        return;
    }
    const std::string header = s.Folders.TestName + ".oat";
    OpenTest(header, s.Folders.TestFolder + header, OpenForAnalysis);
    // The plot window is the sign that the test was opened; without one there is nothing to apply
    // the saved state to.
    if (!PlotWindow()) {
        QApplication::restoreOverrideCursor();
        return;
    }
    // Applied after OpenTest, so that the saved values stand over whatever opening the test has
    // put into the session. The project plot is then loaded from that state.
    savedplots::ApplyTestState(state, s);
    F_choise::LoadProjectPlot(DialogLinks());
    try {
        // The axis hook runs only if saved axis settings were restored. The picture follows, so
        // that its limits have the last word.
        if (savedplots::RestoreAxisSettings(s, base) && m_hooks.LoadProjectAxisCancel)
            m_hooks.LoadProjectAxisCancel();
        ApplyPictureState(picture);
        // A full drawing discards "calc.tm": the one the reopened window has scheduled runs
        // before the saved curves come back, not after.
        PlotWindow()->DrawPendingRedraw();
        if (savedplots::RestoreCalcFiles(s, base))
            DrawSavedCalcCurves();
    } catch (const text::FileError& e) {
        // A failure in this part leaves the test open with whatever was restored before it. The
        // status text and the run menus are still brought up to date below.
        ShowFileError(e);
    }
    NameSchemaStatusBar();
    EnableRunMenus();
    QApplication::restoreOverrideCursor();
}

void MF::DrawSavedCalcCurves()
{
    Session& s = S();
    F_plot* plot = PlotWindow();
    if (!plot)
        return;
    std::vector<std::optional<savedplots::CurveStyle>> wells;
    // One entry per line of the curve file, empty where it has no line, so that positions keep
    // matching the wells. Widths are rounded to whole pixels, as 1.6 becomes 2.
    for (const auto& line : matching::ReadCurveFile(s.Folders.TestFolder, s.Test.ObsCount))
        wells.push_back(line ? std::optional(savedplots::CurveStyle {
                            static_cast<int>(std::lround(line->Width)), line->Color })
                             : std::nullopt);
    platform::PictureBox* g = plot->PictG();
    // Takes width and colour from a line control of the plot area. A plot that has no control of
    // that name yields the default style instead of a failed lookup.
    const auto styleOf = [g](const char* name) {
        const QString n = QString::fromLatin1(name);
        if (!g->HasControl(n))
            return savedplots::CurveStyle {};
        const platform::LineControl& line = g->LineNamed(n);
        return savedplots::CurveStyle { line.BorderWidth(),
            platform::ValueOfColor(line.BorderColor()) };
    };
    savedplots::CalcCurves curves;
    try {
        curves = savedplots::ReadCalcCurves(
            text::ReadTextFile(s.Folders.AppFolder + history::CalcFile), s.Test.ObsNames, wells,
            styleOf("Line_L"), styleOf("Line_et(0)"));
    } catch (const text::FileError& e) {
        ShowFileError(e);
        return;
    }
    // A file that names no method leaves the session's method as it is.
    if (curves.MethodName)
        s.Analysis.MethodName = *curves.MethodName;
    for (const savedplots::CalcBlock& block : curves.Blocks) {
        const QColor colour = platform::ColorFromValue(block.Style.Color);
        g->SetDrawWidth(block.Style.Width);
        // The first point is set as a dot and each later one is joined to the point before it:
        // three points give a dot and two segments, a single point stays a dot, and an empty block
        // draws nothing.
        for (size_t i = 0; i < block.Points.size(); ++i) {
            const auto [x, y] = block.Points[i];
            if (i == 0) {
                g->PSet(plot->Xgraph(x), plot->Ygraph(y), colour);
            } else {
                const auto [x0, y0] = block.Points[i - 1];
                g->Line(
                    plot->Xgraph(x0), plot->Ygraph(y0), plot->Xgraph(x), plot->Ygraph(y), colour);
            }
        }
    }
    // The width belongs to the drawing area, not to one call, so it is put back to 1 or later
    // drawing would inherit that of the last curve.
    g->SetDrawWidth(1);
    g->update();
}

// ---------------------------------------------------------------------------------------------
// View menu: small plots

void MF::MakeViewMenuAddPlot()
{
    const Session& s = S();
    QMenu* view = findChild<QMenu*>(QStringLiteral("M0_view"));
    // The old actions go before new ones of the same names are made, otherwise a lookup by name
    // could find a stale one. The list is cleared too, because RefreshHookedCommands walks it and
    // must not meet deleted actions.
    for (QAction* a : m_smallPlots) {
        view->removeAction(a);
        delete a;
    }
    m_smallPlots.clear();
    const bool rates = platform::FileExists(platform::ResolveFile(s.Folders.TestFolder, "dq.at"));
    // "All plots" and "s - lg(t)" open windows only once the small plot window exists.
    for (int index : { 0, 2 })
        Item(Indexed("Mv_plot", index))->setEnabled(bool(m_hooks.MakeNewForm));
    // Inserting before this fixed item keeps the new actions in the order of the list, since each
    // one lands directly above it and below those inserted earlier.
    QAction* before = Item(QStringLiteral("Mv_l"));
    for (const commands::SmallPlotItem& item :
        commands::SmallPlotItems(s.Test.PumpCount, s.Test.InitialHead, rates)) {
        auto* a = new QAction(Q(item.Caption), view);
        a->setObjectName(Indexed("Mv_plot", item.Index));
        a->setEnabled(item.Enabled && bool(m_hooks.MakeNewForm));
        view->insertAction(before, a);
        const int index = item.Index;
        connect(a, &QAction::triggered, this, [this, index] { Mv_plot_Click(index); });
        m_smallPlots.push_back(a);
    }
}

void MF::Mv_plot_Click(int index)
{
    if (!m_hooks.MakeNewForm)
        return;
    // The item's caption says which kind of small plot is wanted: it goes to the hook as well as
    // to m_smallPlot, so changing a caption changes what the hook receives.
    const auto open = [this](QAction* item) {
        m_smallPlot->setText(item->text());
        m_hooks.MakeNewForm(item->text());
    };
    if (index != 0) {
        if (QAction* item = Item(Indexed("Mv_plot", index)))
            open(item);
        return;
    }
    // "All plots": one window for every enabled kind, in the order of the menu.
    for (int i = 2; i <= commands::LastSmallPlot; ++i)
        if (QAction* item = Item(Indexed("Mv_plot", i)); item && item->isEnabled())
            open(item);
}

// ---------------------------------------------------------------------------------------------
// Window menu

void MF::ArrangeWindows(int how)
{
    // Hidden and minimised windows take no share of the area. That includes the small plots that
    // PlotWindowClosed hides without closing.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    if (how == 2) {
        // Stepped by a title bar, each window two thirds of the area: the windows have no minimum
        // size, and the toolkit's own cascade would leave each a bare title bar.
        const QSize area = m_mdi->viewport()->size();
        const QSize size(std::max(area.width() * 2 / 3, 1), std::max(area.height() * 2 / 3, 1));
        int at = 0;
        for (QMdiSubWindow* w : windows) {
            const int step
                = std::max(w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), 8);
            // Starts again at the corner when the next window would stick out. In an area of 900
            // by 600 the windows are 600 by 400; with a step of 30 the seventh stands at 180, and
            // the eighth would need 210 + 400 = 610, so it goes back to 0.
            if (at + size.width() > area.width() || at + size.height() > area.height())
                at = 0;
            w->showNormal();
            w->setGeometry(QRect(QPoint(at, at), size));
            w->raise();
            at += step;
        }
    } else if (!windows.isEmpty()) {
        // Horizontal: one above the other across the whole width; vertical: side by side.
        const QSize area = m_mdi->viewport()->size();
        const int n = static_cast<int>(windows.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = windows[i];
            w->showNormal();
            // Both edges come from the same division, so the remainder is spread and no gap is
            // left: a height of 100 for three windows gives tops 0, 33 and 66 and heights 33, 33
            // and 34. Values of how other than 0 and 2 set the windows side by side.
            if (how == 0)
                w->setGeometry(0, area.height() * i / n, area.width(),
                    area.height() * (i + 1) / n - area.height() * i / n);
            else
                w->setGeometry(area.width() * i / n, 0,
                    area.width() * (i + 1) / n - area.width() * i / n, area.height());
        }
    }
    // The small plots lay themselves out at every resize: nothing more to do here.
}

// ---------------------------------------------------------------------------------------------
// Analysis and Tools

void MF::Mrun_grm_Click()
{
    Session& s = S();
    // Fix and Escape are enabled before the hook opens the graphical mode; the Escape command
    // wired in WirePlotModes switches both off again.
    Item(QString::fromLatin1(EscapeItem))->setEnabled(true);
    Item(QString::fromLatin1(FixItem))->setEnabled(true);
    if (s.Analysis.SchemeKey != "Slug test") {
        if (m_hooks.MenuLines)
            m_hooks.MenuLines();
        return;
    }
    // The method is set before the window opens. "Line" counts as graphical, so a later save sends
    // the plot the command of Fix first.
    s.Analysis.MethodName = "Line";
    if (m_hooks.ShowSlugLine)
        m_hooks.ShowSlugLine();
}

void MF::Mrun_bisector_Click()
{
    Session& s = S();
    // The bisecting line does not go with a single-well method, so the flag and its scheme variant
    // are reset before the dialog opens and reads the session.
    if (s.Analysis.SingleWellMethod) {
        s.Analysis.SchemeVariant = 0;
        s.Analysis.SingleWellMethod = false;
    }
    if (m_hooks.ShowBisect)
        m_hooks.ShowBisect();
}

void MF::Mt_s1s2_Click()
{
    QAction* button = Button(InversionButton);
    // The tooltip itself is the state of this switch: the next text is derived from the present
    // one, and the inverted flag from the next text. Setting the tooltip elsewhere without the
    // flag would put the two out of step.
    const QString next = Q(commands::NextInversionTooltip(button->toolTip().toStdString()));
    button->setToolTip(next);
    button->setText(next);
    // A static member of F_plot, so the choice is kept when no plot is open and holds for a window
    // made later.
    F_plot::PairsInverted = commands::PairsInvertedByTooltip(next.toStdString());
    if (F_plot* plot = PlotWindow()) {
        plot->CreatePlot();
        plot->Plot();
    }
}

void MF::Mt_textParam_Click()
{
    F_plot* plot = PlotWindow();
    if (!plot)
        return;
    // Comes before ParamListText, so that the listed parameters are those after the graphical
    // position was fixed.
    if (IsGraphicalMethod(S().Analysis.MethodName))
        plot->PressEnterSavePlot();
    QLabel* label = plot->StartText();
    label->setText(FromFileLines(ParamListText(S())));
    // The label is fitted after its text is set, because its size depends on the text.
    plot->FitNewTextLabel(label);
}

// ---------------------------------------------------------------------------------------------
// Model and Help

void MF::Ma_create_Click()
{
    // Checked before anything is closed, so that an empty hook does not cost the user the open
    // plot.
    if (!m_hooks.ShowModelCreation)
        return;
    ClosePlotWindow();
    MainMenuFalse();
    setWindowTitle(QString::fromLatin1(ProductTitle));
    m_panel->hide();
    m_hooks.ShowModelCreation();
}

int32_t MF::HelpContentsTopic() const
{
    // Other stands for no active sub-window as well as for one of a different kind; the rule then
    // has the scheme and its variant to go by.
    commands::ActiveWindow active = commands::ActiveWindow::Other;
    if (const QMdiSubWindow* sub = m_mdi->activeSubWindow(); sub && sub->widget()) {
        const QWidget* w = sub->widget();
        if (w->objectName() == QStringLiteral("F_grid")) {
            active = commands::ActiveWindow::RadialGrid;
        } else if (w->objectName() == QStringLiteral("F_amodel")) {
            const QWidget* frame = w->findChild<QWidget*>(QStringLiteral("Frame"));
            // A model window that has no child named "Frame" counts as one without the frame. The
            // names compared here must match the object names those windows set.
            active = frame && !frame->isHidden() ? commands::ActiveWindow::ArealModelWithFrame
                                                 : commands::ActiveWindow::ArealModelWithoutFrame;
        }
    }
    const Session& s = S();
    return commands::HelpContentsTopic(active, s.Analysis.SchemeKey, s.Analysis.SchemeVariant);
}

void MF::MH_content_Click() { ShowHelpTopic(this, HelpContentsTopic()); }

void MF::MH_digitize_Click()
{
    if (!m_hooks.ShowDigitizer)
        return;
    platform::FileDialogRequest request;
    request.Title = { "Load picture with plot", "Загрузить рисунок с графиком" };
    const std::string filter
        = "*.bmp; *.gif; *.jpg; *.wmf; *.emf|*.bmp; *.gif; *.jpg; *.wmf; *.emf";
    request.Filter = { filter, filter };
    request.FileMustExist = true;
    request.InitialFolder = m_dialogFolder;
    const auto chosen = platform::Services().FileDialogs->Open(this, request, S().IsEnglish);
    if (!chosen || chosen->Path.empty())
        return;
    m_hooks.ShowDigitizer(chosen->Path);
}

} // namespace quelmora
