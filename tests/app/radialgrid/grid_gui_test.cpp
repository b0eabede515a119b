// The radial grid window on the offscreen platform: opening and its errors, the working copy
// through painting, Undo, the parameter switch, Save, import, export and closing; the editing
// gestures of mouse and keys; the boxes; the drawing, zoom, extremes, pictures and the distance
// tool.

#include "app/arealmodel/f_adist.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "app/radialgrid/f_gclass.h"
#include "app/radialgrid/f_ggraph.h"
#include "app/radialgrid/f_glegend.h"
#include "app/radialgrid/f_gmesh.h"
#include "app/radialgrid/f_gmodify.h"
#include "app/radialgrid/f_grid.h"
#include "app/radialgrid/f_gtrace.h"
#include "core/platform/folders.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <set>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace quelmora;
using namespace quelmora::radialgrid;
using quelmora::testing::GuiTest;
using quelmora::testing::TempFolder;

namespace {

// Builds one line of sizes as rz.kas holds them: each number between two spaces, with CR and LF at
// the end. std::to_string gives six decimals, so { 0.1f, 1 } becomes " 0.100000  1.000000 ". An
// empty vector gives a bare line end.
std::string SizesLine(const std::vector<float>& sizes)
{
    std::string line;
    for (float s : sizes) {
        line += ' ';
        line += std::to_string(s);
        line += ' ';
    }
    line += "\r\n";
    return line;
}

// Takes the right to write from a folder while it lives: the write bits, and for root, who
// ignores them, the immutable attribute as well.
class LockedFolder
{
public:
    // Takes the write bits away first. Only for root is the attribute tried as well, and the
    // result is kept, because not every file system accepts it; a test therefore still has to ask
    // whether the folder can be written.
    explicit LockedFolder(std::string path)
        : m_path(std::move(path))
    {
        std::filesystem::permissions(m_path, WriteBits, std::filesystem::perm_options::remove);
        if (geteuid() == 0)
            m_immutable = SetImmutable(true);
    }
    ~LockedFolder()
    {
        // The attribute has to go before the mode: the kernel refuses to change the permissions of
        // an immutable folder, for root too, and the error_code-less permissions call would throw
        // out of the destructor.
        if (m_immutable)
            SetImmutable(false);
        std::filesystem::permissions(m_path, WriteBits, std::filesystem::perm_options::add);
    }
    // A copy would hold the same folder, and the first of the two to be destroyed would unlock it
    // while the other still lives.
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

private:
    static constexpr auto WriteBits = std::filesystem::perms::owner_write
        | std::filesystem::perms::group_write | std::filesystem::perms::others_write;
    // Turns the one attribute bit on or off and leaves the other attributes of the folder as they
    // were: it reads the whole set, changes the bit and writes the set back. True means that both
    // the reading and the writing worked; a folder that cannot be opened gives false.
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // After a failed read the flags hold no real attributes, so the && keeps them from being
        // written back.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    std::string m_path;
    // True only when this object itself set the attribute, so the destructor clears nothing it did
    // not set.
    bool m_immutable = false;
};

// The names of the direct entries of a folder, without their paths. A set makes two listings
// comparable, since a directory iterator gives the entries in no fixed order.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Holds a main window with an MDI area, a model folder and an application folder for one grid
// window. A test writes the model, opens the grid through Open and then drives it by its handlers,
// by its named controls or by real Qt events. Value and CellsHolding look at the working copy and
// Stored at the files in the model folder, so a test can tell an edit from a saved edit.
class GridWindowTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // The session is shared by the whole process. A fresh one keeps the language and folders
        // of one test out of the next.
        platform::AppSession() = Session {};
        platform::AppSession().Folders.AppFolder = app.path();
        mdi = new QMdiArea;
        window.setCentralWidget(mdi);
        window.resize(1300, 1000);
        window.show();
        platform::SetMainWindow(&window);
    }
    void TearDown() override
    {
        // The pointer is null when the test has closed the grid itself. The handler is called
        // directly because a test may end with the panel held, by the graph window for example,
        // and click() on a disabled button does nothing.
        if (grid)
            grid->C_cncl_Click();
        QCoreApplication::processEvents();
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }

    // Writes the two files a grid opens from: rz.kas with the two counts, the column sizes and the
    // layer sizes, and well.kas. No parameter file is made here, so a test that needs stored
    // values writes one after this call and before Open.
    void WriteModel(const std::vector<float>& dx, const std::vector<float>& dz)
    {
        std::string rz = radialgrid::IntegerItem(static_cast<int64_t>(dx.size()));
        rz += radialgrid::IntegerItem(static_cast<int64_t>(dz.size()));
        rz += "\r\n";
        rz += SizesLine(dx);
        rz += SizesLine(dz);
        model.Write("rz.kas", rz);
        std::string well;
        // Four lines of well flags, each with one number per layer and all of them zero. Fewer
        // lines count as a file cut short.
        for (int k = 0; k < 4; ++k) {
            for (size_t r = 0; r < dz.size(); ++r)
                well += " 0  ";
            well += "\r\n";
        }
        model.Write("well.kas", well);
    }
    // A grid of 5 columns and 6 layers, each one metre.
    F_grid* OpenDefault()
    {
        WriteModel(std::vector<float>(5, 1.0f), std::vector<float>(6, 1.0f));
        return Open();
    }
    // Opens the grid on the folders of the fixture, which replace whatever the given links hold
    // for them. A null result means that the window refused the model, and then no sub-window is
    // made. Otherwise the grid is laid out, shown and its events are handled before the call
    // returns, so that tests can rely on pixel positions.
    F_grid* Open(GridLinks links = {})
    {
        links.ModelFolder = model.path();
        links.AppFolder = app.path();
        links.PictureArea = mdi;
        grid = F_grid::Open(std::move(links));
        if (grid) {
            sub = mdi->addSubWindow(grid);
            // Closing the sub-window then deletes it together with the grid inside, and both
            // QPointer members turn null.
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->adjustSize();
            sub->show();
            QCoreApplication::processEvents();
        }
        return grid;
    }

    // Finds a control by its Qt object name, in which the index of a control array is part of the
    // name, as in "Ch_well(3)". The check is an EXPECT because the ASSERT macros cannot be used in
    // a function that returns a value.
    template <typename T> T* Child(const QString& name)
    {
        auto* w = grid->findChild<T*>(name);
        EXPECT_TRUE(w) << name.toStdString();
        return w;
    }
    QString Text(const char* name) { return Child<QLineEdit>(QLatin1String(name))->text(); }
    void Type(const char* name, const QString& text)
    {
        QLineEdit* box = Child<QLineEdit>(QLatin1String(name));
        box->setText(text);
        // setText alone does not emit this signal; Qt emits it when the user presses Enter or
        // leaves the box. Without it the typed text would stay unread by handlers that wait for
        // the end of editing.
        emit box->editingFinished();
    }
    void Button(const QString& name) { Child<QPushButton>(name)->click(); }
    void SwitchTo(int index)
    {
        QComboBox* par = Child<QComboBox>(QStringLiteral("Cmb_par"));
        par->setCurrentIndex(index);
        // A change of index made by code does not emit activated, which Qt keeps for a choice by
        // the user, so the signal is sent by hand after the index is set.
        emit par->activated(index);
    }
    // Unit mode: cell (c, r) spans x c - 1..c and z r - 1..r.
    void Press(int column, int layer, int shift = 0, int button = 1)
    {
        // Presses the middle of the cell, so cell (3, 2) is hit at x 2.5 and z 1.5. The tests pass
        // the modifier keys in shift as 1 for Shift, 2 for Ctrl and 4 for Alt. Outside unit mode,
        // or with a size other than one, this point need not lie in the cell.
        grid->P_mesh_MouseDown(button, shift, column - 0.5, layer - 0.5);
    }
    void Release(int column, int layer, int shift = 0, int button = 1)
    {
        grid->P_mesh_MouseUp(button, shift, column - 0.5, layer - 0.5);
    }
    // Reads the value from the working copy, so unsaved edits show. The layer comes before the
    // column in CellRecordNumber, and record numbers start at 1: cell (5, 6) of a grid of 5 by 6
    // is record 30, which has index 29 in the vector that Stored returns.
    float Value(int column, int layer) const
    {
        const RadialGrid& g = grid->Grid();
        return grid->WorkingCopy().Read(CellRecordNumber(g.NR, g.NZ, 0, layer, column)).Value;
    }
    // The records as they are on disk in the model folder. For a parameter file that is the state
    // of the last save, whatever the working copy holds.
    std::vector<BlockRecord> Stored(const char* file) const
    {
        return amodel::ReadBlockFile(model.path() + file);
    }
    // Cells of the working copy that hold `value`.
    std::vector<Cell> CellsHolding(float value) const
    {
        std::vector<Cell> cells;
        // Layers run outside and columns inside, so the cells come from the bottom layer up and
        // from left to right; expected lists have to be written in that order. Values are compared
        // exactly, which works here because the tests use numbers a float holds exactly.
        for (int r = 1; r <= grid->Grid().NZ; ++r)
            for (int c = 1; c <= grid->Grid().NR; ++c)
                if (Value(c, r) == value)
                    cells.push_back({ c, r });
        return cells;
    }
    void SetEntry(const QString& text) { Type("T_memo", text); }
    void SetCopyMode(bool on)
    {
        // setChecked changes the state without emitting clicked, so the current cell stays
        // unpainted. Tests that want it painted on the way call click() instead.
        QPushButton* copy = Child<QPushButton>(QStringLiteral("Ch_copy"));
        copy->setChecked(on);
    }
    // Turns a point of the grid into a pixel of the mesh picture, for tests that send real mouse
    // events rather than call the handlers as Press does.
    QPoint PixelOf(double x, double z) const { return grid->P_mesh()->ToPixel(x, z).toPoint(); }

    // Stands in for message boxes, file dialogs and colour dialogs: a test puts the answers in
    // beforehand and reads afterwards what was asked.
    platform::RecordingServices services;
    // Declared before the window, so the folders outlive it and everything it owns when the
    // fixture is destroyed.
    TempFolder model, app;
    QMainWindow window;
    // Belongs to the main window once it is the central widget, so nothing here deletes it.
    QMdiArea* mdi = nullptr;
    // The grid may be deleted in the middle of a test, by its own buttons or by its sub-window.
    // The guarded pointer then turns null, which the closing tests and TearDown rely on.
    QPointer<F_grid> grid;
    QPointer<QMdiSubWindow> sub;
};

} // namespace

