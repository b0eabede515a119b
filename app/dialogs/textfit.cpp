#include "app/dialogs/textfit.h"

#include "app/dialogs/placing.h"
#include "app/platform/appstate.h"
#include "core/text/numbertext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVariant>

#include <algorithm>
#include <utility>
#include <vector>

namespace quelmora {

// The language of the texts a window was last fitted to.
constexpr const char* FittedInEnglish = "quelmoraFittedInEnglish";

void FitToTitle(QWidget* window);

namespace {

// The part of a text box its text is drawn in, inside the frame the style gives it.
QRect LineEditContents(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth
        = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
}

// Qt's own parts of a composite control are Qt's to place.
bool QtsOwnPart(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

// A frame or panel whose children the form places itself.
bool IsPanel(const QWidget* w)
{
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
        || qobject_cast<const QGroupBox*>(w);
}

QString Drawn(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

bool IsFontName(const QString& text)
{
    static const QStringList families = QFontDatabase::families();
    return families.contains(text);
}

bool IsNumberBox(const QLineEdit* box)
{
    const QWidget* parent = box->parentWidget();
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    const QString text = box->text().trimmed();
    bool number = text.isEmpty();
    if (!number)
        text.toDouble(&number);
    return number;
}

// The texts a box is held wide enough for (FitBoxToTexts).
constexpr const char* HeldTexts = "quelmoraHeldTexts";

// The width a box needs to show the widest of the texts it is held wide enough for; 0 for a
// control held to none. The box of a drop-down list typed into is a frameless line edit in the
// list's edit field. A list is held wide enough for items it does not show now, with room for
// its vertical scroll bar, which another set of items may need.
int HeldTextsWidth(const QWidget* w)
{
    const QStringList texts = w->property(HeldTexts).toStringList();
    if (texts.isEmpty())
        return 0;
    if (const auto* list = qobject_cast<const QListView*>(w)) {
        int widest = 0;
        for (const QString& text : texts) {
            QStyleOptionViewItem opt;
            opt.initFrom(list);
            opt.widget = list;
            opt.font = list->font();
            opt.fontMetrics = list->fontMetrics();
            opt.text = text;
            opt.features = QStyleOptionViewItem::HasDisplay;
            opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            widest = std::max(widest,
                list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, {}, list).width());
        }
        const int bar = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
            ? 0
            : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        return widest + 2 * list->spacing() + 2 * list->frameWidth() + bar;
    }
    const QLineEdit* box = qobject_cast<const QLineEdit*>(w);
    int around = 0;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        box = combo->lineEdit();
        if (!box)
            return 0;
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = true;
        opt.frame = combo->hasFrame();
        around = combo->width()
            - combo->style()
                  ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                  .width();
    } else if (box) {
        around = box->width() - LineEditContents(box).width();
    } else {
        return 0;
    }
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(text));
    const QMargins m = box->textMargins();
    // Two free pixels at either side of the text and one for the caret.
    return widest + around + m.left() + m.right() + 2 * 2 + 1;
}

int TextWidthFor(const QWidget* w);

// The width a control needs for its text; 0 for one without a text of its own.
int WidthFor(const QWidget* w) { return std::max(TextWidthFor(w), HeldTextsWidth(w)); }

int TextWidthFor(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->wordWrap())
            return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text().isEmpty() ? 0 : w->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        const QString text = Drawn(button->text());
        if (text.isEmpty())
            return 0;
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.features = button->autoDefault() ? QStyleOptionButton::AutoDefaultButton
                                             : QStyleOptionButton::None;
        int width = button->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, text).width();
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        return width
            + button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, {}, button).width();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        if (frame->title().isEmpty())
            return 0;
        QStyleOptionGroupBox opt;
        opt.initFrom(frame);
        opt.rect = QRect(0, 0, 100000, frame->height());
        opt.text = frame->title();
        opt.lineWidth = 1;
        opt.textAlignment = Qt::Alignment(frame->alignment());
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (frame->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect title = frame->style()->subControlRect(
            QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
        return title.right() + 1 + std::max(0, title.left());
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            if (IsFontName(text))
                continue;
            int width = combo->fontMetrics().horizontalAdvance(text);
            if (!combo->itemIcon(i).isNull())
                width += combo->iconSize().width() + 4;
            widest = std::max(widest, width);
        }
        // The style draws the shown item one pixel in from either side of its field: a field
        // just as wide as the text cuts its last pixels.
        return widest == 0 ? 0 : widest + 2 + combo->width() - field.width();
    }
    if (const auto* list = qobject_cast<const QListView*>(w)) {
        if (qobject_cast<const QTableView*>(w) || !list->model() || list->isWrapping())
            return 0;
        int widest = 0;
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
            if (IsFontName(index.data().toString()))
                continue;
            widest = std::max(
                widest, list->visualRect(index).x() + list->sizeHintForIndex(index).width());
        }
        return widest == 0 ? 0 : widest + list->width() - list->viewport()->width();
    }
    if (const auto* box = qobject_cast<const QLineEdit*>(w)) {
        if (!IsNumberBox(box))
            return 0;
        const QRect contents = LineEditContents(box);
        const QMargins m = box->textMargins();
        static const QString longest
            = QString::fromStdString(text::GeneralNumberText(-1.234568e-28f));
        // A box typed into that is held to a length keeps a number typed to that length where
        // its rule lets the number stand: as many digits as it takes characters.
        static const int unheld = QLineEdit().maxLength();
        const int length = box->maxLength();
        int need = box->fontMetrics().horizontalAdvance(longest.left(length));
        if (length < unheld && !box->isReadOnly())
            need = std::max(
                need, box->fontMetrics().horizontalAdvance(QString(length, QLatin1Char('9'))));
        // Two free pixels at either side of the text and one for the caret.
        return need + box->width() - contents.width() + m.left() + m.right() + 2 * 2 + 1;
    }
    return 0;
}

