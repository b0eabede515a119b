// The layout check of shown windows: texts cut by their controls, number boxes too narrow for a
// number, controls leaving their parent or lying over one another.
#include "tests/app/support/layoutcheck.h"

#include "app/platform/labelroom.h"
#include "core/text/numbertext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace quelmora::testing {

namespace {

// How far (in any of red, green, blue) the face of a colour button may be shaded from its
// colour by the style's bevel.
constexpr int ColourTolerance = 40;

} // namespace

QString LongestNumberText()
{
    return QString::fromStdString(text::GeneralNumberText(-1.234568e-28f));
}

int TextRoomOf(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth
        = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins margins = box->textMargins();
    // A line edit keeps two pixels free at either side of its text, and one for the caret.
    return contents.width() - margins.left() - margins.right() - 2 * 2 - 1;
}

namespace {

// Object names from the window down to the control ("F_auto/Fr_theis/L_start").
QString PathOf(const QWidget* control, const QWidget* window)
{
    QStringList names;
    for (const QWidget* w = control; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    names.prepend(window->objectName());
    return names.join(QLatin1Char('/'));
}

// A caption as it is drawn: "&&" is one "&", a single "&" marks the access key.
QString Drawn(QString text)
{
    text.replace(QLatin1String("&&"), QString(QChar(0x1)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0x1), QLatin1Char('&'));
    return text;
}

QSize TextSize(const QWidget* control, const QString& text)
{
    return control->fontMetrics().boundingRect(QRect(), Qt::TextShowMnemonic, text).size();
}

// Qt's own parts of a composite control (scroll bars of a scroll area, the tab bar of a tab
// control) are Qt's to lay out.
bool QtsOwnPart(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

// The part of a label that its text takes, where it is drawn by its alignment.
QRect LabelTextRect(const QLabel* label)
{
    const QRect inside = label->contentsRect();
    QSize text = label->sizeHint().boundedTo(inside.size());
    if (label->wordWrap())
        return inside.translated(label->pos());
    return QStyle::alignedRect(label->layoutDirection(),
        QStyle::visualAlignment(label->layoutDirection(), label->alignment()), text, inside)
        .translated(label->pos());
}

// The rectangle of a control that another one must not cover.
QRect Footprint(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? LabelTextRect(label) : label->geometry();
    return w->geometry();
}

// Controls a user reads or works with; plain frames, lines and picture areas may lie under or
// over others by design. A window's status bar is read too: a control under it is hidden.
bool IsControl(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QGroupBox*>(w)
        || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QSlider*>(w)
        || qobject_cast<const QScrollBar*>(w) || qobject_cast<const QProgressBar*>(w)
        || qobject_cast<const QStatusBar*>(w);
}

// Whether the walk goes on into a control's children: composite controls of Qt are laid out by
// Qt; the document area's windows are windows of their own.
bool HoldsControls(const QWidget* w)
{
    return !(qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w))
        || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QToolBar*>(w)
        || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMdiArea*>(w));
}

// The window a form is shown in, its frame, and the area it opens in: a form of the main window's
// document area is shown in its sub-window, inside the area's viewport; a window of its own on
// the screen's free area.
struct WindowPlace
{
    QWidget* Window = nullptr;
    QRect Frame;
    QRect Area; // invalid where the window has no area to keep to
};

WindowPlace PlaceOf(QWidget* form)
{
    WindowPlace place { form->window(), form->window()->frameGeometry(), {} };
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        place.Window = sub;
        place.Frame = sub->geometry();
        if (QMdiArea* mdi = sub->mdiArea())
            place.Area = mdi->viewport()->rect();
    } else if (QScreen* screen = place.Window->screen()) {
        place.Area = screen->availableGeometry();
    }
    return place;
}

// Layouts settle on posted requests: let them, so that what is measured is what is shown.
void SettleLayouts()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

class Walker
{
public:
    Walker(QWidget* window, const QStringList& textBoxes)
        : m_window(window)
        , m_textBoxes(textBoxes)
        , m_longest(LongestNumberText())
    { }

