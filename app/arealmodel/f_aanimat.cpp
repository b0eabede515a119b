#include "f_aanimat.h"

#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/gridrun.h"
#include "app/arealmodel/resultplot.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
double Value(const QLineEdit* box) { return quick::BoxValue(box->text().toStdString()); }

QLabel* Label(QWidget* parent, const char* name, const QString& text, int x, int y, int w)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 20);
    return l;
}

} // namespace

F_Aanimat* F_Aanimat::Show(F_amodel* map)
{
    if (!map)
        return nullptr;
    // A top-level window of its own: as a child of the map its boxes would share their names
    // with the map's own.
    static QPointer<F_Aanimat> open;
    // The window of another map (or of one gone, whose window is yet to be deleted) goes, and
    // a window of this map's own opens.
    if (open && open->m_map != map) {
        open->close();
        open = nullptr;
    }
    const bool opened = !open;
    if (!open)
        open = new F_Aanimat(map);
    // Mapped with the texts of the language of the moment and at the size they give it: the
    // window manager places the window by the size it is mapped at, and one grown a moment
    // later would reach beyond the screen's edge.
    if (!open->isVisible()) {
        open->SetTexts();
        FitToTexts(open);
    }
    // Made topmost once, which shows it.
    if (opened)
        SetAlwaysOnTop(open, true);
    open->show();
    open->raise();
    platform::ActivateWindow(open);
    return open;
}

F_Aanimat::F_Aanimat(F_amodel* map)
    : QWidget(nullptr,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_Aanimat"));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(map, &QObject::destroyed, this, &QObject::deleteLater);
    setWindowTitle(QStringLiteral("Animation"));
    setFixedSize(330, 190);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("Slider"));
    m_slider->setGeometry(8, 8, 314, 24);
    Label(this, "L_time", QStringLiteral("Time:"), 8, 40, 110);
    m_time = new QLineEdit(QStringLiteral("0"), this);
    m_time->setObjectName(QStringLiteral("T_time"));
    m_time->setReadOnly(true);
    m_time->setMaxLength(50);
    m_time->setGeometry(120, 40, 90, 22);
    m_time->installEventFilter(this);
    Label(this, "L_timedim", QStringLiteral("Time units:"), 8, 68, 110);
    m_timeDim = new QComboBox(this);
    m_timeDim->setObjectName(QStringLiteral("Cmb_timedim"));
    m_timeDim->setGeometry(120, 68, 90, 22);
    Label(this, "L_nt", QStringLiteral("Time step:"), 8, 96, 110);
    m_nt = new QLineEdit(this);
    m_nt->setObjectName(QStringLiteral("T_nt"));
    m_nt->setMaxLength(6);
    m_nt->setGeometry(120, 96, 60, 22);
    m_upNt = new UpDown(m_nt, QStringLiteral("UpDn_nt"), 0, 0, 1, this);
    m_upNt->setGeometry(182, 96, 18, 22);
    Label(this, "L_cross", QStringLiteral("Block for profile:"), 8, 124, 110);
    m_cross = new QLineEdit(QStringLiteral("1"), this);
    m_cross->setObjectName(QStringLiteral("T_cross"));
    m_cross->setMaxLength(4);
    m_cross->setGeometry(120, 124, 60, 22);
    m_upCross = new UpDown(m_cross, QStringLiteral("UpDn_cross"), 1, 1, 1, this);
    m_upCross->setGeometry(182, 124, 18, 22);
    const auto button = [this](const char* name, const char* text, int y) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(230, y, 90, 24);
        return b;
    };
    m_run = button("C_run", "Run", 40);
    // Escape stops a run: the window has no cancel button.
    SetDefaultButtons(this, m_run, nullptr);
    m_stepButton = button("C_step", "Show step", 68);
    m_stepButton->setVisible(false);
    m_close = button("C_close", "Close", 96);
    m_help = button("C_help", "Help...", 124);

    connect(m_slider, &QSlider::sliderMoved, this, &F_Aanimat::Slider_Scroll);
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            Slider_Scroll(m_slider->sliderPosition());
    });
    connect(m_nt, &QLineEdit::editingFinished, this, &F_Aanimat::T_nt_LostFocus);
    connect(m_upNt, &UpDown::Stepped, this, &F_Aanimat::T_nt_LostFocus);
    connect(m_timeDim, &QComboBox::activated, this, &F_Aanimat::Cmb_timedim_Click);
    connect(m_cross, &QLineEdit::editingFinished, this, &F_Aanimat::T_cross_LostFocus);
    // Enter in the section block moves the section line and starts no run.
    EnterLeavesTheBox(m_cross);
    connect(m_upCross, &UpDown::Stepped, this, &F_Aanimat::T_cross_LostFocus);
    connect(m_run, &QPushButton::clicked, this, &F_Aanimat::C_run_Click);
    connect(m_stepButton, &QPushButton::clicked, this, &F_Aanimat::C_step_Click);
    connect(m_close, &QPushButton::clicked, this, &F_Aanimat::C_close_Click);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3286); });
    m_tick.setInterval(0);
    connect(&m_tick, &QTimer::timeout, this, &F_Aanimat::RunTick);
    Form_Load();
}

