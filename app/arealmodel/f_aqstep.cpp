/*
 * Edits the rate steps of a well as a table of end times and rates, with a bar plot beside it.
 * Form_Load fills the table from what the wells dialog holds for the chosen well, and from then on
 * the cell texts are the working state: Rows hands them to the plot and to OK, so nothing typed is
 * stored before OK. OK commits one content for the chosen well and the other selected wells, then
 * reports it to the wells dialog. Loading a file replaces only the table. The plot is recomputed
 * on a cell change, on loss of focus and after a load.
 */
#include "f_aqstep.h"

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_awell.h"
#include "app/arealmodel/rateplot.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/clamps.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/fixedcells.h"
#include "app/dialogs/gridediting.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/labelroom.h"
#include "app/platform/labelstride.h"
#include "app/platform/picturebox.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool English() { return platform::AppSession().IsEnglish; }

QString Tr(const char* e, const char* r) { return QString::fromUtf8(English() ? e : r); }

// The value is narrowed to single precision before it becomes text, so the further digits of a
// double don't reach the table or what OK makes from it.
QString CellText(double v) { return Q(CommaToDot(text::GeneralNumberText(static_cast<float>(v)))); }

// Twips of the stored layout to pixels.
int Px(int twips) { return twips / 15; }

} // namespace

// Returns null without a wells dialog. Otherwise the dialog deletes itself on close, so a caller
// must not keep the returned pointer past that. Form_Load runs before show because fitting the
// columns can still widen the window.
F_aQstep* F_aQstep::Show(F_awell* wells)
{
    if (!wells)
        return nullptr;
    auto* dialog = new F_aQstep(wells, wells);
    // The wells dialog stays usable beside it.
    KeepAboveTheDialog(dialog);
    dialog->Form_Load();
    dialog->show();
    return dialog;
}

// The folder is copied here, so OK can still write this well's file when m_wells no longer gives a
// dialog. The controls are found later by their object names, which therefore have to match the
// names used in the other methods.
F_aQstep::F_aQstep(F_awell* wells, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_wells(wells)
    , m_folder(wells->ModelFolder())
{
    setObjectName(QStringLiteral("F_aQstep"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(10095), Px(4230) - 30);
    // Row 0 holds the column titles as ordinary cells, since both real headers are hidden. That
    // leaves ten data rows, and a grid row's index is also the number of its step.
    m_grid = new QTableWidget(11, 3, this);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->setGeometry(Px(120), Px(120), Px(3495), Px(3495));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    KeepFixedCellsInView(m_grid);
    auto* frame = new platform::PictureBox(this);
    frame->setObjectName(QStringLiteral("PictB"));
    frame->setGeometry(Px(3720), Px(120), Px(6252), Px(3495));
    struct Part
    {
        const char* name;
        int left, top, width, height;
    };
    // Places in twips inside PictB. PictG is the plot; its neighbours share its edges, so a tick
    // drawn in PictX or PictY at the plot's own pixel lines up with it: PictY has PictG's top and
    // height, PictX its left and width.
    const Part parts[] = { { "PictG", 1080, 240, 5052, 2760 }, { "PictX", 1080, 3000, 5052, 300 },
        { "PictX0", 0, 3000, 1092, 300 }, { "PictY", 0, 240, 1092, 2760 },
        { "PictY0", 0, 0, 1092, 240 } };
    for (const Part& p : parts) {
        auto* box = new platform::PictureBox(frame);
        box->setObjectName(QLatin1String(p.name));
        box->setGeometry(Px(p.left), Px(p.top), Px(p.width), Px(p.height));
    }
    // Object name, English caption, Russian caption and the left edge in twips, kept as text so
    // one array holds all four: "1440" becomes pixel 96.
    const char* buttons[][4] = { { "C_newrow", "New row", "Добавить ряд", "120" },
        { "C_load", "Load...", "Загрузить...", "1440" }, { "C_File", "File...", "Файл...", "2760" },
        { "C_OK", "OK", "OK", "6120" }, { "C_cncl", "Cancel", "Отмена", "7440" },
        { "C_help", "Help...", "Справка...", "8760" } };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(Tr(b[1], b[2]), this);
        button->setObjectName(QLatin1String(b[0]));
        button->setGeometry(Px(std::stoi(b[3])), Px(3720), Px(1212), Px(372));
        button->setAutoDefault(false);
    }
    auto button = [this](const char* n) { return findChild<QPushButton*>(QLatin1String(n)); };
    SetDefaultButtons(this, button("C_OK"), button("C_cncl"));
    connect(button("C_OK"), &QPushButton::clicked, this, [this] { C_OK_Click(); });
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_aQstep::C_cncl_Click);
    connect(button("C_help"), &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3224); });
    connect(button("C_newrow"), &QPushButton::clicked, this, &F_aQstep::C_newrow_Click);
    connect(button("C_load"), &QPushButton::clicked, this, &F_aQstep::C_load_Click);
    connect(button("C_File"), &QPushButton::clicked, this, &F_aQstep::C_File_Click);
    // Never shown. It lends GridMouse a line edit for the unit popups, which work on such a field
    // and not on a table cell.
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("T_time"));
    m_time->setVisible(false);
    new GridCellTyping(m_grid);
    // Moving to another cell redraws the plot, so a value just typed shows up once its cell is
    // left. The itemChanged connection only refits the columns.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { RedrawRatePlot(); });
    // A cell typed into keeps its whole text in view; rows set together are fitted once.
    connect(m_grid, &QTableWidget::itemChanged, this, [this] { FitColumns(); });
    // Two filters are needed: focus events arrive at the table itself, mouse presses at its
    // viewport.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    setWindowTitle(Tr("Variable rate: Q - t", "Переменный расход: Q - t"));
}

