/*
 * Builds a window of hydrogeological parameter calculators in which many boxes are input and
 * result at once. Field tables describe the rows, BuildTabs turns them into widgets, and Wire
 * connects each editable box to the function that recomputes its tab. Writing a result changes a
 * box and so can start that box's own handler; boxes that are also results therefore react only
 * while they have the focus, which stops two boxes from rewriting each other. On several tabs the
 * focused box also decides the direction of the calculation. Widgets are found by object name, so
 * BuildTabs has to come before Wire, and Load after both.
 */
#include "f_param.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/quick/guardedarith.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <cmath>

namespace quelmora::tools {

namespace {

QString Name(const char* name) { return QString::fromLatin1(name); }

// Input starts with a value, Typed is a result that can also be typed over to solve the tab
// backwards, and Fixed is a result that is only shown. BuildTabs treats Input and Typed alike;
// what a typed value does is settled by Wire.
enum class BoxKind { Input, Typed, Fixed };

struct Field
{
    const char* Label;
    const char* Box;
    // Not used for a Fixed box, which is made without a starting text.
    const char* Initial;
    BoxKind Kind;
    // In characters. QLineEdit cuts texts set by the program to this length too, so it also limits
    // the results.
    int MaxLength;
};

// Russian comes before English here, and the last two members tie a tab to its formula box and to
// the document shown in it.
struct TabCaption
{
    const char* Russian;
    const char* English;
    const char* Formula; // the box of the tab's formulas
    const char* Document;
};
// The position is the tab index: BuildTabs addresses its pages and grids by it, and Activate the
// captions.
constexpr TabCaption Tabs[] = {
    { "Параметр перетекания", "Leakage faktor", "RT_B", "B" },
    { "Пьезопроводность", "Hydraulic diffusivity - 1", "RT_a", "a" },
    { "Уровнепроводность", "Hydraulic diffusivity - 2", "RT_a1", "a1" },
    { "Сопротивление русла реки", "Retardation coefficient", "RT_dL", "dL" },
    { "Сжимаемость", "Compressibility", "RT_compr", "compr" },
    { "Проницаемость", "Permeability", "RT_perm", "perm" },
    { "Давление", "Pressure", "RT_press", "press" },
    { "Плотность", "Density", "RT_dens", "dens" },
    { "Альфа", "Alpha", "RT_Alpha", "alpha" },
};

// Short names that keep each table row on one line.
constexpr BoxKind In = BoxKind::Input;
constexpr BoxKind Typed = BoxKind::Typed;
constexpr BoxKind Fixed = BoxKind::Fixed;

constexpr Field Tab0[] = { { "L_km", "T_km", "100", In, 15 }, { "L_k", "T_k", "0.01", In, 15 },
    { "L_m", "T_m", "10", In, 15 } };
constexpr Field Tab0Second[]
    = { { "L_k2", "T_k2", "0.001", In, 15 }, { "L_m2", "T_m2", "20", In, 15 } };
// Kept apart from Tab0 because the check box and the frame of the second aquitard go between the
// inputs and the result.
constexpr Field Tab0Result[] = { { "L_B", "T_B", "", Typed, 15 } };
// The starting values agree with each other, as the handlers of this tab keep them: T = k m = 1 *
// 10 = 10 and S = Ss m = 1e-5 * 10 = 1e-4.
constexpr Field Tab1[] = { { "L_akm", "T_akm", "10", In, 15 }, { "L_aS", "T_aS", "1e-4", In, 15 },
    { "L_ak", "T_ak", "1", In, 15 }, { "L_aSs", "T_aSs", "1e-5", In, 15 },
    { "L_am", "T_am", "10", In, 15 }, { "L_a", "T_a", "", Typed, 15 } };
constexpr Field Tab2[]
    = { { "L_a1k", "T_a1k", "1", In, 15 }, { "L_a1Sy", "T_a1Sy", "0.01", In, 15 },
          { "L_a1m", "T_a1m", "20", In, 15 }, { "L_a1", "T_a1", "", Typed, 15 } };
constexpr Field Tab3[] = { { "L_rkm", "T_rkm", "100", In, 15 }, { "L_rk", "T_rk", "0.1", In, 15 },
    { "L_rwidth", "T_rwidth", "5", In, 15 }, { "L_rm", "T_rm", "20", In, 15 } };
// The two labels get fixed texts in BuildTabs and have no entry in Captions.
constexpr Field Tab3Result[]
    = { { "L_dL", "T_dL", "", Fixed, 15 }, { "L_dL2", "T_dL2", "", Fixed, 15 } };
// The last label takes number 6 of the L_symb series, which the list of symbol numbers in
// BuildTabs leaves out.
constexpr Field Tab4[] = { { "L_com_por", "T_com_por", "0.2", In, 15 },
    { "L_com_dens", "T_com_dens", "1000", In, 15 }, { "L_com_grav", "T_com_grav", "9.81", In, 15 },
    { "L_com_w", "T_com_w", "4.4e-10", In, 15 }, { "L_com_Ss", "T_com_Ss", "1e-4", In, 15 },
    { "L_com", "T_com", "", Typed, 15 }, { "L_symb(6)", "T_com2", "", Typed, 15 } };
// The order fixes the grid rows that BuildTabs names by number for the unit labels, so a row
// inserted here moves them apart.
constexpr Field Tab5[]
    = { { "L_m2_dens", "T_m2_dens", "1000", In, 50 }, { "L_m2_visc", "T_m2_visc", "0.001", In, 50 },
          { "L_m2_grav", "T_m2_grav", "9.81", In, 50 }, { "L_kf", "T_m2_k", "1", In, 15 },
          { "L_perm", "T_calc", "", Typed, 15 }, { "L_darcy", "T_darcy", "", Typed, 15 } };
constexpr Field Tab6[] = { { "L_pr_dens", "T_pr_dens", "1000", In, 15 },
    { "L_pr_grav", "T_pr_grav", "9.81", In, 15 }, { "L_pr_atm", "T_pr_atm", "101325", In, 15 },
    { "L_pr_h", "T_pr_h", "10", In, 25 }, { "L_press", "T_press", "", Typed, 25 } };
constexpr Field Tab7[]
    = { { "L_dens_C", "T_dens_C", "30", In, 15 }, { "L_dens", "T_dens", "", Fixed, 15 } };
constexpr Field Tab8[] = { { "L_alKz", "T_alKz", "1", In, 15 }, { "L_alKr", "T_alKr", "1", In, 15 },
    { "L_alSy", "T_alSy", "0.01", In, 15 }, { "L_alm", "T_alm", "20", In, 15 },
    { "L_alr", "T_alr", "15", In, 15 }, { "L_alphaB", "T_alphaB", "", Fixed, 15 },
    { "L_alphaN", "T_alphaN", "", Fixed, 15 } };

// Labels missing here keep the text BuildTabs gave them. L_m2_visc is left out because its caption
// also depends on the chosen kind of viscosity, and Activate sets it separately.
constexpr quick::CaptionText Captions[] = {
    { "L_km", "Transmissivity of aquifer, m^2/day  ( T )",
        "Проводимость водоносного пласта, м^2/сут  ( T )" },
    { "L_k", "Hydraulic conductivity of aquitard, m/day  ( k' )",
        "Коэффициент фильтрации разделяющего слоя, м/сут  ( k' )" },
    { "L_m", "Thickness of aquitard, m  ( m' )", "Мощность разделяющего слоя, м  ( m' )" },
    { "Fr_aqtrd2", "Second aquitard", "Второй разделяющий слой" },
    { "Ch_aquitard2", "Use second aquitard", "Учитывать 2-й разделяющий слой" },
    { "L_k2", "Hydraulic conductivity, m/day  ( k'' )", "Коэффициент фильтрации, м/сут  ( k'' )" },
    { "L_m2", "Thickness, m  ( m'' )", "Мощность, м  ( m'' )" },
    { "L_B", "Leakage faktor, m  ( B )", "Параметр перетекания, м  ( B )" },
    { "L_akm", "Transmissivity, m^2/day  ( T )", "Проводимость, м^2/сут  ( T )" },
    { "L_aS", "Storage coefficient, --  ( S )", "Водоотдача, --  ( S )" },
    { "L_ak", "Hydraulic conductivity, m/day  ( k )", "Коэффициент фильтрации, м/сут  ( k )" },
    { "L_aSs", "Specific storage, 1/m  ( Ss )", "Удельная водоотдача, 1/м  ( Ss )" },
    { "L_am", "Thickness, m  ( m )", "Мощность, м  ( m )" },
    { "L_a", "Hydraulic diffusivity, m^2/day  ( a )", "Пьезопроводность, м^2/сут  ( a )" },
    { "L_a1k", "Hydraulic conductivity, m/day  ( k )", "Коэффициент фильтрации, м/сут  ( k )" },
    { "L_a1Sy", "Specific yield, --  ( Sy )", "Гравитационная водоотдача, --  ( Sy )" },
    { "L_a1m", "Initial water saturated thickness, m  ( m )",
        "Начальная обводненная мощность пласта, м  ( m )" },
    { "L_a1", "Hydraulic diffusivity of unconfined aquifer, m^2/day  ( a )",
        "Уровнепроводность, м^2/сут  ( a )" },
    { "L_rkm", "Transmissivity of aquifer, m^2/day  ( T )",
        "Проводимость водоносного пласта, м^2/сут  ( T )" },
    { "L_rk", "Hydraulic conductivity of river bed, m/day  ( k' )",
        "Коэффициент фильтрации русла реки, м/сут  ( k' )" },
    { "L_rwidth", "Width of river bed, m  ( b )", "Ширина реки, м  ( b )" },
    { "L_rm", "Thickness of river bed, м  ( m' )", "Мощность русла реки, м  ( m' )" },
    { "Fr_dL", "Retardation coefficient, m  ( dL )", "Сопротивление русла реки, м  ( dL )" },
    { "L_com_Ss", "Specific storage, 1/m  ( Ss )", "Удельная водоотдача, 1/м  ( Ss )" },
    { "L_com", "Compressibility, m^2/N:", "Сжимаемость, м^2/Н:" },
    { "L_com_por", "Porosity, --  ( n )", "Пористость, --  ( n )" },
    { "L_com_dens", "Density, kg/m^3", "Плотность, кг/м^3" },
    { "L_com_grav", "Acceleration of gravity, m/s^2  ( g )",
        "Ускорение свободного падения, м/с^2  ( g )" },
    { "L_com_w", "Water compressibility, m^2/N", "Сжимаемость воды, м^2/Н" },
    { "L_kf", "Hydraulic conductivity  ( k )", "Коэффициент фильтрации  ( k )" },
    { "L_m2_k", "m/day", "м/сут" },
    { "L_perm", "Permeability  ( ko )", "Проницаемость  ( ko )" },
    { "L_calc", "m^2", "м^2" },
    { "L_darcy", "darcy", "дарси" },
    { "L_m2_dens", "Density, kg/m^3", "Плотность, кг/м^3" },
    { "L_m2_grav", "Acceleration of gravity, m/s^2  ( g )",
        "Ускорение свободного падения, м/с^2  ( g )" },
    { "Op_visc(0)", "Dynamic viscosity", "Динамическая вязкость" },
    { "Op_visc(1)", "Kinematic viscosity", "Кинематическая вязкость" },
    { "L_pr_h", "Height, m  ( h )", "Высота, м  ( h )" },
    { "L_press", "Pressure, Pa  ( P )", "Давление, Па  ( P )" },
    { "L_pr_dens", "Density, kg/m^3", "Плотность, кг/м^3" },
    { "L_pr_grav", "Acceleration of gravity, m/s^2  ( g )",
        "Ускорение свободного падения, м/с^2  ( g )" },
    { "L_pr_atm", "Atmospheric pressure, Pa  ( Po )", "Атмосферное давление, Па  ( Po )" },
    { "L_dens_C", "Water salinity, g/l  ( C )", "Минерализация воды, г/л  ( C )" },
    { "L_dens", "Density of water, kg/m^3", "Плотность воды, кг/м^3" },
    { "L_alKz", "Vertical hydraulic conductivity, m/day  ( kz )",
        "Коэффициент фильтрации по вертикали, м/сут  ( kz )" },
    { "L_alKr", "Horizontal hydraulic conductivity, m/day  ( kr )",
        "Коэффициент фильтрации по горизонтали, м/сут  ( kr )" },
    { "L_alSy", "Specific yield, --  ( Sy )", "Гравитационная водоотдача, --  ( Sy )" },
    { "L_alm", "Initial water saturated thickness, m  ( m )",
        "Начальная обводненная мощность пласта, м  ( m )" },
    { "L_alr", "Distance to pumping well, m  ( r )", "Расстояние до опытной скважины, м  ( r )" },
    { "L_alphaB", "By Boulton, 1/day", "По Болтону, 1/сут" },
    { "L_alphaN", "By Neuman, 1/day", "По Ньюману, 1/сут" },
};

// Nine tabs of long Russian captions: the tab strip keeps half the style's room around each
// caption, so that every tab stays in sight on the smallest screen.
class CompactTabs final : public QProxyStyle
{
public:
    // Halves only the horizontal room of a tab, 24 pixels becoming 12; the other metrics pass
    // through as the base style gives them.
    int pixelMetric(
        PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

constexpr const char* ViscosityDynamic = "Вязкость, кг/м с";
constexpr const char* ViscosityKinematic = "Вязкость, м^2/с";

} // namespace

// The order is binding: Wire looks the boxes up by name, so they must exist, and their starting
// texts must already be set, or building the window would run the calculations on half-made tabs.
F_param::F_param()
{
    setObjectName(QStringLiteral("F_param"));
    BuildTabs();

    // The handlers of the boxes: whether a box acts on its own typing only, whether its text
    // is range-checked first, and what it computes.
    for (const char* box : { "T_km", "T_m", "T_m2" })
        Wire(box, false, true, &F_param::CalcLeakageFactor);
    // These two are also written by LeakageTyped. If they reacted to that, T_B would be recomputed
    // while the user is still typing in it.
    for (const char* box : { "T_k", "T_k2" })
        Wire(box, true, true, &F_param::CalcLeakageFactor);
    Wire("T_B", true, true, &F_param::LeakageTyped);
    // Each box of this tab has its own handler, because each leaves different values unchanged.
    // They all write to other boxes of the tab, so none may react to a change made by the program.
    Wire("T_akm", true, true, &F_param::TransmissivityTyped);
    Wire("T_ak", true, true, &F_param::ConductivityTyped);
    Wire("T_am", true, true, &F_param::ThicknessTyped);
    Wire("T_aS", true, true, &F_param::StorageTyped);
    Wire("T_aSs", true, true, &F_param::SpecificStorageTyped);
    Wire("T_a", true, true, &F_param::DiffusivityTyped);
    for (const char* box : { "T_a1k", "T_a1m" })
        Wire(box, false, false, &F_param::CalcLevelDiffusivity);
    // Own typing only, because LevelDiffusivityTyped writes this box; T_a1k and T_a1m are not
    // written by the calculations and may react to any change.
    Wire("T_a1Sy", true, false, &F_param::CalcLevelDiffusivity);
    Wire("T_a1", true, false, &F_param::LevelDiffusivityTyped);
    // The results of this tab are Fixed boxes, so there is no way back to wire.
    for (const char* box : { "T_rkm", "T_rk", "T_rwidth", "T_rm" })
        Wire(box, false, true, &F_param::CalcRiverResistance);
    for (const char* box : { "T_com_por", "T_com_dens", "T_com_grav", "T_com_w" })
        Wire(box, false, false, &F_param::CalcCompressibility);
    // These three are computed from one another, and CalcCompressibility picks the direction by
    // asking which has the focus.
    for (const char* box : { "T_com_Ss", "T_com", "T_com2" })
        Wire(box, true, false, &F_param::CalcCompressibility);
    // Reacting to any change is needed for T_m2_visc: Op_visc_Click writes it and relies on this
    // handler to recompute the tab.
    for (const char* box : { "T_m2_dens", "T_m2_visc", "T_m2_grav" })
        Wire(box, false, false, &F_param::CalcPermeabilityFactor);
    for (const char* box : { "T_m2_k", "T_calc", "T_darcy" })
        Wire(box, true, false, &F_param::CalcPermeabilityFactor);
    for (const char* box : { "T_pr_dens", "T_pr_grav", "T_pr_atm" })
        Wire(box, false, false, &F_param::CalcPressure);
    // Height and pressure are each the result of the other, so only the one being typed in may
    // start the calculation.
    for (const char* box : { "T_pr_h", "T_press" })
        Wire(box, true, false, &F_param::CalcPressure);
    Wire("T_dens_C", false, false, &F_param::CalcDensity);
    // Both results are Fixed boxes; these inputs still act on typing only.
    for (const char* box : { "T_alKz", "T_alKr", "T_alSy", "T_alm", "T_alr" })
        Wire(box, true, true, &F_param::CalcDelayIndex);
    // Leaving a box of the first tabs keeps its value positive; the rewrite recomputes the tab
    // unless the box acts on its own typing only (it is no longer the focused control then).
    for (const char* box : { "T_km", "T_k", "T_m", "T_k2", "T_m2", "T_akm", "T_aS", "T_ak", "T_aSs",
             "T_am", "T_rkm", "T_rk", "T_rwidth", "T_rm" })
        ClampOnLeave(FindBox(Name(box)), ClampKind::Positive);

    connect(m_aquitard2, &QCheckBox::clicked, this, &F_param::Ch_aquitard2_Click);
    connect(m_dynamic, &QRadioButton::clicked, this, [this] { Op_visc_Click(0); });
    connect(m_kinematic, &QRadioButton::clicked, this, [this] { Op_visc_Click(1); });
    SelectTextOnFocusAll(this);
}

// Makes the pages from the tables and adds what the tables cannot express: the check box, the
// group frames, the viscosity options, the units and the Greek symbols. Looking a widget up by
// name works only after the rows call that created it.
void F_param::BuildTabs()
{
    auto* layout = new QVBoxLayout(this);
    // The tab control fills the window: the document area of the smallest screen has no room to
    // spare around it.
    layout->setContentsMargins(0, 0, 0, 0);
    // The window has no help of its own for its tabs: F1 on the strip opens the window's topic.
    m_tabs = NewTabs([](int) { return 6100; });
    auto* compact = new CompactTabs;
    // setStyle does not take ownership, so the tab bar is made the parent and deletes the style
    // with itself.
    compact->setParent(m_tabs->tabBar());
    m_tabs->tabBar()->setStyle(compact);
    layout->addWidget(m_tabs);
    std::vector<QGridLayout*> grids;
    std::vector<QWidget*> pages;
    for (const TabCaption& t : Tabs) {
        auto* page = new QWidget;
        auto* h = new QHBoxLayout(page);
        auto* grid = new QGridLayout;
        // The fields and the formulas share the width three to two. The grid has to stay the first
        // item of this layout, as the symbol loop below fetches it from position 0.
        h->addLayout(grid, 3);
        h->addWidget(FormulaBox(page, Name(t.Formula)), 2);
        m_tabs->addTab(page, QString::fromUtf8(t.Russian));
        grids.push_back(grid);
        pages.push_back(page);
    }
    // Appends fields below whatever the grid already holds, label in column 0 and box in column 1.
    // Column 2 stays free for units and symbols.
    auto rows = [this](QWidget* parent, QGridLayout* grid, std::span<const Field> fields) {
        for (const Field& f : fields) {
            // An empty QGridLayout already counts one row, so the first field goes to row 1 and
            // row 0 stays free. The viscosity frame on tab 5 makes use of that.
            const int row = grid->rowCount();
            QLabel* label = Label(parent, Name(f.Label));
            QLineEdit* box = f.Kind == BoxKind::Fixed ? ResultBox(parent, Name(f.Box))
                                                      : Box(parent, Name(f.Box), Name(f.Initial));
            box->setMaxLength(f.MaxLength);
            if (f.Kind == BoxKind::Fixed)
                box->setReadOnly(true);
            grid->addWidget(label, row, 0);
            grid->addWidget(box, row, 1);
        }
    };
    rows(pages[0], grids[0], Tab0);
    m_aquitard2 = new QCheckBox(pages[0]);
    m_aquitard2->setObjectName(QStringLiteral("Ch_aquitard2"));
    // After the three fields in rows 1 to 3 the check box lands in row 4, the frame in row 5 and
    // the result in row 6.
    grids[0]->addWidget(m_aquitard2, grids[0]->rowCount(), 0, 1, 2);
    auto* second = new QGroupBox(pages[0]);
    second->setObjectName(QStringLiteral("Fr_aqtrd2"));
    auto* secondGrid = new QGridLayout(second);
    rows(second, secondGrid, Tab0Second);
    grids[0]->addWidget(second, grids[0]->rowCount(), 0, 1, 2);
    rows(pages[0], grids[0], Tab0Result);
    // Matches the check box, which starts unchecked; Ch_aquitard2_Click switches the same widgets
    // later.
    SetEnabledAll(false,
        QList<QWidget*> { second, FindBox("T_k2"), findChild<QLabel*>("L_k2"), FindBox("T_m2"),
            findChild<QLabel*>("L_m2") });

    rows(pages[1], grids[1], Tab1);
    rows(pages[2], grids[2], Tab2);
    rows(pages[3], grids[3], Tab3);
    auto* dL = new QGroupBox(pages[3]);
    dL->setObjectName(QStringLiteral("Fr_dL"));
    auto* dLGrid = new QGridLayout(dL);
    rows(dL, dLGrid, Tab3Result);
    // Texts without words, the same in both languages.
    findChild<QLabel*>("L_dL")->setText(QStringLiteral("n = 1"));
    findChild<QLabel*>("L_dL2")->setText(QStringLiteral("n = 0.5"));
    grids[3]->addWidget(dL, grids[3]->rowCount(), 0, 1, 2);
    rows(pages[4], grids[4], Tab4);
    // ac and alpha = (1 - n) ac share the caption above them.
    findChild<QLabel*>("L_symb(6)")->setText(QString::fromUtf8("α = (1 - n) αc"));

    auto* kind = new QGroupBox(pages[5]);
    kind->setObjectName(QStringLiteral("Fr_calc"));
    auto* kindLayout = new QHBoxLayout(kind);
    m_dynamic = new QRadioButton(kind);
    m_dynamic->setObjectName(QStringLiteral("Op_visc(0)"));
    // The starting viscosity, 0.001, is a dynamic one, so this option is the one checked at the
    // start.
    m_dynamic->setChecked(true);
    m_kinematic = new QRadioButton(kind);
    m_kinematic->setObjectName(QStringLiteral("Op_visc(1)"));
    kindLayout->addWidget(m_dynamic);
    kindLayout->addWidget(m_kinematic);
    // Row 0 is the one the field rows leave empty; the span of three covers the unit column as
    // well.
    grids[5]->addWidget(kind, 0, 0, 1, 3);
    rows(pages[5], grids[5], Tab5);
    // The rows follow from Tab5 starting at row 1: density 1, viscosity 2, gravity 3, conductivity
    // 4, permeability 5 and darcy 6.
    grids[5]->addWidget(Label(pages[5], QStringLiteral("L_m2_k")), 4, 2);
    grids[5]->addWidget(Label(pages[5], QStringLiteral("L_calc")), 5, 2);
    findChild<QLabel*>("L_m2_visc")->setText(QString::fromUtf8(ViscosityDynamic));
    // The unit of T_darcy is its own label in the third column.
    auto* darcy = findChild<QLabel*>("L_darcy");
    // The rows call had put this label into column 0 like any caption; it has to leave the layout
    // before it can be added at its new place.
    grids[5]->removeWidget(darcy);
    grids[5]->addWidget(darcy, 6, 2);

    rows(pages[6], grids[6], Tab6);
    rows(pages[7], grids[7], Tab7);
    rows(pages[8], grids[8], Tab8);

    // The Greek symbols after some captions, beside the box.
    const std::pair<const char*, const char*> symbols[] = { { "L_com_dens", "( ρ )" },
        { "L_com_w", "( βw )" }, { "L_m2_dens", "( ρ )" }, { "L_m2_visc", "( μ )" },
        { "L_pr_dens", "( ρ )" }, { "L_dens", "( ρ )" }, { "L_com", "( αc )" } };
    // Number 6 is skipped because the label of T_com2 on the compressibility tab already bears it,
    // and a second widget of that name would make lookups ambiguous.
    const int symbolIndex[] = { 0, 1, 2, 3, 4, 5, 7 };
    for (size_t i = 0; i < std::size(symbols); ++i) {
        auto* caption = findChild<QLabel*>(Name(symbols[i].first));
        auto* grid
            = qobject_cast<QGridLayout*>(caption->parentWidget()->layout()->itemAt(0)->layout());
        // Holds for captions that sit directly on a page. In a group box the layout's first item
        // is a widget, not a grid, so the cast gives null and the caption is passed over.
        if (!grid)
            continue;
        const int at = grid->indexOf(caption);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        QLabel* symbol = Label(caption->parentWidget(), Indexed("L_symb", symbolIndex[i]),
            QString::fromUtf8(symbols[i].second));
        // On tab 5 the unit labels occupy column 2 in rows 4 to 6, while the symbols there belong
        // to rows 1 and 2, so the two do not meet.
        if (!grid->itemAtPosition(row, 2))
            grid->addWidget(symbol, row, 2);
    }
    // The row given the stretch is one past the last used, so spare height collects below the
    // fields instead of spreading between them.
    for (QGridLayout* grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
}

// Connects a box to the function that recomputes its tab. With ownChangeOnly set, a change counts
// only while the box has the focus, so results written by the program pass without effect.
void F_param::Wire(const char* name, bool ownChangeOnly, bool rangeCheck, void (F_param::*then)())
{
    QLineEdit* box = FindBox(Name(name));
    connect(box, &QLineEdit::textChanged, this, [this, box, ownChangeOnly, rangeCheck, then] {
        // Without a focused control no box is the one being typed in.
        if (ownChangeOnly && !quick::IsActiveControl(box))
            return;
        if (rangeCheck) {
            const std::string text = box->text().toStdString();
            const std::string checked = CheckParamText(text);
            // Writing only on a difference ends the recursion, since the second run finds nothing
            // to correct. It also spares the cursor, which setText would send to the end on each
            // key.
            if (checked != text)
                box->setText(QString::fromStdString(checked)); // runs this handler again
        }
        (this->*then)();
    });
}

// Computes each tab once from the starting values, because those were set before the handlers were
// connected. It needs the formula boxes from BuildTabs.
void F_param::Load()
{
    for (const TabCaption& t : Tabs)
        ShowFormula(findChild<QTextBrowser*>(Name(t.Formula)), t.Document);
    CalcLeakageFactor();
    CalcDiffusivity();
    CalcLevelDiffusivity();
    CalcRiverResistance();
    CalcCompressibility();
    CalcPermeabilityFactor();
    CalcPressure();
    CalcDelayIndex();
    CalcDensity();
}

void F_param::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    // Set before anything else, as Put and PutError write this text in place of a value.
    m_error = english ? "Error" : "Ошибка";
    setWindowTitle(QString::fromUtf8(english ? "Parameters" : "Параметры"));
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, QString::fromUtf8(english ? Tabs[i].English : Tabs[i].Russian));
    quick::SetCaptions(this, Captions, english);
    // Chosen by the checked option, so activating the window again does not undo a switch to
    // kinematic viscosity.
    findChild<QLabel*>("L_m2_visc")
        ->setText(m_kinematic->isChecked()
                ? QString::fromUtf8(ViscosityKinematic)
                : QString::fromUtf8(english ? "Viscosity, kg/m s" : ViscosityDynamic));
    ShowFormulasAgain();
}

// True for the box that has the focus, which is how the calculations tell the value being typed
// from the values to be derived.
bool F_param::Active(const char* box) const { return quick::IsActiveControl(FindBox(Name(box))); }

// Writing the text starts the box's own handler at once, before this call returns, if the box
// reacts to changes by the program. A calculation may therefore only write boxes that ignore such
// changes, unless a recomputation is wanted.
void F_param::Put(const char* box, const Result& result)
{
    SetText(box, ResultText(result, m_error));
}
void F_param::PutError(const char* box) { SetText(box, m_error); }
// The parameter type does the rounding to single precision before the value is turned into text.
void F_param::PutSingle(const char* box, float value) { Put(box, Result(value)); }

// --- tab 0, leakage factor

void F_param::CalcLeakageFactor()
{
    // Disabled boxes keep their texts, but the second aquitard enters the result only while the
    // check box is set.
    if (m_aquitard2->isChecked())
        Put("T_B", LeakageFactor2(V("T_km"), V("T_k"), V("T_m"), V("T_k2"), V("T_m2")));
    else
        Put("T_B", LeakageFactor(V("T_km"), V("T_k"), V("T_m")));
}

// Solves backwards from a typed B. With one aquitard it changes the conductivity k'; with two it
// leaves the first aquitard as given and changes only k''.
void F_param::LeakageTyped()
{
    if (!m_aquitard2->isChecked()) {
        Put("T_k", AquitardFromLeakage(V("T_km"), V("T_m"), V("T_B")));
        return;
    }
    Put("T_k2", SecondAquitardFromLeakage(V("T_km"), V("T_k"), V("T_m"), V("T_m2"), V("T_B")));
    // Checks the value as it reads back from the box. The negated form also rejects a value that
    // is not a number, which a test for <= 0 would let through.
    if (!(V("T_k2") > 0))
        PutError("T_k2");
}

// Recomputes B after switching, because the same inputs give another result with the second
// aquitard in or out, and shows the formula that belongs to the choice.
void F_param::Ch_aquitard2_Click()
{
    const bool on = m_aquitard2->isChecked();
    SetEnabledAll(on,
        QList<QWidget*> { findChild<QWidget*>("Fr_aqtrd2"), FindBox("T_k2"),
            findChild<QLabel*>("L_k2"), FindBox("T_m2"), findChild<QLabel*>("L_m2") });
    CalcLeakageFactor();
    ShowFormula(findChild<QTextBrowser*>("RT_B"), on ? "B2" : "B");
}

// --- tab 1, diffusivity of a confined aquifer

void F_param::CalcDiffusivity() { Put("T_a", Diffusivity(V("T_akm"), V("T_aS"))); }

// This tab keeps T = k m and S = Ss m. A typed T keeps m and changes k: T = 20 with m = 10 gives k
// = 2, and then a is computed again.
void F_param::TransmissivityTyped()
{
    const double T = V("T_akm");
    const double m = static_cast<float>(V("T_am"));
    // The bound of 1e30 stays well inside the range of a float, about 3.4e38, to which the
    // quotient is about to be narrowed. On failure only T_a shows the error; the other boxes keep
    // their values.
    if (T == 0 || m == 0 || T / m > 1e30)
        return PutError("T_a");
    PutSingle("T_ak", ParamDiv(T, static_cast<float>(m)));
    CalcDiffusivity();
}

// The counterpart of TransmissivityTyped: m is kept and T follows, so k = 2 with m = 10 gives T =
// 20.
void F_param::ConductivityTyped()
{
    const double k = V("T_ak");
    const float m = static_cast<float>(V("T_am"));
    if (k == 0 || m == 0 || k * m > 1e30)
        return PutError("T_a");
    PutSingle("T_akm", ParamMul(k, m));
    CalcDiffusivity();
}

// A new thickness keeps k and S and changes the two values tied to it: m = 20 with k = 1 and S =
// 1e-4 gives T = 20 and Ss = 5e-6.
void F_param::ThicknessTyped()
{
    const double k = V("T_ak");
    const double S = V("T_aS");
    const float m = static_cast<float>(V("T_am"));
    // Both derived values are checked before either is written, so a failure does not leave the
    // tab half updated.
    if (m == 0 || k * m > 1e30 || S / m > 1e30)
        return PutError("T_a");
    PutSingle("T_akm", ParamMul(k, m));
    PutSingle("T_aSs", ParamDiv(S, m));
    CalcDiffusivity();
}

// Keeps m and changes Ss: S = 2e-4 with m = 10 gives Ss = 2e-5. T and k do not depend on S and are
// not touched.
void F_param::StorageTyped()
{
    const double S = V("T_aS");
    const float m = static_cast<float>(V("T_am"));
    if (m == 0 || S / m > 1e30)
        return PutError("T_a");
    PutSingle("T_aSs", ParamDiv(S, m));
    CalcDiffusivity();
}

// The way back from StorageTyped: Ss = 2e-5 with m = 10 gives S = 2e-4.
void F_param::SpecificStorageTyped()
{
    const double Ss = V("T_aSs");
    const double m = V("T_am");
    if (Ss == 0 || m == 0 || Ss * m > 1e30)
        return PutError("T_a");
    Put("T_aS", Ss * m);
    CalcDiffusivity();
}

// A typed diffusivity is met by changing the storage values; T, k and m stay. T_a itself is not
// written, so the text being typed is not disturbed.
void F_param::DiffusivityTyped()
{
    const double a = V("T_a");
    const double k = V("T_ak");
    const float m = static_cast<float>(V("T_am"));
    // With one of these at zero there is no usable storage value, so both storage boxes show the
    // error and the typed a remains.
    if (a == 0 || m == 0 || k == 0) {
        PutError("T_aS");
        PutError("T_aSs");
        return;
    }
    PutSingle("T_aS", ParamMulDiv(k, a, m));
    // Reads S back from its box, so Ss belongs to the S that is shown, with its rounding.
    PutSingle("T_aSs", ParamDiv(V("T_aS"), m));
}

// --- tab 2, diffusivity of an unconfined aquifer

void F_param::CalcLevelDiffusivity()
{
    const double Sy = V("T_a1Sy");
    // Sy is the divisor here, so zero is answered with the error text before the division.
    if (Sy == 0)
        return PutError("T_a1");
    PutSingle("T_a1", ParamMulDiv2(V("T_a1k"), static_cast<float>(V("T_a1m")), Sy));
}

// Solves for Sy with k and m kept. Writing T_a1Sy does not come back here through
// CalcLevelDiffusivity, since that box acts on its own typing only.
void F_param::LevelDiffusivityTyped()
{
    const double a = V("T_a1");
    if (a == 0)
        return PutError("T_a1Sy");
    PutSingle("T_a1Sy", ParamMulDiv(V("T_a1k"), a, static_cast<float>(V("T_a1m"))));
}

// --- tab 3, river-bed resistance

void F_param::CalcRiverResistance()
{
    const double T = V("T_rkm");
    const double k = V("T_rk");
    const double b = V("T_rwidth");
    const double m = V("T_rm");
    // The last argument picks the case: false for n = 1, true for n = 0.5.
    const Result full = RiverResistance(T, k, b, m, false);
    if (!full)
        return PutError("T_dL"); // the value for n = 0.5 stays as it was
    Put("T_dL", full);
    Put("T_dL2", RiverResistance(T, k, b, m, true));
}

// --- tab 4, compressibility

void F_param::CalcCompressibility()
{
    // Works in steps chosen by the focus. With neither compressibility focused, both follow from
    // Ss; a focused one sets the other. Last, Ss is computed from T_com, unless the focus is in Ss
    // or another input, where the user's value has to stand.
    const double n = V("T_com_por");
    const double rho = V("T_com_dens");
    const double g = V("T_com_grav");
    const double bw = V("T_com_w");
    const bool acActive = Active("T_com");
    const bool alphaActive = Active("T_com2");
    if (!acActive && !alphaActive) {
        const Result ac = CompressibilityFromStorage(n, rho, g, bw, V("T_com_Ss"));
        if (ac) {
            Put("T_com", ac);
            // Uses ac as it reads in its box, so the two values shown agree. With n = 0.2 and ac =
            // 1e-8, alpha is 0.8 * 1e-8 = 8e-9.
            Put("T_com2", (1 - n) * V("T_com"));
        } else {
            PutError("T_com");
            PutError("T_com2");
        }
    }
    if (alphaActive) {
        // A porosity of 1 leaves no solid part and would divide by zero. Otherwise alpha = 8e-9
        // with n = 0.2 gives ac = 8e-9 / 0.8 = 1e-8.
        if (n != 1)
            Put("T_com", V("T_com2") / (1 - n));
        else
            PutError("T_com");
    }
    if (acActive) {
        if (FindBox("T_com")->text().toStdString() != m_error)
            Put("T_com2", (1 - n) * V("T_com"));
        else
            PutError("T_com2");
    }
    // Collects whether the user is in one of the five inputs. With no box focused at all this
    // stays false, and Ss is written back from the ac that was just derived from it.
    bool inputActive = false;
    for (const char* box : { "T_com_Ss", "T_com_por", "T_com_dens", "T_com_grav", "T_com_w" })
        inputActive = inputActive || Active(box);
    if (!inputActive)
        Put("T_com_Ss", StorageFromCompressibility(n, rho, g, bw, V("T_com")));
}

// --- tab 5, permeability

void F_param::CalcPermeabilityFactor()
{
    const Result factor = PermeabilityFactor(
        V("T_m2_visc"), V("T_m2_dens"), V("T_m2_grav"), m_kinematic->isChecked());
    // The factor is used as it is shown, in single precision.
    const std::string factorText = ResultText(factor, m_error);
    // A failure is recognised by the text, since from here on only the text of the factor is used.
    bool failed = factorText == m_error;
    const double F = text::TypedNumber(factorText);
    const bool koActive = Active("T_calc");
    const bool kdActive = Active("T_darcy");
    // The forward direction: permeability is the factor times k, and the darcy value is converted
    // from the permeability as shown.
    if (!koActive && !kdActive) {
        if (failed) {
            PutError("T_calc");
            PutError("T_darcy");
            return;
        }
        Put("T_calc", F * V("T_m2_k"));
        Put("T_darcy", DarcyFromSquareMetres(V("T_calc")));
        return;
    }
    // The box being typed in sets the other unit first. This conversion does not need the factor,
    // so it is made even when the factor has failed.
    if (koActive)
        Put("T_darcy", DarcyFromSquareMetres(V("T_calc")));
    else
        Put("T_calc", SquareMetresFromDarcy(V("T_darcy")));
    // The factor divides below, so zero counts as a failure too.
    if (F == 0)
        failed = true;
    if (failed)
        PutError("T_m2_k");
    else
        Put("T_m2_k", V("T_calc") / F);
}

// Runs after Qt has changed the checked option, so the recomputation started by writing the
// viscosity already sees the new kind.
void F_param::Op_visc_Click(int index)
{
    // Both numbers are read before the viscosity box is overwritten. Dynamic 0.001 with density
    // 1000 becomes kinematic 0.001 / 1000 = 1e-6, and 1e-6 * 1000 leads back to 0.001.
    const double v = V("T_m2_visc");
    const double rho = V("T_m2_dens");
    const bool kinematic = index == 1;
    findChild<QLabel*>("L_m2_visc")
        ->setText(QString::fromUtf8(kinematic ? ViscosityKinematic : ViscosityDynamic));
    // The density box is closed to input for kinematic viscosity but keeps its value, which the
    // conversion back needs.
    SetEnabledAll(
        !kinematic, QList<QWidget*> { FindBox("T_m2_dens"), findChild<QLabel*>("L_m2_dens") });
    // Converting the viscosity recomputes the tab through the box's change.
    Put("T_m2_visc", kinematic ? Result(v / rho) : Result(v * rho));
    ShowFormula(findChild<QTextBrowser*>("RT_perm"), kinematic ? "perm2" : "perm");
}

// --- tabs 6 to 8

void F_param::CalcPressure()
{
    const double rho = V("T_pr_dens");
    const double g = V("T_pr_grav");
    const double Po = V("T_pr_atm");
    // Any focus outside the pressure box means forward: with the starting values 1000 * 9.81 * 10
    // + 101325 = 199425.
    if (!Active("T_press")) {
        Put("T_press", rho * g * V("T_pr_h") + Po);
        return;
    }
    if (rho == 0 || g == 0)
        return PutError("T_pr_h");
    // A typed pressure gives the height instead: (199425 - 101325) / 9810 = 10. A pressure below
    // the atmospheric one gives a negative height.
    Put("T_pr_h", (V("T_press") - Po) / (g * rho));
}

// One way only, since the density box is Fixed.
void F_param::CalcDensity() { Put("T_dens", WaterDensity(V("T_dens_C"))); }

// Shows two estimates side by side. The first uses only kz, Sy and m, so changes of kr and r move
// the second alone; each is put separately, and one can show the error while the other has a
// value.
void F_param::CalcDelayIndex()
{
    const double kz = V("T_alKz");
    const double kr = V("T_alKr");
    const double Sy = V("T_alSy");
    const double m = V("T_alm");
    Put("T_alphaB", DelayIndexBoulton(kz, Sy, m));
    Put("T_alphaN", DelayIndexNeuman(kz, kr, Sy, m, V("T_alr")));
}

} // namespace quelmora::tools