F_Amgrid* F_Aanimat::Grid() const { return m_map ? m_map->GridRunWindow() : nullptr; }

int F_Aanimat::LargestStep() const
{
    auto* list = Grid() ? Grid()->findChild<QListWidget*>(QStringLiteral("Lst_time")) : nullptr;
    return list ? std::max(list->count() - 1, 0) : 0;
}

bool F_Aanimat::SectionAlongY() const { return m_map && m_map->SectionAlongY(); }

void F_Aanimat::Form_Load()
{
    SetTexts();
    auto* list = Grid() ? Grid()->findChild<QListWidget*>(QStringLiteral("Lst_time")) : nullptr;
    m_nt->setText(QString::number(list ? std::max(list->currentRow(), 0) : 0));
    const QSignalBlocker blockSlider(m_slider);
    m_slider->setRange(0, LargestStep());
    m_upNt->SetRange(0, LargestStep());
    auto* gridDim = Grid() ? Grid()->findChild<QComboBox*>(QStringLiteral("Cmb_timedim")) : nullptr;
    m_timeDim->setCurrentIndex(gridDim ? std::max(gridDim->currentIndex(), 0) : 3);
    Cmb_timedim_Click(m_timeDim->currentIndex());
}

void F_Aanimat::SetTexts()
{
    static constexpr NamedCaption captions[] = { { "L_time", "Time:", "Время:" },
        { "L_timedim", "Time units:", "Размерность:" }, { "L_nt", "Time step:", "Временной шаг:" },
        { "L_cross", "Block for profile:", "Блок для линии разреза:" }, { "C_run", "Run", "Пуск" },
        { "C_step", "Show step", "Шаг" }, { "C_close", "Close", "Закрыть" },
        { "C_help", "Help...", "Справка..." } };
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Animation") : QStringLiteral("Анимация"));
    SetNamedCaptions(this, captions, english);
    // The unit chosen stays chosen: only its text changes.
    ItemsInLanguage(m_timeDim,
        english ? QStringList { QStringLiteral("Second"), QStringLiteral("Minute"),
            QStringLiteral("Hour"), QStringLiteral("Day") }
                : QStringList { QStringLiteral("Секунда"), QStringLiteral("Минута"),
                    QStringLiteral("Час"), QStringLiteral("Сутки") });
}

void F_Aanimat::changeEvent(QEvent* event)
{
    // The window stays open beside the map: the language may have changed since it was last
    // active, and the section may have been turned or moved to another block (the layers
    // dialog), which gives the section box another range and block. The step is the user's.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        SetTexts();
        Form_Activate();
    }
    QWidget::changeEvent(event);
}

void F_Aanimat::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void F_Aanimat::Form_Activate()
{
    F_Amgrid* grid = Grid();
    if (!grid)
        return;
    const bool alongY = SectionAlongY();
    m_upCross->SetRange(1, std::max(alongY ? grid->GridNx() : grid->GridNy(), 1));
    m_cross->setText(QString::number(alongY ? grid->SectionBlockX() : grid->SectionBlockY()));
}

