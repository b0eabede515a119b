#include "fixedcells.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace quelmora {

namespace {

// The views laid over a grid's edges: one for the fixed rows (it scrolls across with the grid), one
// for the fixed columns (it scrolls down with it) and one for their corner (it never scrolls). Each
// shows the grid's own cells at the grid's own sizes, so what the user sees there is the grid.
class FixedCells final : public QObject
{
public:
    explicit FixedCells(QTableView* grid)
        : QObject(grid)
        , m_grid(grid)
        , m_viewport(grid->viewport())
    {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
        for (QObject* child : grid->viewport()->children())
            child->installEventFilter(this);
        for (QScrollBar* bar : { grid->horizontalScrollBar(), grid->verticalScrollBar() }) {
            connect(bar, &QScrollBar::valueChanged, this, &FixedCells::FollowScrolling);
            connect(bar, &QScrollBar::rangeChanged, this, &FixedCells::FollowScrolling);
        }
        connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { SizeColumn(column); });
        connect(grid->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row) { SizeRow(row); });
        for (QHeaderView* header : { grid->horizontalHeader(), grid->verticalHeader() })
            connect(header, &QHeaderView::sectionCountChanged, this, &FixedCells::CopySoon);
    }

    void SetCounts(int rows, int columns)
    {
        m_rows = std::max(rows, 0);
        m_columns = std::max(columns, 0);
        SetView(m_across, m_rows > 0, "FixedRows");
        SetView(m_down, m_columns > 0, "FixedColumns");
        SetView(m_corner, m_rows > 0 && m_columns > 0, "FixedCorner");
        Attach();
        CopySizes();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (IsPointerEvent(event->type())) {
            for (QTableView* view : Views())
                if (watched == view->viewport())
                    return Forward(view, event);
            return false;
        }
        if (watched == m_grid || watched == m_viewport) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::Show:
            case QEvent::LayoutDirectionChange:
                Place();
                break;
            case QEvent::FontChange:
            case QEvent::StyleChange:
                CopySoon();
                break;
            case QEvent::Paint:
                // A grid given another model (or selection) shows it in its fixed cells too.
                if (m_grid->model() != m_model || m_grid->selectionModel() != m_selection)
                    CopySoon();
                break;
            case QEvent::ChildAdded:
                if (watched == m_viewport)
                    if (auto* editor
                        = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                        editor->installEventFilter(this);
                break;
            default:
                break;
            }
            return false;
        }
        // A cell editor of the grid (its own, or one its window lays over a cell).
        if (auto* editor = qobject_cast<QWidget*>(watched);
            editor && m_viewport && editor->parentWidget() == m_viewport) {
            switch (event->type()) {
            case QEvent::Show:
                ShowEditedCell();
                [[fallthrough]];
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
                PlaceSoon();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    static bool IsPointerEvent(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::QueryWhatsThis:
            return true;
        default:
            return false;
        }
    }

    std::vector<QTableView*> Views() const
    {
        std::vector<QTableView*> views;
        for (QTableView* view : { m_across.data(), m_down.data(), m_corner.data() })
            if (view)
                views.push_back(view);
        return views;
    }

    void SetView(QPointer<QTableView>& view, bool wanted, const char* name)
    {
        if (!wanted) {
            delete view.data();
            return;
        }
        if (view)
            return;
        view = new QTableView(m_grid);
        view->setObjectName(QLatin1String(name));
        // Only a picture of the grid's cells: the keys stay with the grid, the mouse goes on to it.
        view->setFocusPolicy(Qt::NoFocus);
        view->setFrameShape(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->horizontalHeader()->hide();
        view->verticalHeader()->hide();
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setAutoScroll(false);
        view->setTabKeyNavigation(false);
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
        for (QScrollBar* bar : { view->horizontalScrollBar(), view->verticalScrollBar() })
            connect(bar, &QScrollBar::rangeChanged, this, &FixedCells::FollowScrolling);
        view->hide();
    }

    // The grid's model, selection and look in the views.
    void Attach()
    {
        m_model = m_grid->model();
        if (m_selection != m_grid->selectionModel()) {
            if (m_selection)
                disconnect(m_selection, nullptr, this, nullptr);
            m_selection = m_grid->selectionModel();
            // After the grid has scrolled to its new current cell.
            if (m_selection)
                connect(m_selection, &QItemSelectionModel::currentChanged, this,
                    &FixedCells::RevealCurrent);
        }
        if (m_watched != m_model) {
            if (m_watched)
                disconnect(m_watched, nullptr, this, nullptr);
            m_watched = m_model;
            if (m_model) {
                connect(m_model, &QAbstractItemModel::modelReset, this, &FixedCells::CopySoon);
                connect(m_model, &QAbstractItemModel::layoutChanged, this, &FixedCells::CopySoon);
                connect(m_model, &QAbstractItemModel::rowsInserted, this, &FixedCells::CopySoon);
                connect(m_model, &QAbstractItemModel::rowsRemoved, this, &FixedCells::CopySoon);
                connect(m_model, &QAbstractItemModel::columnsInserted, this, &FixedCells::CopySoon);
                connect(m_model, &QAbstractItemModel::columnsRemoved, this, &FixedCells::CopySoon);
                // A value typed into the current cell is shown whole beside the fixed cells.
                connect(m_model, &QAbstractItemModel::dataChanged, this,
                    [this](
                        const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                        if (from == to && from == m_grid->currentIndex()
                            && (roles.isEmpty() || roles.contains(Qt::DisplayRole)
                                || roles.contains(Qt::EditRole)))
                            RevealCurrent(from);
                    });
            }
        }
        for (QTableView* view : Views()) {
            if (view->model() != m_model)
                view->setModel(m_model);
            if (m_selection && view->selectionModel() != m_selection)
                view->setSelectionModel(m_selection);
            view->setShowGrid(m_grid->showGrid());
            view->setGridStyle(m_grid->gridStyle());
            view->setWordWrap(m_grid->wordWrap());
            view->setTextElideMode(m_grid->textElideMode());
            view->setAlternatingRowColors(m_grid->alternatingRowColors());
            view->setSelectionBehavior(m_grid->selectionBehavior());
            view->setSelectionMode(m_grid->selectionMode());
            view->setIconSize(m_grid->iconSize());
            // The same scrolling steps over the same sizes give the same scroll ranges.
            view->setHorizontalScrollMode(m_grid->horizontalScrollMode());
            view->setVerticalScrollMode(m_grid->verticalScrollMode());
        }
    }

    static void CopySections(const QHeaderView* from, QHeaderView* to, int count)
    {
        to->setMinimumSectionSize(from->minimumSectionSize());
        to->setDefaultSectionSize(from->defaultSectionSize());
        for (int i = 0; i < count; ++i)
            CopySection(from, to, i);
    }

    static void CopySection(const QHeaderView* from, QHeaderView* to, int i)
    {
        if (i >= to->count())
            return;
        const bool hidden = from->isSectionHidden(i);
        if (to->isSectionHidden(i) != hidden)
            to->setSectionHidden(i, hidden);
        if (!hidden && to->sectionSize(i) != from->sectionSize(i))
            to->resizeSection(i, from->sectionSize(i));
    }

    // The views with the grid's column widths and row heights: the view of the fixed rows with
    // every column, that of the fixed columns with every row, as they scroll with the grid.
    void CopySizes()
    {
        m_copyQueued = false;
        Attach();
        if (m_model) {
            const QHeaderView* across = m_grid->horizontalHeader();
            const QHeaderView* down = m_grid->verticalHeader();
            const int columns = across->count();
            const int rows = down->count();
            if (m_across) {
                CopySections(across, m_across->horizontalHeader(), columns);
                CopySections(down, m_across->verticalHeader(), std::min(m_rows, rows));
            }
            if (m_down) {
                CopySections(across, m_down->horizontalHeader(), std::min(m_columns, columns));
                CopySections(down, m_down->verticalHeader(), rows);
            }
            if (m_corner) {
                CopySections(across, m_corner->horizontalHeader(), std::min(m_columns, columns));
                CopySections(down, m_corner->verticalHeader(), std::min(m_rows, rows));
            }
        }
        Place();
    }

    void CopySoon()
    {
        if (m_copyQueued)
            return;
        m_copyQueued = true;
        QMetaObject::invokeMethod(this, &FixedCells::CopySizes, Qt::QueuedConnection);
    }

    void SizeColumn(int column)
    {
        for (QTableView* view : Views())
            if (view == m_across || column < m_columns)
                CopySection(m_grid->horizontalHeader(), view->horizontalHeader(), column);
        if (column < m_columns)
            Place();
    }

    void SizeRow(int row)
    {
        for (QTableView* view : Views())
            if (view == m_down || row < m_rows)
                CopySection(m_grid->verticalHeader(), view->verticalHeader(), row);
        if (row < m_rows)
            Place();
    }

    // The height of the fixed rows and the width of the fixed columns, in the grid's viewport.
    QSize FixedSize() const
    {
        const QHeaderView* across = m_grid->horizontalHeader();
        const QHeaderView* down = m_grid->verticalHeader();
        int width = 0;
        for (int c = 0; c < std::min(m_columns, across->count()); ++c)
            width += across->sectionSize(c);
        int height = 0;
        for (int r = 0; r < std::min(m_rows, down->count()); ++r)
            height += down->sectionSize(r);
        const QSize room = m_grid->viewport()->size();
        return { std::min(width, room.width()), std::min(height, room.height()) };
    }

    bool IsFixed(const QModelIndex& cell) const
    {
        return cell.row() < m_rows || cell.column() < m_columns;
    }

    // An editor the grid shows over a fixed cell is shown without the views over it, where the
    // cell lies unscrolled. One over any other cell leaves them in place.
    bool EditorOverFixedCells(const QSize fixed) const
    {
        const QModelIndex current = m_grid->currentIndex();
        if (current.isValid() && !IsFixed(current))
            return false;
        const QWidget* viewport = m_grid->viewport();
        const QRect rows(0, 0, viewport->width(), fixed.height());
        const QRect columns(0, 0, fixed.width(), viewport->height());
        for (const QObject* child : viewport->children())
            if (const auto* editor = qobject_cast<const QWidget*>(child); editor
                && !editor->isHidden()
                && (editor->geometry().intersects(rows) || editor->geometry().intersects(columns)))
                return true;
        return false;
    }

    // The cell an editor opens on is shown whole: a fixed cell where it lies unscrolled, any other
    // out from under the fixed cells (the editor, a child of the viewport, scrolls with it).
    void ShowEditedCell()
    {
        const QModelIndex current = m_grid->currentIndex();
        if (!current.isValid())
            return;
        if (IsFixed(current))
            m_grid->scrollTo(current);
        else
            Reveal(current);
    }

    void Place()
    {
        m_placeQueued = false;
        const QSize fixed = FixedSize();
        const bool shown = m_model && !EditorOverFixedCells(fixed);
        const QRect room = m_grid->viewport()->geometry();
        const auto place = [&](QTableView* view, QSize size) {
            if (!view)
                return;
            if (!shown || size.isEmpty()) {
                view->hide();
                return;
            }
            view->setGeometry(QRect(room.topLeft(), size));
            view->show();
            view->raise();
        };
        place(m_down, { fixed.width(), room.height() });
        place(m_across, { room.width(), fixed.height() });
        place(m_corner, fixed);
        for (QTableView* view : Views())
            view->doItemsLayout();
        FollowScrolling();
    }

    void PlaceSoon()
    {
        if (m_placeQueued)
            return;
        m_placeQueued = true;
        QMetaObject::invokeMethod(this, &FixedCells::Place, Qt::QueuedConnection);
    }

    // Each view shows its cells where the grid has them: scrolled as the grid is along its fixed
    // cells, unscrolled across them.
    void FollowScrolling()
    {
        const auto follow = [this](QTableView* view, bool across, bool down) {
            if (!view)
                return;
            Follow(view->horizontalScrollBar(), view->horizontalHeader(),
                across ? m_grid->horizontalScrollBar()->value() : 0,
                across ? m_grid->horizontalHeader()->offset() : 0);
            Follow(view->verticalScrollBar(), view->verticalHeader(),
                down ? m_grid->verticalScrollBar()->value() : 0,
                down ? m_grid->verticalHeader()->offset() : 0);
        };
        follow(m_across, true, false);
        follow(m_down, false, true);
        follow(m_corner, false, false);
    }

    static void Follow(QScrollBar* bar, QHeaderView* header, int value, int offset)
    {
        bar->setValue(value);
        // Where the view's scroll range is not yet the grid's, its cells are put in place by the
        // offset itself.
        if (header->offset() != offset) {
            header->setOffset(offset);
            if (auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget()))
                view->viewport()->update();
        }
    }

    // The current cell, moved by keys or by the program, is scrolled out from under the fixed
    // cells (the grid scrolls it only into its viewport). One made current by the mouse stays
    // where the user sees it: the grid turns its scrolling off for a press, and a double click
    // that follows must find the same cell under the pointer.
    void RevealCurrent(const QModelIndex& current)
    {
        if (m_forwarding || !m_grid->hasAutoScroll())
            return;
        Reveal(current);
    }

    void Reveal(const QModelIndex& current)
    {
        if (!current.isValid())
            return;
        const QSize fixed = FixedSize();
        const auto reveal = [&](QScrollBar* bar, bool perPixel, auto edge, int limit) {
            for (int guard = 0; guard < 100000 && bar->value() > bar->minimum(); ++guard) {
                const int start = edge(m_grid->visualRect(current));
                if (start >= limit)
                    break;
                bar->setValue(bar->value() - (perPixel ? limit - start : 1));
            }
        };
        if (current.row() >= m_rows && fixed.height() > 0)
            reveal(
                m_grid->verticalScrollBar(),
                m_grid->verticalScrollMode() == QAbstractItemView::ScrollPerPixel,
                [](const QRect& r) { return r.top(); }, fixed.height());
        if (current.column() >= m_columns && fixed.width() > 0)
            reveal(
                m_grid->horizontalScrollBar(),
                m_grid->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel,
                [](const QRect& r) { return r.left(); }, fixed.width());
    }

    // An event of the mouse over a view goes to the grid as over the cell the view shows there;
    // the grid does not scroll for it, as it does not for a click on a cell in sight.
    bool Forward(QTableView* view, QEvent* event)
    {
        const QPoint shift = view->viewport()->mapTo(m_grid, QPoint())
            - m_grid->viewport()->mapTo(m_grid, QPoint())
            + QPoint(view->horizontalHeader()->offset() - m_grid->horizontalHeader()->offset(),
                view->verticalHeader()->offset() - m_grid->verticalHeader()->offset());
        const auto map = [shift](QPointF p) { return p + QPointF(shift); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto* e = static_cast<QMouseEvent*>(event);
            QMouseEvent mapped(e->type(), map(e->position()), e->scenePosition(),
                e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                e->pointingDevice());
            mapped.setTimestamp(e->timestamp());
            return Send(event, mapped);
        }
        case QEvent::Wheel: {
            const auto* e = static_cast<QWheelEvent*>(event);
            QWheelEvent mapped(map(e->position()), e->globalPosition(), e->pixelDelta(),
                e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(),
                Qt::MouseEventNotSynthesized, e->pointingDevice());
            mapped.setTimestamp(e->timestamp());
            return Send(event, mapped);
        }
        case QEvent::ContextMenu: {
            const auto* e = static_cast<QContextMenuEvent*>(event);
            QContextMenuEvent mapped(
                e->reason(), map(e->pos()).toPoint(), e->globalPos(), e->modifiers());
            return Send(event, mapped);
        }
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::QueryWhatsThis: {
            const auto* e = static_cast<QHelpEvent*>(event);
            QHelpEvent mapped(e->type(), map(e->pos()).toPoint(), e->globalPos());
            return Send(event, mapped);
        }
        default:
            return false;
        }
    }

    bool Send(QEvent* event, QEvent& mapped)
    {
        const QPointer<QTableView> grid = m_grid;
        const QPointer<FixedCells> self = this;
        const bool autoScroll = grid->hasAutoScroll();
        grid->setAutoScroll(false);
        m_forwarding = true;
        QCoreApplication::sendEvent(grid->viewport(), &mapped);
        if (self)
            m_forwarding = false;
        if (grid)
            grid->setAutoScroll(autoScroll);
        event->setAccepted(mapped.isAccepted());
        return true;
    }

    QTableView* m_grid;
    QPointer<QWidget> m_viewport;
    int m_rows = 0;
    int m_columns = 0;
    QPointer<QTableView> m_across;
    QPointer<QTableView> m_down;
    QPointer<QTableView> m_corner;
    QPointer<QAbstractItemModel> m_model;
    QPointer<QAbstractItemModel> m_watched;
    QPointer<QItemSelectionModel> m_selection;
    bool m_copyQueued = false;
    bool m_placeQueued = false;
    bool m_forwarding = false;
};

} // namespace

void KeepFixedCellsInView(QTableView* grid, int rows, int columns)
{
    FixedCells* cells = nullptr;
    for (QObject* child : grid->children())
        if (auto* found = dynamic_cast<FixedCells*>(child))
            cells = found;
    if (!cells)
        cells = new FixedCells(grid);
    cells->SetCounts(rows, columns);
}

} // namespace quelmora
