/*
 * The common part of the aquifer-scheme calculators, in which the text boxes themselves hold the
 * state and each computation reads them afresh. A typed input is guarded and clamped, the linked
 * parameters are brought into line, and calc2(0) writes the drawdown; a typed drawdown runs the
 * other way and yields the rate. A derived window makes its input boxes first, then adds the rows,
 * the linked frame and the drawdown, and only then connects the boxes, because connecting and
 * linking use those pointers.
 */
#include "schemeform.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/quick/f_fplot.h"
#include "app/quick/f_frecov.h"
#include "app/quick/hydraulic.h"
#include "app/quick/quickformat.h"
#include "app/quick/quickwindows.h"
#include "core/testdata/session.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <tuple>

namespace quelmora::quick {

namespace {

// L_S and C_recovery have no entry here: "S, --" and "R..." read the same in both languages.
constexpr CaptionText SchemeCaptions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "C_plot", "Plot...", "График..." },
    { "L_cQ", "Q, m^3/day", "Q, м^3/сут" },
    { "L_ct", "t, day", "t, сут" },
    { "L_dd", "s, m", "s, м" },
    { "L_ck", "k, m/day", "k, м/сут" },
    { "L_ca", "a, m^2/day", "a, м^2/сут" },
    { "L_cm", "m, m", "m, м" },
    { "L_cr", "r, m", "r, м" },
    { "L_T", "T, m^2/day", "T, м^2/сут" },
    { "L_Ss", "Ss, 1/m", "Ss, 1/м" },
};

QString Qs(const std::string& text) { return QString::fromStdString(text); }
std::string Str(const QLineEdit* box) { return box->text().toStdString(); }

// Hands the texts of k, m, a, T, S, Ss (in that order) to a linking rule and writes the boxes
// it changes.
template <typename Rule> void LinkBoxes(const std::array<QLineEdit*, 6>& linked, Rule rule)
{
    // All six texts are copied before any box is written, so the rule works on one consistent
    // state. Writing a box emits textChanged, but the active-control guard stops boxes without the
    // focus from recomputing.
    HydraulicTexts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Str(linked[i]);
    for (const auto& write : rule(texts))
        linked[static_cast<size_t>(write.Box)]->setText(Qs(write.Text));
}

} // namespace

// The title, captions and settings name are kept as pointers, not copied, so they must outlive the
// form; string literals and static tables do.
SchemeForm::SchemeForm(QuickWindows& windows, const char* name, const char* designTitle,
    Titles title, std::span<const CaptionText> captions, const char* settingsName, int helpTopic,
    QWidget* parent)
    : QuickForm(parent, name, designTitle)
    , m_windows(windows)
    , m_title(title)
    , m_captions(captions)
    , m_settingsName(settingsName)
    , m_helpTopic(helpTopic)
    , m_grid(new QGridLayout(this))
{
    // Keeps the form at the size its layout asks for, so it grows or shrinks when controls are
    // shown or hidden.
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* SchemeForm::AddRow(
    int row, int column, const char* labelName, const char* labelText, QLineEdit* box)
{
    QLabel* label = NewLabel(this, labelName, labelText);
    m_grid->addWidget(label, row, column);
    m_grid->addWidget(box, row, column + 1);
    return label;
}

void SchemeForm::AddWellRows()
{
    // The boxes start as null and this class does not make them: the derived window must have
    // created them before this call, as for AddAquiferRows.
    AddRow(0, 0, "L_cQ", "Q, м^3/сут", m_cQ);
    AddRow(1, 0, "L_ct", "t, сут", m_ct);
    AddRow(2, 0, "L_cr", "r, м", m_cr);
}

void SchemeForm::AddAquiferRows()
{
    AddRow(0, 2, "L_ck", "k, м/сут", m_ck);
    AddRow(1, 2, "L_ca", "a, м^2/сут", m_ca);
    AddRow(2, 2, "L_cm", "m, м", m_cm);
}

void SchemeForm::AddLinkedFrame()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* derived = new QGridLayout(frame);
    m_T = NewBox(frame, "T_T", "", 0);
    m_S = NewBox(frame, "T_S", "", 0);
    m_Ss = NewBox(frame, "T_Ss", "", 0);
    int i = 0;
    for (auto [name, text, box] : { std::tuple { "L_T", "T, м^2/сут", m_T },
             std::tuple { "L_S", "S, --", m_S }, std::tuple { "L_Ss", "Ss, 1/м", m_Ss } }) {
        derived->addWidget(NewLabel(frame, name, text), i, 0);
        derived->addWidget(box, i, 1);
        MarkComputed(box);
        ++i;
    }
    // Rows 3 to 5 of columns 2 and 3, right under k, a, m; columns 0 and 1 of these rows stay free
    // for other boxes.
    m_grid->addWidget(frame, 3, 2, 3, 2);
}