void F_Aanimat::ShowAnimationStep()
{
    const int step = static_cast<int>(std::lround(Value(m_nt)));
    {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(step);
    }
    auto* list = Grid() ? Grid()->findChild<QListWidget*>(QStringLiteral("Lst_time")) : nullptr;
    const int shown = m_slider->value();
    if (list && shown >= 0 && shown < list->count())
        m_time->setText(Q(CommaToDot(list->item(shown)->text().trimmed().toStdString())));
    if (m_map) {
        const auto& m = m_map->Model();
        if (shown >= 0 && shown <= m.TimeCount)
            m_map->SetGridTime(shown == 0 ? 0.0f : m.Times(shown));
    }
}

void F_Aanimat::C_step_Click()
{
    const int step = static_cast<int>(std::lround(Value(m_nt)));
    if (F_Amgrid* grid = Grid())
        grid->SelectLayer(step);
    if (m_map)
        m_map->TakeVal3(step);
}

void F_Aanimat::Slider_Scroll(int value)
{
    m_nt->setText(QString::number(value));
    ShowAnimationStep();
    C_step_Click();
}

void F_Aanimat::T_nt_LostFocus()
{
    m_nt->setText(Q(amodel::ClampTimeStepText(m_nt->text().toStdString(), LargestStep())));
    ShowAnimationStep();
    C_step_Click();
}

void F_Aanimat::Cmb_timedim_Click(int index)
{
    auto* gridDim = Grid() ? Grid()->findChild<QComboBox*>(QStringLiteral("Cmb_timedim")) : nullptr;
    if (gridDim && index >= 0 && index < gridDim->count()) {
        gridDim->setCurrentIndex(index);
        emit gridDim->activated(index); // the grid-run window rewrites its time list
    }
    ShowAnimationStep();
}

void F_Aanimat::T_cross_LostFocus()
{
    m_cross->setText(
        Q(amodel::ClampBlockBoxText(m_cross->text().toStdString(), m_upCross->Maximum())));
    if (F_Amgrid* grid = Grid()) {
        auto* block = grid->findChild<QLineEdit*>(
            SectionAlongY() ? QStringLiteral("T_blockX") : QStringLiteral("T_blockY"));
        if (block)
            block->setText(m_cross->text());
    }
    C_step_Click();
    if (m_map)
        m_map->ShowCrossSectionLine();
}

void F_Aanimat::C_run_Click()
{
    // A run already under way goes on; a second one would only race it over the same steps.
    if (Running() || !m_map)
        return;
    StopRequest = 0;
    int start = static_cast<int>(std::lround(Value(m_nt)));
    if (start >= m_map->Model().TimeCount)
        start = 0;
    m_step = std::max(start, 0);
    m_run->setEnabled(false);
    m_tick.start();
}

void F_Aanimat::RunTick()
{
    if (!m_map) {
        EndRun();
        return;
    }
    const int t = m_step;
    m_nt->setText(QString::number(t));
    m_nt->repaint();
    ShowAnimationStep();
    m_time->repaint();
    m_map->TakeVal3(t);
    // Each step is on the screen before the next one is drawn.
    m_map->Plane()->repaint();
    m_map->Cross()->repaint();
    // A stopped run selects the step it reached in the grid window's time list; a run that goes
    // to the last step leaves that list as it was.
    if (StopRequest != 0) {
        if (F_Amgrid* grid = Grid())
            grid->SelectLayer(t);
        EndRun();
        return;
    }
    if (t >= m_map->Model().TimeCount) {
        EndRun();
        return;
    }
    m_step = t + 1;
}

void F_Aanimat::EndRun()
{
    m_tick.stop();
    m_run->setEnabled(true);
    if (StopRequest == 2)
        close();
}

void F_Aanimat::C_close_Click()
{
    StopRequest = 2;
    if (m_map)
        m_map->Plane()->setFocus();
    // A run shows the step it reached, selects it and closes the window itself.
    if (!Running())
        close();
}

void F_Aanimat::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        StopRequest = 1;
        return;
    }
    QWidget::keyPressEvent(event);
}

bool F_Aanimat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_time && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)) {
            const int32_t f = TimeUnitFactor(platform::AppSession().TimeUnitIndex);
            TimeUnitsPopup(Value(m_time) / (f != 0 ? f : 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quelmora
