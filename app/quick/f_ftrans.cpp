/*
 * Runs a window of six tabs with quick well-test estimates, recomputed while the user types. The
 * Boxes table drives the layout, the labels and the change rules, and Files says which boxes go to
 * which settings file. A typed change passes through OnChange, which limits the text and then runs
 * the action Build attached; the action reads its inputs with V and writes its answers with Put.
 * Since Put itself raises change signals, boxes that are both typed and computed are guarded, so
 * that they react only when the user is in them. Load fills the boxes and computes everything
 * once; closing writes the files back.
 */
#include "f_ftrans.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/quick/estimation.h"
#include "app/quick/quickformat.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <cmath>
#include <vector>

namespace quelmora::quick {

namespace {

// Input is an ordinary editable box and Result a read-only one with the computed look. Zone has
// the computed look but stays editable, for a value that is normally calculated yet can be typed
// to work backwards.
enum class Role { Input, Result, Zone };

struct BoxEntry
{
    const char* Name;
    int Tab;
    int Frame; // the frame of the tab it stands in; -1: outside the frames
    // The text the box starts with; it stays when the settings file gives no usable value.
    const char* Design;
    const char* English;
    const char* Russian;
    Role Kind;
    bool Guarded; // acts on a change only while it is the active control
};

// Row order is the order on screen within a frame. A label's object name is the box name with its
// first letter replaced by L, so T_TQ gets L_TQ, and Activate finds labels by the same rule. The
// guarded inputs take part in the links between transmissivity, storage and diffusivity, or
// between time and quasi-steady zone, where typing in one box rewrites another.
constexpr BoxEntry Boxes[] = {
    { "T_TQ", 0, 0, "100", "Rate, m^3/day", "Расход, м^3/сут", Role::Input, false },
    { "T_TS0", 0, 0, "10", "Maximal drawdown in pumping well, m",
        "Максимальное понижение в опытной скважине, м", Role::Input, false },
    { "T_Tm", 0, 0, "20", "Initial water saturated thickness, m",
        "Начальная обводненная мощность, м", Role::Input, false },
    { "T_Trans", 0, -1, "", "Aquifer transmissivity, m^2/day",
        "Проводимость водоносного пласта, м^2/сут", Role::Result, false },

    { "T_wskm", 1, 0, "100", "Transmissivity, m^2/day", "Проводимость, м^2/сут", Role::Input,
        false },
    { "T_wsrc", 1, 0, "0.5", "Casing radius, m", "Радиус обсадной трубы, м", Role::Input, false },
    { "T_wsrw", 1, 0, "0.1", "Well radius, m", "Радиус скважины, м", Role::Input, false },
    { "T_wslf", 1, 0, "1", "Well screen, m", "Длина фильтра, м", Role::Input, false },
    { "T_wsSs", 1, 0, "1e-4", "Specific storage, 1/m", "Удельная водоотдача, 1/м", Role::Input,
        false },
    { "T_wsrp", 1, 0, "0.1", "Radius of observation well, m", "Радиус наблюдательной скважины, м",
        Role::Input, false },
    { "T_wsF", 1, 0, "15", "Shape factor, m", "Коэффициент формы, м", Role::Input, false },
    { "T_wst", 1, -1, "", "Duration of wellbore storage impact, min",
        "Длительность влияния емкости скважины, мин", Role::Result, false },
    { "T_ws", 1, -1, "", "Storage of pumping well, --", "Емкость опытной скважины, --",
        Role::Result, false },
    { "T_wsp", 1, -1, "", "Storage of observation well, --", "Емкость наблюдательной скважины, --",
        Role::Result, false },

    { "T_Ra", 2, 0, "1e5", "Hydraulic diffusivity, m^2/day",
        "Пьезопроводность (уровнепроводность), м^2/сут", Role::Input, true },
    { "T_Rt", 2, 0, "1", "Time, day", "Время, сут", Role::Input, true },
    { "T_RS", 2, 1, "1e-4", "Storage coefficient, --", "Водоотдача (гравитационная водоотдача), --",
        Role::Input, true },
    { "T_Rkm", 2, 1, "10", "Transmissivity, m^2/day", "Проводимость, м^2/сут", Role::Input, true },
    { "T_R", 2, -1, "", "Radius of influence, m", "Радиус влияния, м", Role::Result, false },
    { "T_RQuasi", 2, -1, "", "Quasi-steady-state zona, m", "Зона квазистационара, м", Role::Zone,
        true },

    { "T_sRt", 3, 0, "1", "Time, min", "Время, мин", Role::Input, false },
    { "T_sRkm", 3, 0, "10", "Transmissivity, m^2/day", "Проводимость, м^2/сут", Role::Input,
        false },
    { "T_sRS", 3, 0, "1e-4", "Storage coefficient, --", "Водоотдача, --", Role::Input, true },
    { "T_sRrw", 3, 0, "0.1", "Well radius, m", "Радиус скважины, м", Role::Input, false },
    { "T_sRrc", 3, 0, "0.1", "Casing radius, m", "Радиус обсадной трубы, м", Role::Input, false },
    { "T_sRa", 3, 0, "1e5", "Hydraulic diffusivity, m^2/day", "Пьезопроводность, м^2/сут",
        Role::Input, true },
    { "T_sR", 3, -1, "", "Radius of influence, m", "Радиус влияния, м", Role::Result, false },
    { "T_sRtMax", 3, -1, "", "Maximum time, min", "Максимальное время, мин", Role::Result, false },

    { "T_wSkin_k", 4, 0, "1", "Hydraulic conductivity, m/day", "Коэффициент фильтрации, м/сут",
        Role::Input, false },
    { "T_wSkin_ms", 4, 0, "0.01", "Thickness of wellbore skin, m", "Мощность скина, м", Role::Input,
        false },
    { "T_wSkin_ks", 4, 0, "0.05", "Hydraulic conductivity of wellbore skin, m/day",
        "Коэффициент фильтрации скина, м/сут", Role::Input, false },
    { "T_wSkin_rw", 4, 0, "0.1", "Well radius, m", "Радиус скважины, м", Role::Input, false },
    { "T_wSkin", 4, -1, "", "Wellbore skin of pumping well, --", "Скин-эффект опытной скважины, --",
        Role::Result, false },

    { "T_inf", 5, 0, "1e-4", "Infiltration, m/day", "Инфильтрация, м/сут", Role::Input, false },
    { "T_inf_Q", 5, 0, "100", "Rate, m^3/day", "Расход, м^3/сут", Role::Input, false },
    { "T_inf_a", 5, 0, "1e5", "Hydraulic diffusivity, m^2/day",
        "Пьезопроводность (уровнепроводность), м^2/сут", Role::Input, true },
    { "T_inf_km", 5, 1, "10", "Transmissivity, m^2/day", "Проводимость, м^2/сут", Role::Input,
        true },
    { "T_inf_S", 5, 1, "1e-4", "Storage coefficient, --", "Водоотдача, --", Role::Input, true },
    { "T_inf_tdd", 5, 2, "1", "Time, day", "Время, сут", Role::Input, false },
    { "T_inf_dd", 5, 2, "", "Decrease drawdown, m", "Дельта понижения, м", Role::Result, false },
    { "T_inf_tmax", 5, -1, "", "Time of maximum drawdown, day",
        "Время максимального понижения, сут", Role::Result, false },
};

struct TabCaption
{
    const char* English;
    const char* Russian;
};
// The position here is the Tab number used in Boxes; the loops over tabs run to exactly six, so
// the two have to grow together.
constexpr TabCaption Tabs[] = {
    { "Transmissivity", "Проводимость" },
    { "Wellbore storage", "Емкость скважины" },
    { "Radius of influence", "Радиус влияния" },
    { "Radius of influence (slug-test)", "Радиус влияния (э-о)" },
    { "Wellbore skin", "Скин-эффект" },
    { "Infiltration", "Инфильтрация" },
};

// The accuracy options are absent because their captions, such as "5 %", read the same in both
// languages.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "Fr_aquifer", "Aquifer", "Водоносный пласт" },
    { "Fr_accuracy", "Accuracy", "Точность" },
    { "Op_aquifer(0)", "Confined", "Напорный" },
    { "Op_aquifer(1)", "Unconfined", "Безнапорный" },
};

// One settings file: its lines of boxes, and the option group whose index ends it.
struct SettingsFile
{
    const char* Name;
    // Saving keeps this grouping into lines, while loading flattens it and relies only on the
    // order of the names.
    std::vector<std::vector<const char*>> Lines;
    int OptionGroup; // 0: Op_aquifer, 1: Op_accuracy, -1: none
};
// Built on the first call and shared from then on. Load and C_close_Click both walk this list,
// which keeps reading and writing in the same order. In ri_st.opn T_sRa has to follow T_sRkm:
// loading T_sRkm rewrites T_sRa through the link, and the stored value then replaces the derived
// one.
const std::vector<SettingsFile>& Files()
{
    static const std::vector<SettingsFile> files = {
        { "s_est.opn", { { "T_TQ", "T_TS0", "T_Tm" } }, 0 },
        { "ws.opn",
            { { "T_wskm", "T_wsrc" }, { "T_wsrw", "T_wslf", "T_wsSs" }, { "T_wsrp", "T_wsF" } },
            -1 },
        { "ri.opn", { { "T_Rt", "T_Ra" }, { "T_Rkm", "T_RS" } }, -1 },
        { "ri_st.opn", { { "T_sRt", "T_sRkm", "T_sRS" }, { "T_sRrw", "T_sRrc" }, { "T_sRa" } }, 1 },
        { "wskin.opn", { { "T_wSkin_k", "T_wSkin_ms", "T_wSkin_ks", "T_wSkin_rw" } }, -1 },
        { "inf.opn",
            { { "T_inf", "T_inf_Q", "T_inf_a" }, { "T_inf_km", "T_inf_S" }, { "T_inf_tdd" } }, -1 },
    };
    return files;
}

// The display popup of a time box on a press with Ctrl alone, for a box that is not blank; the
// box holds minutes (divisor 1440) or days (divisor 1).
class TimePopupOnCtrl final : public QObject
{
public:
    // The box is the parent, so the filter is deleted together with it and the pointer cannot
    // outlive its target.
    TimePopupOnCtrl(QLineEdit* box, double divisor)
        : QObject(box)
        , m_box(box)
        , m_divisor(divisor)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The comparison is for equality, so Ctrl together with Shift or Alt does not open the
            // popup. Dividing turns the box's unit into days: 720 in a minutes box gives 720 /
            // 1440 = 0.5.
            if (mouse->modifiers() == Qt::ControlModifier && !m_box->text().trimmed().isEmpty())
                TimeUnitsPopup(BoxValue(m_box->text().toStdString()) / m_divisor);
        }
        // The press is passed on, so the box still takes the focus and places its caret as usual.
        return false;
    }