// The height a control needs for its text; 0 for one without a text of its own.
int HeightFor(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return 0;
        return label->wordWrap() ? label->heightForWidth(label->width())
                                 : label->sizeHint().height();
    }
    return 0;
}

// A tab control of a laid-out form held wider than its pages need only so that its strip shows
// every tab at once, with the width its pages need.
struct StripHold
{
    QPointer<QTabWidget> Tabs;
    int PagesWidth;
};

// The holds the fitting of one window makes; a window that then finds itself wider than its area
// lets them go (its strips scroll) before it is made smaller.
std::vector<StripHold>* StripHolds = nullptr;

std::vector<QWidget*> ChildWidgets(QWidget* parent)
{
    std::vector<QWidget*> children;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !QtsOwnPart(w))
            children.push_back(w);
    return children;
}

// Moves the controls that lie right of `r` in its row (or below it in its column) by dx (dy),
// and in turn those right of (below) each one moved, so that a row keeps its order.
void PushOn(QRect r, int dx, int dy, QWidget* self, const std::vector<QWidget*>& siblings,
    std::vector<QWidget*>& moved)
{
    for (QWidget* s : siblings) {
        if (s == self || std::find(moved.begin(), moved.end(), s) != moved.end())
            continue;
        const QRect g = s->geometry();
        const bool right
            = dx > 0 && g.left() > r.right() - 2 && g.top() < r.bottom() && g.bottom() > r.top();
        const bool below
            = dy > 0 && g.top() > r.bottom() - 2 && g.left() < r.right() && g.right() > r.left();
        if (!right && !below)
            continue;
        moved.push_back(s);
        s->move(g.x() + (right ? dx : 0), g.y() + (below ? dy : 0));
        PushOn(g, right ? dx : 0, below ? dy : 0, s, siblings, moved);
    }
}

// Grows a control placed by its parent and pushes along what lies right of it in its row and
// below it in its column.
void Grow(QWidget* w, QSize need, const std::vector<QWidget*>& siblings)
{
    const QRect old = w->geometry();
    const int dw = std::max(0, need.width() - old.width());
    const int dh = std::max(0, need.height() - old.height());
    if (dw == 0 && dh == 0)
        return;
    w->resize(old.width() + dw, old.height() + dh);
    std::vector<QWidget*> moved;
    if (dw > 0)
        PushOn(old, dw, 0, w, siblings, moved);
    moved.clear();
    if (dh > 0)
        PushOn(old.adjusted(0, 0, dw, 0), 0, dh, w, siblings, moved);
}

QSize Fit(QWidget* panel);

