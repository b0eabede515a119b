/*
 * Shows steady drawdowns in an aquifer whose conductivity changes from zone to zone, with one zone
 * layout per tab. Tables drive the form: TabBoxes lists the labels and boxes that Build creates
 * and Activate captions, while SettingsOrder and LineItems fix the file layout that Load reads and
 * C_close_Click writes. Input and list changes lead to CalcHeterogeneous, which calculates only
 * the tab in front, so Load has to bring each tab forward in turn. The calculations mark
 * implausible distances in red and still pass the inputs on to the formulas.
 */
#include "f_fsteadyh.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/quick/hetero.h"
#include "app/quick/quickformat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quelmora::quick {

namespace {

// Decides the unit written after a label. Rate also makes Build attach the unit popups and pass
// nonNegative as true to InputChange.
enum class Unit { Rate, Conductivity, Length };

// One label and box pair of the grid. Box and Label are object names, through which Value,
// Activate and SettingsOrder reach the controls, so a name changed here must change there too.
struct BoxEntry
{
    const char* Box;
    const char* Label;
    const char* Symbol;
    const char* Default;
    Unit Kind;
    // Makes the box read-only and keeps it out of the input signals. A result may still have a
    // default, such as 120 for Lpc, which stands until a calculation writes the box.
    bool Result;
};

// The boxes of the four tabs, in the order of the grid.
const std::vector<BoxEntry> TabBoxes[4] = {
    {
        { "T_Q", "L_cQ", "Q", "500", Unit::Rate, false },
        { "T_k1", "L_k1", "k1", "1", Unit::Conductivity, false },
        { "T_k2", "L_k2", "k2", "0.2", Unit::Conductivity, false },
        { "T_m", "L_m", "m", "20", Unit::Length, false },
        { "T_L", "L_L", "L", "200", Unit::Length, false },
        { "T_r1", "L_r1", "r1", "10", Unit::Length, false },
        { "T_r2", "L_r2", "r2", "120", Unit::Length, false },
        { "T_Lw", "L_Lw", "Lw", "30", Unit::Length, false },
        { "T_Lp1", "L_Lp1", "Lp1", "10", Unit::Length, false },
        { "T_Lp2", "L_Lp2", "Lp2", "130", Unit::Length, false },
        { "T_dd1", "L_dd1", "s1", "", Unit::Length, true },
        { "T_dd2", "L_dd2", "s2", "", Unit::Length, true },
    },
    {
        { "T_Q_2", "L_Q_2", "Q", "500", Unit::Rate, false },
        { "T_k1_2", "L_k1_2", "k1", "1", Unit::Conductivity, false },
        { "T_k2_2", "L_k2_2", "k2", "0.1", Unit::Conductivity, false },
        { "T_m_2", "L_m_2", "m", "20", Unit::Length, false },
        { "T_R_2", "L_R_2", "R", "200", Unit::Length, false },
        { "T_r1_2", "L_r1_2", "r1", "60", Unit::Length, false },
        { "T_r2_2", "L_r2_2", "r2", "120", Unit::Length, false },
        { "T_Lw_2", "L_Lw_2", "Lw", "120", Unit::Length, false },
        { "T_Lwc_2", "L_Lwc_2", "Lwc", "150", Unit::Length, false },
        { "T_Lp1_2", "L_Lp1_2", "Lp1", "100", Unit::Length, false },
        { "T_Lp2_2", "L_Lp2_2", "Lp2", "210", Unit::Length, false },
        { "T_Lpc_2", "L_Lpc_2", "Lpc", "120", Unit::Length, true },
        { "T_dd1_2", "L_dd1_2", "s1", "", Unit::Length, true },
        { "T_dd2_2", "L_dd2_2", "s2", "", Unit::Length, true },
    },
    {
        { "T_Q_3", "L_Q_3", "Q", "500", Unit::Rate, false },
        { "T_k1_3", "L_k1_3", "k1", "1", Unit::Conductivity, false },
        { "T_k2_3", "L_k2_3", "k2", "0.1", Unit::Conductivity, false },
        { "T_m_3", "L_m_3", "m", "20", Unit::Length, false },
        { "T_r1_3", "L_r1_3", "r", "30", Unit::Length, false },
        { "T_Lw_3", "L_Lw_3", "Lw", "120", Unit::Length, false },
        { "T_Lw0_3", "L_Lw0_3", "Lw'", "90", Unit::Length, false },
        { "T_Lp_3", "L_Lp_3", "Lp", "100", Unit::Length, false },
        { "T_Lp0_3", "L_Lp0_3", "Lp'", "80", Unit::Length, true },
        { "T_dd1_3", "L_dd1_3", "s1", "", Unit::Length, true },
    },
    {
        { "T_Q_4", "L_Q_4", "Q", "500", Unit::Rate, false },
        { "T_m_4", "L_m_4", "m", "20", Unit::Length, false },
        { "T_rw_4", "L_rw_4", "rw", "0.1", Unit::Length, false },
        { "T_sw_4", "L_sw_4", "sw", "", Unit::Length, true },
    },
};

// Start values of the six rings. The radii rise from 100 to 600, so CalcCircle marks none of them
// red at first.
const char* const RingK[6] = { "1", "0.1", "1", "1", "1", "1" };
const char* const RingR[6] = { "100", "200", "300", "400", "500", "600" };

// The settings file, item by item: a box name, or a list ("#teta", "#n").
const char* const SettingsOrder[F_fsteadyH::SettingsItems] = { "T_Q", "T_k1", "T_k2", "T_m", "T_L",
    "T_r1", "T_r2", "T_Lw", "T_Lp1", "T_Lp2", "T_Q_2", "T_k1_2", "T_k2_2", "T_m_2", "T_R_2",
    "T_r1_2", "T_r2_2", "T_Lw_2", "T_Lwc_2", "T_Lp1_2", "T_Lp2_2", "T_Q_3", "T_k1_3", "T_k2_3",
    "T_m_3", "T_r1_3", "T_Lw_3", "T_Lw0_3", "T_Lp_3", "#teta", "T_Q_4", "T_m_4", "T_rw_4",
    "T_k_4(0)", "T_R_4(0)", "T_k_4(1)", "T_R_4(1)", "T_k_4(2)", "T_R_4(2)", "T_k_4(3)", "T_R_4(3)",
    "T_k_4(4)", "T_R_4(4)", "T_k_4(5)", "T_R_4(5)", "#n" };
// How many items each of the 23 lines holds.
constexpr int LineItems[23]
    = { 1, 3, 3, 3, 1, 3, 3, 2, 2, 1, 3, 1, 3, 1, 1, 2, 2, 2, 2, 2, 2, 2, 1 };

// Holds few rows because Activate puts the box labels together from symbol and unit.
constexpr CaptionText Captions[] = {
    { "C_close", "Close", "Закрыть" },
    { "C_help", "Help...", "Справка..." },
    { "L_n_4", "Number of R:", "Количество R:" },
    { "L_teta_3", ", degree", ", градус" },
};

QString Qs(const std::string& text) { return QString::fromStdString(text); }
// Forms names such as "T_k_4(0)", spelled as in SettingsOrder. The index counts from 0 but the
// labels count from 1, so k1 belongs to T_k_4(0).
QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); }

