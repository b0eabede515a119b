#include "f_value.h"

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "core/text/numbertext.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace quelmora {

namespace {

QLabel* Caption(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(F_value::Twips(left), F_value::Twips(top));
    label->adjustSize();
    return label;
}

// A boxed label: window background and a single border.
QLabel* Boxed(QWidget* parent, const char* name, int left, int top, int width = 1212)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(
        F_value::Twips(left), F_value::Twips(top), F_value::Twips(width), F_value::Twips(288));
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    // The longest number text a readout shows fits whole, exponent included: the font steps
    // down until it does, so a value is never cut to a wrong one.
    const QString widest = QStringLiteral("-8.888888E+88");
    const int room = label->contentsRect().width() - 2 * label->margin() - 2;
    QFont font = label->font();
    if (font.pointSizeF() > 0)
        while (QFontMetrics(font).horizontalAdvance(widest) > room && font.pointSizeF() > 5.0)
            font.setPointSizeF(font.pointSizeF() - 0.5);
    else
        while (QFontMetrics(font).horizontalAdvance(widest) > room && font.pixelSize() > 7)
            font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    return label;
}

QFrame* Frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(
        F_value::Twips(left), F_value::Twips(top), F_value::Twips(width), F_value::Twips(height));
    return frame;
}

// Every fixed text of the two windows, as they and the plot's modes write it, in both languages.
struct TextPair
{
    const char* English;
    const char* Russian;
};
constexpr TextPair ModeTexts[] = {
    { "Value", "Значение" },
    { "Wells:", "Скважины:" },
    { "Times, day:", "Время, сут:" },
    { "R, m", "R, м" },
    { "Time, day", "Время, сут" },
    { "s, m", "s, м" },
    { "Q, m^3/day", "Q, м^3/сут" },
    { "X-axis:", "X-ось" },
    { "Y-axis:", "Y-ось" },
    { "T, m^2/day", "T, м^2/сут" },
    { "a, m^2/day", "a, м^2/сут" },
    { "k, m/day", "k, м/сут" },
    { "T1+T2, m^2/day", "T1+T2, м^2/сут" },
    { "T', m^2/day", "T', м^2/сут" },
    { "a1, m^2/day", "a1, м^2/сут" },
    { "a2, m^2/day", "a2, м^2/сут" },
    { "B, m", "B, м" },
    { "Straight line parameters", "Параметры прямой" },
};

// A fixed text in the other language; any other text (a number, "--") as it stands.
QString InLanguage(const QString& text, bool english)
{
    for (const TextPair& p : ModeTexts)
        if (text == QString::fromUtf8(p.English) || text == QString::fromUtf8(p.Russian))
            return QString::fromUtf8(english ? p.English : p.Russian);
    return text;
}

constexpr Qt::WindowFlags ToolFlags
    = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

int F_value::Twips(double twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

F_value::F_value(QWidget* owner)
    : QWidget(owner, ToolFlags)
{
    const bool en = platform::AppSession().IsEnglish;
    const auto tr = [en](const char* e, const char* r) { return QString::fromUtf8(en ? e : r); };
    setObjectName(QStringLiteral("F_value"));
    setWindowTitle(tr("Value", "Значение"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Twips(1695), Twips(5775));

    L_well = Caption(this, "L_well", tr("Wells:", "Скважины:"), 120, 120);
    Lst_grcurve = new QListWidget(this);
    Lst_grcurve->setObjectName(QStringLiteral("Lst_grcurve"));
    Lst_grcurve->setGeometry(Twips(120), Twips(360), Twips(1452), Twips(1620));
    Lst_grcurve->viewport()->installEventFilter(this);
    // A choice by the mouse or the keys of the list; the plot window fills and moves the list
    // with the signals blocked.
    connect(Lst_grcurve, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && OnListClick)
            OnListClick();
    });
    Fr_data = Frame(this, "Fr_data", 120, 2040, 1452, 2052);
    L_Rcap = Caption(Fr_data, "L_Rcap", tr("R, m", "R, м"), 120, 240);
    L_r = Boxed(Fr_data, "L_r", 120, 480);
    L_Tcap = Caption(Fr_data, "L_Tcap", tr("Time, day", "Время, сут"), 120, 840);
    L_time = Boxed(Fr_data, "L_time", 120, 1080);
    L_time->installEventFilter(this);
    L_scap = Caption(Fr_data, "L_scap", tr("s, m", "s, м"), 120, 1440);
    L_s = Boxed(Fr_data, "L_s", 120, 1680);
    L_s->installEventFilter(this);

    Fr_axes = Frame(this, "Fr_axes", 120, 4200, 1452, 1452);
    L_2x = Caption(Fr_axes, "L_2x", tr("X-axis:", "X-ось"), 120, 240);
    L_x = Boxed(Fr_axes, "L_x", 120, 480);
    L_2y = Caption(Fr_axes, "L_2y", tr("Y-axis:", "Y-ось"), 120, 840);
    L_y = Boxed(Fr_axes, "L_y", 120, 1080);

    Fr_Theis = Frame(this, "Fr_Theis", 360, 120, 1452, 2052);
    Fr_Theis->setVisible(false);
    L_capP1Theis = Caption(Fr_Theis, "L_capP1Theis", tr("T, m^2/day", "T, м^2/сут"), 120, 240);
    L_P1Theis = Boxed(Fr_Theis, "L_P1Theis", 120, 480);
    L_capP2Theis = Caption(Fr_Theis, "L_capP2Theis", tr("a, m^2/day", "a, м^2/сут"), 120, 840);
    L_P2Theis = Boxed(Fr_Theis, "L_P2Theis", 120, 1080);
    L_capP3Theis = Caption(Fr_Theis, "L_capP3Theis", QStringLiteral("S / S'"), 120, 1440);
    L_P3Theis = Boxed(Fr_Theis, "L_P3Theis", 120, 1680);
    L_capP3Theis->setVisible(false);
    L_P3Theis->setVisible(false);

    Fr_doppar = Frame(this, "Fr_doppar", 120, 3360, 1452, 852);
    Fr_doppar->setVisible(false);
    L_doppar = Caption(Fr_doppar, "L_doppar", tr("B, m", "B, м"), 120, 240);
    T_doppar = new QLineEdit(Fr_doppar);
    T_doppar->setObjectName(QStringLiteral("T_doppar"));
    T_doppar->setMaxLength(7);
    T_doppar->setGeometry(Twips(120), Twips(480), Twips(1212), Twips(288));
    T_doppar->installEventFilter(this);
    connect(T_doppar, &QLineEdit::returnPressed, this, [this] {
        if (OnLeakageTyped)
            OnLeakageTyped(true);
    });
}