private:
    QLineEdit* m_box;
    double m_divisor;
};

} // namespace

F_fTrans::F_fTrans(QWidget* parent)
    : QuickForm(parent, "F_fTrans", "Оценочные параметры")
{
    Build();
}

// The order matters. Boxes come first because the option groups and the connections look them up
// by name; design texts and default options are set before any signal is connected, so building
// the window starts no calculation.
void F_fTrans::Build()
{
    auto* layout = new QVBoxLayout(this);
    // The window takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs);

    std::array<QGridLayout*, 6> pages {};
    // Frames are created on demand, so an empty slot means that no box has asked for that frame
    // yet.
    std::array<std::array<QGridLayout*, 3>, 6> frames {};
    for (int t = 0; t < 6; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("Tab%1").arg(t));
        pages[static_cast<size_t>(t)] = new QGridLayout(page);
        m_tabs->addTab(page, QString::fromUtf8(Tabs[t].Russian));
    }
    auto frameOf = [&](int tab, int index) {
        // A reference into the array, so the grid created below is remembered and the next box of
        // the same frame joins it.
        QGridLayout*& grid = frames[static_cast<size_t>(tab)][static_cast<size_t>(index)];
        if (!grid) {
            auto* frame = new QFrame;
            frame->setObjectName(index == 0 && tab == 0
                    ? QStringLiteral("Fr_param")
                    : QStringLiteral("Frame%1_%2").arg(tab).arg(index));
            frame->setFrameShape(QFrame::StyledPanel);
            grid = new QGridLayout(frame);
            QGridLayout* page = pages[static_cast<size_t>(tab)];
            // Appended below whatever the page already holds, so frames and loose boxes follow the
            // order of the table. The frame spans both columns, label and box.
            page->addWidget(frame, page->rowCount(), 0, 1, 2);
        }
        return grid;
    };
    for (const BoxEntry& entry : Boxes) {
        QGridLayout* grid = entry.Frame >= 0 ? frameOf(entry.Tab, entry.Frame)
                                             : pages[static_cast<size_t>(entry.Tab)];
        QLineEdit* box = NewBox(this, entry.Name, entry.Design, 0);
        auto* label = new QLabel(QString::fromUtf8(entry.Russian), this);
        label->setObjectName(QString::fromLatin1(entry.Name).replace(0, 1, QLatin1Char('L')));
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        m_boxes.emplace(entry.Name, box);
        // The zone box is marked as computed here but passes the next test, so it remains editable
        // and selects its text on focus like an input.
        if (entry.Kind != Role::Input)
            MarkComputed(box);
        if (entry.Kind == Role::Result) {
            box->setReadOnly(true);
            continue;
        }
        SelectTextOnFocus(box);
    }

    // The option groups: the kind of aquifer on the first tab, the accuracy of the slug test.
    auto* aquifer = new QGroupBox(QString::fromUtf8("Водоносный пласт"));
    aquifer->setObjectName(QStringLiteral("Fr_aquifer"));
    auto* aquiferRow = new QHBoxLayout(aquifer);
    auto* aquiferGroup = new QButtonGroup(this);
    const char* aquiferCaptions[] = { "Напорный", "Безнапорный" };
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(aquiferCaptions[i]), aquifer);
        option->setObjectName(QStringLiteral("Op_aquifer(%1)").arg(i));
        // The button id equals the array position and the index kept in the settings file: 0
        // confined, 1 unconfined.
        aquiferGroup->addButton(option, i);
        aquiferRow->addWidget(option);
        m_aquifer[static_cast<size_t>(i)] = option;
    }
    pages[0]->addWidget(aquifer, pages[0]->rowCount(), 0, 1, 2);
    auto* accuracy = new QGroupBox(QString::fromUtf8("Точность"));
    accuracy->setObjectName(QStringLiteral("Fr_accuracy"));
    auto* accuracyRow = new QHBoxLayout(accuracy);
    auto* accuracyGroup = new QButtonGroup(this);
    const char* accuracyCaptions[] = { "1 %", "5 %", "10 %" };
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(accuracyCaptions[i]), accuracy);
        option->setObjectName(QStringLiteral("Op_accuracy(%1)").arg(i));
        accuracyGroup->addButton(option, i);
        accuracyRow->addWidget(option);
        m_accuracy[static_cast<size_t>(i)] = option;
    }
    pages[3]->addWidget(accuracy, pages[3]->rowCount(), 0, 1, 2);
    // Checked before the toggled signals are connected, so the defaults do not trigger a
    // calculation.
    m_aquifer[0]->setChecked(true);
    m_accuracy[0]->setChecked(true);
    // Matches the confined default: the initial thickness can be edited only for an unconfined
    // aquifer. AquiferClick switches it from here on.
    SetEnabledAll(
        false, QList<QWidget*> { Box("T_Tm"), findChild<QWidget*>(QStringLiteral("L_Tm")) });
    // A selection that changes is a click, also while loading; selecting the selected one is none.
    for (int i = 0; i < 2; ++i)
        connect(
            m_aquifer[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
                // Changing the selection toggles two buttons, one off and one on; reacting to the
                // one turned on gives a single recalculation.
                if (on)
                    AquiferClick(i);
            });
    for (int i = 0; i < 3; ++i)
        connect(m_accuracy[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                CalcSlugTestRadius();
        });

    const HelpCloseRow buttons = NewHelpCloseRow("Справка...", "Закрыть");
    layout->addLayout(buttons.Row);
    connect(buttons.Help, &QPushButton::clicked, this, &F_fTrans::C_help_Click);
    connect(buttons.Close, &QPushButton::clicked, this, &F_fTrans::C_close_Click);

    // What each input recomputes.
    auto on = [this](const char* name, std::function<void()> action) {
        QLineEdit* box = Box(name);
        bool guarded = false;
        for (const BoxEntry& entry : Boxes)
            if (std::string_view(entry.Name) == name)
                guarded = entry.Guarded;
        connect(box, &QLineEdit::textChanged, this,
            [this, box, guarded, action] { OnChange(box, guarded, action); });
    };
    for (const char* name : { "T_TQ", "T_TS0", "T_Tm" })
        on(name, [this] { CalcTransmissivity(); });
    on("T_wskm", [this] { CalcStorageDuration(); });
    on("T_wsrc", [this] {
        CalcStorageDuration();
        CalcPumpingWellStorage();
    });
    // Well radius and specific storage enter both storage formulas, so both results are refreshed;
    // the screen length affects only the pumping well, the shape factor only the observation well.
    for (const char* name : { "T_wsrw", "T_wsSs" })
        on(name, [this] {
            CalcPumpingWellStorage();
            CalcObservationWellStorage();
        });
    on("T_wslf", [this] { CalcPumpingWellStorage(); });
    for (const char* name : { "T_wsrp", "T_wsF" })
        on(name, [this] { CalcObservationWellStorage(); });
    on("T_Rt", [this] { CalcRadiusOfInfluence(); });
    // A typed diffusivity leaves the transmissivity alone and rewrites the storage coefficient.
    // The radius is computed only if that succeeded; otherwise the link has already put the error
    // word into both results.
    on("T_Ra", [this] {
        if (LinkStorage("T_Rkm", "T_Ra", "T_RS", { "T_R", "T_RQuasi" }))
            CalcRadiusOfInfluence();
    });
    // The opposite direction: transmissivity or storage typed, diffusivity rewritten. The design
    // texts agree with each other: 10 / 1e-4 = 1e5.
    for (const char* name : { "T_Rkm", "T_RS" })
        on(name, [this] {
            if (LinkDiffusivity("T_Rkm", "T_RS", "T_Ra", { "T_R", "T_RQuasi" }))
                CalcRadiusOfInfluence();
        });
    // The one output that can be typed; it solves for the time instead of the zone.
    on("T_RQuasi", [this] { QuasiSteadyZoneChange(); });
    for (const char* name : { "T_sRt", "T_sRrw", "T_sRrc" })
        on(name, [this] { CalcSlugTestRadius(); });
    for (const char* name : { "T_sRkm", "T_sRS" })
        on(name, [this] {
            if (LinkDiffusivity("T_sRkm", "T_sRS", "T_sRa", { "T_sR", "T_sRtMax" }))
                CalcSlugTestRadius();
        });
    on("T_sRa", [this] {
        if (LinkStorage("T_sRkm", "T_sRa", "T_sRS", { "T_sR", "T_sRtMax" }))
            CalcSlugTestRadius();
    });
    for (const char* name : { "T_wSkin_k", "T_wSkin_ms", "T_wSkin_ks", "T_wSkin_rw" })
        on(name, [this] { CalcWellboreSkin(); });
    on("T_inf", [this] {
        CalcTimeOfMaxDrawdown();
        CalcDrawdownDecrease();
    });
    on("T_inf_Q", [this] { CalcTimeOfMaxDrawdown(); });
    on("T_inf_tdd", [this] { CalcDrawdownDecrease(); });
    // Both results are refreshed although the drawdown decrease does not read the diffusivity: it
    // reads the storage coefficient, which the link has just rewritten.
    on("T_inf_a", [this] {
        if (LinkStorage("T_inf_km", "T_inf_a", "T_inf_S", { "T_inf_tmax", "T_inf_dd" })) {
            CalcTimeOfMaxDrawdown();
            CalcDrawdownDecrease();
        }
    });
    for (const char* name : { "T_inf_km", "T_inf_S" })
        on(name, [this] {
            if (LinkDiffusivity("T_inf_km", "T_inf_S", "T_inf_a", { "T_inf_tmax", "T_inf_dd" })) {
                CalcTimeOfMaxDrawdown();
                CalcDrawdownDecrease();
            }
        });

    AttachUnitPopups(Box("T_TQ"), UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AttachUnitPopups(Box("T_inf_Q"), UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    AttachUnitPopups(Box("T_Rt"), UnitKind::Time);
    AttachUnitPopups(Box("T_inf_tdd"), UnitKind::Time);
    // This time is in days, so the divisor is 1; the three boxes below hold minutes.
    new TimePopupOnCtrl(Box("T_inf_tmax"), 1);
    for (const char* name : { "T_sRt", "T_sRtMax", "T_wst" })
        new TimePopupOnCtrl(Box(name), 1440);
}

// The name has to be one from the Boxes table. The lookup does not test for a miss, so a misspelt
// name is undefined behaviour and not a null pointer.
QLineEdit* F_fTrans::Box(const std::string& name) const { return m_boxes.find(name)->second; }

// Calculations take their numbers from the displayed text, so a value written by Put is read back
// as it was formatted and not at full precision.
double F_fTrans::V(const char* name) const { return BoxValue(Box(name)->text().toStdString()); }

// An empty optional stands for a failed calculation and shows the error word in the current
// language. If the text differs from the old one, the box emits its change signal, which is why
// boxes written by other boxes' actions have to be guarded.
void F_fTrans::Put(const char* name, std::optional<float> value)
{
    Box(name)->setText(QString::fromStdString(EstimateText(value, m_errorWord)));
}

void F_fTrans::PutError(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        Put(name, std::nullopt);
}

// Common entry for the connected boxes. The guard ends the circle between linked boxes: typing
// T_Ra rewrites T_RS, whose own change is then ignored because the focus is still in T_Ra. Without
// it T_RS would rewrite T_Ra while the user is typing there.
void F_fTrans::OnChange(QLineEdit* box, bool guarded, const std::function<void()>& action)
{
    if (guarded && !IsActiveControl(box))
        return;
    // Clamping may set the text again, which calls this method a second time from inside the
    // first. The comparison detects that, so the action does not run twice for one keystroke.
    const QString before = box->text();
    ClampTextPositiveLive(box);
    if (box->text() != before)
        return; // the clamped text's own change has recomputed
    action();
}

std::string F_fTrans::SettingsPath(const char* name) const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, name);
}