// The size a child of a panel needs: its text, or what its own children need.
QSize NeedOf(QWidget* w)
{
    QSize need = w->size();
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        QSize grow(0, 0);
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget* page = tabs->widget(i);
            // Until the window is shown the pages keep the size they were made with; the tab
            // control gives each the area of its page stack, which is what a page has to fit.
            if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
                page->resize(stack->contentsRect().size());
            const QSize fit = Fit(page);
            grow = grow.expandedTo(fit - page->size());
            if (!page->layout())
                page->setMinimumSize(page->minimumSize().expandedTo(fit));
        }
        // Every tab in sight: the tab strip needs no scroll arrows.
        const int strip
            = tabs->tabBar()->sizeHint().width() + tabs->width() - tabs->tabBar()->width();
        need.setWidth(std::max(need.width(), strip - grow.width()));
        return need + grow;
    }
    if (auto* table = qobject_cast<QTableView*>(w))
        WidenColumnsToTexts(table);
    if (auto* scroller = qobject_cast<QScrollArea*>(w)) {
        // What scrolls is fitted too; one the scroll area sizes keeps what its controls need as
        // its least size, and scrolls where the area is smaller.
        if (QWidget* inner = scroller->widget()) {
            const QSize fit = Fit(inner);
            if (!scroller->widgetResizable())
                inner->resize(inner->size().expandedTo(fit));
            else if (!inner->layout())
                inner->setMinimumSize(inner->minimumSize().expandedTo(fit));
        }
        return need;
    }
    if (IsPanel(w))
        need = need.expandedTo(Fit(w));
    need.setWidth(std::max(need.width(), WidthFor(w)));
    need.setHeight(std::max(need.height(), HeightFor(w)));
    return need;
}

// Fits the children of a panel and returns the size the panel needs to hold them.
QSize Fit(QWidget* panel)
{
    std::vector<QWidget*> children = ChildWidgets(panel);
    if (panel->layout()) {
        // The layout places the children: each gets what it needs as its least size (a control
        // held to a width of its own is let out to it), and the panel what its layout needs.
        // A control not yet laid out has no size of its own to compare with: its least size is
        // what its text needs.
        for (QWidget* w : children) {
            QSize need(WidthFor(w), 0);
            if (IsPanel(w) && !w->layout()) {
                need = need.expandedTo(Fit(w));
            } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                NeedOf(w);
                need = need.expandedTo(w->minimumSizeHint());
                // Every tab in sight: the tab strip needs no scroll arrows.
                const int strip
                    = tabs->tabBar()->sizeHint().width() + tabs->width() - tabs->tabBar()->width();
                if (strip > need.width() && StripHolds)
                    StripHolds->push_back({ tabs, need.width() });
                need.setWidth(std::max(need.width(), strip));
            } else if (IsPanel(w)) {
                NeedOf(w);
                need = need.expandedTo(w->minimumSizeHint());
            } else if (qobject_cast<QScrollArea*>(w)) {
                NeedOf(w);
            } else if (auto* table = qobject_cast<QTableView*>(w)) {
                WidenColumnsToTexts(table);
            }
            if (need.width() > w->minimumWidth() || need.height() > w->minimumHeight()) {
                w->setMinimumSize(w->minimumSize().expandedTo(need));
                w->setMaximumSize(w->maximumSize().expandedTo(need));
            }
        }
        QSize need = panel->size().expandedTo(panel->minimumSizeHint());
        if (panel->layout()->hasHeightForWidth())
            need.setHeight(
                std::max(need.height(), panel->layout()->totalHeightForWidth(need.width())));
        return need;
    }
    const auto extent = [&children] {
        QPoint far(0, 0);
        for (QWidget* w : children)
            if (!w->isHidden())
                far = QPoint(std::max(far.x(), w->geometry().right() + 1),
                    std::max(far.y(), w->geometry().bottom() + 1));
        return far;
    };
    const QPoint before = extent();
    // The free edge the form was given, or a small one where a control already left it.
    const int marginX = before.x() <= panel->width() ? panel->width() - before.x() : 2;
    const int marginY = before.y() <= panel->height() ? panel->height() - before.y() : 2;
    std::sort(children.begin(), children.end(),
        [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : children)
        Grow(w, NeedOf(w), children);
    // A text that fits its control may still run under the next control of its row (a label
    // drawn wider than the gap before its box): that control and the rest of the row move on.
    for (QWidget* w : children) {
        const int width = WidthFor(w);
        if (width == 0 || w->isHidden())
            continue;
        const QRect r = w->geometry();
        const int textRight = r.left() + std::min(width, r.width());
        int dx = 0;
        int from = 0;
        for (QWidget* s : children) {
            const QRect g = s->geometry();
            if (s != w && !s->isHidden() && g.left() > r.left() && g.left() < textRight + 2
                && g.top() < r.bottom() && g.bottom() > r.top() && textRight + 2 - g.left() > dx) {
                dx = textRight + 2 - g.left();
                from = g.left();
            }
        }
        if (dx > 0) {
            std::vector<QWidget*> moved;
            PushOn(QRect(QPoint(r.left(), r.top()), QPoint(from - 1, r.bottom())), dx, 0, w,
                children, moved);
        }
    }
    const QPoint after = extent();
    return panel->size().expandedTo(QSize(after.x() + marginX, after.y() + marginY));
}

