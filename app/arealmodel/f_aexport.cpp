/*
 * Runs the window that turns the wells of a model into a test project and shows the tables of the
 * conversion. The constructor builds the controls without texts, writes the captions, lets the map
 * write its point lists and shows them. C_create_Click stores the selection in the map's lists,
 * runs the conversion in the same thread and, when a project was written, has ShowTables copy the
 * map's result into four grids. List row i stands for entry i of the map's lists, so ListsChanged
 * has to bring both into step before a selection is read. One window is open at a time, whichever
 * map it serves.
 */
#include "f_aexport.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/modeltotest.h"
#include "app/arealmodel/planeedit.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridcell.h"
#include "app/dialogs/textfit.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/testdata/session.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
bool English() { return platform::AppSession().IsEnglish; }
// The language is looked up on every call, so a text already set on a control does not follow a
// switch; SetCaptions has to write it again.
QString T(const char* en, const char* ru)
{
    return English() ? QString::fromUtf8(en) : QString::fromUtf8(ru);
}
QString Number(float v) { return Q(amodel::ShownNumber(v)); }
// The order is that of the values in a row of WellRows: heading c stands in column c + 1, above
// values[c], since column 0 holds the name.
QStringList WellTableHeadings()
{
    return { T("Boundary 1, m", "До границы 1, м"),
        T("Screen centre depth, m", "Глубина центра фильтра, м"),
        T("Boundary 2, m", "До границы 2, м"), T("Screen length, m", "Длина фильтра, м"),
        T("Radius, m", "Радиус, м") };
}

// A heading cell already there takes the text of the language of the moment.
void SetHeading(QTableWidget* g, int row, int column, const QString& text)
{
    // During the constructor's call of SetCaptions the tables hold no items yet; the test passes
    // over them, and ClearTables makes the headings afterwards.
    if (QTableWidgetItem* item = g->item(row, column))
        item->setText(text);
}

// A QPointer turns null by itself when its window is destroyed, so closing the window needs no
// code here to reset it.
QPointer<F_aexport>& OpenExport()
{
    static QPointer<F_aexport> open;
    return open;
}

QTableWidget* Grid(QWidget* parent, const char* name)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A heading on one line: its column fits it, whichever language it is in.
    g->setWordWrap(false);
    g->horizontalHeader()->setVisible(false);
    g->verticalHeader()->setVisible(false);
    g->setRowCount(1);
    g->setColumnCount(1);
    KeepFixedCellsInView(g);
    return g;
}

// The table owns its items: setItem deletes the one that stood in the cell. Row and column must
// exist already, so callers set the counts first.
void SetCell(QTableWidget* g, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Row 0 and column 0 are the headers, drawn like a fixed row and column.
    if (row == 0 || column == 0) {
        item->setBackground(g->palette().button());
        if (row == 0)
            item->setTextAlignment(Qt::AlignCenter);
    }
    g->setItem(row, column, item);
}

// The table's header row alone, its first cell `corner` and the rest `headers`.
void SetHeaderRow(QTableWidget* g, const QString& corner, const QStringList& headers)
{
    // clearContents drops the texts but keeps the row and column counts, hence the two calls after
    // it. Two headers, for instance, leave one row of three columns, the corner included.
    g->clearContents();
    g->setRowCount(1);
    g->setColumnCount(static_cast<int>(headers.size()) + 1);
    SetCell(g, 0, 0, corner);
    for (int c = 0; c < headers.size(); ++c)
        SetCell(g, 0, c + 1, headers[c]);
}

QString GridText(const QTableWidget* g)
{
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < g->rowCount(); ++r) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < g->columnCount(); ++c) {
            const QTableWidgetItem* item = g->item(r, c);
            // A cell that was never filled has no item. An empty text holds its place, so that the
            // columns after it stay aligned in the copied text.
            row.push_back(item ? item->text().toStdString() : std::string());
        }
    }
    return Q(GridRangeText(rows));
}

} // namespace

F_aexport* F_aexport::OpenFor(const F_amodel* map)
{
    F_aexport* open = OpenExport();
    // The test of map itself matters: a window whose map is gone holds a null m_map, which would
    // otherwise equal a null argument.
    return open && map && open->m_map == map ? open : nullptr;
}

