// The data editor's wells: the series of one well, the well list, the common tables, the
// logger's and the coordinates dialog's hand-over, and the dat files.
#include "app/dialogs/clamps.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/units.h"
#include "app/platform/appstate.h"
#include "app/platform/keycodes.h"
#include "app/platform/services.h"
#include "core/testdata/testfiles.h"
#include "core/text/numbertext.h"
#include "editorcaptions.h"
#include "editorcells.h"
#include "editordat.h"
#include "editorfiles.h"
#include "editorform.h"
#include "editormerge.h"
#include "editorreaders.h"
#include "editorseries.h"
#include "editorwells.h"
#include "f_editor.h"
#include "f_logger.h"
#include "f_wellcoord.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace quelmora {

namespace {

using editorform::BusyCursor;
using editorform::Indexed;
using editorform::Q;
using platform::KeyCode;
using platform::ShiftState;

} // namespace

// ---------------------------------------------------------------------------------------------
// Series of one well

void F_editor::SetWellSeriesFile()
{
    // Names the series file after the chosen kind and well, the well counted from 1. With no kind
    // chosen the old name stays.
    if (m_kind->currentIndex() < 0)
        return;
    m_model.EdSeriesFile
        = editor::SeriesFileName(m_kind->currentIndex(), m_insWell->currentIndex() + 1);
}

void F_editor::LoadWellSeries()
{
    // A name already held is used as it is, even if the choosers show something else.
    // Cmb_InsWell_Click and SaveWellSeries see to it that the name is right by the time the series
    // is read.
    if (m_model.EdSeriesFile.empty())
        SetWellSeriesFile();
    editor::Warnings warnings;
    editor::LoadWellSeries(m_model, m_session, warnings);
    ShowWarnings(warnings);
}

void F_editor::SaveWellSeries()
{
    // The grid's cells are already in the series tables (StoreGrid).
    if (m_model.EdSeriesFile.empty())
        SetWellSeriesFile();
    // The order carries the switch between wells: the series is written under the name it was read
    // with, and the name then follows the choosers. The other way round, one well's values would
    // land in another well's file.
    WriteWellSeries();
    SetWellSeriesFile();
}

void F_editor::WriteWellSeries()
{
    // A file error is shown and ends here, so callers go on as after a successful write.
    try {
        editor::WriteWellSeries(m_model, m_session);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
    }
}

void F_editor::FillWellCombo()
{
    // Rates belong to the pumping wells and the other kinds to the observation wells, so the kind
    // decides which names are listed.
    const int kind = m_kind->currentIndex();
    // Clearing and filling the list changes its current entry; m_filling marks these changes as
    // the code's own until the first well is chosen.
    m_filling = true;
    m_insWell->clear();
    const bool pumping = kind == editor::SeriesRate;
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    for (int i = 1; i <= count; ++i)
        m_insWell->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
    m_insWellLabel->setText(Q(editor::SeriesWellLabel(kind, m_session.IsEnglish)));
    m_insWell->setCurrentIndex(count > 0 ? 0 : -1);
    m_filling = false;
    // The series is switched by this direct call once the list is complete. If a series is in the
    // grid, EdSeriesFile still names the old one, under which it is stored.
    Cmb_InsWell_Click();
}

void F_editor::Cmb_InsWell_Click()
{
    // A ShownTable of -1 means that no table is shown and there is no series to switch.
    if (m_model.ShownTable == -1)
        return;
    // With another table in the grid no series is held to be stored under the old name: the
    // name follows the choice before the series is read, or the series of the well chosen before
    // would be shown (and later written) under the new well's name.
    if (m_model.ShownTable != editor::SeriesData)
        SetWellSeriesFile();
    // With a series already shown, this call stores it under the old name, moves the name on in
    // SaveWellSeries, and reads the newly chosen series.
    Op_Data_Click(editor::SeriesData);
    SetWellSeriesFile();
}

void F_editor::Cmb_dd_rec_Click()
{
    // Another kind may mean another set of wells, so the list is filled again and starts at its
    // first well.
    if (m_model.ShownTable == -1)
        return;
    FillWellCombo();
}