// Finds a picture by the object name the constructor gave it. A name that is not among those
// yields null, and the callers use the result unchecked.
platform::PictureBox* F_aQstep::Picture(const char* name) const
{
    return findChild<platform::PictureBox*>(QLatin1String(name));
}

void F_aQstep::Form_Load()
{
    const QString heads[]
        = { Tr("No", "№"), Tr("Time, day", "Время, сут"), Tr("Rate, m^3/day", "Расход, м^3/сут") };
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(heads[c]);
        item->setFlags(Qt::NoItemFlags);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_grid->setItem(0, c, item);
    }
    FitColumns();
    // The well: the list's current well when it is selected or nothing is, else the first
    // selected one.
    QListWidget* list = m_wells->PumpList();
    const int current = list->currentRow();
    const auto selected = list->selectedItems();
    int index = current;
    // With row 4 current but not selected and rows 2 and 6 selected, the loop starts from the row
    // count and ends at 2, which is well 3. The order of selectedItems doesn't matter.
    if (!selected.isEmpty() && !(current >= 0 && list->item(current)->isSelected())) {
        index = list->count();
        for (const QListWidgetItem* item : selected)
            index = std::min(index, list->row(item));
    }
    // List rows count from 0, wells from 1. A list without a current row gives -1, which is raised
    // to 0 and so becomes well 1.
    m_well = std::max(index, 0) + 1;
    m_path = platform::ResolveFile(m_folder, amodel::RateFileName(m_well));
    if (const auto content = m_wells->RateContent(m_well)) {
        SetRows(amodel::ReadRateFile(*content));
    } else {
        // Without stored content the first row starts as one step up to the last model time at the
        // rate typed in the wells dialog.
        m_grid->setItem(1, 1,
            new QTableWidgetItem(
                CellText(text::TypedNumber(m_wells->LastModelTime().toStdString()))));
        m_grid->setItem(1, 2,
            new QTableWidgetItem(CellText(text::TypedNumber(m_wells->RateText().toStdString()))));
    }
    // SetRows has numbered its rows already; this call serves the branch that filled only row 1.
    RenumberRows();
    RedrawRatePlot();
    // In this state the rates can only be looked at: the table and each button that changes or
    // stores rows are disabled, while Cancel and Help keep working.
    if (m_wells->Model() && m_wells->Model()->L_buffer == QLatin1String("Mesh")) {
        m_grid->setEnabled(false);
        for (const char* name : { "C_newrow", "C_load", "C_File", "C_OK" })
            findChild<QPushButton*>(QLatin1String(name))->setEnabled(false);
    }
}