    void Walk(QWidget* parent, bool clipsChildren)
    {
        std::vector<QWidget*> shown;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || QtsOwnPart(w) || !w->isVisibleTo(m_window))
                continue;
            shown.push_back(w);
            if (clipsChildren && !parent->rect().contains(w->geometry()))
                Fault(w,
                    QStringLiteral("leaves its parent (%1 in %2 x %3)")
                        .arg(RectText(w->geometry()))
                        .arg(parent->width())
                        .arg(parent->height()));
            CheckText(w);
        }
        CheckOverlaps(shown);
        for (QWidget* w : shown) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w))
                WalkTabs(tabs);
            else if (auto* scroller = qobject_cast<QScrollArea*>(w)) {
                if (scroller->widget())
                    Walk(scroller->widget(), true);
            } else if (HoldsControls(w))
                Walk(w, true);
        }
    }

    QStringList Faults() const { return m_faults; }

private:
    void WalkTabs(QTabWidget* tabs)
    {
        // Every tab in sight, none behind the tab bar's scroll arrows; unless the window is as
        // wide as the area it opens in allows, and then every tab stays reachable through the
        // arrows, with its whole caption.
        const QTabBar* bar = tabs->tabBar();
        if (bar->count() > 0) {
            const QRect last = bar->tabRect(bar->count() - 1);
            const int need = bar->sizeHint().width();
            if (need > bar->width() || last.right() >= bar->width() || bar->tabRect(0).left() < 0) {
                const WindowPlace place = PlaceOf(m_window);
                const bool widest
                    = place.Area.isValid() && place.Frame.width() >= place.Area.width();
                if (!widest || !bar->usesScrollButtons() || bar->elideMode() != Qt::ElideNone)
                    Fault(tabs,
                        QStringLiteral("tabs need %1, the tab bar has %2%3")
                            .arg(need)
                            .arg(bar->width())
                            .arg(widest ? QStringLiteral(" and cannot scroll to every tab whole")
                                        : QStringLiteral(" in a window that has room to grow")));
            }
        }
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            SettleLayouts();
            // A page shown for the first time is laid out now, not when it is next painted.
            if (QLayout* layout = tabs->widget(i)->layout())
                layout->activate();
            Walk(tabs->widget(i), true);
        }
        tabs->setCurrentIndex(current);
    }

    static QString RectText(const QRect& r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    void Fault(const QWidget* w, const QString& what)
    {
        m_faults << PathOf(w, m_window) + QStringLiteral(": ") + what;
    }

    void Cut(const QWidget* w, const QString& text, QSize need, QSize room)
    {
        Fault(w,
            QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                .arg(text)
                .arg(need.width())
                .arg(need.height())
                .arg(room.width())
                .arg(room.height()));
    }

    void CheckText(QWidget* w)
    {
        if (auto* label = qobject_cast<QLabel*>(w))
            CheckLabel(label);
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            CheckIndicatorButton(box);
        else if (auto* option = qobject_cast<QRadioButton*>(w))
            CheckIndicatorButton(option);
        else if (auto* button = qobject_cast<QPushButton*>(w)) {
            CheckPushButton(button);
            CheckColourFace(button);
        } else if (auto* tool = qobject_cast<QToolButton*>(w))
            CheckColourFace(tool);
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            CheckFrameTitle(frame);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            CheckComboItems(combo);
        else if (auto* list = qobject_cast<QListView*>(w))
            CheckListItems(list);
        else if (auto* table = qobject_cast<QTableView*>(w))
            CheckTable(table);
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            CheckNumberBox(box);
    }

    void CheckLabel(QLabel* label)
    {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        const QSize room = label->contentsRect().size();
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height())
                Cut(label, label->text(), { label->width(), need }, label->size());
            CheckWrappedSymbol(label);
            return;
        }
        const QSize need = label->sizeHint();
        if (need.width() > label->width() || need.height() > label->height())
            Cut(label, label->text(), need, room);
    }

    // A caption that wraps keeps a bracketed symbol ("( T )") on one line: a line that ends
    // inside the brackets leaves the symbol torn across two.
    void CheckWrappedSymbol(QLabel* label)
    {
        const QString text = label->text();
        if (!text.contains(QLatin1Char('(')) || Qt::mightBeRichText(text))
            return;
        const int width
            = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        QTextLayout layout(text, label->font());
        QTextOption option(label->alignment());
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int open = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const int end = line.textStart() + line.textLength();
            for (int i = line.textStart(); i < end; ++i)
                open += text[i] == QLatin1Char('(') ? 1 : (text[i] == QLatin1Char(')') ? -1 : 0);
            if (open > 0 && end < text.size()) {
                Fault(label,
                    QStringLiteral("\"%1\" breaks its line inside a bracketed symbol after \"%2\"")
                        .arg(text, text.left(end).trimmed()));
                break;
            }
        }
        layout.endLayout();
    }

    void CheckPushButton(QPushButton* button)
    {
        const QString text = Drawn(button->text());
        if (text.isEmpty())
            return;
        // The style's room around the text, asked with no text: with one the style may add a
        // least width of its own, which says nothing about the text.
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.features = button->autoDefault() ? QStyleOptionButton::AutoDefaultButton
                                             : QStyleOptionButton::None;
        QSize textSize = TextSize(button, text);
        if (!button->icon().isNull())
            textSize.rwidth() += button->iconSize().width() + 4;
        const QSize around
            = button->style()->sizeFromContents(QStyle::CT_PushButton, &opt, {}, button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, button);
        const QSize need(textSize.width() + around.width(), textSize.height() + 2 * frame);
        if (need.width() > button->width() || need.height() > button->height())
            Cut(button, text, need, button->size());
    }

    // A button that fills its background holds a colour: its face, as painted, shows it.
    void CheckColourFace(QAbstractButton* button)
    {
        if (!button->autoFillBackground() || button->width() < 4 || button->height() < 4)
            return;
        const QColor held = button->palette().color(QPalette::Window);
        const QImage face = button->grab().toImage();
        // Left of any caption, inside the style's frame.
        const QColor shown = face.pixelColor(std::min(4, face.width() / 2), face.height() / 2);
        const int off = std::max({ std::abs(shown.red() - held.red()),
            std::abs(shown.green() - held.green()), std::abs(shown.blue() - held.blue()) });
        if (off > ColourTolerance)
            Fault(button,
                QStringLiteral("colour button holds %1, its face shows %2")
                    .arg(held.name(), shown.name()));
    }

    void CheckIndicatorButton(QAbstractButton* button)
    {
        const QString text = Drawn(button->text());
        if (text.isEmpty())
            return;
        const QSize hint = button->sizeHint();
        const QSize need(hint.width(), TextSize(button, text).height());
        if (need.width() > button->width() || need.height() > button->height())
            Cut(button, text, need, button->size());
    }

    void CheckFrameTitle(QGroupBox* frame)
    {
        if (frame->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(frame);
        opt.text = frame->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::Alignment(frame->alignment());
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (frame->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (frame->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect title = frame->style()->subControlRect(
            QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
        if (!frame->rect().contains(title))
            Cut(frame, frame->title(), { title.right() + 1, title.bottom() + 1 }, frame->size());
    }

    // Font names are the desktop's own and differ between machines: a font list is not measured.
    static bool IsFontName(const QString& text)
    {
        static const QStringList families = QFontDatabase::families();
        return families.contains(text);
    }

    void CheckComboItems(QComboBox* combo)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(
            QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            if (IsFontName(text))
                continue;
            int need = combo->fontMetrics().horizontalAdvance(text);
            if (!combo->itemIcon(i).isNull())
                need += combo->iconSize().width() + 4;
            // The style draws the shown item one pixel in from either side of its field.
            const QSize room = field.size() - QSize(2, 0);
            if (need > room.width()) {
                Cut(combo, text, { need, combo->fontMetrics().height() }, room);
                return;
            }
        }
    }

    void CheckListItems(QListView* list)
    {
        const QAbstractItemModel* model = list->model();
        if (!model || qobject_cast<QTableView*>(list))
            return;
        const QSize room = list->viewport()->size();
        const bool scrollsDown = list->verticalScrollBar()->isVisibleTo(m_window);
        const bool scrollsAcross = list->horizontalScrollBar()->isVisibleTo(m_window);
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            if (list->isRowHidden(row))
                continue;
            const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
            const QString text = index.data().toString();
            if (IsFontName(text))
                continue;
            const QRect r = list->visualRect(index);
            const QSize need = list->sizeHintForIndex(index);
            if ((!scrollsAcross && !list->isWrapping() && r.x() + need.width() > room.width())
                || (!scrollsDown && r.bottom() >= room.height())) {
                Cut(list, text, { r.x() + need.width(), r.bottom() + 1 }, room);
                return;
            }
        }
    }

    // Column titles and cells whole: none elided ("0.00017555...") or wrapped.
    void CheckTable(QTableView* table)
    {
        const QAbstractItemModel* model = table->model();
        if (!model)
            return;
        QHeaderView* header = table->horizontalHeader();
        for (int column = 0; column < model->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            const int room = table->columnWidth(column);
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            if (header->isVisibleTo(m_window) && !title.isEmpty()) {
                const int need = header->sectionSizeHint(column);
                if (need > room) {
                    Cut(table, title, { need, header->height() }, { room, header->height() });
                    return;
                }
            }
            for (int row = 0; row < model->rowCount(); ++row) {
                if (table->isRowHidden(row))
                    continue;
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                if (text.isEmpty())
                    continue;
                // The cell's text with the room the item view keeps around it.
                const int need = table->fontMetrics().horizontalAdvance(text) + 2 * 3 + 1;
                if (need > room || text.contains(QLatin1Char('\n'))) {
                    Cut(table, text, { need, table->rowHeight(row) },
                        { room, table->rowHeight(row) });
                    return;
                }
            }
        }
    }

    void CheckNumberBox(QLineEdit* box)
    {
        if (m_textBoxes.contains(box->objectName()))
            return;
        const QString text = box->text().trimmed();
        bool number = text.isEmpty();
        if (!number)
            text.toDouble(&number);
        if (!number)
            return;
        const int room = TextRoomOf(box);
        const QString longest = m_longest.left(box->maxLength());
        const int need = box->fontMetrics().horizontalAdvance(longest);
        if (need > room)
            Fault(box,
                QStringLiteral("number box %1 wide, \"%2\" needs %3")
                    .arg(room)
                    .arg(longest)
                    .arg(need));
    }

    void CheckOverlaps(const std::vector<QWidget*>& shown)
    {
        std::vector<QWidget*> controls;
        for (QWidget* w : shown)
            if (IsControl(w))
                controls.push_back(w);
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const QRect a = Footprint(controls[i]);
                const QRect b = Footprint(controls[j]);
                if (a.intersects(b))
                    Fault(controls[i],
                        QStringLiteral("overlaps %1 (%2 and %3)")
                            .arg(controls[j]->objectName(), RectText(a), RectText(b)));
            }
    }

    QWidget* m_window;
    QStringList m_textBoxes;
    QString m_longest;
    QStringList m_faults;
};

} // namespace