F_aexport* F_aexport::Show(F_amodel* map)
{
    if (!map)
        return nullptr;
    QPointer<F_aexport>& open = OpenExport();
    // A window of another map is deleted at once rather than closed. That makes the QPointer null,
    // so the next test finds no window and builds one for this map.
    if (open && open->m_map != map)
        delete open.data();
    if (!open) {
        open = new F_aexport(map);
        SetAlwaysOnTop(open, true);
    } else {
        // A window already open keeps its choice and its tables; the lists are filled anew only if
        // the wells differ.
        open->ListsChanged();
    }
    open->show();
    open->raise();
    platform::ActivateWindow(open);
    return open;
}

F_aexport::F_aexport(F_amodel* map)
    : QWidget(nullptr, Qt::Tool)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_aexport"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The window has no parent that would delete it, so it follows the map through these two
    // signals. Closing is enough for the second, because WA_DeleteOnClose then deletes the window.
    connect(map, &QObject::destroyed, this, &QObject::deleteLater);
    connect(map, &F_amodel::Unloaded, this, &QWidget::close);
    // The order is needed: SetCaptions writes into the controls made here, FillLists shows what
    // the map has just written, and ClearTables takes its column headings from the pumping wells
    // in the filled list.
    BuildControls();
    SetCaptions();
    map->WriteWellQuelmoraProject();
    FillLists();
    ClearTables();
}

void F_aexport::SetCaptions()
{
    // Kept so that changeEvent can tell on a later activation whether the language has changed
    // since.
    m_captionsEnglish = English();
    setWindowTitle(T("Create QUELMORA project", "Создать QUELMORA проект"));
    m_pframe->setTitle(T("Pumping wells", "Откачивающие скважины"));
    m_oframe->setTitle(T("Observation points", "Точки наблюдения"));
    m_create->setText(T("Create...", "Создать..."));
    m_copy->setText(T("Copy", "Копировать"));
    m_close->setText(T("Close", "Закрыть"));
    // The indices follow the order in which BuildControls adds the pages: m_dd, m_r, m_z, m_w.
    m_tabs->setTabText(0, T("Drawdown", "Понижение"));
    m_tabs->setTabText(1, T("Distance", "Расстояние"));
    m_tabs->setTabText(2, T("Vertical offset", "Смещение по вертикали"));
    m_tabs->setTabText(3, T("Wells", "Скважины"));
    // The tables keep what they show; their headings follow the language.
    SetHeading(m_dd, 0, 0, T("Time, day", "Время, сут"));
    SetHeading(m_r, 0, 0, T("Point", "Точка"));
    SetHeading(m_z, 0, 0, T("Point", "Точка"));
    SetHeading(m_w, 0, 0, T("Well", "Скважина"));
    const QStringList headings = WellTableHeadings();
    for (int c = 0; c < headings.size(); ++c)
        SetHeading(m_w, 0, c + 1, headings[c]);
    // Widened column by column, so that the cells kept in view widen with them.
    for (QTableWidget* g : { m_dd, m_r, m_z, m_w }) {
        // QTableView declares sizeHintForColumn protected, while it is public in
        // QAbstractItemView, so the call goes through a pointer to the base. The maximum below
        // lets a column grow but not shrink.
        const QAbstractItemView* view = g;
        for (int c = 0; c < g->columnCount(); ++c)
            g->setColumnWidth(c, std::max(g->columnWidth(c), view->sizeHintForColumn(c)));
    }
}