void F_aQstep::FitColumns()
{
    // The columns stand 0.4 : 1.4 : 1.4 to one another and together fill the table beside its
    // vertical scroll bar. Where their titles need more, the table grows by what they need, and
    // the window with it, so that all three show whole as the dialog opens.
    const int around = 2 * m_grid->frameWidth()
        + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    const int inside = m_grid->width() - around;
    // 3.2 is the sum 0.4 + 1.4 + 1.4. With 320 pixels inside, the columns get 40, 140 and 140.
    // Rounding down can leave a pixel or two free but never exceeds the room.
    const double design = inside / 3.2;
    m_grid->setColumnWidth(0, static_cast<int>(0.4 * design));
    m_grid->setColumnWidth(1, static_cast<int>(1.4 * design));
    m_grid->setColumnWidth(2, m_grid->columnWidth(1));
    WidenColumnsToTexts(m_grid);
    int columns = 0;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        columns += m_grid->columnWidth(c);
    // What the widened columns need beyond the present room. Nothing here shrinks the table again,
    // so a later call starts from the wider one and the window can only grow.
    const int grow = columns - inside;
    if (grow <= 0)
        return;
    // The edge is taken before the resize and separates what stands beside the table from what
    // stands under it. At first it is pixel 240: PictB at 248 and OK at 408 move by the growth,
    // while "File..." at 184 stays in place.
    const int right = m_grid->geometry().right();
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->x() > right)
            w->move(w->x() + grow, w->y());
    m_grid->resize(m_grid->width() + grow, m_grid->height());
    setFixedSize(width() + grow, height());
}

// Puts a fresh, uneditable number into column 0 of each data row. The table owns its items, so
// setItem deletes the one it replaces.
void F_aQstep::RenumberRows()
{
    for (int r = 1; r < m_grid->rowCount(); ++r) {
        auto* item = new QTableWidgetItem(QString::number(r));
        item->setFlags(Qt::NoItemFlags);
        m_grid->setItem(r, 0, item);
    }
}

// Replaces all data rows; an empty list leaves just the title row. The plot is not redrawn here,
// so callers do that afterwards.
void F_aQstep::SetRows(const std::vector<amodel::RateStep>& steps)
{
    {
        // Blocks the table's own signals until the brace closes, which also holds back
        // currentCellChanged: shrinking the table can't redraw the plot from half-filled rows.
        const QSignalBlocker oneFit(m_grid);
        m_grid->setRowCount(static_cast<int>(steps.size()) + 1);
        for (size_t k = 0; k < steps.size(); ++k) {
            const int r = static_cast<int>(k) + 1;
            m_grid->setItem(r, 1, new QTableWidgetItem(CellText(steps[k].End)));
            m_grid->setItem(r, 2, new QTableWidgetItem(CellText(steps[k].Rate)));
        }
        RenumberRows();
    }
    FitColumns();
}

// Returns the raw texts of columns 1 and 2, entry k coming from grid row k + 1. A cell that never
// got an item counts as empty text, so blank rows stay in the result and keep their position.
std::vector<std::pair<std::string, std::string>> F_aQstep::Rows() const
{
    std::vector<std::pair<std::string, std::string>> rows;
    auto cell = [this](int r, int c) {
        const QTableWidgetItem* item = m_grid->item(r, c);
        return item ? item->text().toStdString() : std::string();
    };
    for (int r = 1; r < m_grid->rowCount(); ++r)
        rows.emplace_back(cell(r, 1), cell(r, 2));
    return rows;
}