const QColor Red(255, 0, 0);
QColor Normal() { return platform::ColorFromValue(static_cast<int32_t>(0x80000005u)); }
// Called with false as well as true, so a corrected input loses its mark at the next calculation.
void Paint(QLineEdit* box, bool red) { platform::SetBackColor(box, red ? Red : Normal()); }

// No value empties the box, so a former result cannot be taken for the present one.
void Show(QLineEdit* box, std::optional<double> value)
{
    box->setText(value ? Qs(ResultText(*value)) : QString());
}

// The static sketch of a tab's scheme: the zero-drawdown line, the zones, the well and the
// observation points with their labels.
class SchemeSketch final : public QWidget
{
public:
    SchemeSketch(int tab, QWidget* parent)
        : QWidget(parent)
        , m_tab(tab)
    {
        setObjectName(QStringLiteral("P_sketch_%1").arg(tab));
        // The schemes are drawn at fixed pixel positions, so this size and the coordinates in
        // paintEvent belong together.
        setFixedSize(200, 150);
    }

protected:
    // Draws by tab number alone; the typed distances do not move the lines or the points.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QPen boundary(Qt::blue, 2, Qt::DashLine);
        const QPen zone(Qt::darkGray, 1);
        const QPen text(Qt::black, 1);
        // Leaves the text pen set, as point does, so a line drawn after either of them needs its
        // own setPen first.
        auto label = [&](int x, int y, const char* caption) {
            p.setPen(text);
            p.drawText(x, y, QString::fromUtf8(caption));
        };
        // A filled circle is the well, a white one an observation point. The brush is taken away
        // afterwards so that later shapes stay outlines.
        auto point = [&](QPointF at, bool well) {
            p.setPen(text);
            p.setBrush(well ? Qt::black : Qt::white);
            p.drawEllipse(at, 4, 4);
            p.setBrush(Qt::NoBrush);
        };
        switch (m_tab) {
        case 0:
            p.setPen(boundary);
            p.drawLine(20, 10, 20, 140);
            p.setPen(zone);
            p.drawLine(110, 10, 110, 140);
            point({ 60, 60 }, true);
            point({ 40, 100 }, false);
            point({ 150, 90 }, false);
            label(50, 25, "k1");
            label(150, 25, "k2");
            label(60, 140, "L");
            label(45, 115, "r1");
            label(120, 80, "r2");
            break;
        case 1:
            p.setPen(boundary);
            p.drawLine(20, 10, 20, 140);
            p.setPen(zone);
            // Angles are in sixteenths of a degree. The frame runs from x = -80 to 120, which puts
            // the centre at x = 20 on the dashed line, and the arc from -90 over 180 degrees shows
            // the right half.
            p.drawArc(QRectF(-80, 0, 200, 150), -90 * 16, 180 * 16);
            point({ 60, 60 }, true);
            point({ 50, 100 }, false);
            point({ 160, 100 }, false);
            label(90, 20, "R");
            label(45, 118, "r1");
            label(120, 90, "r2");
            label(25, 55, " Lw ");
            label(25, 95, " Lp1 ");
            label(140, 130, " Lp2 ");
            label(60, 80, "Lwc");
            label(60, 138, "Lpc");
            break;
        case 2:
            p.setPen(boundary);
            p.drawLine(20, 130, 190, 130);
            p.drawLine(20, 130, 150, 20);
            point({ 100, 95 }, true);
            point({ 120, 110 }, false);
            label(105, 90, "r");
            label(95, 125, "Lw");
            label(125, 125, "Lp");
            label(60, 85, "Lw'");
            label(140, 80, "Lp'");
            // The UTF-8 bytes of theta live in a temporary that lasts until the call returns,
            // which is enough because label draws at once.
            label(45, 125, QString(QChar(0x03B8)).toUtf8().constData());
            break;
        // Serves tab 3 and shows two circles whatever number of rings is chosen.
        default:
            p.setPen(zone);
            p.drawEllipse(QPointF(100, 75), 30, 30);
            p.setPen(boundary);
            p.drawEllipse(QPointF(100, 75), 65, 65);
            point({ 100, 75 }, true);
            label(125, 60, "R1");
            label(160, 40, "R2");
            label(85, 95, "k1");
            label(100, 125, "k2");
            break;
        }
    }