void F_aexport::BuildControls()
{
    auto* layout = new QGridLayout(this);
    const auto list = [this](const char* name, const QString& caption) {
        auto* frame = new QGroupBox(caption, this);
        // Skips the four characters of "Lst_": "Lst_pwell" gives a frame named "Fr_pwell". A name
        // passed in has to begin with a prefix of that length.
        frame->setObjectName(QStringLiteral("Fr_") + QLatin1String(name + 4));
        auto* box = new QVBoxLayout(frame);
        auto* l = new QListWidget(frame);
        l->setObjectName(QLatin1String(name));
        l->setMinimumHeight(120);
        box->addWidget(l);
        return std::pair { frame, l };
    };
    auto [pframe, pwell] = list("Lst_pwell", {});
    auto [oframe, owell] = list("Lst_owell", {});
    m_pframe = pframe;
    m_oframe = oframe;
    m_pwell = pwell;
    m_owell = owell;
    m_pwell->setSelectionMode(QAbstractItemView::NoSelection);
    // A click chooses or leaves a point, without the Ctrl key.
    m_owell->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(pframe, 0, 0);
    layout->addWidget(oframe, 0, 1);

    auto* buttons = new QVBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* create = button("C_create", {});
    m_create = create;
    m_copy = button("C_copy", {});
    QPushButton* close = button("C_close", {});
    m_close = close;
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab"));
    m_dd = Grid(this, "MSFGrid");
    m_r = Grid(this, "MSFGrid_r");
    m_z = Grid(this, "MSFGrid_z");
    m_w = Grid(this, "MSFGrid_w");
    m_tabs = tabs;
    // Each table on a page of its own, as the tables of the other windows are.
    for (QTableWidget* g : { m_dd, m_r, m_z, m_w }) {
        auto* page = new QWidget(tabs);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        g->setParent(page);
        pageLayout->addWidget(g);
        tabs->addTab(page, {});
    }
    tabs->setMinimumSize(520, 220);
    layout->addWidget(tabs, 1, 0, 1, 3);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PrBar"));
    // A stand-by range until C_create_Click sets the real one; 0 to 0 would turn the bar into a
    // busy indicator.
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    // Shown only while a conversion runs; its row keeps its height meanwhile.
    QSizePolicy keep = m_bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_bar->setSizePolicy(keep);
    m_bar->setVisible(false);
    layout->addWidget(m_bar, 2, 0, 1, 3);

    connect(create, &QPushButton::clicked, this, &F_aexport::C_create_Click);
    connect(m_copy, &QPushButton::clicked, this, &F_aexport::C_copy_Click);
    connect(close, &QPushButton::clicked, this, &F_aexport::C_close_Click);
}

void F_aexport::FillLists()
{
    const amodel::ExportLists& lists = m_map->ExportPoints();
    m_pwell->clear();
    m_owell->clear();
    for (const std::string& name : lists.PumpWells)
        m_pwell->addItem(Q(name));
    for (size_t e = 0; e < lists.Candidates.size(); ++e) {
        m_owell->addItem(Q(lists.Candidates[e]));
        // Row e is candidate e. A candidate without an entry in Chosen is shown unselected instead
        // of being read past the end.
        m_owell->item(static_cast<int>(e))->setSelected(e < lists.Chosen.size() && lists.Chosen[e]);
    }
    // Gives the keyboard a row to start from. Without NoUpdate the list's selection mode would
    // decide, and the choice just restored could change.
    if (m_owell->count() > 0)
        m_owell->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

bool F_aexport::ListsChanged()
{
    if (!m_map)
        return false;
    // The lists are worked out afresh from the model and compared with those shown. Just the texts
    // and their order count, so an edit that changes neither leaves the user's choice alone.
    const amodel::ExportLists now = amodel::WriteWellQuelmoraProject(m_map->Model());
    const amodel::ExportLists& shown = m_map->ExportPoints();
    if (now.PumpWells == shown.PumpWells && now.Candidates == shown.Candidates)
        return false;
    // The wells were edited since the lists were filled: the points are those of the model now.
    m_map->WriteWellQuelmoraProject();
    FillLists();
    return true;
}

void F_aexport::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event also comes when the window loses activation; the second test keeps the work to the
    // moment it gains it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        ListsChanged();
        // The language was switched while the window was open: its texts, fitted anew.
        if (m_captionsEnglish != English()) {
            SetCaptions();
            FitToTexts(this);
        }
    }
}

void F_aexport::ClearTables()
{
    SetHeaderRow(m_dd, T("Time, day", "Время, сут"), {});
    QStringList pumps;
    for (int i = 0; i < m_pwell->count(); ++i)
        pumps << m_pwell->item(i)->text();
    SetHeaderRow(m_r, T("Point", "Точка"), pumps);
    SetHeaderRow(m_z, T("Point", "Точка"), pumps);
    SetHeaderRow(m_w, T("Well", "Скважина"), WellTableHeadings());
    for (QTableWidget* g : { m_dd, m_r, m_z, m_w })
        g->resizeColumnsToContents();
    // With headings alone there is nothing to copy; ShowTables enables the button again once its
    // rows are in.
    m_copy->setEnabled(false);
}

