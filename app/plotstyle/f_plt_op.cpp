/*
 * Builds and runs the modal options dialog of a small plot window. The constructor creates the
 * controls, fills both lists from the open test and copies the window's box texts and check marks
 * in by matching object names and rows. Apply corrects the boxes, copies texts and marks back and
 * redraws; OK is Apply followed by closing. Default lets the window compute new limits and reads
 * them back. The dialog and the window share no settings object: the texts of the boxes themselves
 * are what is passed.
 */
#include "f_plt_op.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "core/text/numbertext.h"
#include "f_plot_v.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora {

namespace {

bool English() { return platform::AppSession().IsEnglish; }
QString T(const char* en, const char* ru) { return QString::fromUtf8(English() ? en : ru); }

// Pairs items by row, not by text. Taking the shorter count keeps item(i) from being null when the
// window's lists were filled from another test; rows beyond it keep their marks.
void CopySelection(QListWidget* from, QListWidget* to)
{
    const int n = std::min(from->count(), to->count());
    for (int i = 0; i < n; ++i)
        to->item(i)->setCheckState(from->item(i)->checkState());
}

} // namespace

// The dialog is made with WA_DeleteOnClose, so the pointer returned must not be used once the
// dialog has closed.
F_plt_op* F_plt_op::Open(F_plot_v* window, int tab)
{
    auto* dialog = new F_plt_op(window, tab);
    OpenModalForm(dialog);
    return dialog;
}