void F_editor::Cmb_rate_Click()
{
    if (m_rate->currentIndex() < 0)
        return;
    // A rate still being typed belongs to the old unit.
    if (!m_value->isHidden())
        T_value_KeyDown(13, 0);
    // The model and the grid are converted together, and the list index becomes a unit counted
    // from 1. The typed rate has to be in the grid by now, or it would miss the conversion.
    editor::ChangeRateUnit(m_model, m_table->Content(), m_rate->currentIndex() + 1);
    GridChanged(false);
}

void F_editor::Op_well_Click(int index)
{
    // Index 0 lists the pumping wells, other values the observation wells. m_filling covers the
    // rebuilding, during which the current row changes without a choice by the user.
    m_filling = true;
    m_wells->clear();
    const bool pumping = index == 0;
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    for (int i = 1; i <= count; ++i)
        m_wells->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
    m_filling = false;
    if (count > 0)
        m_wells->setCurrentRow(0);
    // Called directly so that an empty list, which has no row to select, still gets its buttons
    // set.
    Lst_well_Click();
}

// ---------------------------------------------------------------------------------------------
// The well list of the "Test" tab

void F_editor::Lst_well_Click()
{
    const int row = m_wells->currentRow();
    // The buttons are set before the test for a row, so that they go off when nothing is selected.
    EnableWellButtons();
    if (row < 0)
        return;
    // The name comes from the list here, and m_filling keeps T_wellname_Change from writing it
    // back as if it had been typed.
    m_filling = true;
    m_wellName->setText(m_wells->item(row)->text());
    m_filling = false;
    // A hidden box is not given the focus.
    if (m_wellName->isVisible()) {
        m_wellName->setFocus();
        m_wellName->selectAll();
    }
}

void F_editor::T_wellname_Change()
{
    if (m_filling)
        return;
    const QString name = m_wellName->text();
    const int row = m_wells->currentRow();
    // A blank name is not taken over: the list and the model keep the last name that was not
    // blank, while the box may stand empty during typing.
    if (name.trimmed().isEmpty() || row < 0)
        return;
    m_wells->item(row)->setText(name);
    // List rows count from 0 and the name tables from 1, so the second row is well 2.
    const int well = row + 1;
    const bool observation = m_wellKind[1]->isChecked();
    Array1D<std::string>& names = observation ? m_model.EdObsNames : m_model.EdPumpNames;
    if (well <= names.Upper())
        names(well) = name.toStdString();
    // The well chooser lists observation wells unless the kind is the rate, so the new name is
    // shown there as well. Its text is changed in place, which keeps the chosen well.
    if (observation && m_kind->currentIndex() != editor::SeriesRate && row < m_insWell->count())
        m_insWell->setItemText(row, name);
}

// ---------------------------------------------------------------------------------------------
// Series of one well and the common tables

void F_editor::C_LoadTime_Click()
{
    BusyCursor busy;
    // An open edit has to be closed first, since it belongs to the grid that is about to be
    // replaced.
    CommitPendingEdit();
    editor::LoadWellFromTables(m_model, m_insWell->currentIndex() + 1, m_kind->currentIndex());
    // The series has to be in its file before the table is shown again, as Op_Data_Click reads it
    // back from there.
    WriteWellSeries();
    // The grid still holds the old series. With -1 Op_Data_Click does not store it over the one
    // just taken from the common tables.
    m_model.ShownTable = -1;
    Op_Data_Click(editor::SeriesData);
}

void F_editor::C_InsWell_Click()
{
    BusyCursor busy;
    const int well = m_insWell->currentIndex() + 1;
    const int kind = m_kind->currentIndex();
    CommitPendingEdit();
    // A series in the grid is brought into the model and its file first, so that the merge works
    // with the values on screen. With another table shown, the series held in the model is merged
    // as it is.
    if (m_model.ShownTable == editor::SeriesData) {
        editor::StoreGrid(m_model, m_table->Content());
        SaveWellSeries();
    }
    editor::MergeWellSeries(m_model, well, kind);
}