TEST_F(GridWindowTest, OpeningMakesTheFirstParameterFileAndItsWorkingCopy)
{
    ASSERT_TRUE(OpenDefault());
    // One record for each of the 5 x 6 cells, although WriteModel made no parameter file: opening
    // wrote it with zeros in the default colour.
    EXPECT_EQ(
        Stored("head.bin"), std::vector<BlockRecord>(30, BlockRecord { 0.0f, DefaultPaintColour }));
    EXPECT_TRUE(std::filesystem::exists(model.path() + "head.bi"));
    EXPECT_EQ(grid->windowTitle(), "Initial hydraulic heads");
    EXPECT_EQ(Child<QLabel>(QStringLiteral("L_name"))->text(), "m");
    EXPECT_EQ(Text("T_memo"), "0");
    EXPECT_EQ(Text("T_nx"), "1");
    // The view is written as left, right, bottom, top.
    EXPECT_EQ(grid->View(), (ViewWindow { 0, 5, 0, 6 }));
    EXPECT_FALSE(grid->ChangedFlag());
    // The animation and the post-processor are not attached: their buttons stay disabled.
    for (const char* name : { "C_animat", "C_post" })
        EXPECT_FALSE(Child<QPushButton>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_EQ(Child<QComboBox>(QStringLiteral("Cmb_par"))->count(), 7);

    platform::AppSession().IsEnglish = false;
    // A change of the session's language reaches the captions when the form is activated, so the
    // handler is called after the flag is changed.
    grid->Form_Activate();
    EXPECT_EQ(grid->windowTitle(), "Начальные напоры");
    EXPECT_EQ(Child<QComboBox>(QStringLiteral("Cmb_par"))->itemText(6), "Номер зоны для UCODE");
    EXPECT_EQ(Child<QCheckBox>(QStringLiteral("Ch_well(3)"))->text(), "Пакер (верх)");
    EXPECT_EQ(Child<QPushButton>(QStringLiteral("C_cncl"))->toolTip(), "Выход без сохранения");
    platform::AppSession().IsEnglish = true;
}

// Checks both tooltips of each listed button, then that the buttons carry a drawn face instead of
// text. A face is tested by comparing the button with a blank one, so no reference pictures are
// needed.
TEST_F(GridWindowTest, PanelButtonsArePicturesWithTooltipsInTheInterfaceLanguage)
{
    ASSERT_TRUE(OpenDefault());
    struct Case
    {
        const char* Name;
        const char* English;
        const char* Russian;
    };
    const Case cases[] = {
        { "C_undo", "Undo all changes", "Отменить изменения" },
        { "Ch_copy", "Copy on/off", "Копирование включить/выключить" },
        { "C_import", "Import", "Импорт" },
        { "C_trace", "Trace", "Выделение" },
        { "C_modify", "Modify", "Замена значений" },
        { "C_allselect", "Select all", "Заменить все" },
        { "C_datfile", "Save values", "Сохранить значения" },
        { "C_psave", "Save picture", "Сохранить картинку" },
        { "C_picture", "Put picture and clipboard", "Новое окно и буфер обмена" },
        { "C_picker", "Color picker", "Взять цвет" },
        { "C_class", "Classes", "Классы" },
        { "C_animat", "Animation", "Анимация" },
        { "C_MinMax(1)", "Find maximum", "Найти максимум" },
        { "C_MinMax(0)", "Find minimum", "Найти минимум" },
        { "C_distance", "Measures distance", "Измерить расстояние" },
        { "C_graph", "Add point to plot", "График / добавить точку" },
        { "C_post", "Postprocessor", "Постпроцессор" },
        { "C_mesh", "Change mesh", "Изменить сетку" },
        { "C_legenda", "Legenda", "Легенда" },
        { "C_OK", "Save and close", "Сохранить и выйти" },
        { "C_save", "Save", "Сохранить" },
        { "C_cncl", "Cancel", "Выход без сохранения" },
    };
    // English comes last, so the rest of the test runs with the language the other tests use.
    for (const bool english : { false, true }) {
        platform::AppSession().IsEnglish = english;
        grid->Form_Activate();
        for (const Case& c : cases) {
            QPushButton* b = Child<QPushButton>(QLatin1String(c.Name));
            EXPECT_TRUE(b->isVisible()) << c.Name;
            EXPECT_EQ(b->text(), QString()) << c.Name;
            // The Russian literals are UTF-8 with more than one byte per letter, so they have to
            // be read with fromUtf8; reading them as Latin-1, as is done for the names, would
            // garble them.
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(english ? c.English : c.Russian)) << c.Name;
        }
    }
    // The painted faces: each button's picture marks its face, and no two faces are alike.
    std::vector<std::pair<const char*, QImage>> faces;
    for (const Case& c : cases) {
        QPushButton* b = Child<QPushButton>(QLatin1String(c.Name));
        // The blank button takes the parent, the size and the checkable state of the real one, so
        // its frame is drawn under the same conditions and the pixels that differ measure the
        // face. It is never shown; grab() draws a hidden widget as well.
        QPushButton blank(b->parentWidget());
        blank.setGeometry(b->geometry());
        blank.setCheckable(b->isCheckable());
        const QImage face = b->grab().toImage(), bare = blank.grab().toImage();
        ASSERT_EQ(face.size(), bare.size()) << c.Name;
        int marked = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x)
                marked += face.pixel(x, y) != bare.pixel(x, y);
        EXPECT_GT(marked, 60) << c.Name;
        // Each face is compared with the faces before it only, which covers every pair once: 22
        // buttons make 231 comparisons.
        for (const auto& [other, image] : faces)
            EXPECT_NE(image, face) << c.Name << " looks like " << other;
        faces.emplace_back(c.Name, face);
    }
}

