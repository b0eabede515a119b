#include "f_fschem6.h"

#include "app/main/dialoghelpers.h"
#include "app/main/textboxes.h"
#include "app/main/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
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
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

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
    { "L_cB", "dL, m", "dL, м" },
    { "L_cm", "m, m", "m, м" },
    { "L_cr", "r, m", "r, м" },
    { "L_T", "T, m^2/day", "T, м^2/сут" },
    { "L_Ss", "Ss, 1/m", "Ss, 1/м" },
    { "L_cLw", "Lw, m", "Lw, м" },
    { "L_cLp", "Lp, m", "Lp, м" },
    { "Ch_Leaky", "Leaky", "Перетекание" },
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

// The boundary line of the drawing: solid (style 1) for a no-flow boundary, dashed (style 2) for
// a constant-head one.
void SetBorderStyle(QFrame* line, int style)
{
    line->setProperty("BorderStyle", style);
    line->setStyleSheet(style == 1 ? QStringLiteral("border-top: 2px solid black;")
                                   : QStringLiteral("border-top: 2px dashed black;"));
}

// The label's caption with its first word replaced: "B, m" <-> "dL, m".
QString Relabel(const QString& caption, const char* word)
{
    return QString::fromLatin1(word) + caption.right(3);
}

} // namespace

F_fschem6::F_fschem6(QuickWindows& windows, QWidget* parent)
    : QuickForm(parent)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("F_fschem6"));
    setWindowTitle(QStringLiteral("Полуограниченный пласт"));
    Build();
}

void F_fschem6::Build()
{
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto row = [&](int r, int c, const char* labelName, const char* labelText, QLineEdit* box) {
        auto* l = new QLabel(QString::fromUtf8(labelText), this);
        l->setObjectName(QString::fromLatin1(labelName));
        grid->addWidget(l, r, c);
        grid->addWidget(box, r, c + 1);
        return l;
    };
    m_cQ = NewBox(this, "T_cQ", "500", 15);
    m_ct = NewBox(this, "T_ct", "1", 15);
    m_ck = NewBox(this, "T_ck", "1", 15);
    m_ca = NewBox(this, "T_ca", "1e5", 15);
    m_cm = NewBox(this, "T_cm", "20", 15);
    m_cr = NewBox(this, "T_cr", "10", 15);
    m_cLw = NewBox(this, "T_cLw", "20", 15);
    m_cLp = NewBox(this, "T_cLp", "30", 15);
    m_cB = NewBox(this, "T_cB", "100", 15);
    row(0, 0, "L_cQ", "Q, м^3/сут", m_cQ);
    row(1, 0, "L_ct", "t, сут", m_ct);
    row(2, 0, "L_cr", "r, м", m_cr);
    row(3, 0, "L_cLw", "Lw, м", m_cLw);
    row(4, 0, "L_cLp", "Lp, м", m_cLp);
    m_LcB = row(5, 0, "L_cB", "dL, м", m_cB);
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
    row(6, 0, "L_dd", "s, м", m_dd);
    m_ddMemo = NewBox(this, "T_ddMemo", "", 0);
    m_ddMemo->setVisible(false);

    // The kind of boundary, the leakage and the steady mode, beside the boundary of the drawing.
    auto* options = new QHBoxLayout;
    auto* kinds = new QButtonGroup(this);
    const char* kindCaptions[] = { "I", "II", "III" };
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(QString::fromLatin1(kindCaptions[k]), this);
        option->setObjectName(QStringLiteral("Op_bound(%1)").arg(k));
        kinds->addButton(option, k);
        options->addWidget(option);
        m_bound[static_cast<size_t>(k)] = option;
        connect(option, &QRadioButton::clicked, this, [this, k] { Op_bound_Click(k); });
    }
    m_bound[0]->setChecked(true);
    m_leaky = new QCheckBox(QStringLiteral("Перетекание"), this);
    m_leaky->setObjectName(QStringLiteral("Ch_Leaky"));
    options->addWidget(m_leaky);
    m_steady = new QCheckBox(QStringLiteral("Стационар"), this);
    m_steady->setObjectName(QStringLiteral("Ch_steady"));
    options->addWidget(m_steady);
    grid->addLayout(options, 7, 0, 1, 4);
    m_lineBound = new QFrame(this);
    m_lineBound->setObjectName(QStringLiteral("Line_bound"));
    m_lineBound->setFixedHeight(4);
    SetBorderStyle(m_lineBound, 2);
    grid->addWidget(m_lineBound, 8, 0, 1, 4);
    m_shape2 = new QFrame(this);
    m_shape2->setObjectName(QStringLiteral("Shape2(0)"));
    m_shape2->setFrameShape(QFrame::Box);
    m_shape2->setFixedHeight(6);
    grid->addWidget(m_shape2, 9, 0, 1, 4);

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
    grid->addLayout(buttons, 10, 0, 1, 4);
    connect(plot, &QPushButton::clicked, this, &F_fschem6::C_plot_Click);
    connect(recovery, &QPushButton::clicked, this, &F_fschem6::C_recovery_Click);
    connect(help, &QPushButton::clicked, this, &F_fschem6::C_help_Click);
    connect(closeButton, &QPushButton::clicked, this, &F_fschem6::C_close_Click);
    connect(m_steady, &QCheckBox::clicked, this, &F_fschem6::Ch_steady_Click);
    connect(m_leaky, &QCheckBox::clicked, this, &F_fschem6::Ch_Leaky_Click);
    SetCancelButton(closeButton);

    for (QLineEdit* box : { m_cQ, m_ct, m_cLw, m_cLp })
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, true); });
    for (QLineEdit* box : { m_ck, m_ca, m_cm, m_cr, m_cB, m_T, m_S, m_Ss })
        connect(box, &QLineEdit::textChanged, this, [this, box] { InputChange(box, false); });
    connect(m_dd, &QLineEdit::textChanged, this, &F_fschem6::T_dd_Change);
    for (QLineEdit* box :
        { m_cQ, m_ct, m_ck, m_ca, m_cm, m_cr, m_cLw, m_cLp, m_cB, m_T, m_S, m_Ss, m_dd })
        SelectTextOnFocus(box);
    AttachUnitPopups(m_cQ, UnitKind::Rate);
    AttachUnitPopups(m_ct, UnitKind::Time);
    SetEnabledAll(false, QList<QWidget*> { m_cB, m_LcB }); // dL belongs to kind III only
}