QStringList WindowFaults(QWidget* form)
{
    SettleLayouts();
    QStringList faults;
    const WindowPlace place = PlaceOf(form);
    QWidget* window = place.Window;
    const QRect frame = place.Frame;
    const QRect area = place.Area;
    const auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Window faults name the window itself as "(window)" after the form's name.
    const QString name = form->objectName() + QStringLiteral("/(window)");
    // The form lies whole in its window's client area.
    const QRect client = window == form ? form->rect() : window->contentsRect();
    if (window != form && !client.contains(form->geometry()))
        faults << name
                + QStringLiteral(": form %1 leaves the client area of its window (%2)")
                      .arg(rectText(form->geometry()), rectText(client));
    if (area.isValid() && !area.contains(frame))
        faults << name
                + QStringLiteral(": window %1 leaves the area it opens in (%2)")
                      .arg(rectText(frame), rectText(area));

    // The title as the title bar of the document area draws it, with the buttons the window's
    // kind has (a tool window has its close button only); a window of its own gets the window
    // manager's title bar, which may show a window menu, minimise, maximise and close buttons
    // whatever the window asks for, and centres the title on the whole bar, clear of them.
    const QString title = window->windowTitle();
    if (!title.isEmpty()) {
        QStyleOptionTitleBar opt;
        opt.initFrom(window);
        opt.text = title;
        opt.titleBarFlags = window->windowFlags();
        if (window->isWindow())
            opt.titleBarFlags |= Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                | Qt::WindowCloseButtonHint;
        opt.titleBarState = window->windowState();
        opt.subControls = QStyle::SC_All;
        const int height = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, window);
        opt.rect = QRect(0, 0, frame.width(), height);
        const QRect label = window->style()->subControlRect(
            QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarLabel, window);
        const int room = window->isWindow()
            ? frame.width() - 2 * std::max(label.left(), frame.width() - 1 - label.right())
            : label.width();
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int need = QFontMetrics(font).horizontalAdvance(title) + 8;
        if (need > room)
            faults << name
                    + QStringLiteral(": title \"%1\" needs %2, its title bar has %3")
                          .arg(title)
                          .arg(need)
                          .arg(room);
    }
    return faults;
}