void F_editor::ShowSeriesFromModel(int column)
{
    // Builds the grid straight from the model. Op_Data_Click would first store the old grid and
    // then read the series from its file, and both would overwrite the values just put into the
    // model.
    m_table->SetContent(editor::BuildGrid(
        m_model, editor::SeriesData, m_session.IsEnglish, m_kind->currentText().toStdString()));
    const editor::GridContent& g = m_table->Content();
    FitColumns();
    if (g.Rows > 1 && column < g.Cols)
        SetCurrent(1, column);
    EnableRowButtons();
}

void F_editor::InsertDataLogger(
    const Array2D<float>& ddplot, int valfun, const LoggerChoice& choice)
{
    // Moving to the series table stores the table shown until now. The choosers are then set from
    // the outside in: first the kind, which decides the wells listed, then the well.
    if (m_model.ShownTable != editor::SeriesData)
        Op_Data_Click(editor::SeriesData);
    m_filling = true;
    m_kind->setCurrentIndex(std::clamp(choice.Kind, 0, 2));
    m_filling = false;
    Cmb_dd_rec_Click();
    // A well outside the list is passed over, and the first well chosen by FillWellCombo stays.
    if (choice.Well >= 0 && choice.Well < m_insWell->count()) {
        m_filling = true;
        m_insWell->setCurrentIndex(choice.Well);
        m_filling = false;
        Cmb_InsWell_Click();
    }
    // The unit is counted from 1 after limiting: a choice of 2 becomes unit 3, and 9 is limited to
    // 3 and becomes 4. The same number serves below as the grid column to make current.
    const int unit = std::clamp(choice.TimeUnit, 0, 3) + 1;
    // The logger's values replace the series in the model after the well has been switched, as the
    // switch reads that well's series from its file.
    editor::TakeLoggerSeries(m_model, ddplot, unit);
    ShowSeriesFromModel(unit);
    // For this value the series is also stored, written to its file and merged into the common
    // tables by C_InsWell_Click.
    if (valfun == 6)
        C_InsWell_Click();
}

std::vector<std::string> F_editor::ListWells(bool pumping)
{
    // Besides returning the names, this changes what the editor shows: the kind of well is
    // switched and the list is filled anew, with its first well selected.
    const size_t index = pumping ? 0 : 1;
    if (index < m_wellKind.size() && !m_wellKind[index]->isChecked())
        m_wellKind[index]->setChecked(true);
    // Called directly because setChecked is skipped for a button already checked, and the list has
    // to be current in that case too.
    Op_well_Click(pumping ? 0 : 1);
    std::vector<std::string> names;
    for (int i = 0; i < m_wells->count(); ++i)
        names.push_back(m_wells->item(i)->text().toStdString());
    return names;
}

void F_editor::C_DataLog_Click()
{
    // The dialog is made on first use and kept, so later calls bring the same one to the front.
    // The editor is its parent and owns it.
    if (!m_logger)
        m_logger = new F_Logger(*this, m_session, this);
    m_logger->show();
    m_logger->raise();
    platform::ActivateWindow(m_logger);
}

// Null as long as C_DataLog_Click has not made the dialog.
F_Logger* F_editor::LoggerDialog() const { return m_logger; }

void F_editor::TakeCoordWell(const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
    const Array1D<std::string>& owX, const Array1D<std::string>& owY)
{
    // Only the model takes the coordinates here; the grid is not redrawn. The distances in the
    // grid come separately, through SetGridCell.
    m_model.EdPumpX = pwX;
    m_model.EdPumpY = pwY;
    m_model.EdObsX = owX;
    m_model.EdObsY = owY;
}