// Measures the labels first, then settles the picture sizes, then draws. The order matters because
// the tick positions and bars are in pixels of the plot's size.
void F_aQstep::RedrawRatePlot()
{
    platform::PictureBox* g = Picture("PictG");
    platform::PictureBox* x = Picture("PictX");
    platform::PictureBox* x0 = Picture("PictX0");
    platform::PictureBox* y = Picture("PictY");
    platform::PictureBox* y0 = Picture("PictY0");
    // The rate labels and the first time's label stand left of the plot, which gives way to the
    // widest of them.
    amodel::RatePlot plot = amodel::ComputeRatePlot(Rows(), g->width(), g->height());
    platform::LabelRoomNeed need;
    for (const std::string& label : plot.RateLabels)
        need.YLabels.push_back(y->TextWidth(Q(label)));
    if (!plot.TimeLabels.empty())
        need.CornerLabels.push_back(x0->TextWidth(Q(plot.TimeLabels.front())));
    // When the room for labels changed, PictG has a new size and the first plot's pixels no longer
    // fit it, so the plot is computed again.
    if (platform::KeepLabelRoom(platform::LabelRoom(Px(1092), need), y, y0, x0, g, x))
        plot = amodel::ComputeRatePlot(Rows(), g->width(), g->height());
    for (platform::PictureBox* p : { g, x, x0, y, y0 }) {
        p->Cls();
        p->SetDrawWidth(1);
    }
    const quick::SmallPlotFrame& f = plot.Frame;
    // Time labels end at their ticks (the first where the plot begins) and keep a blank between
    // them: where they would not, only every second (third, ...) from both ends keeps its label.
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i < plot.TimeTicks.size(); ++i) {
        const QString label = Q(plot.TimeLabels[i]);
        // Spans are in PictX's pixels. The first label stands in PictX0 and ends at the shared
        // edge, so a 20 pixel wide one spans -20 to 0 and is compared with its neighbours on one
        // scale.
        const double right = i == 0 ? 0.0 : f.XToPixel(plot.TimeTicks[i]);
        spans.emplace_back(right - (i == 0 ? x0 : x)->TextWidth(label), right);
    }
    const std::vector<bool> kept = platform::KeptLabels(spans, x->TextWidth(QStringLiteral(" ")));
    for (size_t i = 0; i < plot.TimeTicks.size(); ++i) {
        const double px = f.XToPixel(plot.TimeTicks[i]);
        // The tick is drawn before the test, so a time whose label is left out still keeps its
        // mark.
        x->Line(px, 0, px, x->height() / 6.0);
        if (!kept[i])
            continue;
        const QString label = Q(plot.TimeLabels[i]);
        platform::PictureBox* into = i == 0 ? x0 : x;
        into->SetCurrentX(i == 0 ? x0->width() - x0->TextWidth(label) : px - x->TextWidth(label));
        into->SetCurrentY(1);
        into->Print(label, false);
    }
    g->Line(f.XToPixel(f.XMin), f.YToPixel(f.YMin), f.XToPixel(f.XMin), f.YToPixel(f.YMax));
    g->Line(f.XToPixel(f.XMax), f.YToPixel(f.YMin), f.XToPixel(f.XMax), f.YToPixel(f.YMax));
    for (size_t i = 0; i < plot.RateTicks.size(); ++i) {
        const double py = f.YToPixel(plot.RateTicks[i]);
        y->Line(0.95 * y->width(), py, y->width(), py);
        const QString label = Q(plot.RateLabels[i]);
        // The highest rate lies at the top edge of PictY, where its label would be cut off, so it
        // goes to the bottom of PictY0 above. With a height of 16 and 14 pixel text it starts at
        // 16 - 13.3 = 2.7.
        const bool top = i + 1 == plot.RateTicks.size();
        platform::PictureBox* into = top ? y0 : y;
        into->SetCurrentY((top ? y0->height() : py) - 0.95 * into->TextHeight(label));
        into->SetCurrentX(into->width() - into->TextWidth(label) - 0.04 * y->width());
        into->Print(label, false);
    }
    g->Line(f.XToPixel(f.XMin), f.YToPixel(f.YMin), f.XToPixel(f.XMax), f.YToPixel(f.YMin));
    g->Line(f.XToPixel(f.XMin), f.YToPixel(f.YMax), f.XToPixel(f.XMax), f.YToPixel(f.YMax));
    g->SetDrawWidth(2);
    for (const amodel::RateBar& b : plot.Bars) {
        g->FilledBox(b.Left, b.Base, b.Right, b.Top, QColor(0, 0, 255));
        g->Box(b.Left, b.Base, b.Right, b.Top);
    }
    if (plot.ZeroLine)
        g->Line(f.XToPixel(f.XMin), f.YToPixel(0), f.XToPixel(f.XMax), f.YToPixel(0),
            QColor(255, 0, 0));
    // Drawn a second time, now two pixels wide, because the bars painted since then can cover the
    // lower edge.
    g->Line(f.XToPixel(f.XMin), f.YToPixel(f.YMin), f.XToPixel(f.XMax), f.YToPixel(f.YMin));
    g->SetDrawWidth(1);
    for (platform::PictureBox* p : { g, x, x0, y, y0 })
        p->update();
}