TEST_F(GridWindowTest, DoubleClickTakesARandomColourAndTracesTheValue)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("1.5"));
    grid->GoToCell(2, 2);
    Child<QPushButton>(QStringLiteral("Ch_copy"))->click();
    grid->GoToCell(4, 5);
    Child<QPushButton>(QStringLiteral("Ch_copy"))->click();
    // The point lies in cell (2, 2), which holds 1.5, so that is the value to trace.
    QTest::mouseDClick(grid->P_mesh(), Qt::LeftButton, {}, PixelOf(1.5, 1.5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(grid->ChangedFlag());
    const uint32_t colour = grid->PaintColour();
    // A colour is packed with red in the low byte, then green, then blue. The packed number has to
    // be taken apart, since QColor expects red in the high place.
    EXPECT_EQ(QColor(platform::BackColor(Child<QPushButton>(QStringLiteral("C_color")))),
        QColor(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16));
    // The trace window, not shown, marked both cells of the value in the new colour.
    F_gtrace* trace = grid->TraceWindow();
    ASSERT_TRUE(trace);
    EXPECT_FALSE(trace->isVisible());
    EXPECT_EQ(trace->T_min()->text(), "1.5");
    EXPECT_EQ(trace->T_max()->text(), "1.5");
    const RadialGrid& g = grid->Grid();
    for (int r = 1; r <= g.NZ; ++r)
        for (int c = 1; c <= g.NR; ++c) {
            const BlockRecord record
                = grid->WorkingCopy().Read(CellRecordNumber(g.NR, g.NZ, 0, r, c));
            // Compares two conditions, so the test fails for a cell of the value that was missed
            // as well as for a cell of another value that was marked.
            EXPECT_EQ(record.Colour == colour, record.Value == 1.5f) << c << " " << r;
        }
}

TEST_F(GridWindowTest, BrokenGridFilesKeepTheWindowClosed)
{
    struct Case
    {
        const char* Name;
        const char* Rz;
        const char* Well;
        const char* Named;
    };
    // The first model promises two layer sizes and gives one; its flags are complete. The second
    // has a complete grid and only two of the four flag lines. Each message must therefore name a
    // different file.
    for (const Case& c : { Case { "grid cut short", " 2  2 \r\n 1 1\r\n 1\r\n",
                               " 0 0\r\n 0 0\r\n 0 0\r\n 0 0\r\n", "rz.kas" },
             Case { "flags cut short", " 2  2 \r\n 1 1\r\n 1 1\r\n", " 0 0\r\n 0 0\r\n",
                 "well.kas" } }) {
        model.Write("rz.kas", c.Rz);
        model.Write("well.kas", c.Well);
        // The messages pile up over the cases, and each case expects exactly one.
        services.Messages->Messages.clear();
        EXPECT_FALSE(Open()) << c.Name;
        ASSERT_EQ(services.Messages->Messages.size(), 1u) << c.Name;
        const std::string shown = services.Messages->Messages[0].Shown();
        EXPECT_NE(shown.find(c.Named), std::string::npos) << c.Name << ": " << shown;
        EXPECT_NE(services.Messages->Messages[0].Text.Russian, shown) << c.Name;
        // The refusal comes before a parameter file is made, so a broken model is left without new
        // files.
        EXPECT_FALSE(std::filesystem::exists(model.path() + "head.bin")) << c.Name;
    }
}

TEST_F(GridWindowTest, UndoRestoresTheFileButTheSwitchStillAsks)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("7"));
    SetCopyMode(true);
    // In copy mode a plain press writes the entry into the cell pressed.
    Press(3, 2);
    Release(3, 2);
    EXPECT_EQ(Value(3, 2), 7.0f);
    EXPECT_EQ(Text("T_value"), "7");
    EXPECT_TRUE(grid->ChangedFlag());

    services.Messages->Answers = { platform::MessageResult::Yes };
    Button(QStringLiteral("C_undo"));
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(), "Are you sure?");
    // The second button is the preset one, so Enter alone does not confirm the loss of the edits.
    EXPECT_EQ(services.Messages->Messages[0].Default, platform::MessageDefault::Second);
    EXPECT_EQ(Value(3, 2), 0.0f);
    // Undo brings the stored values back but leaves the flag up. This is why a later switch of the
    // parameter asks about saving even when nothing differs any more.
    EXPECT_TRUE(grid->ChangedFlag());

    // Answering No discards; the next switch makes its working copy from the stored file.
    Press(4, 4);
    services.Messages->Answers = { platform::MessageResult::No };
    SwitchTo(1);
    SetEntry(QStringLiteral("7")); // a new parameter file starts the entry at 0
    // The first message is the question of Undo, the second that of the switch.
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_EQ(services.Messages->Messages[1].Shown(), "Save changes?");
    EXPECT_EQ(services.Messages->Messages[1].Title.English, "QUELMORA");
    EXPECT_EQ(grid->ParameterFile(), "kx.bin");
    // Neither the undone 7 in cell (3, 2) nor the discarded one in cell (4, 4) has reached the
    // stored file.
    EXPECT_EQ(Stored("head.bin"), std::vector<BlockRecord>(30, { 0.0f, DefaultPaintColour }));
    EXPECT_FALSE(grid->ChangedFlag());

    // Yes saves the parameter still selected before switching.
    Press(5, 6);
    services.Messages->Answers = { platform::MessageResult::Yes };
    SwitchTo(0);
    // Index 29 is cell (5, 6), the last of 30 records. Answering Yes must write to kx.bin, the
    // parameter being left, and not to the one switched to.
    EXPECT_EQ(Stored("kx.bin")[29].Value, 7.0f);
    EXPECT_EQ(Stored("kx.bin")[0].Value, 0.0f);
    EXPECT_EQ(Value(5, 6), 0.0f); // head again
    EXPECT_TRUE(std::filesystem::exists(model.path() + "rz.kas"));
}

TEST_F(GridWindowTest, AGridInAFolderThatCannotBeWrittenOpensReadOnly)
{
    WriteModel(std::vector<float>(5, 1.0f), std::vector<float>(6, 1.0f));
    amodel::WriteBlockFile(model.path() + "kx.bin", std::vector<BlockRecord>(30, { 2.0f, 255 }));
    // Taken after the model files are written and before the grid opens, so the comparison at the
    // end shows any file that opening or closing adds or leaves behind.
    const std::set<std::string> before = Listing(model.path());
    // Lives until the end of the test body. The folder is thus writable again before TearDown runs
    // and before the fixture removes the folder.
    const LockedFolder locked(model.path());
    if (platform::IsWritableFolder(model.path()))
        GTEST_SKIP() << "the folder cannot be made read-only here";

    // The grid opens without a word; the first parameter has no file, so its values are zeros.
    ASSERT_TRUE(Open());
    EXPECT_TRUE(services.Messages->Messages.empty());
    EXPECT_TRUE(grid->isVisible());
    // The working copy must lie elsewhere, because the model folder takes no new file. parent_path
    // gives a path without a closing slash while the fixture's path has one, hence the slash added
    // in the comparison.
    const std::string scratch
        = std::filesystem::path(grid->WorkingCopy().Path()).parent_path().string();
    EXPECT_NE(scratch + "/", model.path());
    EXPECT_EQ(Value(5, 6), 0.0f);
    SetEntry(QStringLiteral("7"));
    SetCopyMode(true);
    Press(3, 2);
    SetCopyMode(false);
    EXPECT_EQ(Value(3, 2), 7.0f);

    // Save says why nothing is saved; "Save and close" keeps the window and its edits.
    Button(QStringLiteral("C_save"));
    Button(QStringLiteral("C_OK"));
    QCoreApplication::processEvents();
    // Two presses, two messages: "Save and close" fails like Save and gives its own notice instead
    // of closing.
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    for (const auto& m : services.Messages->Messages) {
        EXPECT_NE(m.Text.English.find("cannot be written"), std::string::npos) << m.Shown();
        EXPECT_NE(m.Text.English.find(model.path()), std::string::npos) << m.Shown();
        EXPECT_NE(m.Text.Russian.find("нельзя записывать"), std::string::npos);
    }
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->ChangedFlag());
    EXPECT_EQ(Value(3, 2), 7.0f);

    // A parameter with a file shows the stored values.
    services.Messages->Answers = { platform::MessageResult::No };
    SwitchTo(1);
    EXPECT_EQ(Value(1, 1), 2.0f);
    EXPECT_EQ(Value(5, 6), 2.0f);

    // Closing takes the scratch folder away and leaves the model folder as it was.
    Button(QStringLiteral("C_cncl"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid);
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_EQ(Listing(model.path()), before);
}

TEST_F(GridWindowTest, SaveWritesGridFlagsAndValues)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("2.5"));
    Child<QPushButton>(QStringLiteral("Ch_copy"))->click(); // paints the current cell too
    // Changes the size of the current column, which is column 1 after opening.
    Type("T_dx", QStringLiteral("0.5"));
    Button(QStringLiteral("C_save"));
    EXPECT_FALSE(grid->ChangedFlag());
    EXPECT_EQ(Stored("head.bin")[0].Value, 2.5f);
    // The first 26 characters are the line of the counts, 8 with its CR and LF, and the line of
    // the column sizes, 18. A size below one is written without its leading zero.
    EXPECT_EQ(model.Read("rz.kas").substr(0, 26), " 5  6 \r\n .5  1  1  1  1 \r\n");
}