private:
    int m_tab;
};

} // namespace

F_fsteadyH::F_fsteadyH(QWidget* parent)
    : QuickForm(parent, "F_fsteadyH", "Arealy heterogeneous aquifer")
{
    Build();
}

// Parses the text now shown in the named box, so a calculated figure such as Lpc can be read back
// in the form the user sees.
double F_fsteadyH::Value(const char* name) const
{
    return BoxValue(Box(name)->text().toStdString());
}

// Builds the tabs from TabBoxes, adding by hand the angle list of tab 2 and the rings of tab 3.
// Inputs and rate boxes are collected on the way and connected at the end, after the defaults are
// in, so filling them starts no calculation.
void F_fsteadyH::Build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs);
    const char* tabNames[4]
        = { "Semiinfinity aquifer", "Semicircle aquifer", "Angle aquifer", "Circle aquifer" };
    std::vector<QLineEdit*> inputs, rates;
    for (int tab = 0; tab < 4; ++tab) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(Indexed("SSTab_tab", tab));
        auto* grid = new QGridLayout(page);
        int row = 0;
        for (const BoxEntry& entry : TabBoxes[tab]) {
            auto* label = new QLabel(QString::fromLatin1(entry.Symbol), page);
            label->setObjectName(QString::fromLatin1(entry.Label));
            QLineEdit* box = NewBox(page, entry.Box, entry.Default, 0);
            // Two label and box pairs share a grid row: entry 5 gets row 5 / 2 = 2 and column (5 %
            // 2) * 2 = 2, with its box in column 3.
            const int column = (row % 2) * 2;
            grid->addWidget(label, row / 2, column);
            grid->addWidget(box, row / 2, column + 1);
            ++row;
            if (entry.Result) {
                box->setReadOnly(true);
                MarkComputed(box);
            } else {
                inputs.push_back(box);
                if (entry.Kind == Unit::Rate)
                    rates.push_back(box);
            }
        }
        // First free grid row, rounded up for an odd number of entries: the 10 entries of tab 2
        // give 5, the 4 of tab 3 give 2.
        int next = (row + 1) / 2;
        if (tab == 2) {
            auto* theta = new QLabel(QString(QChar(0x03B8)), page); // the letter theta
            theta->setObjectName(QStringLiteral("L_tetaS_3"));
            auto* caption = new QLabel(QStringLiteral(", degree"), page);
            caption->setObjectName(QStringLiteral("L_teta_3"));
            auto* pair = new QHBoxLayout;
            pair->setSpacing(0);
            pair->addWidget(theta);
            pair->addWidget(caption);
            pair->addStretch();
            m_teta = new QComboBox(page);
            m_teta->setObjectName(QStringLiteral("Cmb_teta_3"));
            for (int angle : WedgeAngles)
                m_teta->addItem(QString::number(angle));
            // Filling an empty combo box selects its first item, so that choice is taken back here
            // and stays open until Load or the user makes one.
            m_teta->setCurrentIndex(-1);
            grid->addLayout(pair, next, 0);
            grid->addWidget(m_teta, next, 1);
        }
        if (tab == 3) {
            auto* count = new QLabel(QStringLiteral("Number of R:"), page);
            count->setObjectName(QStringLiteral("L_n_4"));
            m_rings = new QComboBox(page);
            m_rings->setObjectName(QStringLiteral("Cmb_n_4"));
            for (int n = 2; n <= 6; ++n)
                m_rings->addItem(QString::number(n));
            m_rings->setCurrentIndex(-1);
            grid->addWidget(count, next, 0);
            grid->addWidget(m_rings, next, 1);
            ++next;
            // Creates all six rings whatever the choice; Cmb_n_4_Click enables or disables them
            // later. They take grid rows 3 to 8, below the list in row 2.
            for (int i = 0; i < 6; ++i) {
                m_kLabel[static_cast<size_t>(i)]
                    = new QLabel(QStringLiteral("k%1").arg(i + 1), page);
                m_kLabel[static_cast<size_t>(i)]->setObjectName(Indexed("L_k_4", i));
                m_RLabel[static_cast<size_t>(i)]
                    = new QLabel(QStringLiteral("R%1").arg(i + 1), page);
                m_RLabel[static_cast<size_t>(i)]->setObjectName(Indexed("L_R_4", i));
                m_k[static_cast<size_t>(i)]
                    = NewBox(page, Indexed("T_k_4", i).toLatin1().constData(), RingK[i], 0);
                m_R[static_cast<size_t>(i)]
                    = NewBox(page, Indexed("T_R_4", i).toLatin1().constData(), RingR[i], 0);
                grid->addWidget(m_kLabel[static_cast<size_t>(i)], next + i, 0);
                grid->addWidget(m_k[static_cast<size_t>(i)], next + i, 1);
                grid->addWidget(m_RLabel[static_cast<size_t>(i)], next + i, 2);
                grid->addWidget(m_R[static_cast<size_t>(i)], next + i, 3);
                inputs.push_back(m_k[static_cast<size_t>(i)]);
                inputs.push_back(m_R[static_cast<size_t>(i)]);
            }
        }
        // Column 4 is the first one free, as the label and box pairs use columns 0 to 3.
        grid->addWidget(new SchemeSketch(tab, page), 0, 4, 6, 1);
        m_tabs->addTab(page, QString::fromLatin1(tabNames[tab]));
    }

    const HelpCloseRow buttons = NewHelpCloseRow("Help...", "Close");
    layout->addLayout(buttons.Row);
    connect(buttons.Help, &QPushButton::clicked, this, &F_fsteadyH::C_help_Click);
    connect(buttons.Close, &QPushButton::clicked, this, &F_fsteadyH::C_close_Click);

    for (QLineEdit* box : inputs) {
        // The ring boxes are not among the rates, so they pass false like the other conductivities
        // and lengths.
        const bool rate = std::find(rates.begin(), rates.end(), box) != rates.end();
        connect(box, &QLineEdit::textChanged, this, [this, box, rate] { InputChange(box, rate); });
        SelectTextOnFocus(box);
    }
    // A result box, handled here because the loop above covers inputs only.
    SelectTextOnFocus(Box("T_sw_4"));
    for (QLineEdit* box : rates)
        AttachUnitPopups(box, UnitKind::Rate, UnitPopupTrigger::ShiftCtrlEmptyToo);
    // activated comes from the user's choice and not from setCurrentIndex, so Load has to start
    // the follow-up work itself.
    connect(m_teta, &QComboBox::activated, this, [this] { CalcHeterogeneous(); });
    connect(m_rings, &QComboBox::activated, this, &F_fsteadyH::Cmb_n_4_Click);
}