// The Qt parent is the main window, not the plot window. The plot window can therefore go away
// first; m_window is a QPointer that then turns null, which the handlers test.
F_plt_op::F_plt_op(F_plot_v* window, int tab)
    : QDialog(platform::MainWindow())
    , m_window(window)
{
    setObjectName(QStringLiteral("F_plt_op"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(T("Options", "Параметры"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tab);

    auto* plotTab = new QWidget;
    auto* plotRow = new QHBoxLayout(plotTab);
    auto* frWell = new QGroupBox(T("Wells", "Скважины"), plotTab);
    frWell->setObjectName(QStringLiteral("Fr_well"));
    m_wells = new QListWidget(frWell);
    m_wells->setObjectName(QStringLiteral("Lst_well"));
    (new QVBoxLayout(frWell))->addWidget(m_wells);
    auto* frTime = new QGroupBox(T("Times", "Время"), plotTab);
    frTime->setObjectName(QStringLiteral("Fr_time"));
    m_times = new QListWidget(frTime);
    m_times->setObjectName(QStringLiteral("Lst_time"));
    (new QVBoxLayout(frTime))->addWidget(m_times);
    plotRow->addWidget(frWell);
    plotRow->addWidget(frTime);
    m_tab->addTab(plotTab, T("Plot", "График"));

    auto* axesTab = new QWidget;
    auto* axesRow = new QHBoxLayout(axesTab);
    // Builds the group for one axis. The axis letter ends the box names, so "T_min" with "X"
    // becomes "T_minX", the name the plot window's own box has too. The index is 0 for X and 1 for
    // Y, and reaches C_default_Click through the button.
    const auto axisFrame = [&](const char* frame, QString caption, const char* axis, int index) {
        auto* fr = new QGroupBox(caption, axesTab);
        fr->setObjectName(QString::fromLatin1(frame));
        auto* grid = new QGridLayout(fr);
        const QString a = QString::fromLatin1(axis);
        const auto row = [&](int r, QString label, const QString& name, int maxLength) {
            grid->addWidget(new QLabel(label, fr), r, 0);
            auto* box = new QLineEdit(fr);
            box->setObjectName(name);
            box->setMaxLength(maxLength);
            grid->addWidget(box, r, 1);
            SelectTextOnFocus(box);
            // Lets eventFilter see the box lose focus, which is when CheckBox corrects it.
            box->installEventFilter(this);
            return box;
        };
        const int limitLength = index == 0 ? 15 : 30;
        row(0, T("Minimum:", "Минимум:"), "T_min" + a, limitLength);
        row(1, T("Maximum:", "Максимум:"), "T_max" + a, limitLength);
        // One character cannot hold both a sign and a digit, so no negative count can be typed and
        // CheckBox needs to test the upper end alone.
        QLineEdit* digits = row(2, T("Decimal digits:", "Знаков после точки:"), "T_digit" + a, 1);
        grid->addWidget(new UpDown(digits, "UpDn_digit" + a, 0, 7, 1, fr), 2, 2);
        QLineEdit* lines
            = row(3, T("Number of grid lines:", "Число линий сетки:"), "T_grid" + a, 2);
        grid->addWidget(new UpDown(lines, "UpDn_grid" + a, 1, 99, 1, fr), 3, 2);
        // Starting texts; the copy from the window's boxes further down replaces them.
        digits->setText(QStringLiteral("2"));
        lines->setText(QStringLiteral("5"));
        auto* def = new QPushButton(T("Default", "По умолчанию"), fr);
        def->setObjectName(QStringLiteral("C_default(%1)").arg(index));
        grid->addWidget(def, 4, 0, 1, 3);
        // The index is captured by value, because the locals of this lambda are gone by the time
        // the button is clicked.
        connect(def, &QPushButton::clicked, this, [this, index] { C_default_Click(index); });
        axesRow->addWidget(fr);
    };
    axisFrame("Fr_bottom", T("Bottom axes", "Ось X"), "X", 0);
    axisFrame("Fr_left", T("Left axes", "Ось Y"), "Y", 1);
    m_tab->addTab(axesTab, T("Axes", "Оси"));

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, QString caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // A push button in a QDialog is auto-default unless told otherwise, and would take over
        // the Enter key while it has the focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* ok = button("C_OK", QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &F_plt_op::C_OK_Click);
    QPushButton* cancel = button("C_cncl", T("Cancel", "Отмена"));
    connect(cancel, &QPushButton::clicked, this, &F_plt_op::C_cncl_Click);
    SetDefaultButtons(this, ok, cancel);
    connect(button("C_apply", T("Apply", "Применить")), &QPushButton::clicked, this,
        &F_plt_op::C_apply_Click);
    connect(button("C_help", T("Help...", "Справка...")), &QPushButton::clicked, this,
        &F_plt_op::C_help_Click);
    layout->addLayout(buttons);

    // Load: the lists as the window's kind has them, nothing selected; then the window's
    // settings.
    const Session& s = platform::AppSession();
    const TestData& d = s.Test;
    const plotstyle::SmallKind kind = window->Kind();
    const bool rates = plotstyle::IsRateKind(kind);
    // Rate kinds list the pumping wells, the others the observation wells. Wells count from 1 and
    // rows from 0, so well i stands in row i - 1.
    const int wells = rates ? d.PumpCount : d.ObsCount;
    for (int i = 1; i <= wells; ++i) {
        auto* item = new QListWidgetItem(
            QString::fromStdString(rates ? d.PumpNames(i) : d.ObsNames(i)), m_wells);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    for (int j = 1; j <= d.TimeCount; ++j) {
        auto* item
            = new QListWidgetItem(QString::fromStdString(plotstyle::TimeText(d.Times(j))), m_times);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Disabling the group also disables the list in it. The list is still filled, so its rows go
    // on matching the window's in CopySelection.
    frTime->setEnabled(kind == plotstyle::SmallKind::S_LgR);
    for (const char* name :
        { "T_minX", "T_maxX", "T_minY", "T_maxY", "T_digitX", "T_digitY", "T_gridX", "T_gridY" })
        Box(name)->setText(window->Box(name)->text());
    CopySelection(window->WellList(), m_wells);
    CopySelection(window->TimeList(), m_times);
    // Connected after the marks are copied in. Made earlier, the connection would run
    // Lst_time_ItemCheck for marks set by the copy and write to TimesShown while the dialog is
    // merely loading.
    connect(m_times, &QListWidget::itemChanged, this, &F_plt_op::Lst_time_ItemCheck);
    m_tab->setCurrentIndex(tab);
    if (m_wells->count() > 0)
        m_wells->setCurrentRow(0);
}

// Finds a box by object name and gives null for an unknown one. Callers here use the result
// unchecked, so the names must stay those made in the constructor.
QLineEdit* F_plt_op::Box(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Picks the rule from the start of the object name. A digit box with "9" becomes "7"; a grid box
// with "0" becomes "1".
void F_plt_op::CheckBox(QLineEdit* box)
{
    const QString name = box->objectName();
    if (name.startsWith(QLatin1String("T_min")) || name.startsWith(QLatin1String("T_max"))) {
        ClampTextSigned(box);
    } else if (name.startsWith(QLatin1String("T_digit"))) {
        double v = text::TypedNumber(box->text().toStdString());
        if (v > 7)
            v = 7;
        box->setText(QString::fromStdString(text::GeneralNumberText(v)));
    } else if (name.startsWith(QLatin1String("T_grid"))) {
        double v = text::TypedNumber(box->text().toStdString());
        // Written as a negated comparison so that a NaN also ends up as 1; v < 1 would let it
        // through to the cast below.
        if (!(v >= 1))
            v = 1;
        if (v > 99)
            v = 99;
        box->setText(QString::number(static_cast<int>(std::trunc(v))));
    }
}

// Corrects the box and then passes the event on, so the box still does its own focus handling.
bool F_plt_op::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            CheckBox(box);
    return QDialog::eventFilter(watched, event);
}

void F_plt_op::CopyLists()
{
    if (!m_window)
        return;
    CopySelection(m_wells, m_window->WellList());
    CopySelection(m_times, m_window->TimeList());
}

void F_plt_op::C_apply_Click()
{
    if (!m_window)
        return;
    for (const char* name :
        { "T_minX", "T_maxX", "T_minY", "T_maxY", "T_digitX", "T_digitY", "T_gridX", "T_gridY" }) {
        // Checked here as well, since pressing Enter can trigger the default button while the
        // edited box keeps the focus and has had no FocusOut.
        CheckBox(Box(name));
        m_window->Box(name)->setText(Box(name)->text());
    }
    CopyLists();
    // With another test open by now, the texts and marks are still copied but nothing is drawn.
    // Plot goes first because it sets up the scale in which drawplot places the data.
    if (m_window->MatchesTest()) {
        m_window->Plot();
        m_window->drawplot();
    }
}

void F_plt_op::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

// Copies nothing back. Limits that Default has put into the window and times already stored by
// Lst_time_ItemCheck stay as they are.
void F_plt_op::C_cncl_Click() { CloseModalForm(this); }

void F_plt_op::C_help_Click() { ShowHelpTopic(this, 2460); }

// The window computes limits from its own well selection, so the dialog's marks must be copied
// there first. The new limits are then read back into the boxes of the one axis; the plot is not
// redrawn here.
void F_plt_op::C_default_Click(int index)
{
    if (!m_window)
        return;
    CopyLists();
    if (index == 0) {
        m_window->minmaxX();
        Box("T_minX")->setText(m_window->Box("T_minX")->text());
        Box("T_maxX")->setText(m_window->Box("T_maxX")->text());
    } else {
        m_window->minmaxY();
        Box("T_minY")->setText(m_window->Box("T_minY")->text());
        Box("T_maxY")->setText(m_window->Box("T_maxY")->text());
    }
}

// Stores the time itself for a checked row and 0 for an unchecked one. Checking the third row,
// with a time of 60, gives row 2, j = 3 and TimesShown(3) = 60. An item not in the list has row
// -1, so j = 0 is turned away, as is a row past the open test's times.
void F_plt_op::Lst_time_ItemCheck(QListWidgetItem* item)
{
    TestData& d = platform::AppSession().Test;
    const int j = m_times->row(item) + 1;
    if (j < 1 || j > d.TimeCount)
        return;
    d.TimesShown(j) = item->checkState() == Qt::Checked ? d.Times(j) : 0.0f;
}

} // namespace quelmora