// Values go in through Put, so unguarded boxes already recompute while loading and guarded ones
// stay quiet unless they have the focus. Linked values are taken as stored, not derived again at
// the end.
void F_fTrans::Load()
{
    for (const SettingsFile& file : Files()) {
        std::vector<const char*> names;
        for (const auto& line : file.Lines)
            names.insert(names.end(), line.begin(), line.end());
        // An option index counts as one more item after the boxes: s_est.opn has three boxes and
        // one option, so four items are requested.
        const int count = static_cast<int>(names.size()) + (file.OptionGroup >= 0 ? 1 : 0);
        const auto items = ReadSettingsItems(SettingsPath(file.Name), count);
        // A missing item or one that is not finite leaves the box with its present text.
        for (size_t i = 0; i < names.size(); ++i)
            if (items[i] && std::isfinite(*items[i]))
                Put(names[i], *items[i]);
        if (file.OptionGroup < 0 || !items[names.size()])
            continue;
        // An index that names no option keeps the selected one.
        const long index = std::lround(*items[names.size()]);
        if (file.OptionGroup == 0 && index >= 0 && index < 2)
            m_aquifer[static_cast<size_t>(index)]->setChecked(true);
        if (file.OptionGroup == 1 && index >= 0 && index < 3)
            m_accuracy[static_cast<size_t>(index)]->setChecked(true);
    }
    // Needed even after the boxes were filled: guarded boxes did not react, and setting a text
    // equal to the present one emits no signal. The result boxes start empty, so this is what
    // gives each of them a first value.
    CalcTransmissivity();
    CalcRadiusOfInfluence();
    CalcSlugTestRadius();
    CalcStorageDuration();
    CalcPumpingWellStorage();
    CalcObservationWellStorage();
    CalcWellboreSkin();
    CalcTimeOfMaxDrawdown();
    CalcDrawdownDecrease();
}