// A window is as wide as its title needs. A window grown to its texts may now reach beyond where it
// opened: past the screen's edge (the screen's free area, without task bars) for a window of its
// own, past the document area for a window of the main window. It is moved back inside, and made
// smaller where it is larger than the area and can be. The width a window needs to show its whole
// title in its title bar, with the buttons of its kind (a tool window of the document area has its
// close button only).
int TitleBarWidth(const QWidget* window)
{
    const QString title = window->windowTitle();
    if (title.isEmpty())
        return 0;
    QStyleOptionTitleBar opt;
    opt.initFrom(window);
    opt.text = title;
    opt.titleBarFlags = window->windowFlags();
    // The title bar of a window of its own is the window manager's: it may draw a window menu,
    // minimise, maximise and close buttons whatever the window asks for, and centres the title
    // on the whole bar, clear of the buttons on either side.
    const bool own = window->isWindow();
    if (own)
        opt.titleBarFlags
            |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    opt.titleBarState = window->windowState();
    opt.subControls = QStyle::SC_All;
    const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, window);
    constexpr int probe = 1000;
    opt.rect = QRect(0, 0, probe, height);
    const QRect label = window->style()->subControlRect(
        QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, window);
    const int around
        = own ? 2 * std::max(label.left(), probe - 1 - label.right()) : probe - label.width();
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 8 + around;
}

// A message box sizes itself to its layout whenever the layout changes, undoing a width given to
// the box itself (a manager that maps it before that sees it too narrow for its title): the room
// its title needs goes into its layout instead, before the box sizes itself to be shown.
void RoomForTheTitle(QMessageBox* box)
{
    static constexpr const char* Room = "quelmoraTitleRoom";
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = std::max(0, TitleBarWidth(box) - margins.left() - margins.right());
    auto* room = reinterpret_cast<QSpacerItem*>(box->property(Room).value<quintptr>());
    if (!room) {
        room = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        grid->addItem(room, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
        box->setProperty(Room, QVariant::fromValue(reinterpret_cast<quintptr>(room)));
    } else {
        room->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    grid->invalidate();
}

void KeepInsideItsArea(QWidget* form, const std::vector<StripHold>* holds = nullptr)
{
    QWidget* window = form;
    QRect area;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (!sub->mdiArea())
            return;
        // The sub-window holds the whole form: a form held to a least size larger than the
        // sub-window's client area would have its right or bottom edge cut.
        const QSize need = form->minimumSize().expandedTo(form->minimumSizeHint());
        const QSize lack = (need - sub->contentsRect().size()).expandedTo(QSize(0, 0));
        if (!lack.isNull()) {
            if (sub->minimumSize() == sub->maximumSize())
                sub->setFixedSize(sub->size() + lack);
            else
                sub->resize(sub->size() + lack);
        }
        window = sub;
        // A document area not shown yet has no size of its own to hold the window to.
        if (!sub->mdiArea()->isVisible())
            return;
        area = sub->mdiArea()->viewport()->rect();
        const int title = TitleBarWidth(sub) - sub->width();
        if (title > 0) {
            if (sub->minimumSize() == sub->maximumSize())
                sub->setFixedSize(sub->size() + QSize(title, 0));
            else
                sub->resize(sub->size() + QSize(title, 0));
        }
    } else {
        // The main window takes the screen's free area when the program starts.
        if (!form->isWindow() || qobject_cast<QMainWindow*>(form))
            return;
        QScreen* screen = form->screen();
        if (!screen)
            return;
        area = screen->availableGeometry();
        FitToTitle(form);
    }
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    // A window of its own is moved and measured with its frame; a sub-window is its frame.
    const auto frame
        = [window] { return window->isWindow() ? window->frameGeometry() : window->geometry(); };
    const QSize over = (frame().size() - area.size()).expandedTo(QSize(0, 0));
    if (!over.isNull()) {
        // Tab strips held wide to show every tab at once scroll instead: a window never grows
        // past its area for them.
        if (over.width() > 0 && holds) {
            for (const StripHold& hold : *holds)
                if (hold.Tabs) {
                    // Every tab stays reachable, with its whole caption.
                    hold.Tabs->setUsesScrollButtons(true);
                    hold.Tabs->setElideMode(Qt::ElideNone);
                    hold.Tabs->setMinimumWidth(
                        std::max(hold.PagesWidth, hold.Tabs->minimumWidth() - over.width()));
                }
        }
        // The window, and the form a sub-window holds, down to the area or to the least size
        // their layouts need; one held to its size is held to the smaller size. A form that
        // places its controls itself and is held to its size keeps it.
        const auto shrink = [](QWidget* w, QSize by) {
            const bool fixed = w->minimumSize() == w->maximumSize();
            if (fixed && !w->layout())
                return;
            QSize least = fixed ? QSize(0, 0) : w->minimumSize();
            if (w->layout())
                least = least.expandedTo(w->minimumSizeHint());
            const QSize to = (w->size() - by).expandedTo(least).boundedTo(w->size());
            if (fixed)
                w->setFixedSize(to);
            else
                w->resize(to);
        };
        if (window != form)
            shrink(form, over);
        shrink(window, over);
    }
    const QRect r = frame();
    int dx = std::max(0, area.left() - r.left());
    if (r.right() + dx > area.right())
        dx = std::max(area.right() - r.right(), area.left() - r.left());
    int dy = std::max(0, area.top() - r.top());
    if (r.bottom() + dy > area.bottom())
        dy = std::max(area.bottom() - r.bottom(), area.top() - r.top());
    if (dx != 0 || dy != 0)
        window->move(window->pos() + QPoint(dx, dy));
}

} // namespace

