#include "f_fschem3.h"

#include "app/main/dialoghelpers.h"
#include "app/main/textboxes.h"
#include "app/main/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "app/quick/f_fplot.h"
#include "app/quick/f_frecov.h"
#include "app/quick/hydraulic.h"
#include "app/quick/quickformat.h"
#include "app/quick/quickwindows.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora::quick {

namespace {

constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "C_plot", "Plot...", "График..." },
    { "L_cQ", "Q, m^3/day", "Q, м^3/сут" },
    { "L_ct", "t, day", "t, сут" },
    { "L_dd", "s, m", "s, м" },
    { "L_ck", "k, m/day", "k, м/сут" },
    { "L_ca", "a, m^2/day", "a, м^2/сут" },
    { "L_cB", "B, m", "B, м" },
    { "L_cm", "m, m", "m, м" },
    { "L_cr", "r, m", "r, м" },
    { "L_T", "T, m^2/day", "T, м^2/сут" },
    { "L_Ss", "Ss, 1/m", "Ss, 1/м" },
    { "Ch_steady", "Steady-state", "Стационар" },
};

QString Qs(const std::string& text) { return QString::fromStdString(text); }
std::string Str(const QLineEdit* box) { return box->text().toStdString(); }
double Value(const QLineEdit* box) { return BoxValue(Str(box)); }

struct Hourglass
{
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

F_fschem3::F_fschem3(QuickWindows& windows, QWidget* parent)
    : QuickForm(parent)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("F_fschem3"));
    setWindowTitle(QStringLiteral("Водоносный комплекс с перетеканием"));
    Build();
}

void F_fschem3::Build()
{
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto row = [&](int r, int c, const char* labelName, const char* labelText, QLineEdit* box) {
        auto* l = new QLabel(QString::fromUtf8(labelText), this);
        l->setObjectName(QString::fromLatin1(labelName));
        grid->addWidget(l, r, c);
        grid->addWidget(box, r, c + 1);
    };
    m_cQ = NewBox(this, "T_cQ", "500", 15);
    m_ct = NewBox(this, "T_ct", "1", 15);
    m_ck = NewBox(this, "T_ck", "1", 15);
    m_ca = NewBox(this, "T_ca", "1e5", 15);
    m_cB = NewBox(this, "T_cB", "100", 15);
    m_cm = NewBox(this, "T_cm", "20", 15);
    m_cr = NewBox(this, "T_cr", "10", 15);
    row(0, 0, "L_cQ", "Q, м^3/сут", m_cQ);
    row(1, 0, "L_ct", "t, сут", m_ct);
    row(2, 0, "L_cr", "r, м", m_cr);
    row(3, 0, "L_cB", "B, м", m_cB);
    row(0, 2, "L_ck", "k, м/сут", m_ck);
    row(1, 2, "L_ca", "a, м^2/сут", m_ca);
    row(2, 2, "L_cm", "m, м", m_cm);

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
        auto* l = new QLabel(QString::fromUtf8(text), frame);
        l->setObjectName(QString::fromLatin1(name));
        derived->addWidget(l, i, 0);
        derived->addWidget(box, i, 1);
        MarkComputed(box);
        ++i;
    }
    grid->addWidget(frame, 3, 2, 3, 2);

    m_dd = NewBox(this, "T_dd", "", 0);
    MarkComputed(m_dd);
    row(4, 0, "L_dd", "s, м", m_dd);
    m_ddMemo = NewBox(this, "T_ddMemo", "", 0);
    m_ddMemo->setVisible(false);
    m_steady = new QCheckBox(QStringLiteral("Стационар"), this);
    m_steady->setObjectName(QStringLiteral("Ch_steady"));
    grid->addWidget(m_steady, 5, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* plot = button("C_plot", "График...");
    QPushButton* recovery = button("C_recovery", "R...");
    QPushButton* help = button("C_help", "Справка...");
    QPushButton* closeButton = button("C_close", "Закрыть");
    grid->addLayout(buttons, 6, 0, 1, 4);
    connect(plot, &QPushButton::clicked, this, &F_fschem3::C_plot_Click);
    connect(recovery, &QPushButton::clicked, this, &F_fschem3::C_recovery_Click);
    connect(help, &QPushButton::clicked, this, &F_fschem3::C_help_Click);
    connect(closeButton, &QPushButton::clicked, this, &F_fschem3::C_close_Click);
    connect(m_steady, &QCheckBox::clicked, this, &F_fschem3::Ch_steady_Click);
    SetCancelButton(closeButton);

    for (QLineEdit* box : { m_cQ, m_ct })
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, true); });
    for (QLineEdit* box : { m_ck, m_ca, m_cB, m_cm, m_cr, m_T, m_S, m_Ss })
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, false); });
    connect(m_dd, &QLineEdit::textChanged, this, &F_fschem3::T_dd_Change);
    for (QLineEdit* box : { m_cQ, m_ct, m_ck, m_ca, m_cB, m_cm, m_cr, m_T, m_S, m_Ss, m_dd })
        SelectTextOnFocus(box);
    AttachUnitPopups(m_cQ, UnitKind::Rate);
    AttachUnitPopups(m_ct, UnitKind::Time);
}