void F_fTrans::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    // Put uses this word for calculations from now on.
    m_errorWord = english ? "Error" : "Ошибка";
    SetTitle({ "Estimation", "Оценочные параметры" }, english);
    for (int t = 0; t < 6; ++t)
        m_tabs->setTabText(t, QString::fromUtf8(english ? Tabs[t].English : Tabs[t].Russian));
    SetCaptions(this, Captions, english);
    // Labels are found by the name Build gave them. The result is used without a test, so each
    // table row has to have its label.
    for (const BoxEntry& entry : Boxes) {
        const QString label = QString::fromLatin1(entry.Name).replace(0, 1, QLatin1Char('L'));
        findChild<QLabel*>(label)->setText(
            QString::fromUtf8(english ? entry.English : entry.Russian));
    }
}

// Runs when an option becomes selected, by the user or by Load. The thickness box and its label
// are enabled for index 1 only, and the transmissivity is recomputed because its formula depends
// on the choice.
void F_fTrans::AquiferClick(int index)
{
    SetEnabledAll(
        index == 1, QList<QWidget*> { Box("T_Tm"), findChild<QWidget*>(QStringLiteral("L_Tm")) });
    CalcTransmissivity();
}

void F_fTrans::CalcTransmissivity()
{
    Put("T_Trans",
        TransmissivityFromCapacity(
            V("T_TQ"), static_cast<float>(V("T_TS0")), V("T_Tm"), m_aquifer[1]->isChecked()));
}