std::string F_fsteadyH::SettingsPath() const
{
    const FolderSet& folders = platform::AppSession().Folders;
    return QuickSettingsPath(folders.AppFolder, folders.ResourceFolder, SettingsName);
}

// Fills the boxes and lists from the settings file and then calculates all four tabs. A missing
// line or number leaves a box with the text it has.
void F_fsteadyH::Load()
{
    // A calculation started during reading works on the tab in front, so the first tab is put
    // there.
    m_tabs->setCurrentIndex(0);
    // Line by line: a list saved without a choice writes an empty line, which must not move
    // the values of the lines after it.
    const auto lines = ReadSettingsLines(
        SettingsPath(), std::vector<int>(std::begin(LineItems), std::end(LineItems)));
    size_t i = 0;
    for (size_t line = 0; line < std::size(LineItems); ++line) {
        // i runs through SettingsOrder and advances even for items passed over by continue, so it
        // stays in step with LineItems.
        for (int k = 0; k < LineItems[line]; ++k, ++i) {
            if (line >= lines.size())
                continue;
            const std::optional<float> item = lines[line][static_cast<size_t>(k)];
            const std::string_view name = SettingsOrder[i];
            if (name == "#teta" || name == "#n") {
                // The list is searched by text and not by position: "3" among the ring numbers 2
                // to 6 is index 1.
                QComboBox* list = name == "#teta" ? m_teta : m_rings;
                // A value that names no item, or none at all, leaves the list without a choice.
                list->setCurrentIndex(item ? list->findText(Qs(ResultText(*item))) : -1);
                // Brings the enabled rings into line with the new number, also when the list is
                // left without a choice.
                if (list == m_rings)
                    Cmb_n_4_Click();
            } else if (item) {
                Box(SettingsOrder[i])->setText(Qs(ResultText(*item)));
            }
        }
    }
    // Runs backwards so that the first tab is the one left in front.
    for (int tab : { 3, 2, 1, 0 }) {
        m_tabs->setCurrentIndex(tab);
        CalcHeterogeneous();
    }
}