TEST_F(GridWindowTest, ExportsAndImportsRoundTrip)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("4.25"));
    SetCopyMode(true);
    Press(2, 3);
    Press(5, 1);
    // The list is taken from the working copy instead of being written out, so each import below
    // is compared in the same order of cells.
    const std::vector<Cell> painted = CellsHolding(4.25f);
    ASSERT_EQ(painted.size(), 2u);

    // The binary export holds the unsaved edits.
    const auto exportTo = [&](const std::string& name, int filter) {
        // The number is the filter chosen in the dialog, and the tests pair it with the format: 1
        // for the binary file, 2 for text and 3 for dat.
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { app.path() + name, name, filter });
        Button(QStringLiteral("C_datfile"));
    };
    exportTo("v.bin", 1);
    exportTo("v.txt", 2);
    exportTo("v.dat", 3);
    // Compared as records, so the colours have to agree as well as the values.
    EXPECT_EQ(amodel::ReadBlockFile(app.path() + "v.bin"),
        amodel::ReadBlockFile(model.path() + "head.bi"));
    // The edits have not been saved, so an export equal to head.bin would have been taken from the
    // wrong file.
    EXPECT_NE(app.Read("v.bin"), model.Read("head.bin"));
    EXPECT_EQ(app.Read("v.txt").substr(0, 8), " 5  6 \r\n");

    for (const auto& [name, filter] :
        { std::pair { "v.bin", 1 }, std::pair { "v.txt", 2 }, std::pair { "v.dat", 3 } }) {
        // Undo clears the painted cells before each import. Without the check that none is left,
        // an import that does nothing would pass on the values of the round before.
        services.Messages->Answers = { platform::MessageResult::Yes };
        Button(QStringLiteral("C_undo"));
        ASSERT_TRUE(CellsHolding(4.25f).empty()) << name;
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { app.path() + name, name, filter });
        Button(QStringLiteral("C_import"));
        EXPECT_EQ(CellsHolding(4.25f), painted) << name;
    }
    EXPECT_EQ(services.FileDialogs->Requests.back().Dialog.Title.English, "Import of file");
}

TEST_F(GridWindowTest, DatImportWithTooFewNumbersChangesNothing)
{
    ASSERT_TRUE(OpenDefault());
    // An empty file and one with 3 numbers, where the grid needs 30. The second case shows that
    // the numbers read before the shortage do not end up in the first cells.
    for (const char* text : { "", "1 2 3" }) {
        app.Write("short.dat", text);
        services.FileDialogs->Answers.push_back(
            platform::FileDialogResult { app.path() + "short.dat", "short.dat", 3 });
        services.Messages->Messages.clear();
        Button(QStringLiteral("C_import"));
        ASSERT_EQ(services.Messages->Messages.size(), 1u) << text;
        EXPECT_EQ(services.Messages->Messages[0].Shown(), "Insufficient data in file");
        EXPECT_EQ(CellsHolding(0.0f).size(), 30u);
        // The flag is raised although no value changed, so it must not be read as proof that the
        // working copy differs from the file.
        EXPECT_TRUE(grid->ChangedFlag());
    }
}