QStringList LayoutFaults(QWidget* window, const QStringList& textBoxes)
{
    SettleLayouts();
    Walker walker(window, textBoxes);
    walker.Walk(window, true);
    return walker.Faults();
}

namespace {

QString PlotRectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// How far apart two colours look: the sum of their channel differences.
int ColourDistance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue());
}

// The colour most pixels of the rectangle have: the ground the ink stands on.
QColor GroundOf(const QImage& picture, const QRect& r)
{
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (picture.valid(x, y))
                ++counts[picture.pixel(x, y)];
    QRgb ground = qRgb(255, 255, 255);
    int most = 0;
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            ground = rgb;
            most = count;
        }
    return QColor(ground);
}

// The pixels of the rectangle that are not its ground, and their bounds.
QRect InkBounds(const QImage& picture, const QRect& r)
{
    const QColor ground = GroundOf(picture, r);
    QRect bounds;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (picture.valid(x, y) && QColor(picture.pixel(x, y)) != ground)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A fault when the strongest ink of the rectangle, where a stroke covers a whole pixel, is
// nearer the label's disabled grey than its own colour.
QString GreyInkFault(
    const QString& name, const QLabel* label, const QImage& picture, const QRect& r)
{
    const QColor own = label->palette().color(QPalette::Active, QPalette::WindowText);
    const QColor grey = label->palette().color(QPalette::Disabled, QPalette::WindowText);
    if (ColourDistance(own, grey) < 60)
        return {};
    const QColor ground = GroundOf(picture, r);
    QColor ink = ground;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (picture.valid(x, y)
                && ColourDistance(QColor(picture.pixel(x, y)), ground)
                    > ColourDistance(ink, ground))
                ink = QColor(picture.pixel(x, y));
    if (ink == ground || ColourDistance(ink, own) < ColourDistance(ink, grey))
        return {};
    return name
        + QStringLiteral(": painted in %1, nearer the disabled grey %2 than its colour %3")
              .arg(ink.name(), grey.name(), own.name());
}

} // namespace