// Fits a window as it is shown, unless a FitOnceFilled holds it back until its controls are filled.
class FitOnShow final : public QObject
{
public:
    using QObject::QObject;

    // After the form's own handling of its showing, which may still place controls.
    static void FitSoon(QWidget* form)
    {
        QMetaObject::invokeMethod(
            form,
            [form = QPointer<QWidget>(form)] {
                if (form)
                    FitUnlessFilling(form);
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (auto* box = qobject_cast<QMessageBox*>(w))
                RoomForTheTitle(box);
            if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
                if (w->isWindow())
                    w->setProperty(AskedForLeastSize, 0);
                FitSoon(w);
            }
        }
        // A window sets its texts for the interface language again as it is activated: after a
        // language switch its texts are other ones, and it fits itself to them as it did when it
        // opened (once its own activation handling has set them).
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if ((w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                && FittedInAnotherLanguage(w))
                FitSoon(w);
        }
        // (A window of a document area is activated by the area, not by the window system.)
        if (event->type() == QEvent::WindowStateChange)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub
                && sub->windowState().testFlag(Qt::WindowActive) && sub->widget()
                && FittedInAnotherLanguage(sub->widget()))
                FitSoon(sub->widget());
        if (event->type() == QEvent::Resize && event->spontaneous() && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                KeepItsLeastSize(w);
        }
        return false;
    }

