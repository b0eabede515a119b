/*
 * Browses tables of hydraulic parameters for rocks and shows a picture for those parameters that
 * have one. The position in the parameter list is the shared key: it picks the entry that supplies
 * the display texts, the code used to find table files, and the picture's name and size. A change
 * of parameter refills the list of tables, and selecting a table there reads its rows into the
 * grid. The constructor leaves both lists empty, so Load has to run before there is anything to
 * choose. The picture has a document window of its own, reused while it exists and sized anew on
 * every request.
 */
#include "f_parref.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/tools/reftables.h"
#include "core/platform/files.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quelmora::tools {

namespace {

// The window's fixed reference, followed by the sources of the values the picture draws.
QString PictureCaption(const std::string& fileName)
{
    const QString reference = QStringLiteral(
        "Bear J., Cheng A. H.-D. Modeling Groundwater Flow and Contaminant Transport. 2010");
    // The match is exact and case-sensitive; any other file name gets the longer list of sources.
    if (fileName == "k.bmp")
        return reference + QStringLiteral("; values: Freeze, Cherry 1979");
    return reference + QStringLiteral("; values: Johnson 1967, Freeze, Cherry 1979");
}

} // namespace

F_partbl::F_partbl()
{
    setObjectName(QStringLiteral("F_partbl"));
    auto* layout = new QVBoxLayout(this);
    // Without margins the window's natural size is the scroll area plus the window frame, which
    // the size calculation in C_Picture_Click builds on.
    layout->setContentsMargins(0, 0, 0, 0);
    // A picture larger than the document area scrolls inside a window that fits the area.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Scroll_picture"));
    m_picture = new QLabel;
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The scroll area takes ownership of the label and, not being set to resize its widget, leaves
    // it at the fixed size given by ShowPicture.
    m_scroll->setWidget(m_picture);
    layout->addWidget(m_scroll);
}

void F_partbl::ShowPicture(const std::string& fileName, int width, int height)
{
    const std::string folder = platform::AppSession().Folders.ResourceFolder + "parref/";
    QPixmap picture;
    const std::string path = platform::ResolveFile(folder, fileName);
    if (platform::FileExists(path))
        picture.load(QString::fromStdString(path));
    m_picture->setPixmap(picture); // a missing picture leaves the window empty
    // The size comes from the caller, not from the loaded file, so the scrolled area has the same
    // extent even when no picture was found.
    m_picture->setFixedSize(width, height);
    setWindowTitle(PictureCaption(fileName));
}

// ---------------------------------------------------------------------------------------------

F_parref::F_parref(QMdiArea* area)
    : m_area(area)
{
    setObjectName(QStringLiteral("F_parref"));
    auto* layout = new QVBoxLayout(this);
    // The reference list's longest item, both languages in one, needs every pixel of the
    // smallest screen's document area.
    const QMargins margins = layout->contentsMargins();
    // Caps the side margins at 7 pixels: a style margin of 11 becomes 7, while one of 5 stays.
    layout->setContentsMargins(
        std::min(margins.left(), 7), margins.top(), std::min(margins.right(), 7), margins.bottom());
    auto* top = new QHBoxLayout;
    m_parameters = new QComboBox(this);
    m_parameters->setObjectName(QStringLiteral("Cmb_par"));
    m_pictureButton = new QPushButton(QStringLiteral("Picture..."), this);
    m_pictureButton->setObjectName(QStringLiteral("C_Picture"));
    top->addWidget(m_parameters, 1);
    top->addWidget(m_pictureButton);
    layout->addLayout(top);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("MSFGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(m_grid, 1);
    m_tables = new QComboBox(this);
    m_tables->setObjectName(QStringLiteral("Cmb_ref"));
    layout->addWidget(m_tables);

    // The slots take no index and read it from the boxes, which lets Load call Cmb_par_Click
    // directly.
    connect(m_parameters, &QComboBox::currentIndexChanged, this, &F_parref::Cmb_par_Click);
    connect(m_tables, &QComboBox::currentIndexChanged, this, &F_parref::LoadReferenceTable);
    connect(m_pictureButton, &QPushButton::clicked, this, &F_parref::C_Picture_Click);
}

std::string F_parref::Folder() const
{
    return platform::AppSession().Folders.ResourceFolder + "parref/";
}

void F_parref::Load()
{
    {
        // Adding the first item already changes the current index. With signals blocked, the
        // tables are read once, by the explicit call below, and not while the texts are still
        // empty.
        const QSignalBlocker blocker(m_parameters);
        m_parameters->clear();
        for (int i = 0; i < static_cast<int>(ReferenceParameters().size()); ++i)
            m_parameters->addItem(QString());
        m_parameters->setCurrentIndex(0);
        // Activate only renames items that exist, so the empty ones must be added first.
        Activate();
        Cmb_par_Click();
    }
    // Placed once its lists hold their texts, which may widen it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Reached only when the form already sits in a sub-window. It then gets half the area each
        // way, for example 600 by 400 in a viewport of 1200 by 800.
        const QSize room = m_area->viewport()->size();
        sub->resize(room.width() / 2, room.height() / 2);
        CenterInMainWindow(this);
    }
}