void F_editor::C_coord_Click()
{
    // One coordinates dialog at a time: m_coord stays set until the Closed link has cleared it.
    if (m_coord)
        return;
    WellCoordLinks links;
    links.SetGridCell = [this](int row, int column, const std::string& text) {
        // The dialog's distances go into the grid only while the distance table is shown and the
        // cell lies inside it, beyond the captions. Calls outside that are ignored.
        editor::GridContent& g = m_table->Content();
        if (g.Table != editor::DistanceData || row < 1 || row >= g.Rows || column < 1
            || column >= g.Cols)
            return;
        g.At(row, column) = text;
        GridChanged(false);
    };
    links.TakeCoordWell = [this](const Array1D<std::string>& pwX, const Array1D<std::string>& pwY,
                              const Array1D<std::string>& owX, const Array1D<std::string>& owY) {
        TakeCoordWell(pwX, pwY, owX, owY);
    };
    links.Closed = [this] {
        setEnabled(true);
        if (F_wellcoord* dialog = m_coord.data()) {
            // The pointer is cleared before the dialog goes, so a second call finds nothing to
            // delete and C_coord_Click can open a new one. Deletion waits for the event loop,
            // because this link may be running inside the dialog's own closing.
            m_coord = nullptr;
            dialog->deleteLater();
        }
        platform::ActivateWindow(this);
    };
    CommitPendingEdit();
    // A window of its own, so that disabling the editor leaves the dialog enabled.
    m_coord = new F_wellcoord(m_session.IsEnglish, std::move(links));
    // Closing must not delete the dialog, since the Closed link does that.
    m_coord->setAttribute(Qt::WA_DeleteOnClose, false);
    m_coord->WellFromEdit(m_model.EdPumpNames, m_model.EdObsNames, m_model.EdPumpX, m_model.EdPumpY,
        m_model.EdObsX, m_model.EdObsY);
    // The disabled editor cannot change its wells while the dialog works on the names and
    // coordinates just handed over. The Closed link enables it again.
    setEnabled(false);
    SetWindowOwner(m_coord, this);
    CenterOnScreen(m_coord);
    m_coord->show();
    m_coord->ScalePlan();
}

// ---------------------------------------------------------------------------------------------
// Dat files

void F_editor::C_load_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Load dat-file", "Загрузить dat-файл" };
    request.Filter = { "*.dat|*.dat", "*.dat|*.dat" };
    request.DefaultExt = "dat";
    const auto chosen = platform::Services().FileDialogs->Open(this, request, m_session.IsEnglish);
    // A cancelled dialog gives no choice or an empty path, and nothing is loaded.
    if (!chosen || chosen->Path.empty())
        return;
    LoadDatFile(chosen->Path);
}

void F_editor::LoadDatFile(const std::string& path)
{
    const bool titles = findChild<QCheckBox*>(QStringLiteral("Ch_firstline"))->isChecked();
    editor::DatFile d;
    // The file is read in full before anything is changed, so a failure leaves the tables and even
    // an open edit as they were.
    try {
        BusyCursor busy;
        d = editor::ReadDatFile(path, titles);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true) + "\nNothing was loaded.",
                                  e.Message(false) + "\nНичего не загружено." },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            this);
        return;
    }
    CommitPendingEdit();
    if (m_load[0]->isChecked()) {
        // The table shown tells which half of the test the file belongs to: times, drawdowns and
        // variable rates mean pumping, the others recovery.
        const int k = m_model.ShownTable;
        const bool pumping
            = k == editor::TimeData || k == editor::DrawdownData || k == editor::VarRateData;
        {
            BusyCursor busy;
            editor::GlobalLoad(m_model, d, m_timeColumn->currentIndex() + 1, pumping);
        }
        // The grid still holds cells from before the load; with -1 they are not stored over the
        // loaded tables.
        m_model.ShownTable = -1;
        Op_Data_Click(pumping ? editor::DrawdownData : editor::RecoveryData);
        // The well list is filled again from the model, on the observation wells.
        m_wellKind[1]->setChecked(true);
        Op_well_Click(1);
        return;
    }
    // The column number is rounded to a whole one, with halves going to the even number by
    // default: 2.4 gives 2, and both 1.5 and 2.5 give 2.
    const double c = std::nearbyint(text::LeadingNumber(m_oneColumn->text().toStdString()));
    // A column beyond those in the file is refused, with a message giving how many there are.
    if (c > d.Columns) {
        const editor::DatMessage message = editor::ColumnNumberMessage(d.Columns);
        platform::ShowMessage({ message.English, message.Russian }, { "Error", "Error" },
            platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
        return;
    }
    // The list starts with grid column 1, as filled by Op_Data_Click, so its index 0 stands for
    // column 1.
    const int column = m_ncol->currentIndex() + 1;
    if (editor::LoadDatColumn(m_model, m_table->Content(), d, static_cast<int>(c), column)) {
        GridChanged(false);
        // The current cell goes to the last loaded row that the grid has: 5 values end at row 5,
        // while 12 values in a grid of 9 rows with captions end at row 8.
        if (m_table->Content().Rows > 1)
            SetCurrent(std::min(d.Rows(), m_table->Content().Rows - 1), column);
    }
}