void F_value::SetTextsInLanguage(bool english)
{
    setWindowTitle(InLanguage(windowTitle(), english));
    for (QLabel* label : findChildren<QLabel*>()) {
        const QString text = InLanguage(label->text(), english);
        if (text == label->text())
            continue;
        label->setText(text);
        label->adjustSize();
    }
    FitToTitle(this);
}

void F_value::ShowBeside(const QWidget* mainWindow)
{
    FitToTitle(this);
    if (mainWindow) {
        const QRect g = mainWindow->geometry();
        move(g.left() + g.width() - static_cast<int>(1.5 * width()),
            g.top() + (g.height() - height()) / 4);
    }
    SetAlwaysOnTop(this, true);
}

void F_value::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (OnEscape)
            OnEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void F_value::closeEvent(QCloseEvent* event)
{
    // Closed from its title bar (or by the window manager) while value reading lasts, it ends
    // the reading as Escape does: the window never goes with the mode left on.
    if (event->spontaneous() && OnEscape) {
        event->ignore();
        OnEscape();
        return;
    }
    QWidget::closeEvent(event);
}

bool F_value::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the well already current changes no row, and chooses it all the same: the plot
    // takes the keys back, every click (as the button goes down, as on another well).
    if (watched == Lst_grcurve->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && OnListClick) {
        const QListWidgetItem* item
            = Lst_grcurve->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (item && item == Lst_grcurve->currentItem())
            OnListClick();
    }
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (watched == L_time && OnTimeRightClick) {
            OnTimeRightClick();
            return true;
        }
        // The rate in other units on "Q - t".
        if (watched == L_s && L_scap->text().startsWith(QLatin1Char('Q'))
            && !L_s->text().isEmpty()) {
            RateUnitsPopup(text::TypedNumber(L_s->text().toStdString()));
            return true;
        }
        if (watched == Lst_grcurve->viewport() && OnListRightClick) {
            OnListRightClick();
            return true;
        }
    }
    if (watched == T_doppar && event->type() == QEvent::FocusOut && OnLeakageTyped)
        OnLeakageTyped(false);
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

F_CA::F_CA(QWidget* owner, bool showsT)
    // It only shows numbers: the window manager is told that it never takes the keys (a click
    // into it leaves them with the plot's mode).
    : QWidget(owner, ToolFlags | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("F_CA"));
    setWindowTitle(platform::AppSession().IsEnglish ? QStringLiteral("Straight line parameters")
                                                    : QStringLiteral("Параметры прямой"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    Fr_Theis = Frame(this, "Fr_Theis", 120, 60, 1900, 1500);
    L_capC = Caption(Fr_Theis, "L_capC", QStringLiteral("C   ="), 120, 240);
    L_C = Boxed(Fr_Theis, "L_C", 600, 200);
    L_capAy = Caption(Fr_Theis, "L_capAy", QStringLiteral("Ay ="), 120, 640);
    L_Ay = Boxed(Fr_Theis, "L_Ay", 600, 600);
    L_capAx = Caption(Fr_Theis, "L_capAx", QStringLiteral("Ax ="), 120, 1040);
    L_Ax = Boxed(Fr_Theis, "L_Ax", 600, 1000);
    L_capT = Caption(this, "L_capT", QStringLiteral("T ="), 240, 1740);
    L_T = Boxed(this, "L_T", 720, 1700);
    // Without a transmissivity the window ends under the frame, without the "T =" row: the row
    // is hidden, so that fitting the window to its texts does not grow it back.
    L_capT->setVisible(showsT);
    L_T->setVisible(showsT);
    setFixedSize(
        F_value::Twips(2175), showsT ? F_value::Twips(2460) : F_value::Twips(60 + 1500 + 498));
}

void F_CA::SetTextsInLanguage(bool english)
{
    setWindowTitle(InLanguage(windowTitle(), english));
    FitToTitle(this);
}

void F_CA::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && OnActivate)
        OnActivate();
}

} // namespace quelmora