private:
    static constexpr const char* AskedForLeastSize = "quelmoraAskedForLeastSize";
    static constexpr int LeastSizeAsks = 3;

    // Whether the window's texts were last fitted in the other language.
    static bool FittedInAnotherLanguage(const QWidget* w)
    {
        const QVariant fitted = w->property(FittedInEnglish);
        return fitted.isValid() && fitted.toBool() != platform::AppSession().IsEnglish;
    }

    // A window is mapped at the size it had before its texts were fitted; the fitting asks the
    // window manager for more a moment later. A manager still busy with the mapping may answer
    // with the old size after that request: the window would stay smaller than its own least
    // size, its tabs and boxes cut. It asks again for its least size (the program cannot resize
    // a window below it, so a smaller size is always the manager's). Only a few times per
    // showing, and only where that size fits the screen: a manager that insists keeps its way.
    static void KeepItsLeastSize(QWidget* w)
    {
        if (!w->isVisible()
            || (w->windowState()
                & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        const QSize least = w->minimumSize();
        if (w->width() >= least.width() && w->height() >= least.height())
            return;
        const QScreen* screen = w->screen();
        if (!screen || least.width() > screen->availableGeometry().width()
            || least.height() > screen->availableGeometry().height())
            return;
        const int asked = w->property(AskedForLeastSize).toInt();
        if (asked >= LeastSizeAsks)
            return;
        w->setProperty(AskedForLeastSize, asked + 1);
        QMetaObject::invokeMethod(
            w,
            [w = QPointer<QWidget>(w)] {
                if (w && w->isVisible())
                    w->resize(w->size().expandedTo(w->minimumSize()));
            },
            Qt::QueuedConnection);
    }

    static void FitUnlessFilling(QWidget* form)
    {
        for (FitOnceFilled* f = s_filling; f; f = f->m_outer)
            if (f->m_window == form) {
                f->m_waiting = true;
                return;
            }
        FitToTexts(form);
    }

    friend class FitOnceFilled;
    static thread_local FitOnceFilled* s_filling;
};

thread_local FitOnceFilled* FitOnShow::s_filling = nullptr;

FitOnceFilled::FitOnceFilled(QWidget* window)
    : m_outer(FitOnShow::s_filling)
    , m_window(window)
{
    FitOnShow::s_filling = this;
}

FitOnceFilled::~FitOnceFilled()
{
    FitOnShow::s_filling = m_outer;
    if (m_waiting && m_window)
        FitOnShow::FitSoon(m_window);
}

void WidenColumnsToTexts(QTableView* table)
{
    const QAbstractItemModel* model = table->model();
    if (!model)
        return;
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemView* view = table;
    // Columns that share the table's width out get equal parts: the table grows until the
    // widest of them has its room.
    int stretched = 0;
    int widestStretched = 0;
    int fixedWidth = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (table->isColumnHidden(column))
            continue;
        int need = view->sizeHintForColumn(column);
        if (!header->isHidden())
            need = std::max(need, header->sectionSizeHint(column));
        if (header->sectionResizeMode(column) == QHeaderView::Stretch) {
            ++stretched;
            widestStretched = std::max(widestStretched, need);
            continue;
        }
        if (need > table->columnWidth(column))
            table->setColumnWidth(column, need);
        fixedWidth += table->columnWidth(column);
    }
    if (stretched == 0)
        return;
    const int inside = stretched * widestStretched + fixedWidth;
    const int around = table->width() - table->viewport()->width();
    if (inside + around > table->minimumWidth() && inside > table->viewport()->width())
        table->setMinimumWidth(inside + around);
}

void FitToTitle(QWidget* window)
{
    const int title = TitleBarWidth(window) - window->frameGeometry().width();
    if (title <= 0)
        return;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->size() + QSize(title, 0));
    else
        window->resize(window->size() + QSize(title, 0));
}

namespace {

void GrowToTexts(QWidget* form)
{
    std::vector<StripHold> holds;
    std::vector<StripHold>* const outer = std::exchange(StripHolds, &holds);
    const QSize need = Fit(form);
    StripHolds = outer;
    const QSize grow = (need - form->size()).expandedTo(QSize(0, 0));
    if (grow.isNull()) {
        KeepInsideItsArea(form, &holds);
        return;
    }
    const bool fixed = form->minimumSize() == form->maximumSize();
    if (fixed)
        form->setFixedSize(form->size() + grow);
    else
        form->resize(form->size() + grow);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        if (sub->minimumSize() == sub->maximumSize())
            sub->setFixedSize(sub->size() + grow);
        else
            sub->resize(sub->size() + grow);
    }
    KeepInsideItsArea(form, &holds);
}

} // namespace

void FitToTexts(QWidget* form)
{
    form->setProperty(FittedInEnglish, platform::AppSession().IsEnglish);
    // A window centred on the screen before its texts (and its title) were fitted is centred
    // again at the size they give it, unless it was moved meanwhile.
    KeepCentred centring(form);
    GrowToTexts(form);
    if (centring.CenterAgain())
        KeepInsideItsArea(form);
}

void FitBoxToTexts(QWidget* box, const QStringList& texts)
{
    box->setProperty(HeldTexts, texts);
    box->setMinimumWidth(std::max(box->minimumWidth(), HeldTextsWidth(box)));
}

void FitEveryWindowOnShow()
{
    static FitOnShow* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new FitOnShow(qApp);
    qApp->installEventFilter(installed);
}

} // namespace quelmora