TEST_F(GridWindowTest, ClosingRemovesEveryWorkingCopy)
{
    ASSERT_TRUE(OpenDefault());
    // A file that belongs to no parameter. Its removal shows that closing does not stop at the
    // working copy it made itself.
    model.Write("other.bi", "x");
    bool unloaded = false;
    QObject::connect(grid, &F_grid::Unloaded, [&] { unloaded = true; });
    Button(QStringLiteral("C_cncl"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(unloaded);
    for (const char* gone : { "head.bi", "other.bi", "del.bi" })
        EXPECT_FALSE(std::filesystem::exists(model.path() + gone)) << gone;
    // Only the working copies go; the stored parameter file has to survive a close without saving.
    EXPECT_TRUE(std::filesystem::exists(model.path() + "head.bin"));
}

TEST_F(GridWindowTest, ClicksAndKeysPaintTheCellsTheyLeave)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("3"));
    // A real click in copy mode writes the entry and shows it.
    SetCopyMode(true);
    // The point 1.5, 2.5 lies in column 2 and layer 3. The event goes through the picture box, so
    // the conversion from pixels to cells is tested too.
    QTest::mouseClick(grid->P_mesh(), Qt::LeftButton, {}, PixelOf(1.5, 2.5));
    EXPECT_EQ(grid->CurrentCell(), (Cell { 2, 3 }));
    EXPECT_EQ(Value(2, 3), 3.0f);
    EXPECT_EQ(Text("T_value"), "3");
    SetCopyMode(false);

    // Shift and the right arrow from column 3 paint column 3 and move to column 4.
    SetEntry(QStringLiteral("5"));
    grid->GoToCell(3, 1);
    QTest::keyClick(grid->P_mesh(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->CurrentCell(), (Cell { 4, 1 }));
    EXPECT_EQ(Value(3, 1), 5.0f);
    EXPECT_EQ(Value(4, 1), 0.0f);
    // Layers are counted from the bottom, so the up arrow raises the layer number. Without Shift
    // the cell that is left keeps its value.
    QTest::keyClick(grid->P_mesh(), Qt::Key_Up);
    EXPECT_EQ(grid->CurrentCell(), (Cell { 4, 2 }));
    EXPECT_EQ(Value(4, 1), 0.0f);

    // Shift and Enter fill the current layer.
    SetEntry(QStringLiteral("6"));
    QTest::keyClick(grid->P_mesh(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(CellsHolding(6.0f),
        (std::vector<Cell> { { 1, 2 }, { 2, 2 }, { 3, 2 }, { 4, 2 }, { 5, 2 } }));

    // A click on the well column selects column 1 of the layer at that height.
    grid->P_well_MouseDown(1, 0, 0.5, 3.5);
    EXPECT_EQ(grid->CurrentCell(), (Cell { 1, 4 }));
}

TEST_F(GridWindowTest, ShiftDragsFillTheirRectangle)
{
    ASSERT_TRUE(OpenDefault());
    struct Case
    {
        const char* Name;
        Cell Press, To;
        size_t Filled;
    };
    // Raised before each case, so the drags write 2, 3 and 4 and the cells of one drag cannot be
    // taken for those of an earlier one.
    float value = 1;
    // The first drag covers columns 2 to 4 and layers 3 to 5, which makes 9 cells. The second runs
    // to the left and up and fills only the cell it started in. The third stays in column 5 and
    // goes through layers 6 to 1, which makes 6.
    for (const Case& c : { Case { "right and down", { 2, 5 }, { 4, 3 }, 9 },
             Case { "left and up", { 3, 3 }, { 1, 5 }, 1 },
             Case { "down only", { 5, 6 }, { 5, 1 }, 6 } }) {
        SetEntry(QString::number(++value));
        Press(c.Press.Column, c.Press.Layer, 1);
        grid->P_mesh_MouseMove(1, 1, c.To.Column - 0.5, c.To.Layer - 0.5);
        Release(c.To.Column, c.To.Layer, 1);
        const std::vector<Cell> cells = CellsHolding(value);
        EXPECT_EQ(cells.size(), c.Filled) << c.Name;
        EXPECT_TRUE(std::find(cells.begin(), cells.end(), c.Press) != cells.end()) << c.Name;
    }
    EXPECT_EQ(app.Read("timefile.del"), " 5  5  6  6 \r\nhead.bin\r\n");
    EXPECT_FALSE(grid->P_mesh()->ShapeNamed(QStringLiteral("Sh_sel")).Visible());

    // A Shift release whose press had no Shift fills nothing.
    SetEntry(QStringLiteral("99"));
    // Copy mode is off, so this press paints nothing by itself, and without Shift it starts no
    // rectangle for the release to fill.
    Press(1, 1);
    Release(2, 2, 1);
    EXPECT_TRUE(CellsHolding(99).empty());
}

TEST_F(GridWindowTest, AltDragZoomsToTheRectangleAndCtrlDragPans)
{
    ASSERT_TRUE(OpenDefault());
    // The corners are dragged from top left to bottom right, from (1, 5) to (3, 2), and the view
    // comes out sorted as 1 to 3 and 2 to 5. The cell under the press is not selected.
    grid->P_mesh_MouseDown(1, 4, 1.0, 5.0);
    grid->P_mesh_MouseMove(1, 4, 3.0, 2.0);
    grid->P_mesh_MouseUp(1, 4, 3.0, 2.0);
    EXPECT_EQ(grid->View(), (ViewWindow { 1, 3, 2, 5 }));
    EXPECT_EQ(grid->CurrentCell(), (Cell { 1, 1 }));

    grid->P_mesh_MouseDown(1, 2, 2.5, 3.5); // selects (3, 4), corner (2, 3)
    grid->P_mesh_MouseUp(1, 2, 2.0, 2.0);
    // The view moves by the selected cell's corner minus the point of release: in x 2 - 2 = 0, in
    // z 3 - 2 = 1. So 2 to 5 becomes 3 to 6, and the width and the height stay the same.
    EXPECT_EQ(grid->View(), (ViewWindow { 1, 3, 3, 6 }));
}

TEST_F(GridWindowTest, SizeBoxesCorrectWhatIsTyped)
{
    ASSERT_TRUE(OpenDefault());
    struct Case
    {
        const char* Box;
        const char* Typed;
        const char* Shown;
    };
    // Cell numbers are cut to whole ones, 2.7 giving 2 and not 3, and held between 1 and the size
    // of the grid; text that is no number gives 1. Sizes are held between 1E-30 and 10000, so no
    // block gets a zero or negative size.
    for (const Case& c : { Case { "T_nx", "0", "1" }, Case { "T_nx", "abc", "1" },
             Case { "T_nx", "2.7", "2" }, Case { "T_nx", "99", "5" }, Case { "T_nz", "99", "6" },
             Case { "T_dx", "20000", "10000" }, Case { "T_dz", "-1", "1E-30" } }) {
        Type(c.Box, QString::fromLatin1(c.Typed));
        EXPECT_EQ(Text(c.Box), QString::fromLatin1(c.Shown)) << c.Box << " " << c.Typed;
    }
    // The order of the cases matters: the last column and layer number typed were both 99, so the
    // size cases after them act on column 5 and layer 6.
    EXPECT_EQ(grid->CurrentCell(), (Cell { 5, 6 }));
    EXPECT_EQ(grid->Grid().dx(5), 10000.0f);
    // A size resets the view to the whole grid.
    Child<QCheckBox>(QStringLiteral("Ch_view(0)"))->click();
    // Zoomed on purpose, so that the return to the whole grid can be seen.
    Button(QStringLiteral("C_zoom(4)"));
    Type("T_dx", QStringLiteral("3"));
    // Only the radial direction shows real sizes now: four columns of 1 and one of 3 make 7. The
    // layers are still drawn as units, so the height is 6 although layer 6 was made 1E-30 thick.
    EXPECT_EQ(grid->View(), (ViewWindow { 0, 7, 0, 6 }));
    EXPECT_FALSE(grid->ChangedFlag());
}

TEST_F(GridWindowTest, WellFlagsWithShiftGoThroughEveryLayer)
{
    ASSERT_TRUE(OpenDefault());
    grid->GoToCell(2, 3);
    auto* well = Child<QCheckBox>(QStringLiteral("Ch_well(1)"));
    auto* packer = Child<QCheckBox>(QStringLiteral("Ch_well(3)"));
    QTest::mouseClick(well, Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(packer, Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    // The same Shift click acts differently on the two boxes: the well flag goes into all six
    // layers, while the packer flag stays in the current layer 3.
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(grid->Flags()(FlagWell, r), 1) << r;
        EXPECT_EQ(grid->Flags()(FlagPackerTop, r), r == 3 ? 1 : 0) << r;
    }
    EXPECT_TRUE(well->isChecked());
    // Without Shift only the current layer changes, so layer 3 loses its flag and layer 2 keeps
    // it.
    QTest::mouseClick(well, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->Flags()(FlagWell, 3), 0);
    EXPECT_EQ(grid->Flags()(FlagWell, 2), 1);
    grid->GoToCell(2, 2);
    EXPECT_TRUE(well->isChecked());
    EXPECT_FALSE(packer->isChecked());
    // Edits of the flags do not raise the changed flag, but Save writes them all the same.
    EXPECT_FALSE(grid->ChangedFlag());
    Button(QStringLiteral("C_save"));
    // The first line of the file is the well flag, one item of four characters per layer from
    // layer 1 on: 6 x 4 and the line end make 26. The zero is layer 3.
    EXPECT_EQ(model.Read("well.kas").substr(0, 26), " 1   1   0   1   1   1  \r\n");
}

TEST_F(GridWindowTest, UnitCellsFillTheViewWithLayerOneAtTheBottom)
{
    WriteModel({ 1, 1, 1 }, { 1, 1 });
    // Six colours, record by record: layer 1 first.
    std::vector<BlockRecord> records;
    for (uint32_t i = 0; i < 6; ++i)
        records.push_back({ static_cast<float>(i), 0x101010u * (i + 1) });
    amodel::WriteBlockFile(model.path() + "head.bin", records);
    ASSERT_TRUE(Open());
    // The current cell is drawn in the selection colour and not in its own, so it is moved to a
    // known corner and left out of the comparison with the stored colours.
    grid->GoToCell(3, 2);
    platform::PictureBox* mesh = grid->P_mesh();
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c) {
            // Records start at 0 in the vector and run through the columns of a layer first: cell
            // (2, 2) of three columns is (2 - 1) * 3 + 2 - 1 = 4.
            const uint32_t colour
                = c == 3 && r == 2 ? SelectionBlue : records[(r - 1) * 3 + c - 1].Colour;
            const QColor shown = mesh->Point(c - 0.5, r - 0.5);
            EXPECT_EQ(shown, QColor(colour & 0xFF, (colour >> 8) & 0xFF, colour >> 16)) << c << r;
        }
    // Pixels count downwards and z upwards, so the point (0, 0) must fall on the bottom edge of
    // the picture and (3, 2) on the top right corner.
    const QPointF low = mesh->ToPixel(0, 0), high = mesh->ToPixel(3, 2);
    EXPECT_NEAR(low.x(), 0, 1);
    EXPECT_NEAR(high.y(), 0, 1);
    EXPECT_NEAR(high.x(), mesh->width(), 1);
    EXPECT_NEAR(low.y(), mesh->height(), 1);
}

TEST_F(GridWindowTest, RealSizesAndAPureBlueCell)
{
    WriteModel({ 0.1f, 1, 10 }, { 1, 1 });
    std::vector<BlockRecord> records(6, { 0, DefaultPaintColour });
    records[4].Colour = SelectionBlue; // column 2 of layer 2
    amodel::WriteBlockFile(model.path() + "head.bin", records);
    ASSERT_TRUE(Open());
    // The read-out in unit mode maps the right edge onto the outer radius.
    grid->P_mesh_MouseMove(0, 0, 3.0, 2.0);
    EXPECT_EQ(Child<QLabel>(QStringLiteral("L_x"))->text(), "11.1");
    EXPECT_EQ(Child<QLabel>(QStringLiteral("L_z"))->text(), "2");
    Child<QCheckBox>(QStringLiteral("Ch_view(0)"))->click();
    EXPECT_FALSE(grid->UniformR());
    EXPECT_NEAR(grid->View().XMAX, 11.1, 1e-5);
    platform::PictureBox* mesh = grid->P_mesh();
    // The third column is a hundred times as wide as the first, and the grid fills the picture.
    EXPECT_NEAR(mesh->ToPixel(11.1, 0).x(), mesh->width(), 1);
    // With real sizes a distance in pixels is proportional to the radius, so the edges at 1.1 and
    // 0.1 must stand 11 to 1.
    EXPECT_NEAR(mesh->ToPixel(1.1, 0).x() / mesh->ToPixel(0.1, 0).x(), 11, 1e-3);
    // The blue cell looks selected, and its layer's bars stay blue once it is left.
    EXPECT_EQ(mesh->Point(0.6, 1.5), QColor(0, 0, 255));
    grid->GoToCell(2, 2);
    // Key code 40 moves one layer down, from (2, 2) to (2, 1).
    grid->key(40);
    EXPECT_EQ(grid->CurrentCell(), (Cell { 2, 1 }));
    EXPECT_EQ(mesh->Point(0.6, 1.5), QColor(0, 0, 255));
    EXPECT_EQ(grid->P_well()->Point(0.05, 1.5), QColor(0, 0, 255));
}

TEST_F(GridWindowTest, ZoomButtonsExtremesAndPictures)
{
    ASSERT_TRUE(OpenDefault());
    Button(QStringLiteral("C_zoom(4)"));
    Button(QStringLiteral("C_zoom(1)"));
    const ViewWindow v = grid->View();
    // The two buttons together scale the view by 0.96, 5 to 4.8 and 6 to 5.76, so one does not
    // exactly undo the other. The sum of the edges stays 5, which means that the centre does not
    // move.
    EXPECT_NEAR(v.XMAX - v.XMIN, 4.8, 1e-5);
    EXPECT_NEAR(v.XMIN + v.XMAX, 5, 1e-5);
    EXPECT_NEAR(v.ZMAX - v.ZMIN, 5.76, 1e-5);
    Button(QStringLiteral("C_zoom(0)"));
    EXPECT_EQ(grid->View(), (ViewWindow { 0, 5, 0, 6 }));
    // A window too small for the panel keeps its layout.
    const QRect mesh = grid->P_mesh()->geometry();
    grid->resize(grid->width(), Child<QGroupBox>(QStringLiteral("Frame"))->height() + 60);
    EXPECT_EQ(grid->P_mesh()->geometry(), mesh);
    grid->resize(grid->sizeHint());

    // All cells hold 0, so the minimum and the maximum are tied everywhere, and both searches end
    // at the first record, cell (1, 1).
    for (int i : { 0, 1 }) {
        grid->GoToCell(4, 5);
        Button(QStringLiteral("C_MinMax(%1)").arg(i));
        EXPECT_EQ(grid->CurrentCell(), (Cell { 1, 1 })) << i;
    }
    SetEntry(QStringLiteral("-2"));
    grid->GoToCell(4, 5);
    Child<QPushButton>(QStringLiteral("Ch_copy"))->click();
    Button(QStringLiteral("C_MinMax(0)"));
    EXPECT_EQ(grid->CurrentCell(), (Cell { 4, 5 }));

    for (int i = 0; i < 10; ++i)
        Button(QStringLiteral("C_picture"));
    QStringList titles;
    // The area holds the grid's own sub-window too, so the pictures are picked out by their object
    // name.
    for (QMdiSubWindow* w : mdi->subWindowList())
        if (w->widget() && w->widget()->objectName() == QLatin1String("F_pict"))
            titles << w->widget()->windowTitle();
    ASSERT_EQ(titles.size(), 10);
    // The number follows two spaces and is not padded, so the tenth title is one character longer
    // than the first.
    EXPECT_TRUE(titles.contains(QStringLiteral("Grid  1")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Grid  10")));
}

TEST_F(GridWindowTest, DistanceToolTakesTheMouseUntilItCloses)
{
    ASSERT_TRUE(OpenDefault());
    Button(QStringLiteral("C_distance"));
    F_Adist* dist = grid->DistanceDialog();
    ASSERT_TRUE(dist);
    EXPECT_FALSE(Child<QGroupBox>(QStringLiteral("Frame"))->isEnabled());
    // The panel is disabled, which stops clicks and keys but not setText, setChecked or a signal
    // sent by hand. The grid is thus ready to paint, and only the distance tool keeps the presses
    // below from doing so.
    SetEntry(QStringLiteral("8"));
    SetCopyMode(true);
    grid->P_mesh_MouseDown(1, 0, 4.5, 2.5);
    EXPECT_EQ(dist->T_xy(1)->text(), "4.5");
    EXPECT_EQ(dist->T_xy(3)->text(), "2.5");
    // The right button sets the second point. With Ctrl it takes over the x of the first, so 0.5
    // becomes 4.5 and the distance is 2.5 - 0.5 = 2; the free point would lie about 4.47 away.
    grid->P_mesh_MouseDown(2, 2, 0.5, 0.5);
    EXPECT_EQ(dist->T_xy(2)->text(), "4.5");
    EXPECT_EQ(dist->T_xy(4)->text(), "0.5");
    EXPECT_EQ(dist->DistanceText(), "2");
    EXPECT_TRUE(CellsHolding(8).empty());
    dist->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Child<QGroupBox>(QStringLiteral("Frame"))->isEnabled());
    // Copy mode and the entry 8 have stayed as they were, so the first press after the tool has
    // closed paints again.
    Press(1, 1);
    EXPECT_EQ(Value(1, 1), 8.0f);
}

TEST_F(GridWindowTest, PaintColourFromTheDialogThePickerAndSelectAll)
{
    ASSERT_TRUE(OpenDefault());
    services.Colors->Answers = { QColor(10, 20, 30) };
    Button(QStringLiteral("C_color"));
    // The same packing as in the records, red lowest: 10 + 5120 + 1966080 = 1971210.
    const uint32_t chosen = 10 + 256 * 20 + 65536 * 30;
    EXPECT_EQ(grid->PaintColour(), chosen);
    SetEntry(QStringLiteral("4"));
    Button(QStringLiteral("C_allselect"));
    EXPECT_EQ(CellsHolding(4).size(), 30u);
    // Record 30 is the last cell, so the fill has reached the end of the file, with the colour as
    // well as the value.
    EXPECT_EQ(grid->WorkingCopy().Read(30).Colour, chosen);
    EXPECT_EQ(grid->P_mesh()->Point(4.5, 5.5), QColor(10, 20, 30));

    // The picker takes the stored colour of the current cell; Shift and a key on it its value.
    services.Colors->Answers = { QColor(200, 0, 0) };
    Button(QStringLiteral("C_color"));
    Button(QStringLiteral("C_picker"));
    EXPECT_EQ(grid->PaintColour(), chosen);
    SetEntry(QStringLiteral("0"));
    QTest::keyClick(Child<QPushButton>(QStringLiteral("C_picker")), Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(grid->EntryValue(), 4.0f);

    // A picture saved as a bitmap file.
    services.FileDialogs->Answers.push_back(
        platform::FileDialogResult { app.path() + "grid.bmp", "grid.bmp", 1 });
    Button(QStringLiteral("C_psave"));
    // Every BMP file begins with these two letters, so the check shows the format and not only
    // that a file was written.
    EXPECT_EQ(app.Read("grid.bmp").substr(0, 2), "BM");
    EXPECT_EQ(
        services.FileDialogs->Requests.back().Dialog.Title.English, "Save picture as BMP-file");
}

TEST_F(GridWindowTest, CompanionButtonsOpenTheirWindowsWhichCloseWithTheGrid)
{
    ASSERT_TRUE(OpenDefault());
    struct Case
    {
        const char* Button;
        std::function<QWidget*()> Window;
    };
    const Case cases[] = {
        { "C_mesh", [this] { return grid->MeshWindow(); } },
        { "C_class", [this] { return grid->ClassesWindow(); } },
        { "C_legenda", [this] { return grid->LegendWindow(); } },
        { "C_trace", [this] { return grid->TraceWindow(); } },
        { "C_modify", [this] { return grid->ModifyWindow(); } },
        { "C_graph", [this] { return grid->GraphWindow(); } }, // last: it holds the panel
    };
    // Guarded pointers, since the test has to see at the end that the windows were deleted and not
    // just hidden.
    std::vector<QPointer<QWidget>> opened;
    for (const Case& c : cases) {
        QPushButton* button = Child<QPushButton>(QLatin1String(c.Button));
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << c.Button;
        button->click();
        QWidget* window = c.Window();
        ASSERT_TRUE(window) << c.Button;
        EXPECT_TRUE(window->isVisible()) << c.Button;
        // A tool window of the grid's window, kept above that window only, not above others.
        EXPECT_EQ(window->windowType(), Qt::Tool) << c.Button;
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint) << c.Button;
        // The native window exists only after the widget has been created on the platform; the
        // next check would go through a null pointer without it.
        ASSERT_TRUE(window->windowHandle()) << c.Button;
        EXPECT_EQ(window->windowHandle()->transientParent(), grid->window()->windowHandle())
            << c.Button;
        opened.emplace_back(window);
    }
    // The panel waits for the graph window: the grid closes from its sub-window's close box.
    EXPECT_FALSE(Child<QPushButton>(QStringLiteral("C_cncl"))->isEnabled());
    // The close box is the way out that does not need the panel. The sub-window deletes itself on
    // closing, and the deletion has to be carried through before the guarded pointers are read.
    sub->close();
    quelmora::testing::SettleAndDelete();
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_TRUE(opened[i].isNull()) << cases[i].Button;
}

// A language chosen while the companion windows are open reaches each of them at the next click
// into it (its activation): caption, captions of its controls and column headers alike.
TEST_F(GridWindowTest, CompanionWindowsTakeALanguageChosenWhileTheyAreOpen)
{
    platform::AppSession().IsEnglish = false;
    ASSERT_TRUE(OpenDefault());
    struct Case
    {
        const char* Button;
        std::function<QWidget*()> Window;
        const char* English;
        const char* Russian;
    };
    // The graph window has to stay last here too: it disables the panel, and click() on a disabled
    // button opens nothing.
    const Case cases[] = {
        { "C_mesh", [this] { return grid->MeshWindow(); }, "Change mesh", "Изменить сетку" },
        { "C_class", [this] { return grid->ClassesWindow(); }, "Classes", "Классы" },
        { "C_legenda", [this] { return grid->LegendWindow(); }, "Legenda", "Легенда" },
        { "C_trace", [this] { return grid->TraceWindow(); }, "Trace", "Выделение" },
        { "C_modify", [this] { return grid->ModifyWindow(); }, "Modify", "Замена значений" },
        { "C_graph", [this] { return grid->GraphWindow(); }, "Profile", "Профиль" },
    };
    for (const Case& c : cases) {
        Child<QPushButton>(QLatin1String(c.Button))->click();
        QWidget* window = c.Window();
        ASSERT_TRUE(window) << c.Button;
        EXPECT_EQ(window->windowTitle().toStdString(), c.Russian);
        EXPECT_EQ(window->findChild<QPushButton*>("C_close")->text().toStdString(), "Закрыть");
    }
    platform::AppSession().IsEnglish = true;
    for (const Case& c : cases) {
        QWidget* window = c.Window();
        // Activating the window from code stands for the click into it. The change of the
        // session's language does not reach an open window by itself; the activation event does,
        // once Settle has let it be handled.
        QApplication::setActiveWindow(window);
        quelmora::testing::Settle();
        EXPECT_EQ(window->windowTitle().toStdString(), c.English);
        EXPECT_EQ(window->findChild<QPushButton*>("C_close")->text().toStdString(), "Close")
            << c.Button;
    }
    const auto* sizes = grid->MeshWindow()->findChild<QTableWidget*>("MSFGrid_r");
    EXPECT_EQ(sizes->horizontalHeaderItem(1)->text().toStdString(), "Block size, m");
    const auto* orientation = grid->LegendWindow()->findChild<QComboBox*>("Cmb_orient");
    EXPECT_EQ(orientation->itemText(1).toStdString(), "Vertical");
    EXPECT_EQ(
        grid->ModifyWindow()->findChild<QRadioButton*>("Opt_range")->text().toStdString(), "Range");
}

TEST_F(GridWindowTest, MeshWindowListsTheSizesAndGivesEditedOnesBack)
{
    WriteModel({ 0.1f, 0.5f, 1, 2, 4 }, { 1, 2, 3 });
    ASSERT_TRUE(Open());
    Button(QStringLiteral("C_mesh"));
    F_gmesh* mesh = grid->MeshWindow();
    ASSERT_TRUE(mesh);
    QTableWidget* r = mesh->MSFGrid_r();
    QTableWidget* l = mesh->MSFGrid_L();
    // A table cell that was never filled has no item. It is read as empty text, so a wrong table
    // fails the comparison instead of crashing the test.
    const auto cell = [](QTableWidget* t, int row, int column) {
        return t->item(row, column) ? t->item(row, column)->text() : QString();
    };
    EXPECT_EQ(mesh->T_Radwell()->text(), "0.1");
    // The sum of the column sizes: 0.1 + 0.5 + 1 + 2 + 4.
    EXPECT_EQ(mesh->T_lastR()->text(), "7.6");
    EXPECT_EQ(mesh->T_dz()->text(), "1");
    // One row more than there are columns or layers; block i stands in row i. Column 0 is the
    // number, 1 the size, 2 the outer edge and 3 the centre. For row 2 the edge is 0.1 + 0.5 = 0.6
    // and the centre 0.1 + 0.25 = 0.35.
    ASSERT_EQ(r->rowCount(), 6);
    ASSERT_EQ(l->rowCount(), 4);
    EXPECT_EQ(cell(r, 2, 0), "2");
    EXPECT_EQ(cell(r, 2, 1), "0.5");
    EXPECT_EQ(cell(r, 2, 2), "0.6");
    EXPECT_EQ(cell(r, 2, 3), "0.35"); // the centre
    // The top layer first, its centre at 1 + 2 + 3 / 2.
    EXPECT_EQ(cell(l, 1, 0), "3");
    EXPECT_EQ(cell(l, 1, 1), "3");
    EXPECT_EQ(cell(l, 1, 2), "4.5");
    EXPECT_EQ(cell(l, 3, 0), "1");
    // The edges are worked out from the sizes, so they cannot be typed in.
    EXPECT_FALSE(r->item(2, 2)->flags() & Qt::ItemIsEditable);

    // A size typed into the table is limited like the size boxes, and the radii follow.
    r->item(2, 1)->setText(QStringLiteral("20000"));
    EXPECT_EQ(cell(r, 2, 1), "10000");
    // Every radius from the edited row outwards is summed again: 0.1 + 10000 + 1 + 2 + 4 =
    // 10007.1.
    EXPECT_EQ(cell(r, 5, 2), "10007.1");
    mesh->T_dz()->setText(QStringLiteral("2,5"));
    // Gives all layers the thickness in the box, where a comma is read as the decimal point. The
    // grid itself gets the sizes only with OK, which leaves this window open for the next steps.
    mesh->findChild<QPushButton*>(QStringLiteral("C_layers"))->click();
    mesh->findChild<QPushButton*>(QStringLiteral("C_OK"))->click();
    EXPECT_EQ(grid->Grid().dx(2), 10000.0f);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(grid->Grid().dz(i), 2.5f) << i;
    EXPECT_TRUE(grid->ChangedFlag());
    Button(QStringLiteral("C_save"));
    EXPECT_EQ(model.Read("rz.kas"), " 5  3 \r\n .1  10000  1  2  4 \r\n 2.5  2.5  2.5 \r\n");

    // Columns made to grow from the first block to the outer radius.
    mesh->T_Radwell()->setText(QStringLiteral("0.2"));
    mesh->T_lastR()->setText(QStringLiteral("50"));
    mesh->findChild<QPushButton*>(QStringLiteral("C_radii"))->click();
    EXPECT_EQ(cell(r, 1, 1), "0.2");
    // The sizes are rounded texts and floats, so the outer radius is met within a tolerance.
    EXPECT_NEAR(cell(r, 5, 2).toDouble(), 50.0, 1e-3);
    mesh->findChild<QPushButton*>(QStringLiteral("C_OK"))->click();
    EXPECT_NEAR(FullExtent(grid->Grid().dx, 5, false), 50.0, 1e-3);
    EXPECT_TRUE(services.Messages->Messages.empty());
    // An outer radius inside the first block makes nothing.
    mesh->T_lastR()->setText(QStringLiteral("0.1"));
    mesh->findChild<QPushButton*>(QStringLiteral("C_radii"))->click();
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    EXPECT_EQ(services.Messages->Messages[0].Shown(),
        "The outer radius must be larger than the first block");
    // The refused radius 0.1 lies inside the first block of 0.2, and the table keeps the columns
    // made before.
    EXPECT_EQ(cell(r, 1, 1), "0.2");
}

TEST_F(GridWindowTest, ClassesColourTheCellsAndTheLegendShowsTheColours)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("1"));
    Button(QStringLiteral("C_allselect"));
    SetEntry(QStringLiteral("9"));
    SetCopyMode(true);
    Press(3, 3);
    SetCopyMode(false);
    grid->C_save_Click();
    // The flag has to be down at this point, or the next check could not show that opening the
    // classes window raises it.
    ASSERT_FALSE(grid->ChangedFlag());

    Button(QStringLiteral("C_class"));
    EXPECT_TRUE(grid->ChangedFlag());
    F_gclass* classes = grid->ClassesWindow();
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->T_min()->text(), "1");
    EXPECT_EQ(classes->T_max()->text(), "9");
    ASSERT_EQ(classes->MSFGrid_class()->rowCount(), 5);
    // A double click on the colour of the top class chooses another.
    services.Colors->Answers.push_back(QColor(10, 20, 30));
    // Sent as a signal, so the test does not depend on where the row lies on the screen. Row 4 is
    // the last of the five and belongs to the top class.
    emit classes->MSFGrid_class()->cellDoubleClicked(4, 2);
    const uint32_t chosen = 10 + 256 * 20 + 65536 * 30;
    EXPECT_EQ(classes->Classes().back().Colour, chosen);
    // The result is the number of cells coloured; all 30 fall into a class, the largest value
    // included.
    EXPECT_EQ(classes->C_OK_Click(), 30);
    const auto colourOf = [this](int c, int r) {
        const RadialGrid& g = grid->Grid();
        return grid->WorkingCopy().Read(CellRecordNumber(g.NR, g.NZ, 0, r, c)).Colour;
    };
    EXPECT_EQ(colourOf(3, 3), chosen);
    // Blue is the highest byte of the packed colour: 255 * 65536 = 16711680. Cell (1, 1) holds the
    // smallest value and so falls into the lowest class.
    EXPECT_EQ(colourOf(1, 1), 16711680u); // blue
    EXPECT_EQ(Value(3, 3), 9.0f);

    // The legend: one entry per colour, the current cell's framed, in a column.
    grid->GoToCell(3, 3);
    Button(QStringLiteral("C_legenda"));
    F_glegend* legend = grid->LegendWindow();
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->isVisible());
    // An entry is the colour, the smallest and the largest value drawn in it, and the number of
    // its cells. The counts add up to the whole grid, 29 + 1 = 30.
    EXPECT_EQ(legend->Entries(),
        (std::vector<LegendEntry> { { 16711680u, 1, 1, 29 }, { chosen, 9, 9, 1 } }));
    EXPECT_EQ(legend->Marked(), chosen);
    EXPECT_EQ(legend->Cmb_orient()->currentIndex(), 1);
    EXPECT_EQ(legend->T_space()->text(), "150");
    EXPECT_GT(legend->Picture().height(), legend->Picture().width() / 4);
    legend->Cmb_orient()->setCurrentIndex(0);
    EXPECT_GT(legend->Picture().width(), legend->Picture().height());
}