void F_aexport::C_create_Click()
{
    if (!m_map)
        return;
    // Wells edited behind the window: the new lists are shown for a fresh choice first.
    if (ListsChanged())
        return;
    // Taken by reference, because the choice has to land in the map's own lists: the conversion
    // call below is given no list.
    amodel::ExportLists& lists = m_map->ExportPoints();
    for (size_t e = 0; e < lists.Chosen.size(); ++e)
        lists.Chosen[e] = static_cast<int>(e) < m_owell->count()
            && m_owell->item(static_cast<int>(e))->isSelected();
    const Session& s = platform::AppSession();
    const bool written = m_map->CreateQuelmoraProject(
        [this, &s](int t) {
            // A hidden bar marks the first report of a run, and the range is set then. If no
            // report comes, the bar stays hidden.
            if (!m_bar->isVisible()) {
                m_bar->setRange(0, s.Test.TimeCount);
                m_bar->show();
            }
            m_bar->setValue(t);
            // The conversion holds the event loop: the bar is drawn at once or not at all.
            m_bar->repaint();
        },
        this);
    m_bar->setValue(m_bar->maximum());
    m_bar->hide();
    // When nothing was written, the tables of an earlier conversion stay as they are.
    if (written)
        ShowTables();
}

void F_aexport::ShowTables()
{
    const amodel::ConversionTables& t = m_map->ConversionResult();
    const int points = static_cast<int>(t.Names.size());
    const int times = static_cast<int>(t.Times.size());
    QStringList names;
    for (const std::string& name : t.Names)
        names << Q(name);
    // Puts the pumping wells back as column headings and cuts the tables to their header row, so
    // that no row of a longer earlier result remains.
    ClearTables();

    SetHeaderRow(m_dd, T("Time, day", "Время, сут"), names);
    m_dd->setRowCount(times + 1);
    // Drawdowns is indexed by point and then time, while the table has a row per time. With 2
    // points and 3 times it gets 4 rows and 3 columns, and Drawdowns[1][2] goes to row 3, column
    // 2.
    for (int k = 0; k < times; ++k) {
        SetCell(m_dd, k + 1, 0, Number(t.Times[static_cast<size_t>(k)]));
        for (int j = 0; j < points; ++j)
            SetCell(m_dd, k + 1, j + 1,
                Number(t.Drawdowns[static_cast<size_t>(j)][static_cast<size_t>(k)]));
    }

    for (auto [grid, values] : { std::pair { m_r, &t.Distances }, { m_z, &t.Offsets } }) {
        grid->setRowCount(points + 1);
        for (int j = 0; j < points; ++j) {
            const std::vector<float>& row = (*values)[static_cast<size_t>(j)];
            SetCell(grid, j + 1, 0, names[j]);
            // A row with more values than there are pumping wells in the list adds columns; the
            // maximum keeps the headed ones when it has fewer.
            grid->setColumnCount(std::max(grid->columnCount(), static_cast<int>(row.size()) + 1));
            for (size_t i = 0; i < row.size(); ++i)
                SetCell(grid, j + 1, static_cast<int>(i) + 1, Number(row[i]));
        }
    }

    // The pumping wells' rows, then one row per point.
    const int rows = static_cast<int>(t.WellRows.size());
    // With 5 rows and 3 points, pumps is 2: rows 0 and 1 take their names from the pumping list,
    // rows 2 to 4 take names[0] to names[2]. A pumping row beyond the end of the list gets an
    // empty name.
    const int pumps = rows - points;
    m_w->setRowCount(rows + 1);
    for (int r = 0; r < rows; ++r) {
        const QString name = r >= pumps ? names[r - pumps]
            : r < m_pwell->count()      ? m_pwell->item(r)->text()
                                        : QString();
        SetCell(m_w, r + 1, 0, name);
        const auto& values = t.WellRows[static_cast<size_t>(r)];
        for (size_t c = 0; c < values.size(); ++c)
            SetCell(m_w, r + 1, static_cast<int>(c) + 1, Number(values[c]));
    }
    for (QTableWidget* g : { m_dd, m_r, m_z, m_w })
        g->resizeColumnsToContents();
    m_copy->setEnabled(true);
}

QString F_aexport::TablesText() const
{
    QString out;
    for (const QTableWidget* g : { m_dd, m_r, m_z, m_w }) {
        // The break goes in front of a table once there is text before it, so the result does not
        // begin with an empty line.
        if (!out.isEmpty())
            out += QStringLiteral("\r\n");
        out += GridText(g);
    }
    return out;
}

void F_aexport::C_copy_Click()
{
    // Without a clipboard service the command does nothing.
    if (platform::Services().Clipboard)
        platform::Services().Clipboard->SetText(TablesText().toStdString());
}

void F_aexport::C_close_Click() { close(); }

} // namespace quelmora