// Sets the texts for the session's language. Box labels are put together anew from symbol and unit
// instead of extending the present text, so a repeated run does not add the unit twice.
void F_fsteadyH::Activate()
{
    const bool english = platform::AppSession().IsEnglish;
    SetTitle({ "Arealy heterogeneous aquifer", "Планово-неоднородный пласт" }, english);
    SetCaptions(this, Captions, english);
    const char* tabs[4][2]
        = { { "Semiinfinity aquifer", "Полуограниченный" }, { "Semicircle aquifer", "Полукруглый" },
              { "Angle aquifer", "Угловой" }, { "Circle aquifer", "Круговой" } };
    for (int tab = 0; tab < 4; ++tab)
        m_tabs->setTabText(tab, QString::fromUtf8(tabs[tab][english ? 0 : 1]));
    const QString perDay = english ? QStringLiteral(", m/day") : QStringLiteral(", м/сут");
    const QString metres = english ? QStringLiteral(", m") : QStringLiteral(", м");
    const QString rate = english ? QStringLiteral("Q, m^3/day") : QStringLiteral("Q, м^3/сут");
    for (const auto& tab : TabBoxes)
        for (const BoxEntry& entry : tab) {
            // Finds the label by the name from TabBoxes, for results as well as inputs. Build must
            // have created it, since the pointer is used straight away.
            auto* label = findChild<QLabel*>(QString::fromLatin1(entry.Label));
            if (entry.Kind == Unit::Rate)
                label->setText(rate);
            else
                label->setText(QString::fromLatin1(entry.Symbol)
                    + (entry.Kind == Unit::Conductivity ? perDay : metres));
        }
    // The ring labels are not in TabBoxes and need their own loop; i + 1 turns the array place
    // into the ring number.
    for (size_t i = 0; i < 6; ++i) {
        m_kLabel[i]->setText(QStringLiteral("k%1").arg(i + 1) + perDay);
        m_RLabel[i]->setText(QStringLiteral("R%1").arg(i + 1) + metres);
    }
}

