/*
 * Collects a layout kind, a centre, counts, an angle and sizes, turns them into well coordinates
 * and commits these to the model folder together with the settings. Show creates the window and
 * Form_Load fills it, from the saved settings when they can be read and from the middle of the
 * model otherwise. LeaveBox corrects a typed value on focus loss and on an up-down step, and
 * C_create_Click runs it over all boxes again before Settings reads them. The wells dialog stays
 * disabled from Form_Load until C_cncl_Click, which the Cancel button, reject and the window's
 * close event all reach.
 */
#include "f_asyswell.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/f_awell.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textfit.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

bool English() { return platform::AppSession().IsEnglish; }

QString Tr(const char* e, const char* r) { return QString::fromUtf8(English() ? e : r); }

double Val(const QLineEdit* box) { return text::TypedNumber(box->text().toStdString()); }

// The order is that of the text arrays in Form_Load and Settings (Xc, Yc, Nw, Nrow, Angle, Length,
// Width): index i pairs a box with its field, so an entry moved here has to move in both of them.
const char* const BoxNames[]
    = { "T_xc", "T_yc", "T_nw", "T_nrow", "T_angl", "T_Length", "T_width" };

} // namespace

// Gives null without a wells dialog, otherwise the window just shown. That window deletes itself
// when closed, so a caller that keeps the result needs a pointer that notices the deletion.
F_Asyswell* F_Asyswell::Show(F_awell* wells)
{
    if (!wells)
        return nullptr;
    // Beside the wells dialog, not inside it: the wells dialog is disabled while this one is open.
    auto* dialog = new F_Asyswell(wells, wells->parentWidget());
    // Loading comes before showing, so the window appears in its place with its values in it, and
    // Op_well_Click skips the refitting that it does for a visible window.
    dialog->Form_Load();
    SetWindowOwner(dialog, wells);
    dialog->show();
    return dialog;
}