TEST_F(GridWindowTest, TraceAndModifyWorkOnTheValuesTheyAreGiven)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("2"));
    SetCopyMode(true);
    Press(1, 1);
    Press(2, 1);
    SetEntry(QStringLiteral("5"));
    Press(5, 6);
    SetCopyMode(false);

    Button(QStringLiteral("C_trace"));
    F_gtrace* trace = grid->TraceWindow();
    ASSERT_TRUE(trace);
    EXPECT_TRUE(trace->isVisible());
    services.Colors->Answers.push_back(QColor(255, 0, 0));
    Button(QStringLiteral("C_color"));
    // The limits are typed the wrong way round and with a decimal comma. They are still taken as
    // 1.5 to 6, which holds the cells with 2, 2 and 5 and leaves out the zeros.
    trace->T_min()->setText(QStringLiteral("6"));
    trace->T_max()->setText(QStringLiteral("1,5"));
    trace->findChild<QPushButton*>(QStringLiteral("C_trace"))->click();
    EXPECT_EQ(trace->L_count()->text(), "Cells: 3");
    EXPECT_EQ(trace->T_max()->text(), "1.5");
    const auto record = [this](int c, int r) {
        const RadialGrid& g = grid->Grid();
        return grid->WorkingCopy().Read(CellRecordNumber(g.NR, g.NZ, 0, r, c));
    };
    EXPECT_EQ(record(5, 6), (BlockRecord { 5, 255 }));
    EXPECT_EQ(record(2, 1), (BlockRecord { 2, 255 }));
    EXPECT_EQ(record(3, 1).Colour, DefaultPaintColour);

    Button(QStringLiteral("C_modify"));
    F_gmodify* modify = grid->ModifyWindow();
    ASSERT_TRUE(modify);
    EXPECT_TRUE(modify->isVisible());
    // One value: only the cells that hold it.
    modify->T_from()->setText(QStringLiteral("2"));
    // Filled in to show that it is ignored in this mode: a range from 2 to 5 would have changed
    // three cells and not two.
    modify->T_to()->setText(QStringLiteral("5"));
    modify->T_new()->setText(QStringLiteral("7"));
    EXPECT_EQ(modify->C_OK_Click(), 2);
    EXPECT_EQ(CellsHolding(7.0f), (std::vector<Cell> { { 1, 1 }, { 2, 1 } }));
    // A range.
    modify->Opt_range()->setChecked(true);
    modify->T_from()->setText(QStringLiteral("7"));
    modify->T_new()->setText(QStringLiteral("-1"));
    // The upper box still holds 5, so the range is given as 7 to 5 and is taken in either order.
    // It holds the two cells just set to 7 and the one with 5.
    EXPECT_EQ(modify->C_OK_Click(), 3);
    EXPECT_EQ(CellsHolding(-1.0f), (std::vector<Cell> { { 1, 1 }, { 2, 1 }, { 5, 6 } }));
    EXPECT_EQ(modify->L_count()->text(), "Cells: 3");
    EXPECT_TRUE(services.Messages->Messages.empty());
}

