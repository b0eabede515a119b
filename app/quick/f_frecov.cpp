/*
 * Lets the user type a recovery time and shows the residual drawdown, leaving the arithmetic to
 * the calculator the window is bound to. TakeFormName stores that calculator and copies its
 * pumping time into the time box; from then on a change of the box calls calc2(1) on the
 * calculator. The plot button passes the same two boxes and the same flag to PlotParamSeries. Both
 * paths ask CallerForm first, so they end quietly once the calculator is gone.
 */
#include "f_frecov.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/quick/f_fplot.h"
#include "app/quick/quickwindows.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora::quick {

F_frecov::F_frecov(QuickWindows& windows, QWidget* parent)
    : QuickForm(parent, "F_frecov", "Восстановление")
    , m_windows(windows)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Fr_recov"));
    auto* grid = new QGridLayout(frame);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const char* name, const char* text, int row) {
        auto* l = new QLabel(QString::fromUtf8(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        grid->addWidget(l, row, 0);
    };
    // The text is given before textChanged is connected, so building the window starts no
    // calculation.
    m_ctr = NewBox(frame, "T_ctr", "10", 15);
    m_ddr = NewBox(frame, "T_ddr", "", 15);
    m_ddr->setReadOnly(true);
    MarkComputed(m_ddr);
    label("L_ctr", "t, сут", 0);
    grid->addWidget(m_ctr, 0, 1);
    label("L_ddr", "s, м", 1);
    grid->addWidget(m_ddr, 1, 1);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    QPushButton* plot = NewButton(buttons, "C_plot", "График...");
    QPushButton* help = NewButton(buttons, "C_help", "Справка...");
    QPushButton* closeButton = NewButton(buttons, "C_close", "Закрыть");
    layout->addLayout(buttons);
    connect(plot, &QPushButton::clicked, this, &F_frecov::C_plot_Click);
    connect(help, &QPushButton::clicked, this, &F_frecov::C_help_Click);
    connect(closeButton, &QPushButton::clicked, this, &QuickForm::Unload);
    SetCancelButton(closeButton);

    // No guard and no clamp: every change, typed or set by code, recomputes.
    connect(m_ctr, &QLineEdit::textChanged, this, &F_frecov::T_ctr_Change);
    SelectTextOnFocus(m_ctr);
    AttachUnitPopups(m_ctr, UnitKind::Time, UnitPopupTrigger::ShiftCtrlEmptyToo);
}

// m_caller is a plain pointer and keeps its old value after the calculator is destroyed. The
// QPointer to the calculator's window turns null by itself, so it decides whether m_caller may
// still be used; calls must go through here.
QuickCalculator* F_frecov::CallerForm() const { return m_callerForm ? m_caller : nullptr; }

void F_frecov::TakeFormName(QuickCalculator* calculator)
{
    // The binding comes before the text: setText below runs T_ctr_Change at once, and that handler
    // must already find the new calculator.
    m_caller = calculator;
    m_callerForm = calculator ? calculator->Form() : nullptr;
    // With null both members are cleared and the boxes keep their texts; later changes compute
    // nothing.
    if (!calculator)
        return;
    const QString pumping = calculator->T_ct()->text();
    if (m_ctr->text() == pumping)
        T_ctr_Change(); // the same text raises no change of its own
    else
        m_ctr->setText(pumping);
    m_ctr->setFocus();
    // Shown again with the keys already in the box, whose text was just written anew: selected
    // as at the window's opening, so that the next digit replaces the time.
    if (m_ctr->hasFocus())
        m_ctr->selectAll();
}

void F_frecov::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    SetTitle({ "Recovery", "Восстановление" }, english);
    static constexpr CaptionText captions[] = { { "C_close", "Close", "Закрыть" },
        { "C_help", "Help...", "Справка..." }, { "C_plot", "Plot...", "График..." },
        { "L_ctr", "t, day", "t, сут" }, { "L_ddr", "s, m", "s, м" } };
    SetCaptions(this, captions, english);
}

void F_frecov::T_ctr_Change()
{
    if (QuickCalculator* caller = CallerForm())
        caller->calc2(1);
}

void F_frecov::C_plot_Click()
{
    if (QuickCalculator* caller = CallerForm())
        PlotParamSeries(m_windows, *caller, m_ctr, m_ddr, 1);
}

void F_frecov::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora::quick