// ---------------------------------------------------------------------------------------------
// The well list

void F_editor::EnableWellButtons()
{
    // Up needs a well above and Down one below. Deleting needs a second well in the list, so the
    // last one cannot be removed.
    const int count = m_wells->count();
    const int row = m_wells->currentRow();
    const bool selected = row >= 0 && row < count;
    auto enable = [this](const char* name, bool on) {
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(on);
    };
    enable("C_Up", selected && row > 0);
    enable("C_Down", selected && row < count - 1);
    enable("C_well_insert", selected);
    enable("C_well_del", selected && count > 1);
}

void F_editor::SelectTimeTable()
{
    // The well commands call this before they change the wells. Op_Data_Click stores the table
    // shown until then, and a shown series goes to its file, while the well numbers and file names
    // still fit.
    if (m_model.ShownTable != editor::TimeData || !m_data[0]->isChecked())
        Op_Data_Click(editor::TimeData);
}

void F_editor::RefreshWellComboQuietly(bool pumping)
{
    // True when the chooser holds the kind of wells that changed: pumping wells for the rate,
    // observation wells for the other kinds.
    const bool listed = (m_kind->currentIndex() == editor::SeriesRate) == pumping;
    // The pumping wells' rate files follow their wells too, but the chooser is only touched
    // while it lists them.
    if (pumping && !listed)
        return;
    if (listed) {
        m_filling = true;
        m_insWell->clear();
        const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
        for (int i = 1; i <= count; ++i)
            m_insWell->addItem(Q(pumping ? m_model.EdPumpNames(i) : m_model.EdObsNames(i)));
        m_filling = false;
    }
    SelectTimeTable();
    // While ShownTable is -1, Cmb_InsWell_Click returns at once, so choosing the first well here
    // neither loads a series nor leaves the time table. SelectTimeTable has made the time table
    // the shown one, which is why TimeData is put back afterwards.
    m_model.ShownTable = -1;
    m_insWell->setCurrentIndex(m_insWell->count() > 0 ? 0 : -1);
    m_model.ShownTable = editor::TimeData;
    // The name has to follow by hand, since the step that normally sets it was held back above.
    SetWellSeriesFile();
}