std::string F_fschem3::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, SettingsName);
}

void F_fschem3::Load()
{
    const auto items = ReadSettingsItems(SettingsPath(), 7);
    QLineEdit* boxes[] = { m_cQ, m_ct, m_ck, m_ca, m_cB, m_cm, m_cr };
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            boxes[i]->setText(Qs(ResultText(*items[i])));
    HydraulicTexts texts;
    QLineEdit* linked[] = { m_ck, m_cm, m_ca, m_T, m_S, m_Ss };
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Str(linked[i]);
    for (const auto& write : InitHydraulicParams(texts))
        linked[static_cast<size_t>(write.Box)]->setText(Qs(write.Text));
    RecomputeLeaky();
}

void F_fschem3::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Leaky aquifer")
                           : QStringLiteral("Водоносный комплекс с перетеканием"));
    SetCaptions(this, Captions, english);
}

LeakyInputs F_fschem3::Inputs() const
{
    return { Value(m_cQ), Value(m_ck), Value(m_ca), Value(m_cB), Value(m_cm), Value(m_cr) };
}

void F_fschem3::InputChange(QLineEdit* box, bool nonNegative)
{
    if (!IsActiveControl(box))
        return;
    const QString before = box->text();
    if (nonNegative)
        ClampTextNonNegative(box);
    else
        ClampTextPositiveLive(box);
    if (box->text() != before)
        return; // the clamped text's own change has recomputed
    RecomputeLeaky();
}

void F_fschem3::SyncHydraulicParams()
{
    HydraulicTexts texts;
    QLineEdit* boxes[] = { m_ck, m_cm, m_ca, m_T, m_S, m_Ss };
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Str(boxes[i]);
    for (const auto& write : quick::SyncHydraulicParams(texts, ActiveControlName().toStdString()))
        boxes[static_cast<size_t>(write.Box)]->setText(Qs(write.Text));
}

void F_fschem3::RecomputeLeaky()
{
    SyncHydraulicParams();
    calc2(0);
}

void F_fschem3::calc2(uint8_t flag)
{
    Hourglass hourglass;
    const LeakyInputs in = Inputs();
    if (flag == 0) {
        const float s = m_steady->isChecked()
            ? LeakySteadyDrawdown(in)
            : LeakyTransientDrawdown(in, static_cast<float>(Value(m_ct)));
        m_dd->setText(Qs(ResultText(s)));
        return;
    }
    // The residual drawdown is a transient quantity whatever the mode of the window.
    F_frecov* recovery = m_windows.Recovery();
    if (!recovery)
        return;
    const float residual = LeakyResidual(in, Value(m_ct), Value(recovery->T_ctr()));
    recovery->T_ddr()->setText(Qs(ResultText(residual)));
}

void F_fschem3::Ch_steady_Click()
{
    const bool transient = !m_steady->isChecked();
    QList<QWidget*> controls;
    for (const char* name :
        { "L_ct", "T_ct", "L_ca", "T_ca", "C_plot", "C_recovery", "L_S", "T_S", "L_Ss", "T_Ss" })
        controls << findChild<QWidget*>(QString::fromLatin1(name));
    SetVisibleAll(transient, controls);
    RecomputeLeaky();
}

void F_fschem3::T_dd_Change()
{
    if (!IsActiveControl(m_dd) || !m_ddMemo->text().isEmpty())
        return;
    const QString before = m_dd->text();
    ClampTextNonNegative(m_dd);
    if (m_dd->text() != before)
        return; // the clamped text's own change runs the inverse
    m_ddMemo->setText(m_dd->text());
    m_cQ->setText(QStringLiteral("100"));
    calc2(0);
    const double atHundred = Value(m_dd);
    if (atHundred == 0) {
        m_cQ->clear();
    } else {
        const double rate = Value(m_ddMemo) / atHundred * Value(m_cQ);
        m_cQ->setText(Qs(ResultText(static_cast<float>(rate))));
        m_dd->setText(m_ddMemo->text());
        m_dd->setCursorPosition(static_cast<int>(m_dd->text().size()));
    }
    m_ddMemo->clear();
}

void F_fschem3::C_close_Click()
{
    const std::vector<std::vector<double>> lines = { { Value(m_cQ), Value(m_ct) },
        { Value(m_ck), Value(m_ca), Value(m_cB), Value(m_cm), Value(m_cr) } };
    try {
        platform::WriteFileAtomic(SettingsPath(), SettingsFileText(lines));
    } catch (const text::FileError& e) {
        // The inputs are kept in the window, which stays open; the file is left as it was.
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Quelmora", "Quelmora" },
            platform::MessageIcon::Error);
        return;
    }
    Unload();
}

void F_fschem3::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

void F_fschem3::C_plot_Click() { PlotParamSeries(m_windows, *this, m_ct, m_dd, 0); }

void F_fschem3::C_recovery_Click()
{
    F_frecov* recovery = m_windows.ShowRecovery();
    recovery->TakeFormName(this);
}

} // namespace quelmora::quick