// Rewrites the texts in the current language. Renaming items leaves the selection alone, so the
// loaded table stays; before Load the list is empty and the loop does nothing.
void F_parref::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(QString::fromUtf8(english ? "Table of hydraulic parameters"
                                             : "Табличные значения фильтрационных параметров"));
    m_pictureButton->setText(QString::fromUtf8(english ? "Scheme..." : "Схема..."));
    const auto& parameters = ReferenceParameters();
    for (int i = 0; i < m_parameters->count() && i < static_cast<int>(parameters.size()); ++i)
        m_parameters->setItemText(
            i, QString::fromUtf8(english ? parameters[i].English : parameters[i].Russian));
    m_grid->setHorizontalHeaderLabels({ QString::fromUtf8(english ? "Rock" : "Порода"),
        QString::fromUtf8(english ? "Value" : "Значение") });
}

// Gives an empty code when nothing is selected, as in a list with no items.
std::string F_parref::ParameterFileCode() const
{
    const int index = m_parameters->currentIndex();
    const auto& parameters = ReferenceParameters();
    if (index < 0 || index >= static_cast<int>(parameters.size()))
        return {};
    return parameters[static_cast<size_t>(index)].Code;
}

void F_parref::Cmb_par_Click()
{
    const int index = m_parameters->currentIndex();
    // These positions follow the order of ReferenceParameters, so reordering that list means
    // changing them too.
    m_pictureButton->setVisible(index == 0 || index == 2 || index == 5);
    FillReferenceList();
}

void F_parref::FillReferenceList()
{
    {
        const QSignalBlocker blocker(m_tables);
        m_tables->clear();
        for (const std::string& title : ReferenceTitles(Folder(), ParameterFileCode()))
            m_tables->addItem(QString::fromStdString(title));
        // The first added item became current while signals were blocked. Going back to -1 makes
        // the later setCurrentIndex(0) a real change, whose signal runs LoadReferenceTable;
        // otherwise the grid would keep the previous parameter's rows.
        m_tables->setCurrentIndex(-1);
    }
    if (m_tables->count() > 0)
        m_tables->setCurrentIndex(0);
    else
        m_grid->setRowCount(0); // a parameter without tables shows an empty table
}