std::string F_fschem6::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, SettingsName);
}

BoundaryKind F_fschem6::Kind() const
{
    if (m_bound[1]->isChecked())
        return BoundaryKind::NoFlow;
    if (m_bound[2]->isChecked())
        return BoundaryKind::Resistive;
    return BoundaryKind::ConstantHead;
}

void F_fschem6::Load()
{
    const auto items = ReadSettingsItems(SettingsPath(), 11);
    QLineEdit* boxes[] = { m_cQ, m_ct, m_ck, m_ca, m_cm, m_cr, m_cLw, m_cLp, m_cB };
    for (size_t i = 0; i < std::size(boxes); ++i)
        if (items[i])
            boxes[i]->setText(Qs(ResultText(*items[i])));
    if (items[9]) {
        // An index that names no option keeps kind I.
        const long index = std::lround(*items[9]);
        const int kind = index >= 0 && index <= 2 ? static_cast<int>(index) : 0;
        m_bound[static_cast<size_t>(kind)]->setChecked(true);
        Op_bound_Click(kind);
    }
    if (items[10]) {
        m_leaky->setChecked(std::lround(*items[10]) != 0);
        Ch_Leaky_Click();
    }
    HydraulicTexts texts;
    QLineEdit* linked[] = { m_ck, m_cm, m_ca, m_T, m_S, m_Ss };
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Str(linked[i]);
    for (const auto& write : InitHydraulicParams(texts))
        linked[static_cast<size_t>(write.Box)]->setText(Qs(write.Text));
    RecomputeSemiinfinite();
}

void F_fschem6::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Semiinfinite aquifer")
                           : QStringLiteral("Полуограниченный пласт"));
    SetCaptions(this, Captions, english);
    Ch_Leaky_Click();
}

SemiinfiniteInputs F_fschem6::Inputs() const
{
    SemiinfiniteInputs in;
    in.Q = Value(m_cQ);
    in.k = Value(m_ck);
    in.a = Value(m_ca);
    in.m = Value(m_cm);
    in.r = Value(m_cr);
    in.Lw = Value(m_cLw);
    in.Lp = Value(m_cLp);
    in.BdL = Value(m_cB);
    in.Kind = Kind();
    in.Leaky = m_leaky->isChecked();
    return in;
}

void F_fschem6::InputChange(QLineEdit* box, bool nonNegative)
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
    RecomputeSemiinfinite();
}

void F_fschem6::SteadyAvailability()
{
    const bool noSteadyState = Kind() == BoundaryKind::NoFlow && !m_leaky->isChecked();
    if (noSteadyState) {
        m_steady->setVisible(false);
        if (m_steady->isChecked()) {
            m_steady->setChecked(false);
            QList<QWidget*> controls;
            for (const char* name : { "L_ct", "T_ct", "L_ca", "T_ca", "C_plot", "C_recovery", "L_S",
                     "T_S", "L_Ss", "T_Ss" })
                controls << findChild<QWidget*>(QString::fromLatin1(name));
            SetVisibleAll(true, controls);
        }
    } else {
        m_steady->setVisible(true);
    }
}

void F_fschem6::Op_bound_Click(int index)
{
    SetBorderStyle(m_lineBound, index == 1 ? 1 : 2);
    SteadyAvailability();
    const QList<QWidget*> bBox { m_cB, m_LcB };
    if (index == 2) {
        SetEnabledAll(true, bBox);
        m_leaky->setEnabled(false);
    } else {
        SetEnabledAll(m_leaky->isChecked(), bBox);
        m_leaky->setEnabled(true);
    }
    RecomputeSemiinfinite();
}