// Returns true once the files are committed and the dialog is closing. On a file error it shows
// the message and returns false, leaving the dialog open with its rows.
bool F_aQstep::C_OK_Click()
{
    // When no step comes out of the table, the change carries no content at all, which is distinct
    // from carrying an empty text.
    const auto steps = amodel::LeadingCompleteSteps(Rows());
    const std::optional<std::string> content
        = steps.empty() ? std::nullopt : std::optional<std::string>(amodel::RateFileText(steps));
    // This dialog's well comes first whether or not it is selected, and the test on j + 1 keeps it
    // from being listed twice: well 3 with wells 3 and 5 selected gives 3, 5.
    std::vector<int> wells { m_well };
    if (m_wells) {
        QListWidget* list = m_wells->PumpList();
        for (int j = 0; j < list->count(); ++j)
            if (j + 1 != m_well && list->item(j)->isSelected())
                wells.push_back(j + 1);
    }
    std::vector<amodel::FileChange> changes;
    for (int k : wells)
        changes.push_back({ amodel::RateFileName(k), content });
    try {
        // All wells go into one commit call instead of one call each, so a single error path
        // covers them.
        amodel::CommitModelFiles(m_folder, changes);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error);
        return false;
    }
    // Told only after the commit succeeded, so the wells dialog doesn't take over content whose
    // writing failed.
    if (m_wells)
        for (int k : wells)
            m_wells->RateFileWritten(k, content);
    // Closing only schedules the deletion, so the return below still runs in a live object.
    C_cncl_Click();
    return true;
}

void F_aQstep::C_cncl_Click() { close(); }

void F_aQstep::C_newrow_Click()
{
    // The old row count is both the index and the number of the new row: 11 rows, titles included,
    // give a row 11. Its time and rate cells have no items until something is entered.
    const int r = m_grid->rowCount();
    m_grid->setRowCount(r + 1);
    auto* item = new QTableWidgetItem(QString::number(r));
    item->setFlags(Qt::NoItemFlags);
    m_grid->setItem(r, 0, item);
}

void F_aQstep::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load file", "Загрузить файл" };
    request.Filter = { "*.amr|*.amr", "*.amr|*.amr" };
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    try {
        // Reading finishes before SetRows starts, so a file error leaves the table as it was. The
        // loaded rows stay in the table until OK stores them.
        SetRows(amodel::ReadRateFile(text::ReadTextFile(chosen->Path)));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error);
        return;
    }
    RedrawRatePlot();
}

void F_aQstep::C_File_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load file with variable rate", "Загрузить файл с переменным расходом" };
    request.Filter
        = { "ASCII files (*.dat, *.txt)|*.dat; *.txt", "ASCII файлы (*.dat, *.txt)|*.dat; *.txt" };
    const auto chosen = platform::Services().FileDialogs->Open(this, request, English());
    if (!chosen || chosen->Path.empty())
        return;
    std::vector<amodel::RateStep> pairs;
    try {
        pairs = amodel::ReadAsciiRatePairs(text::ReadTextFile(chosen->Path));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error);
        return;
    }
    // A file that yields no pairs leaves the present rows alone, whereas C_load_Click passes on
    // whatever it read, even an empty list.
    if (pairs.empty())
        return;
    SetRows(pairs);
    RedrawRatePlot();
}

// Shift and a press lets the unit popup change the cell; Ctrl and a press only hands the popup the
// cell's number. Titles, step numbers and the space outside the cells are ignored.
void F_aQstep::GridMouse(QMouseEvent* event)
{
    const QModelIndex index = m_grid->indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() < 1 || index.column() < 1)
        return;
    QTableWidgetItem* item = m_grid->item(index.row(), index.column());
    if (!item) {
        item = new QTableWidgetItem();
        m_grid->setItem(index.row(), index.column(), item);
    }
    // Other modifiers are masked out, and the comparisons below are exact, so Shift and Ctrl held
    // together do nothing.
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const bool time = index.column() == 1;
    if (mods == Qt::ShiftModifier) {
        m_time->setText(item->text());
        if (time)
            TimeUnitsPopupText(m_time);
        else
            RateUnitsPopupText(m_time);
        // Takes back whatever the popup left in the hidden field. The change of text then refits
        // the columns through itemChanged.
        item->setText(m_time->text());
    } else if (mods == Qt::ControlModifier) {
        const double v = text::TypedNumber(item->text().toStdString());
        if (time)
            TimeUnitsPopup(v);
        else
            RateUnitsPopup(v);
    }
}

bool F_aQstep::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled grid (rates shown over grid results) still sees the presses here: its unit
    // popups would change its cells.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress
        && m_grid->isEnabled())
        GridMouse(static_cast<QMouseEvent*>(event));
    // Leaving the table doesn't change its current cell, so the redraw on a cell change would miss
    // the last value typed.
    if (watched == m_grid && event->type() == QEvent::FocusOut)
        RedrawRatePlot();
    // The event is always passed on, so a press that opened a popup still reaches the table for
    // its usual handling.
    return false;
}

} // namespace quelmora