void F_fTrans::CalcStorageDuration() { Put("T_wst", StorageDuration(V("T_wskm"), V("T_wsrc"))); }

void F_fTrans::CalcPumpingWellStorage()
{
    Put("T_ws", PumpingWellStorage(V("T_wsrc"), V("T_wsrw"), V("T_wsSs"), V("T_wslf")));
}

void F_fTrans::CalcObservationWellStorage()
{
    Put("T_wsp", ObservationWellStorage(V("T_wsrp"), V("T_wsrw"), V("T_wsSs"), V("T_wsF")));
}

// One call yields both radii. Writing the zone box would normally start QuasiSteadyZoneChange,
// which would rewrite the time; the guard prevents this because the focus is elsewhere.
void F_fTrans::CalcRadiusOfInfluence()
{
    const InfluenceRadii radii = RadiusOfInfluence(V("T_Ra"), V("T_Rt"));
    Put("T_R", radii.Radius);
    Put("T_RQuasi", radii.QuasiSteady);
}

// Works backwards from a typed zone to the time that gives it. If there is no such time, the time
// box shows the error word and the radius keeps its previous text. The write to T_Rt starts
// nothing, as that box is guarded and does not have the focus.
void F_fTrans::QuasiSteadyZoneChange()
{
    const std::optional<float> t = TimeOfQuasiSteadyZone(V("T_RQuasi"), V("T_Ra"));
    Put("T_Rt", t);
    // The radius follows the new time at once; the zone being typed is left as it is.
    if (t)
        Put("T_R", RadiusOfInfluence(V("T_Ra"), V("T_Rt")).Radius);
}