// Builds the controls and their connections; the values come later from Form_Load. The wells
// pointer is read in the initialiser list and so must not be null, which Show has checked.
F_Asyswell::F_Asyswell(F_awell* wells, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_wells(wells)
    , m_folder(wells->ModelFolder())
{
    setObjectName(QStringLiteral("F_Asyswell"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("Create well system", "Создание системы скважин"));
    auto* layout = new QGridLayout(this);
    auto* kind = new QGroupBox(Tr("Well system", "Система скважин"), this);
    kind->setObjectName(QStringLiteral("Fr_well"));
    auto* kg = new QGridLayout(kind);
    const char* layouts[][2] = { { "Line", "Линия" }, { "Rectangle", "Прямоугольник" },
        { "Parallelogram", "Параллелограмм" }, { "Circle", "Окружность" } };
    // The loop index is the layout number used throughout: it is saved in the settings, passed to
    // Op_well_Click and cast to SysLayout on Create. The clicked signal comes from the user and
    // not from setChecked, which is why Form_Load calls Op_well_Click itself.
    for (int i = 0; i < 4; ++i) {
        m_layout[static_cast<size_t>(i)] = new QRadioButton(Tr(layouts[i][0], layouts[i][1]), kind);
        m_layout[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Op_well(%1)").arg(i));
        kg->addWidget(m_layout[static_cast<size_t>(i)], i, 0);
        connect(m_layout[static_cast<size_t>(i)], &QRadioButton::clicked, this,
            [this, i] { Op_well_Click(i); });
    }
    layout->addWidget(kind, 0, 0);
    // Makes a named box and puts it under this window's event filter, through which leaving the
    // box reaches LeaveBox. The object name decides which check it gets there.
    auto box = [this](QWidget* parent, const char* name, int maxLength, const char* text) {
        auto* b = new QLineEdit(QLatin1String(text), parent);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(maxLength);
        b->installEventFilter(this);
        return b;
    };
    auto label = [](QWidget* parent, const char* name, const QString& caption) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto* centre = new QGroupBox(Tr("Center, m", "Центр, м"), this);
    centre->setObjectName(QStringLiteral("Fr_center"));
    auto* cg = new QGridLayout(centre);
    cg->addWidget(new QLabel(QStringLiteral("X"), centre), 0, 0);
    cg->addWidget(box(centre, "T_xc", 15, ""), 0, 1);
    cg->addWidget(new QLabel(QStringLiteral("Y"), centre), 1, 0);
    cg->addWidget(box(centre, "T_yc", 15, ""), 1, 1);
    layout->addWidget(centre, 1, 0);
    auto* size = new QGroupBox(Tr("Size of well system", "Размер скважинной системы"), this);
    size->setObjectName(QStringLiteral("Fr_size"));
    auto* sg = new QGridLayout(size);
    struct Row
    {
        const char *label, *box, *text;
        int maxLength;
        const char* upDown;
        int low, high;
    };
    using amodel::MaxSysAngle, amodel::MaxSysCount;
    // One line for each box of the size frame: label, box, starting text, typed length and the
    // range of its up-down buttons. T_nw, for example, starts at 10, takes three characters and
    // steps from 2 to MaxSysCount. A null up-down name leaves the box without buttons, as for the
    // two lengths, whose 0, 0 range is then not read.
    const Row rows[] = { { "L_nw", "T_nw", "10", 3, "UpDn_nw", 2, MaxSysCount },
        { "L_nrow", "T_nrow", "1", 3, "UpDn_nrow", 1, MaxSysCount },
        { "L_angl", "T_angl", "0", 15, "UpDn_angl", -MaxSysAngle, MaxSysAngle },
        { "L_Length", "T_Length", "100", 15, nullptr, 0, 0 },
        { "L_width", "T_width", "50", 15, nullptr, 0, 0 } };
    for (int i = 0; i < 5; ++i) {
        sg->addWidget(label(size, rows[i].label, {}), i, 0);
        QLineEdit* b = box(size, rows[i].box, rows[i].maxLength, rows[i].text);
        sg->addWidget(b, i, 1);
        if (!rows[i].upDown)
            continue;
        // The up-down buttons step the box by one (wells, rows) or by one degree and stop
        // where the box's check on leaving stops a typed number, so a step never shows a
        // number the box cannot hold (1000 in three characters) nor one Create would not use.
        auto* up = new UpDown(b, QLatin1String(rows[i].upDown), rows[i].low, rows[i].high, 1, size);
        // A step changes the text without the box losing focus, so the check that normally waits
        // for that is run here.
        connect(up, &UpDown::Stepped, this, [this, b] { LeaveBox(b); });
        sg->addWidget(up, i, 2);
    }
    // The labels were made without text. Three get a fixed caption here, while L_nw and L_Length
    // depend on the layout and get theirs from Op_well_Click.
    findChild<QLabel*>(QStringLiteral("L_nrow"))->setText(Tr("Number of rows", "Количество рядов"));
    findChild<QLabel*>(QStringLiteral("L_angl"))->setText(Tr("Angle, degree", "Угол, градус"));
    findChild<QLabel*>(QStringLiteral("L_width"))->setText(Tr("Width, m", "Ширина, м"));
    layout->addWidget(size, 0, 1, 2, 1);
    auto* file = new QGroupBox(Tr("Wells", "Скважины"), this);
    file->setObjectName(QStringLiteral("Fr_file"));
    auto* fg = new QGridLayout(file);
    const char* modes[][2] = { { "Append", "Добавить" }, { "Clear and create", "Создать заново" } };
    for (int i = 0; i < 2; ++i) {
        m_mode[static_cast<size_t>(i)] = new QRadioButton(Tr(modes[i][0], modes[i][1]), file);
        m_mode[static_cast<size_t>(i)]->setObjectName(QStringLiteral("Op_file(%1)").arg(i));
        fg->addWidget(m_mode[static_cast<size_t>(i)], i, 0);
    }
    // Replacing the pumping wells is the preset mode; Form_Load changes it when saved settings
    // name the other one.
    m_mode[1]->setChecked(true);
    layout->addWidget(file, 2, 0);
    const char* buttons[][3] = { { "C_create", "Create", "Создать" },
        { "C_cncl", "Cancel", "Отмена" }, { "C_help", "Help...", "Справка..." } };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(Tr(buttons[i][1], buttons[i][2]), this);
        b->setObjectName(QLatin1String(buttons[i][0]));
        b->setAutoDefault(i == 0);
        layout->addWidget(b, 3, i);
    }
    SetDefaultButtons(this, findChild<QPushButton*>(QStringLiteral("C_create")),
        findChild<QPushButton*>(QStringLiteral("C_cncl")));
    connect(findChild<QPushButton*>(QStringLiteral("C_create")), &QPushButton::clicked, this,
        [this] { C_create_Click(); });
    connect(findChild<QPushButton*>(QStringLiteral("C_cncl")), &QPushButton::clicked, this,
        &F_Asyswell::C_cncl_Click);
    connect(findChild<QPushButton*>(QStringLiteral("C_help")), &QPushButton::clicked, this,
        [this] { ShowHelpTopic(this, 3222); });
    SelectTextOnFocusAll(this);
}

// Finds a box by object name and gives null for an unknown one. The callers use the result
// untested, so the names they pass must match those set in the constructor.
QLineEdit* F_Asyswell::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

// Disables the wells dialog and fills the window in a fixed order: the line layout first, then the
// model's origin and size, which the centre checks need, and the saved settings last, so that they
// win over the presets.
void F_Asyswell::Form_Load()
{
    // Horizontally centred, its top at a quarter of the free screen height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // The offsets are shares of the space left over: with 1000 free pixels and a window 400
        // high the top lies 150 below the upper edge, (1000 - 400) / 4.
        move(r.left() + (r.width() - sizeHint().width()) / 2,
            r.top() + (r.height() - sizeHint().height()) / 4);
    }
    if (m_wells)
        m_wells->setEnabled(false);
    m_layout[0]->setChecked(true);
    Op_well_Click(0);
    // Without a model window the origin stays at 0, 0. LeaveBox hands these numbers to the centre
    // check together with the model's length and width.
    if (m_wells && m_wells->Model())
        m_wells->Model()->X0_Y0(m_x0, m_y0);
    // The layer file starts with the model's length and width. If either number cannot be read,
    // both are replaced by the fixed size, so a length from the file is not paired with a preset
    // width.
    try {
        text::FreeFormatReader r
            = text::FreeFormatReader::Open(platform::ResolveFile(m_folder, amodel::files::Layer));
        m_length = r.ReadSingle();
        m_width = r.ReadSingle();
    } catch (const text::FileError&) {
        m_length = amodel::FixedModelLength;
        m_width = amodel::FixedModelWidth;
    }
    // Stays empty when the settings file is missing or reading it throws, and the window then
    // opens with its presets and the model's middle as the centre.
    std::optional<amodel::SysWellSettings> s;
    const std::string path = platform::ResolveFile(m_folder, amodel::files::SysWell);
    if (platform::FileExists(path)) {
        try {
            s = amodel::ReadSysWellFile(text::ReadTextFile(path));
        } catch (const text::FileError&) { }
    }
    if (s) {
        // Layout and Mode index the button arrays directly, so the settings must hold 0 to 3 for
        // the one and 0 or 1 for the other. Op_well_Click has to follow, because checking a button
        // from code does not emit clicked.
        m_layout[static_cast<size_t>(s->Layout)]->setChecked(true);
        Op_well_Click(s->Layout);
        const std::string* texts[]
            = { &s->Xc, &s->Yc, &s->Nw, &s->Nrow, &s->Angle, &s->Length, &s->Width };
        for (int i = 0; i < 7; ++i)
            Box(BoxNames[i])->setText(Q(*texts[i]));
        m_mode[static_cast<size_t>(s->Mode)]->setChecked(true);
    } else {
        // The middle of the model: an origin of 200 and a length of 1000 give 200 + 500 = 700.
        Box("T_xc")->setText(Q(text::GeneralNumberText(static_cast<float>(m_x0 + m_length / 2))));
        Box("T_yc")->setText(Q(text::GeneralNumberText(static_cast<float>(m_y0 + m_width / 2))));
    }
}

// Adapts the window to a layout number. Rows and width count for 1 and 2 (rectangle and
// parallelogram), and for 3 (circle) the length box holds a diameter. Boxes that are switched off
// keep their texts, and Settings still reads and saves them.
void F_Asyswell::Op_well_Click(int index)
{
    if (index < 0 || index > 3)
        return;
    const bool rows = index == 1 || index == 2;
    findChild<QLabel*>(QStringLiteral("L_Length"))
        ->setText(index == 3 ? Tr("Diameter, m", "Диаметр, м") : Tr("Length, m", "Длина, м"));
    findChild<QLabel*>(QStringLiteral("L_nw"))
        ->setText(rows ? Tr("Number of wells for row", "Количество скважин ряда")
                       : Tr("Number of wells", "Количество скважин"));
    for (const char* name : { "T_nrow", "L_nrow", "UpDn_nrow", "T_width", "L_width" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(rows);
    // The labels were fitted to the texts of the layout the window opened with.
    if (isVisible())
        FitToTexts(this);
}

// Picks the check by the box's object name and writes the corrected text back. T_nw passes 2 to
// the count check and T_nrow passes 1, the same lower ends as their up-down buttons have. A box
// with another name is left alone.
void F_Asyswell::LeaveBox(QLineEdit* box)
{
    const std::string t = box->text().toStdString();
    const QString name = box->objectName();
    std::string fixed;
    if (name == QLatin1String("T_nw"))
        fixed = amodel::SysCountOnLeave(t, 2);
    else if (name == QLatin1String("T_nrow"))
        fixed = amodel::SysCountOnLeave(t, 1);
    else if (name == QLatin1String("T_angl"))
        fixed = amodel::SysAngleOnLeave(t);
    else if (name == QLatin1String("T_Length") || name == QLatin1String("T_width"))
        fixed = amodel::SysLengthOnLeave(t);
    else if (name == QLatin1String("T_xc"))
        fixed = amodel::SysCentreOnLeave(t, m_x0, m_length);
    else if (name == QLatin1String("T_yc"))
        fixed = amodel::SysCentreOnLeave(t, m_y0, m_width);
    else
        return;
    // Setting the text drops the selection, the cursor position and the undo history of the box,
    // so a value that passed its check unchanged is not written again.
    if (fixed != t)
        box->setText(Q(fixed));
}

// Runs the check as a box loses the focus. The result is false in all cases, so the box still
// handles the event itself.
bool F_Asyswell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            LeaveBox(box);
    return false;
}

// Takes the window's state as it stands: the boxes as texts, the checked layout as its index, the
// mode as 0 for append and 1 for clear and create. It checks nothing, so C_create_Click calls
// LeaveBox for the boxes first.
amodel::SysWellSettings F_Asyswell::Settings() const
{
    amodel::SysWellSettings s;
    for (int i = 0; i < 4; ++i)
        if (m_layout[static_cast<size_t>(i)]->isChecked())
            s.Layout = i;
    std::string* texts[] = { &s.Xc, &s.Yc, &s.Nw, &s.Nrow, &s.Angle, &s.Length, &s.Width };
    for (int i = 0; i < 7; ++i)
        *texts[i] = Box(BoxNames[i])->text().toStdString();
    s.Mode = m_mode[0]->isChecked() ? 0 : 1;
    return s;
}

// Checks the boxes, computes the coordinates, commits the files, closes the window and then lets
// the wells dialog reload. On a false result the window stays open with its values, so the user
// can change them and try again.
bool F_Asyswell::C_create_Click()
{
    // Enter may press Create while a box still holds a value its check has not seen.
    for (const char* name : BoxNames)
        LeaveBox(Box(name));
    const amodel::SysWellSettings s = Settings();
    // The counts are rounded to whole numbers, not cut: 9.6 wells would become 10. With the
    // default rounding mode a tie goes to the even neighbour, so 10.5 also gives 10.
    const auto coords = amodel::MakeWellSystem(static_cast<amodel::SysLayout>(s.Layout),
        static_cast<float>(Val(Box("T_xc"))), static_cast<float>(Val(Box("T_yc"))),
        static_cast<int>(std::nearbyint(Val(Box("T_nw")))),
        static_cast<int>(std::nearbyint(Val(Box("T_nrow")))),
        static_cast<float>(Val(Box("T_angl"))), static_cast<float>(Val(Box("T_Length"))),
        static_cast<float>(Val(Box("T_width"))));
    std::optional<amodel::ArealModel> wells;
    try {
        // Mode 0 asks for the new wells to be added to those in the folder. An empty result is the
        // sign that the limit of pumping wells would be passed, and it is reported before any file
        // is touched.
        wells = amodel::GeneratedWells(m_folder, coords, s.Mode == 0);
        if (!wells) {
            platform::ShowMessage(
                { "A model holds at most 32767 pumping wells: the well system is not created.",
                    "Модель содержит не более 32767 опытных скважин: система скважин не "
                    "создана." },
                { "Warning", "Предупреждение" }, platform::MessageIcon::Warning);
            return false;
        }
        // The settings file joins the well files in one list, so a single commit covers both and
        // the saved settings belong to the wells written with them.
        std::vector<amodel::FileChange> changes = amodel::WellFileChanges(*wells);
        changes.push_back({ amodel::files::SysWell, amodel::SysWellFileText(s) });
        amodel::CommitModelFiles(m_folder, changes);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Error", "Ошибка" },
            platform::MessageIcon::Error);
        return false;
    }
    // Closing comes first because it enables the wells dialog again, and the apply step that
    // follows the reload brings that dialog to the front only when it is enabled. The local
    // pointer does not depend on this window, which is on its way out by then.
    QPointer<F_awell> owner = m_wells;
    C_cncl_Click();
    if (owner)
        owner->InputWellAfterCreate();
    return true;
}

// Hands control back to the wells dialog and closes. The flag stops a second run and tells
// closeEvent that the close now coming is the real one.
void F_Asyswell::C_cncl_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    if (m_wells) {
        // The owner is enabled before this window goes: Windows does not activate a disabled
        // window, and the focus could otherwise pass to another program.
        m_wells->setEnabled(true);
        platform::ActivateWindow(m_wells);
    }
    CloseWindow(this);
}

// A close from the title bar arrives with the flag unset. It is refused and sent through
// C_cncl_Click, which enables the wells dialog and closes again; that second event finds the flag
// set and passes.
void F_Asyswell::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        event->ignore();
        C_cncl_Click();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace quelmora