// Common handler of the input boxes. GuardAndClamp deals with the text first, and if it returns
// false no calculation follows.
void F_fsteadyH::InputChange(QLineEdit* box, bool nonNegative)
{
    if (GuardAndClamp(box, nonNegative))
        CalcHeterogeneous();
}

// 0 stands for no choice; CalcCircle then compares no radii and passes n = 0 on.
int F_fsteadyH::RingCount() const
{
    return m_rings->currentIndex() < 0 ? 0 : m_rings->currentText().toInt();
}

// Enables the labels and boxes of the rings in use. With n = 3, rings 2 and 3 are enabled and 4 to
// 6 disabled; ring 1 is not touched here. Disabled boxes keep their values, which C_close_Click
// still stores.
void F_fsteadyH::Cmb_n_4_Click()
{
    const int n = RingCount();
    for (int i = 2; i <= 6; ++i) {
        const size_t at = static_cast<size_t>(i - 1);
        const std::array<QWidget*, 4> ring = { m_kLabel[at], m_k[at], m_RLabel[at], m_R[at] };
        SetEnabledAll(i == 2 || n >= i, ring); // ring 2 always takes part
    }
    CalcHeterogeneous();
}

void F_fsteadyH::CalcHeterogeneous()
{
    // Lasts until the function ends and so spans the whole calculation.
    Hourglass hourglass;
    switch (m_tabs->currentIndex()) {
    case 0:
        CalcSemiinfinity();
        break;
    case 1:
        CalcSemicircle();
        break;
    case 2:
        CalcAngle();
        break;
    default:
        CalcCircle();
        break;
    }
}

// Two zones that meet at a straight line at distance L. The red marks are only a warning: the
// inputs go to TwoZoneDrawdowns as typed in either case.
void F_fsteadyH::CalcSemiinfinity()
{
    // Values are matched by position, so their order has to follow the fields of TwoZoneInputs.
    const TwoZoneInputs in { Value("T_Q"), Value("T_k1"), Value("T_k2"), Value("T_m"), Value("T_L"),
        Value("T_r1"), Value("T_r2"), Value("T_Lw"), Value("T_Lp1"), Value("T_Lp2") };
    // The distance between two points cannot be smaller than the difference of their distances
    // from the boundary. With the defaults Lw = 30 and Lp1 = 10 that difference is 20, so r1 = 10
    // turns red.
    Paint(Box("T_r1"), in.r1 < std::fabs(in.Lw - in.Lp1));
    Paint(Box("T_r2"), in.r2 < std::fabs(in.Lw - in.Lp2));
    // The well and the first point belong to the near zone, so L may not be smaller than Lw or
    // Lp1. The second point has to lie at L or beyond, so the defaults L = 200 and Lp2 = 130 mark
    // Lp2.
    Paint(Box("T_L"), in.L < in.Lw || in.L < in.Lp1);
    Paint(Box("T_Lp2"), in.Lp2 < in.L);
    const TwoDrawdowns s = TwoZoneDrawdowns(in);
    Show(Box("T_dd1"), s.s1);
    Show(Box("T_dd2"), s.s2);
}