void SchemeForm::AddDrawdown(int row)
{
    m_dd = NewBox(this, "T_dd", "", 0);
    MarkComputed(m_dd);
    AddRow(row, 0, "L_dd", "s, м", m_dd);
    // Never shown: it keeps the typed drawdown while T_dd_Change runs, and its text marks that run
    // as in progress.
    m_ddMemo = NewBox(this, "T_ddMemo", "", 0);
    m_ddMemo->setVisible(false);
}

void SchemeForm::AddButtons(int row)
{
    auto* buttons = new QHBoxLayout;
    QPushButton* plot = NewButton(buttons, "C_plot", "График...");
    QPushButton* recovery = NewButton(buttons, "C_recovery", "R...");
    QPushButton* help = NewButton(buttons, "C_help", "Справка...");
    QPushButton* closeButton = NewButton(buttons, "C_close", "Закрыть");
    m_grid->addLayout(buttons, row, 0, 1, 4);
    connect(plot, &QPushButton::clicked, this, &SchemeForm::C_plot_Click);
    connect(recovery, &QPushButton::clicked, this, &SchemeForm::C_recovery_Click);
    connect(help, &QPushButton::clicked, this, &SchemeForm::C_help_Click);
    connect(closeButton, &QPushButton::clicked, this, &SchemeForm::C_close_Click);
    SetCancelButton(closeButton);
}

void SchemeForm::ConnectBoxes(
    std::initializer_list<QLineEdit*> nonNegative, std::initializer_list<QLineEdit*> positive)
{
    for (QLineEdit* box : nonNegative)
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, true); });
    for (QLineEdit* box : positive)
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, false); });
    // The drawdown has its own handler and belongs in neither list: its change must give the rate,
    // whereas InputChange would overwrite it with a new drawdown.
    connect(m_dd, &QLineEdit::textChanged, this, &SchemeForm::T_dd_Change);
    for (QLineEdit* box : nonNegative)
        SelectTextOnFocus(box);
    for (QLineEdit* box : positive)
        SelectTextOnFocus(box);
    SelectTextOnFocus(m_dd);
    AttachUnitPopups(m_cQ, UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AttachUnitPopups(m_ct, UnitKind::Time, UnitPopupTrigger::ShiftCtrlEmptyToo);
}

void SchemeForm::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    SetTitle(m_title, english);
    SetCaptions(this, SchemeCaptions, english);
    // Set after the shared captions, so a window's own caption wins where both tables name the
    // same control.
    SetCaptions(this, m_captions, english);
}

std::string SchemeForm::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, m_settingsName);
}

std::vector<std::optional<float>> SchemeForm::ReadSettings(int count) const
{
    return ReadSettingsItems(SettingsPath(), count);
}

void SchemeForm::SetLoadedTexts(
    const std::vector<std::optional<float>>& items, std::initializer_list<QLineEdit*> boxes)
{
    // The index advances for an empty item too, so later values stay with their boxes: with items
    // 5, empty, 7 the second box keeps its text and the third gets 7. There must be at least as
    // many items as boxes.
    size_t i = 0;
    for (QLineEdit* box : boxes) {
        if (items[i])
            box->setText(Qs(ResultText(*items[i])));
        ++i;
    }
}

void SchemeForm::InitLinkedParams()
{
    // The order is k, m, a, unlike the k, a, m of the grid. The rule reads the texts and names the
    // boxes to write by this position, so a swap here would mix up m and a.
    LinkBoxes({ m_ck, m_cm, m_ca, m_T, m_S, m_Ss }, InitHydraulicParams);
}