void F_parref::LoadReferenceTable()
{
    // Files are numbered from 1 and the list from 0, so the third title reads file number 3.
    const int n = m_tables->currentIndex() + 1;
    const ReferenceTable table = ReadReferenceTable(
        platform::ResolveFile(Folder(), ReferenceFileName(ParameterFileCode(), n)));
    m_grid->setRowCount(static_cast<int>(table.Rows.size()));
    for (int i = 0; i < m_grid->rowCount(); ++i) {
        const auto& [rock, value] = table.Rows[static_cast<size_t>(i)];
        // The grid owns its items and deletes the one being replaced, so reloading needs no
        // cleanup.
        m_grid->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(rock)));
        auto* cell = new QTableWidgetItem(QString::fromStdString(value));
        cell->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(i, 1, cell);
    }
    if (m_grid->rowCount() > 0)
        m_grid->setCurrentCell(0, 0);
    const int width = m_grid->viewport()->width();
    // The columns take 97 % of the viewport: at 400 pixels they get 312 and 76, leaving 12 free.
    m_grid->setColumnWidth(0, static_cast<int>(std::lround(0.78 * width)));
    m_grid->setColumnWidth(1, static_cast<int>(std::lround(0.19 * width)));
    // Must follow the column widths, because the line count is derived from the width of column 0.
    FitReferenceRowHeights();
}

void F_parref::FitReferenceRowHeights()
{
    // A rock name wider than its column gets as many lines as it needs at 80 % of the width.
    const int w = m_grid->columnWidth(0);
    const int h = m_grid->verticalHeader()->defaultSectionSize();
    const QFontMetrics metrics(m_grid->font());
    for (int i = 0; i < m_grid->rowCount(); ++i) {
        const QTableWidgetItem* item = m_grid->item(i, 0);
        // A cell without an item counts as text of zero width.
        const int t = item ? metrics.horizontalAdvance(item->text()) : 0;
        const int lines = ReferenceRowLines(t, w);
        // Heights are whole multiples of the default row height: with 30 pixels, a name needing
        // two lines gets 60.
        m_grid->setRowHeight(i, lines * h);
    }
}

void F_parref::resizeEvent(QResizeEvent* event)
{
    ToolForm::resizeEvent(event);
    const int width = m_grid->viewport()->width();
    // Keeps the last column widths and row heights while the grid has no visible width.
    if (width <= 0)
        return;
    m_grid->setColumnWidth(0, static_cast<int>(std::lround(0.78 * width)));
    m_grid->setColumnWidth(1, static_cast<int>(std::lround(0.19 * width)));
    FitReferenceRowHeights();
}

void F_parref::C_Picture_Click()
{
    const int index = m_parameters->currentIndex();
    const auto& parameters = ReferenceParameters();
    if (index < 0 || index >= static_cast<int>(parameters.size()))
        return;
    const ReferenceParameter& p = parameters[static_cast<size_t>(index)];
    // Reads the first character, so an entry without a picture needs an empty string, not a null
    // pointer.
    if (!*p.Picture)
        return;
    if (!m_pictureWindow) {
        m_pictureWindow = new F_partbl;
        QMdiSubWindow* sub = m_area->addSubWindow(m_pictureWindow,
            Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                | Qt::WindowCloseButtonHint);
        // Closing destroys the sub-window together with the picture form inside it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_pictureWindow->ShowPicture(p.Picture, p.PictureWidth, p.PictureHeight);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(m_pictureWindow->parentWidget())) {
        // The size that shows the whole picture, then no more than the document area holds.
        QScrollArea* scroll = m_pictureWindow->Scroll();
        const int frame = 2 * scroll->frameWidth();
        // Holding the scroll area at picture size plus its frame on both sides makes the
        // sub-window's size hint cover the whole picture; a width of 500 with a 1-pixel frame
        // gives 502.
        scroll->setFixedSize(QSize(p.PictureWidth + frame, p.PictureHeight + frame));
        // The previous call fixed the sub-window's size; unless those limits are lifted, it could
        // not adapt to another picture.
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sub->adjustSize();
        const QSize whole = sub->sizeHint();
        // Frees the scroll area again, so it can shrink and show scroll bars when the window is
        // smaller than the picture.
        scroll->setMinimumSize(0, 0);
        scroll->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Each dimension is limited separately: a whole size of 1010 by 700 in an area of 800 by
        // 750 becomes 800 by 700.
        sub->setFixedSize(whole.boundedTo(m_area->viewport()->size()));
        CenterInMainWindow(m_pictureWindow);
        sub->show();
        m_area->setActiveSubWindow(sub);
    }
}

} // namespace quelmora::tools