QStringList PlotLabelFaults(QWidget* plot, const QImage& picture)
{
    QStringList faults;
    auto* pictB = plot->findChild<QWidget*>(QStringLiteral("PictB"));
    auto* pictG = plot->findChild<QWidget*>(QStringLiteral("PictG"));
    auto* pictX = plot->findChild<QWidget*>(QStringLiteral("PictX"));
    auto* pictY = plot->findChild<QWidget*>(QStringLiteral("PictY"));
    if (!pictB || !pictG || !pictX || !pictY)
        return { plot->objectName() + QStringLiteral(": no plot pictures") };
    if (picture.size() != pictB->size())
        faults << plot->objectName()
                + QStringLiteral(": picture %1 x %2, the plot %3 x %4")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(pictB->width())
                      .arg(pictB->height());

    // Every free text with its rectangle in the picture.
    std::vector<std::pair<QString, QRect>> texts;
    const auto shown = [&](const QLabel* label) {
        return label && !label->isHidden() && label->isVisibleTo(plot) && !label->text().isEmpty();
    };
    const auto mapped
        = [&](const QWidget* w) { return QRect(w->mapTo(pictB, QPoint(0, 0)), w->size()); };
    auto* caption = pictB->findChild<QLabel*>(QStringLiteral("L_caption"));
    if (shown(caption))
        texts.emplace_back(PathOf(caption, plot), mapped(caption));
    auto* titleX = pictX->findChild<QLabel*>(QStringLiteral("L_TitleX"));
    if (shown(titleX)) {
        const QString name = PathOf(titleX, plot);
        texts.emplace_back(name, mapped(titleX));
        const QString grey = GreyInkFault(name, titleX, picture, mapped(titleX));
        if (!grey.isEmpty())
            faults << grey;
    }
    // The Y title is painted turned into the Y axis picture, in a column as wide as a line of it.
    auto* titleY = plot->findChild<QLabel*>(QStringLiteral("L_TitleY"));
    if (titleY && !titleY->text().isEmpty()) {
        const QRect column(pictY->x() + titleY->x(), pictY->y(),
            QFontMetrics(titleY->font()).height(), pictY->height());
        const QRect ink = InkBounds(picture, column);
        if (!ink.isEmpty()) {
            const QString name = PathOf(titleY, plot);
            texts.emplace_back(name, ink);
            const QString grey = GreyInkFault(name, titleY, picture, ink);
            if (!grey.isEmpty())
                faults << grey;
        }
    }
    for (QLabel* label : pictG->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->objectName().startsWith(QLatin1String("L_text("))
            && label->objectName() != QLatin1String("L_text(0)") && shown(label))
            texts.emplace_back(PathOf(label, plot), mapped(label));

    const QRect area(QPoint(0, 0), pictB->size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!area.contains(texts[i].second))
            faults << texts[i].first
                    + QStringLiteral(": %1 leaves the picture %2")
                          .arg(PlotRectText(texts[i].second), PlotRectText(area));
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].second.intersects(texts[j].second))
                faults << texts[i].first
                        + QStringLiteral(": %1 overlaps %2 %3")
                              .arg(PlotRectText(texts[i].second), texts[j].first,
                                  PlotRectText(texts[j].second));
    }
    return faults;
}