// Lpc is calculated and shown first, because both the check of r1 and the drawdowns use it.
void F_fsteadyH::CalcSemicircle()
{
    const SemicircleInputs in { Value("T_Q_2"), Value("T_k1_2"), Value("T_k2_2"), Value("T_m_2"),
        Value("T_R_2"), Value("T_r1_2"), Value("T_r2_2"), Value("T_Lw_2"), Value("T_Lwc_2"),
        Value("T_Lp1_2"), Value("T_Lp2_2") };
    const std::optional<double> lpc = SemicircleLpc(in);
    Show(Box("T_Lpc_2"), lpc);
    // Read back from the box, so this is the figure in its displayed form; SemicircleDrawdowns
    // gets it along with the original lpc.
    const double shown = Value("T_Lpc_2");
    // Lpc is a result and has no mark of its own, so an Lpc greater than R is marked on r1.
    Paint(Box("T_r1_2"), in.r1 < std::fabs(in.Lw - in.Lp1) || in.R < shown);
    Paint(Box("T_r2_2"), in.r2 < std::fabs(in.Lw - in.Lp2));
    // Lwc has to lie between Lw and R, both ends allowed: the defaults give 120 <= 150 <= 200.
    Paint(Box("T_Lwc_2"), in.R < in.Lwc || in.Lw > in.Lwc);
    Paint(Box("T_Lw_2"), in.R < in.Lw);
    Paint(Box("T_Lp1_2"), in.R < in.Lp1);
    const TwoDrawdowns s = SemicircleDrawdowns(in, lpc, shown);
    Show(Box("T_dd1_2"), s.s1);
    Show(Box("T_dd2_2"), s.s2);
}

void F_fsteadyH::CalcAngle()
{
    // The closing 0 is theta, which keeps that value as long as no angle is chosen in the list.
    AngleInputs in { Value("T_Q_3"), Value("T_k1_3"), Value("T_k2_3"), Value("T_m_3"),
        Value("T_r1_3"), Value("T_Lw_3"), Value("T_Lw0_3"), Value("T_Lp_3"), 0 };
    if (m_teta->currentIndex() >= 0)
        in.theta = m_teta->currentText().toDouble();
    Paint(Box("T_r1_3"), in.r < std::fabs(in.Lw - in.Lp));
    // If no Lp' comes back, the box keeps its former text, at first the default 80. The drawdown
    // reads Lp' from the box, so it has to follow this step.
    if (const auto lp = AngleLpPrime(in))
        Show(Box("T_Lp0_3"), lp);
    Show(Box("T_dd1_3"), AngleDrawdown(in, Value("T_Lp0_3")));
}

// The boxes of all six rings are read, disabled ones too, and n says how many were chosen.
void F_fsteadyH::CalcCircle()
{
    RingInputs in;
    in.Q = Value("T_Q_4");
    in.m = Value("T_m_4");
    in.rw = Value("T_rw_4");
    in.n = RingCount();
    for (size_t i = 0; i < 6; ++i) {
        in.k[i] = BoxValue(m_k[i]->text().toStdString());
        in.R[i] = BoxValue(m_R[i]->text().toStdString());
        // Clears the marks of all six, so a ring left out after n was lowered does not stay red.
        Paint(m_R[i], false);
    }
    // Radii must rise strictly. i is the ring number, so i - 2 and i - 1 are the array places of
    // the previous and the current ring: R2 = 200 with R3 = 200 marks R3.
    for (int i = 2; i <= in.n; ++i)
        if (in.R[static_cast<size_t>(i - 2)] >= in.R[static_cast<size_t>(i - 1)])
            Paint(m_R[static_cast<size_t>(i - 1)], true);
    Show(Box("T_sw_4"), RingDrawdown(in));
}

// Writes the settings in the layout that Load expects. The window closes only if StoreSettings
// returns true; otherwise it stays open with its inputs.
void F_fsteadyH::C_close_Click()
{
    std::string text;
    size_t item = 0;
    for (int count : LineItems) {
        // Both lists stand alone on their lines, so the first name is enough to recognise them.
        const std::string_view first = SettingsOrder[item];
        if (first == "#teta" || first == "#n") {
            // Without a choice the text is empty, but the line end is still written, which keeps
            // the file at 23 lines.
            text += (first == "#teta" ? m_teta : m_rings)->currentText().toStdString() + "\r\n";
            ++item;
            continue;
        }
        std::vector<double> line;
        // item advances once per value, so after count values it points to the first name of the
        // next line.
        for (int i = 0; i < count; ++i)
            line.push_back(Value(SettingsOrder[item++]));
        text += SettingsFileText({ line });
    }
    if (StoreSettings(SettingsPath(), text))
        Unload();
}

void F_fsteadyH::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora::quick