void SchemeForm::SyncHydraulicParams()
{
    const std::string active = ActiveControlName().toStdString();
    // The qualified name is needed: inside the class, the plain one finds this method, which hides
    // the free function.
    LinkBoxes({ m_ck, m_cm, m_ca, m_T, m_S, m_Ss },
        [&](const HydraulicTexts& texts) { return quick::SyncHydraulicParams(texts, active); });
}

void SchemeForm::ShowTransientControls(bool visible)
{
    // Q, r, k, m, T and the drawdown are not in the list and stay as they are.
    QList<QWidget*> controls;
    for (const char* name :
        { "L_ct", "T_ct", "L_ca", "T_ca", "C_plot", "C_recovery", "L_S", "T_S", "L_Ss", "T_Ss" })
        controls << findChild<QWidget*>(QString::fromLatin1(name));
    SetVisibleAll(visible, controls);
}

void SchemeForm::InputChange(QLineEdit* box, bool nonNegative)
{
    if (GuardAndClamp(box, nonNegative))
        Recompute();
}

void SchemeForm::Recompute()
{
    // Linking comes first because the formulas read the boxes; computed earlier, the drawdown
    // would use the old linked values.
    SyncHydraulicParams();
    calc2(0);
}

void SchemeForm::calc2(uint8_t flag)
{
    Hourglass hourglass;
    if (flag == 0) {
        // This also fires T_dd_Change, which returns at once unless the drawdown box is the active
        // control.
        m_dd->setText(Qs(ResultText(Drawdown())));
        return;
    }
    F_frecov* recovery = m_windows.Recovery();
    if (!recovery)
        return;
    // The pumping time comes from this window and the time after it from the recovery window. When
    // that window is not open there is no box to write, hence the return above.
    recovery->T_ddr()->setText(Qs(ResultText(Residual(Value(m_ct), Value(recovery->T_ctr())))));
}

void SchemeForm::NoRate() { m_cQ->clear(); }

void SchemeForm::T_dd_Change()
{
    // The inverse writes this box several times while it has the focus, so the focus test alone
    // would let those changes start it again; the text in the memo turns them away.
    if (!IsActiveControl(m_dd) || !m_ddMemo->text().isEmpty())
        return;
    const QString before = m_dd->text();
    ClampTextNonNegative(m_dd);
    if (m_dd->text() != before)
        return; // the clamped text's own change runs the inverse
    m_ddMemo->setText(m_dd->text());
    PrepareInverse();
    m_cQ->setText(QStringLiteral("100"));
    // Setting Q does not recompute, as the focus is in the drawdown box, so the computation is
    // called directly. It overwrites the typed drawdown, which by now is only in the memo.
    calc2(0);
    const double atHundred = Value(m_dd);
    // An empty result box also reads as 0, so a drawdown that cannot be evaluated ends here too,
    // before the division.
    if (atHundred == 0) {
        NoRate();
    } else {
        // The rate is scaled in proportion to the drawdown: with 3 typed and 2 computed at Q =
        // 100, it is 3 / 2 * 100 = 150.
        const double rate = Value(m_ddMemo) / atHundred * Value(m_cQ);
        m_cQ->setText(Qs(ResultText(static_cast<float>(rate))));
        // The typed text goes back as it was, not recomputed from the new rate, so rounding cannot
        // change it under the user's hands.
        m_dd->setText(m_ddMemo->text());
        m_dd->setCursorPosition(static_cast<int>(m_dd->text().size()));
    }
    // Cleared last: with an empty memo, restoring the drawdown above would start the inverse
    // again.
    m_ddMemo->clear();
}

void SchemeForm::C_close_Click()
{
    // The settings text is taken from the boxes, so it must be built and written before the form
    // is unloaded.
    if (StoreSettings(SettingsPath(), SettingsText()))
        Unload();
}

void SchemeForm::C_help_Click() { ShowHelpTopic(this, m_helpTopic); }

void SchemeForm::C_plot_Click() { PlotParamSeries(m_windows, *this, m_ct, m_dd, 0); }

void SchemeForm::C_recovery_Click()
{
    // Opens the window when there is none; from then on calc2 with a non-zero flag finds it
    // through m_windows.
    F_frecov* recovery = m_windows.ShowRecovery();
    recovery->TakeFormName(this);
}

} // namespace quelmora::quick