void F_editor::ReportFileProblems(const std::vector<std::string>& names)
{
    // An empty list means that the file work succeeded, and no message appears.
    if (names.empty())
        return;
    std::string list;
    for (const std::string& name : names)
        list += "\n" + name;
    platform::ShowMessage(
        { "These series files could not be copied, renamed or deleted:" + list,
            "Эти файлы рядов не удалось скопировать, переименовать или удалить:" + list },
        { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok, this);
}

void F_editor::MoveWell(int d)
{
    SelectTimeTable();
    const int index = m_wells->currentRow();
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    // Both places must exist and the list must match the model: with 3 wells, k = 3 and d = 1
    // would lead to place 4, and nothing is moved.
    if (index < 0 || k + d < 1 || k + d > count || m_wells->count() != count)
        return;
    // The model comes first, since the names written into the two list rows are read back from it.
    editor::MoveWell(m_model, pumping ? editor::PumpingWells : editor::ObservationWells, k, d);
    const Array1D<std::string>& names = pumping ? m_model.EdPumpNames : m_model.EdObsNames;
    m_filling = true;
    m_wells->item(index)->setText(Q(names(k)));
    m_wells->item(index + d)->setText(Q(names(k + d)));
    m_filling = false;
    RefreshWellComboQuietly(pumping);
    // The series files are named by well number, so they change places together with the wells.
    // Files that could not be moved are reported, but the exchange in the tables stays.
    ReportFileProblems(editor::SwapSeriesFiles(m_session.Folders.TestFolder,
        editor::SeriesSuffixes(pumping ? editor::PumpingWells : editor::ObservationWells), k, d));
    // The selection follows the moved well, so that repeated clicks carry it further.
    m_wells->setCurrentRow(index + d);
}

void F_editor::C_well_insert_Click()
{
    SelectTimeTable();
    const int index = m_wells->currentRow();
    if (index < 0)
        return;
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    editor::InsertWell(m_model, kind, k);
    // Read after the insertion, so the count passed to InsertSeriesFiles includes the new well.
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    RefreshWellComboQuietly(pumping);
    ReportFileProblems(editor::InsertSeriesFiles(
        m_session.Folders.TestFolder, editor::SeriesSuffixes(kind), k, count));
    m_filling = true;
    // The new well takes the selected place k, and the list gets its name at the same row; the
    // rows from there on move down by one.
    m_wells->insertItem(index, Q(pumping ? m_model.EdPumpNames(k) : m_model.EdObsNames(k)));
    m_filling = false;
    Op_Data_Click(editor::TimeData);
    m_wells->setCurrentRow(index);
    Lst_well_Click();
    // Op_Data_Click has just set the row buttons for the time table. This call turns them off
    // again while a tab other than the grid's is in front.
    SSTab_Click(0);
}

void F_editor::C_well_new_Click()
{
    SelectTimeTable();
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    // The new well goes behind the last one: with 4 wells it becomes number 5. No well after it
    // changes its number, so no series files are renamed here.
    const int n = (pumping ? m_model.EdPumpCount : m_model.EdObsCount) + 1;
    editor::InsertWell(m_model, kind, n);
    m_filling = true;
    m_wells->addItem(Q(pumping ? m_model.EdPumpNames(n) : m_model.EdObsNames(n)));
    m_filling = false;
    // FillWellCombo ends in Op_Data_Click with the series table, so the time table is brought back
    // below. New pumping wells touch the chooser only while it lists the rates.
    if (!pumping)
        FillWellCombo();
    else if (m_kind->currentIndex() == editor::SeriesRate)
        RefreshWellComboQuietly(true);
    Op_Data_Click(editor::TimeData);
    m_wells->setCurrentRow(m_wells->count() - 1);
    Lst_well_Click();
    SSTab_Click(0);
}

void F_editor::C_well_del_Click()
{
    const platform::MessageResult answer = platform::ShowMessage({ "Are you sure?", "Вы уверены?" },
        { "Delete", "Удаление" }, platform::MessageIcon::Warning, platform::MessageButtons::YesNo,
        this, platform::MessageDefault::Second);
    // The second button is the default, so a stray Enter does not delete the well.
    if (answer != platform::MessageResult::Yes)
        return;
    SelectTimeTable();
    const int index = m_wells->currentRow();
    if (index < 0)
        return;
    const int k = index + 1;
    const bool pumping = m_wellKind[0]->isChecked();
    const int kind = pumping ? editor::PumpingWells : editor::ObservationWells;
    editor::DeleteWell(m_model, kind, k);
    // The count is taken after the deletion, so it is the number of wells that remain.
    const int count = pumping ? m_model.EdPumpCount : m_model.EdObsCount;
    RefreshWellComboQuietly(pumping);
    ReportFileProblems(editor::DeleteSeriesFiles(
        m_session.Folders.TestFolder, editor::SeriesSuffixes(kind), k, count));
    m_filling = true;
    // takeItem removes the row but hands its item to the caller, who has to delete it.
    delete m_wells->takeItem(index);
    m_filling = false;
    // The next well moves up into the freed row and is selected; after the last one, the well
    // before it is. Of 3 wells, deleting k = 2 leaves 2 and keeps row 1, while deleting k = 3 goes
    // from row 2 to row 1.
    m_wells->setCurrentRow(m_wells->count() >= k ? index : index - 1);
    Lst_well_Click();
}

} // namespace quelmora