void F_fTrans::CalcSlugTestRadius()
{
    // The first option needs no test: Build selects it, and the button group keeps one option
    // selected, so if neither of the other two is checked it is the one.
    SlugAccuracy accuracy = SlugAccuracy::OnePercent;
    if (m_accuracy[1]->isChecked())
        accuracy = SlugAccuracy::FivePercent;
    if (m_accuracy[2]->isChecked())
        accuracy = SlugAccuracy::TenPercent;
    const SlugRadius r
        = SlugTestRadius(V("T_sRt"), V("T_sRkm"), V("T_sRS"), V("T_sRrw"), V("T_sRrc"), accuracy);
    Put("T_sR", r.Radius);
    Put("T_sRtMax", r.MaximumTime);
}

void F_fTrans::CalcWellboreSkin()
{
    Put("T_wSkin", WellboreSkin(V("T_wSkin_k"), V("T_wSkin_ms"), V("T_wSkin_ks"), V("T_wSkin_rw")));
}

// Depends on the diffusivity and not on the storage coefficient, so an edit of T_inf_S reaches it
// only through the diffusivity that LinkDiffusivity writes first.
void F_fTrans::CalcTimeOfMaxDrawdown()
{
    Put("T_inf_tmax", TimeOfMaxDrawdown(V("T_inf"), V("T_inf_Q"), V("T_inf_a")));
}