TEST_F(GridWindowTest, GraphWindowDrawsTheProfileAlongThePointsItAdds)
{
    ASSERT_TRUE(OpenDefault());
    SetEntry(QStringLiteral("4"));
    SetCopyMode(true);
    Press(4, 3);
    SetCopyMode(false);
    grid->GoToCell(1, 1);
    Button(QStringLiteral("C_graph"));
    F_ggraph* graph = grid->GraphWindow();
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_FALSE(Child<QGroupBox>(QStringLiteral("Frame"))->isEnabled());
    EXPECT_EQ(Child<QLabel>(QStringLiteral("L_buffer"))->text(), "MeshGraph");
    platform::PictureBox* mesh = grid->P_mesh();
    const auto ends = [mesh](const char* name) {
        const platform::LineControl& line = mesh->LineNamed(QLatin1String(name));
        return std::vector<double> { line.X1(), line.Y1(), line.X2(), line.Y2() };
    };
    // The point is the middle of the current cell, (1, 1) at 0.5, 0.5. Each mark is a line whose
    // two ends coincide.
    EXPECT_EQ(ends("Line_point(0)"), (std::vector<double> { 0.5, 0.5, 0.5, 0.5 }));
    EXPECT_EQ(ends("Line_point(1)"), (std::vector<double> { 0.5, 0.5, 0.5, 0.5 }));
    EXPECT_TRUE(mesh->LineNamed(QStringLiteral("Line_point(1)")).Visible());

    // The next point from the graph window, the panel being held.
    grid->GoToCell(4, 3);
    // Moving to another cell shows its value in the graph before the point is added; the profile
    // grows only with the button.
    EXPECT_TRUE(graph->Line_grid().Visible());
    graph->findChild<QPushButton*>(QStringLiteral("C_add"))->click();
    EXPECT_EQ(ends("Line_point(2)"), (std::vector<double> { 3.5, 2.5, 3.5, 2.5 }));
    // The line numbered 2 joins point 1 to point 2, from the middle of cell (1, 1) to the middle
    // of cell (4, 3).
    EXPECT_EQ(ends("Line_graph(2)"), (std::vector<double> { 0.5, 0.5, 3.5, 2.5 }));
    EXPECT_EQ(graph->Points(), (std::vector<Cell> { { 1, 1 }, { 4, 3 } }));
    const auto profile = graph->Profile();
    ASSERT_EQ(profile.size(), 2u);
    EXPECT_EQ(profile[0], (ProfilePoint { 0.0f, 0.0f }));
    // Distances run from the first point and between the middles of cells: 3 columns and 2 layers
    // of one metre give the root of 9 + 4, about 3.61.
    EXPECT_FLOAT_EQ(profile[1].Distance, std::sqrt(13.0f));
    EXPECT_EQ(profile[1].Value, 4.0f);
    EXPECT_EQ(graph->Line_grid().Y1(), 4.0);

    // Done: the line leaves the mesh and the panel works again.
    graph->findChild<QPushButton*>(QStringLiteral("C_close"))->click();
    // The window is hidden and not deleted, so the same pointer serves for the next profile below.
    EXPECT_FALSE(graph->isVisible());
    EXPECT_TRUE(Child<QGroupBox>(QStringLiteral("Frame"))->isEnabled());
    EXPECT_EQ(Child<QLabel>(QStringLiteral("L_buffer"))->text(), "Empty");
    EXPECT_FALSE(mesh->HasControl(QStringLiteral("Line_point(1)")));
    EXPECT_FALSE(mesh->HasControl(QStringLiteral("Line_graph(2)")));
    // The line with index 0 stays as a control and is only hidden, while the numbered ones made
    // for the points are removed.
    EXPECT_FALSE(mesh->LineNamed(QStringLiteral("Line_point(0)")).Visible());
    // A new profile starts from one point again.
    Button(QStringLiteral("C_graph"));
    // Only the current cell is in the new profile; the two points of the closed one are gone.
    EXPECT_EQ(graph->Points().size(), 1u);
}

TEST_F(GridWindowTest, LegendOfACellPerColourDrawsTheFirstEntriesOnly)
{
    WriteModel(std::vector<float>(15, 1.0f), std::vector<float>(15, 1.0f));
    std::vector<BlockRecord> records;
    // 15 x 15 cells, each with a colour of its own, so the legend needs as many entries as there
    // are cells.
    for (uint32_t i = 0; i < 225; ++i)
        records.push_back({ static_cast<float>(i), i * 1000 });
    amodel::WriteBlockFile(model.path() + "head.bin", records);
    ASSERT_TRUE(Open());
    Button(QStringLiteral("C_legenda"));
    F_glegend* legend = grid->LegendWindow();
    ASSERT_TRUE(legend);
    EXPECT_EQ(legend->Entries().size(), 225u);
    // Zero is a real colour here and not a sign for none: the current cell (1, 1) is record 0,
    // whose colour is 0 * 1000.
    EXPECT_EQ(legend->Marked(), 0u);
    QLabel* more = legend->findChild<QLabel*>(QStringLiteral("L_more"));
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isVisible());
    // All 225 entries are kept, but only the first 200 are drawn, and the label counts the rest.
    EXPECT_EQ(more->text(), "25 more colours");
}