namespace {

bool IsAxisPicture(const QWidget* w)
{
    const QString name = w->objectName();
    for (const char* stem : { "PictX0", "PictX", "PictY0", "PictY" }) {
        const QLatin1String s(stem);
        if (name == s || (name.startsWith(s + QLatin1Char('(')) && name.endsWith(QLatin1Char(')'))))
            return true;
    }
    return false;
}

QString PlotRectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3 x %4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

// A rectangle inside another, a hundredth of a pixel spared for the arithmetic of placing.
bool Inside(const QRectF& inner, const QRectF& outer)
{
    constexpr double e = 0.01;
    return inner.left() >= outer.left() - e && inner.top() >= outer.top() - e
        && inner.right() <= outer.right() + e && inner.bottom() <= outer.bottom() + e;
}

} // namespace

QStringList AxisLabelFaults(
    const QWidget* plot, const platform::ScopedPrintWatch& watch, QStringList* labels)
{
    QStringList faults;
    QStringList looked;
    std::vector<std::pair<QString, QRectF>> placed; // in the plot window's pixels
    for (const platform::ScopedPrintWatch::Printed& p : watch.Texts()) {
        const QWidget* picture = nullptr;
        for (QWidget* w : plot->findChildren<QWidget*>())
            if (w == p.Picture)
                picture = w;
        if (!picture || !IsAxisPicture(picture) || !picture->isVisibleTo(plot))
            continue;
        looked << p.Text;
        const QString name = PathOf(picture, plot) + QStringLiteral(" \"%1\"").arg(p.Text);
        // Across, the text's whole advance (a sign's room included); up and down, its glyphs,
        // which a label set on its tick may take into the font's descent.
        const QRectF text(
            QPointF(p.Rect.left(), p.Ink.top()), QPointF(p.Rect.right(), p.Ink.bottom()));
        const QRectF own(QPointF(0, 0), QSizeF(picture->size()));
        if (!Inside(text, own))
            faults << name
                    + QStringLiteral(": %1 leaves its picture %2")
                          .arg(PlotRectText(text), PlotRectText(own));
        const QRectF onPlot = text.translated(QPointF(picture->mapTo(plot, QPoint(0, 0))));
        // Neighbours may touch, not cover one another (a hundredth of a pixel spared).
        for (const auto& [other, at] : placed) {
            const QRectF both = onPlot.intersected(at);
            if (both.width() > 0.01 && both.height() > 0.01)
                faults << name
                        + QStringLiteral(": %1 runs into %2 %3")
                              .arg(PlotRectText(onPlot), other, PlotRectText(at));
        }
        placed.emplace_back(name, onPlot);
        // Whatever holds the picture, up to the window (a window of the document area: its
        // frame's inside), cuts what lies beyond it.
        for (const QWidget* w = picture->parentWidget(); w; w = w->parentWidget()) {
            const auto* frame = qobject_cast<const QMdiSubWindow*>(w);
            const QRect area = frame ? frame->contentsRect() : w->rect();
            const QRectF there = text.translated(QPointF(picture->mapTo(w, QPoint(0, 0))));
            if (!Inside(there, QRectF(area)))
                faults << name
                        + QStringLiteral(": %1 leaves %2 %3")
                              .arg(PlotRectText(there), w->objectName(), PlotRectText(area));
            if (w->isWindow() || frame)
                break;
        }
    }
    if (labels)
        *labels = looked;
    return faults;
}

} // namespace quelmora::testing