void F_fTrans::CalcDrawdownDecrease()
{
    Put("T_inf_dd", DrawdownDecrease(V("T_inf"), V("T_inf_tdd"), V("T_inf_S")));
}

// Derives a from T and S and tells the caller whether its results can be computed. On failure a
// and the listed results all show the error word, so no result from older inputs stays visible,
// and the caller has to skip its calculation.
bool F_fTrans::LinkDiffusivity(
    const char* T, const char* S, const char* a, std::initializer_list<const char*> results)
{
    const std::optional<float> value = LinkedQuotient(V(T), V(S));
    Put(a, value);
    if (!value)
        PutError(results);
    return value.has_value();
}

// The counterpart for a typed a: T is held and S is derived, so 10 with 1e5 gives 1e-4. The second
// and third arguments change places compared with LinkDiffusivity; in both methods the third names
// the box that is overwritten.
bool F_fTrans::LinkStorage(
    const char* T, const char* a, const char* S, std::initializer_list<const char*> results)
{
    const std::optional<float> value = LinkedQuotient(V(T), V(a));
    Put(S, value);
    if (!value)
        PutError(results);
    return value.has_value();
}

// Writes the settings files one after another from the texts now in the boxes and closes the
// window only after the last one is stored. Result boxes are not saved, since Load computes them
// again.
void F_fTrans::C_close_Click()
{
    for (const SettingsFile& file : Files()) {
        std::vector<std::vector<double>> lines;
        for (const auto& line : file.Lines) {
            lines.emplace_back();
            for (const char* name : line)
                lines.back().push_back(V(name));
        }
        std::string text = SettingsFileText(lines);
        // The index goes after the box values because Load expects it as the last item of the
        // file.
        if (file.OptionGroup == 0)
            text += SettingsIndexLine(m_aquifer[1]->isChecked() ? 1 : 0);
        if (file.OptionGroup == 1) {
            // Starts at 0, the first option, and is filled in by GetOptionIndex; the buttons are
            // passed in the order that Load uses to select one again.
            int16_t index = 0;
            GetOptionIndex(index, { m_accuracy[0], m_accuracy[1], m_accuracy[2] });
            text += SettingsIndexLine(index);
        }
        // A failed file keeps the window open, with the files before it written.
        if (!StoreSettings(SettingsPath(file.Name), text))
            return;
    }
    Unload();
}

void F_fTrans::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora::quick