void F_fschem6::Ch_Leaky_Click()
{
    const QList<QWidget*> bBox { m_cB, m_LcB };
    if (m_leaky->isChecked()) {
        // Leakage and the resistive boundary never hold together.
        if (m_bound[2]->isChecked()) {
            m_bound[0]->setChecked(true);
            Op_bound_Click(0);
        }
        m_LcB->setText(Relabel(m_LcB->text(), "B"));
        SetEnabledAll(true, bBox);
        m_bound[2]->setEnabled(false);
        m_shape2->setVisible(false);
    } else {
        m_LcB->setText(Relabel(m_LcB->text(), "dL"));
        SetEnabledAll(m_bound[2]->isChecked(), bBox);
        m_bound[2]->setEnabled(true);
        m_shape2->setVisible(true);
    }
    SteadyAvailability();
    RecomputeSemiinfinite();
}

void F_fschem6::Ch_steady_Click()
{
    QList<QWidget*> controls;
    for (const char* name :
        { "L_ct", "T_ct", "L_ca", "T_ca", "C_plot", "C_recovery", "L_S", "T_S", "L_Ss", "T_Ss" })
        controls << findChild<QWidget*>(QString::fromLatin1(name));
    SetVisibleAll(!m_steady->isChecked(), controls);
    RecomputeSemiinfinite();
}

void F_fschem6::SyncHydraulicParams()
{
    HydraulicTexts texts;
    QLineEdit* boxes[] = { m_ck, m_cm, m_ca, m_T, m_S, m_Ss };
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = Str(boxes[i]);
    for (const auto& write : quick::SyncHydraulicParams(texts, ActiveControlName().toStdString()))
        boxes[static_cast<size_t>(write.Box)]->setText(Qs(write.Text));
}

void F_fschem6::CheckObservationGeometry()
{
    constexpr auto WindowBackground = static_cast<int32_t>(0x80000005u); // system colour 5
    const bool impossible = ImpossibleObservationPoint(Value(m_cr), Value(m_cLw), Value(m_cLp));
    platform::SetBackColor(m_cr,
        impossible ? QColor(ImpossibleGeometryRgb) : platform::ColorFromValue(WindowBackground));
}

void F_fschem6::RecomputeSemiinfinite()
{
    SyncHydraulicParams();
    CheckObservationGeometry();
    calc2(0);
}

void F_fschem6::calc2(uint8_t flag)
{
    Hourglass hourglass;
    const SemiinfiniteInputs in = Inputs();
    if (flag == 0) {
        const float s = m_steady->isChecked()
            ? SemiinfiniteSteadyDrawdown(in)
            : SemiinfiniteTransientDrawdown(in, static_cast<float>(Value(m_ct)));
        m_dd->setText(Qs(ResultText(s)));
        return;
    }
    // The residual drawdown is a transient quantity whatever the mode of the window.
    F_frecov* recovery = m_windows.Recovery();
    if (!recovery)
        return;
    const float residual = SemiinfiniteResidual(in, Value(m_ct), Value(recovery->T_ctr()));
    recovery->T_ddr()->setText(Qs(ResultText(residual)));
}

void F_fschem6::T_dd_Change()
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
        m_cQ->setText(QStringLiteral("0"));
    } else {
        const double rate = Value(m_ddMemo) / atHundred * Value(m_cQ);
        m_cQ->setText(Qs(ResultText(static_cast<float>(rate))));
        m_dd->setText(m_ddMemo->text());
        m_dd->setCursorPosition(static_cast<int>(m_dd->text().size()));
    }
    m_ddMemo->clear();
}

void F_fschem6::C_close_Click()
{
    int kind = 0;
    for (int k = 0; k < 3; ++k)
        if (m_bound[static_cast<size_t>(k)]->isChecked())
            kind = k;
    const std::vector<std::vector<double>> lines
        = { { Value(m_cQ), Value(m_ct) }, { Value(m_ck), Value(m_ca), Value(m_cm), Value(m_cr) },
              { Value(m_cLw), Value(m_cLp) }, { Value(m_cB) } };
    const std::string text = SettingsFileText(lines) + SettingsIndexLine(kind)
        + SettingsIndexLine(m_leaky->isChecked() ? 1 : 0);
    try {
        platform::WriteFileAtomic(SettingsPath(), text);
    } catch (const text::FileError& e) {
        // The inputs are kept in the window, which stays open; the file is left as it was.
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Quelmora", "Quelmora" },
            platform::MessageIcon::Error);
        return;
    }
    Unload();
}

void F_fschem6::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

void F_fschem6::C_plot_Click() { PlotParamSeries(m_windows, *this, m_ct, m_dd, 0); }

void F_fschem6::C_recovery_Click()
{
    F_frecov* recovery = m_windows.ShowRecovery();
    recovery->TakeFormName(this);
}

} // namespace quelmora::quick
