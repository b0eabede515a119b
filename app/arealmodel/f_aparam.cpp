/*
 * Builds and runs a dialog for the hydraulic parameters, solution options and calculation depth of
 * an areal model. Form_Load fills it from files and falls back to design values, and
 * ShowParamFields then shows the boxes that suit the current scheme. Leaving a box goes through
 * eventFilter to LeaveBox, which checks the text, stores the number and may start a recalculation
 * in F_acalc. Options and depth go into the shared session as they change, while OK writes the
 * files. The ways of closing meet in CloseSteps.
 */
#include "f_aparam.h"

#include "app/arealmodel/arealmodel.h"
#include "app/arealmodel/f_acalc.h"
#include "app/arealmodel/f_acreate.h"
#include "app/arealmodel/f_amodel.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace quelmora {

namespace {

// Converts layout measures at 15 twips to a pixel, rounding down: 7800 gives 520, and 1452 gives
// 96, not 96.8.
constexpr int Px(int twips) { return twips / 15; }

Session& S() { return platform::AppSession(); }

QString Shown(float v)
{
    return QString::fromStdString(text::GeneralNumberText(v)).replace(QLatin1Char(','), '.');
}

// Returns single precision, the type in which m_values and the session's depth are filled.
float Val(const QLineEdit* box)
{
    return static_cast<float>(text::LeadingNumber(box->text().toStdString()));
}

// Position i here, in DesignCaptions, in amodel::ParamBoxNames and in m_values means the same
// parameter. A new one must be added to all of them at the same place.
const char* const LabelNames[] = { "L_km", "L_kz", "L_S", "L_Sy", "L_km2", "L_S2", "L_k_aqtrd",
    "L_S_aqtrd", "L_k2_aqtrd", "L_S2_aqtrd", "L_B", "L_Dop" };
const char* const DesignCaptions[]
    = { "Hydraulic conductivity, m/day", "Vertical hydraulic conductivity, m/day",
          "Storage coefficient, --", "Specific yield, --", "Hydraulic conductivity (lay #2), m/day",
          "Storage coefficient (lay #2), --", "Hydraulic conductivity for aquitard, m/day",
          "Storage coefficient for aquitard, --", "Hydraulic conductivity for aquitard #2, m/day",
          "Storage coefficient for aquitard #2, --", "Leakage factor, m", "Dop. param" };

// In each text pair the first entry is English and the second Russian. Items is indexed by option
// first and language second.
struct OptionFamily
{
    const char* Name;
    const char* FrameName;
    const char* Frame[2];
    const char* Items[2][2];
};
// The row number is the family number used throughout: 0 line, 1 unconfined, 2 river, 3
// heterogeneous. It indexes m_options, m_optionFrames and DesignOptions and is passed to
// amodel::OptionVariant, so the rows cannot be reordered alone.
const OptionFamily Families[4] = {
    { "Op_Line", "Fr_Line", { "Confined aquifer (line source)", "Линейный источник" },
        { { "Hantush solution", "Решение Хантуша" }, { "Moench solution", "Решение Менча" } } },
    { "Op_Unconf", "Fr_Unconf", { "Unconfined aquifer", "Безнапорный пласт" },
        { { "Neuman solution", "Решение Ньюмана" }, { "Moench solution", "Решение Менча" } } },
    { "Op_River", "Fr_River", { "Pumping near river", "Откачка около реки" },
        { { "Shestakov solution", "Решение Шестакова" },
            { "Hantush solution", "Решение Хантуша" } } },
    { "Op_Hetero", "Fr_Hetero", { "Heterogeneous aquifer", "Планово-неоднородный пласт" },
        { { "Maksimov solution", "Решение Максимова" }, { "Fenske solution", "Решение Фенске" } } },
};

void Report(const text::FileError& e)
{
    platform::ShowMessage({ e.Message(true), e.Message(false) },
        { "Model parameters", "Параметры модели" }, platform::MessageIcon::Error);
}

} // namespace

// Creates all widgets in their neutral state, with boxes hidden and option and depth frames
// disabled. Form_Load at the end then fills and enables what the session's scheme needs. The
// parameter boxes appear later, through ShowListParam.
F_Aparam::F_Aparam(F_amodel* model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("F_Aparam"));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = S().IsEnglish;
    auto tr = [en](const char* e, const char* r) {
        return en ? QString::fromUtf8(e) : QString::fromUtf8(r);
    };
    setWindowTitle(tr("Model parameters", "Параметры модели"));
    auto* layout = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs, 0, 0, 1, 5);

    // Tab 0: the twelve boxes, all hidden until the scheme's list shows its own.
    auto* page0 = new QWidget(m_tabs);
    page0->setMinimumSize(Px(7800), Px(4800));
    m_frame = new QGroupBox(page0);
    m_frame->setObjectName(QStringLiteral("Fr_parameter"));
    m_frame->setGeometry(Px(120), Px(120), Px(7575), Px(4680));
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QLineEdit(m_frame);
        box->setObjectName(QLatin1String(amodel::ParamBoxNames()[i]));
        box->setMaxLength(15);
        box->setGeometry(Px(120), Px(240), Px(1452), Px(288));
        box->installEventFilter(this);
        box->hide();
        m_boxes[i] = box;
        auto* label = new QLabel(QLatin1String(DesignCaptions[i]), m_frame);
        label->setObjectName(QLatin1String(LabelNames[i]));
        // All the labels start in one spot, as the boxes do; ShowParamFields gives the ones in use
        // their own rows.
        label->move(Px(1680), Px(360));
        label->hide();
        m_labels[i] = label;
    }
    m_tabs->addTab(page0, tr("Hydraulic properties", "Параметры"));

    // Tab 1: the solution options and the depth of the calculation point.
    auto* page1 = new QWidget(m_tabs);
    auto* g1 = new QGridLayout(page1);
    for (int f = 0; f < 4; ++f) {
        const OptionFamily& family = Families[f];
        auto* frame = new QGroupBox(tr(family.Frame[0], family.Frame[1]), page1);
        frame->setObjectName(QLatin1String(family.FrameName));
        auto* fg = new QGridLayout(frame);
        for (int item = 0; item < 2; ++item) {
            auto* option
                = new QRadioButton(tr(family.Items[item][0], family.Items[item][1]), frame);
            option->setObjectName(
                QStringLiteral("%1(%2)").arg(QLatin1String(family.Name)).arg(item));
            fg->addWidget(option, item, 0);
            m_options[static_cast<size_t>(f)][static_cast<size_t>(item)] = option;
            // The clicked signal comes from the user's action and not from setChecked, so
            // presetting the buttons from code leaves the session's variant untouched.
            // SelectOption therefore sets the variant itself.
            connect(option, &QRadioButton::clicked, this,
                [f, item] { S().Analysis.SchemeVariant = amodel::OptionVariant(f, item); });
        }
        // Each family starts with its design option checked, so one of its two buttons is on from
        // the start. Being siblings in one frame, the buttons exclude each other.
        m_options[static_cast<size_t>(f)]
                 [static_cast<size_t>(amodel::DesignOptions[static_cast<size_t>(f)])]
                     ->setChecked(true);
        frame->setEnabled(false);
        m_optionFrames[static_cast<size_t>(f)] = frame;
        g1->addWidget(frame, f / 2, f % 2);
    }
    m_depthFrame = new QGroupBox(tr("z, m", "z, м"), page1);
    m_depthFrame->setObjectName(QStringLiteral("Fr_depth"));
    auto* dg = new QGridLayout(m_depthFrame);
    m_z = new QLineEdit(QStringLiteral("0"), m_depthFrame);
    m_z->setObjectName(QStringLiteral("T_z"));
    m_z->setMaxLength(15);
    m_z->installEventFilter(this);
    m_z->setEnabled(false);
    m_infoZ = new QLabel(m_depthFrame);
    m_infoZ->setObjectName(QStringLiteral("L_infoZ"));
    dg->addWidget(m_z, 0, 0);
    dg->addWidget(m_infoZ, 0, 1);
    m_depthFrame->setEnabled(false);
    g1->addWidget(m_depthFrame, 2, 0, 1, 2);
    m_tabs->addTab(page1, tr("Options", "Опции"));

    auto button = [this, layout, &tr](const char* name, const char* e, const char* r, int col) {
        auto* b = new QPushButton(tr(e, r), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        layout->addWidget(b, 1, col);
        return b;
    };
    connect(button("C_scheme", "Scheme...", "Схема...", 0), &QPushButton::clicked, this,
        &F_Aparam::C_scheme_Click);
    connect(button("C_calc", "Recalculate...", "Перерасчет...", 1), &QPushButton::clicked, this,
        &F_Aparam::C_calc_Click);
    connect(button("C_OK", "OK", "OK", 2), &QPushButton::clicked, this, &F_Aparam::C_OK_Click);
    connect(button("C_cncl", "Cancel", "Отмена", 3), &QPushButton::clicked, this,
        &F_Aparam::C_cncl_Click);
    connect(button("C_help", "Help...", "Справка...", 4), &QPushButton::clicked, this,
        &F_Aparam::C_help_Click);
    SelectTextOnFocusAll(this);
    Form_Load();
}

// The dialog deletes itself on closing, so the returned pointer is good while it is open. Without
// a model the aquitard option is passed as -1.
F_Aparam* F_Aparam::Show(F_amodel* model)
{
    auto* dialog = new F_Aparam(model, model ? model->window() : nullptr);
    // Its boxes are laid out for the scheme before it shows, so that it opens in the first one.
    dialog->ShowListParam(model ? model->Model().AquitardOption : -1);
    OpenModalForm(dialog);
    return dialog;
}

F_acalc* F_Aparam::Recalculation() const { return m_calc; }

F_Acreate* F_Aparam::SchemeView() const { return m_scheme; }

QLineEdit* F_Aparam::Box(const char* name) const
{
    return findChild<QLineEdit*>(QLatin1String(name));
}

QLabel* F_Aparam::Label(const char* name) const { return findChild<QLabel*>(QLatin1String(name)); }

QRadioButton* F_Aparam::Option(const char* family, int item) const
{
    return findChild<QRadioButton*>(QStringLiteral("%1(%2)").arg(QLatin1String(family)).arg(item));
}

// The steps build on each other: parameters go into m_values before the boxes show them, and z is
// read before its range is checked. A file that cannot be used leaves design values in place, so
// the dialog opens regardless.
void F_Aparam::Form_Load()
{
    m_tabs->setCurrentIndex(0);
    LoadModelParameters();
    for (size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(Shown(m_values[i]));
    const std::string& key = S().Analysis.SchemeKey;
    const QWidget* zone
        = m_model ? m_model->findChild<QWidget*>(QStringLiteral("Fr_ZonaSan")) : nullptr;
    // isHidden tests the frame's own state. isVisible would also be false whenever the model
    // window itself is not on screen.
    const bool zoneShown = zone && !zone->isHidden();
    // A negative result means that no family fits the scheme, and then all four frames stay
    // disabled.
    const int frame = amodel::OptionFrame(key, zoneShown);
    if (frame >= 0)
        m_optionFrames[static_cast<size_t>(frame)]->setEnabled(true);

    const std::string folder = m_model ? m_model->Links().ModelFolder : std::string();
    try {
        m_z->setText(Shown(amodel::ReadDepthFile(
            text::ReadTextFile(platform::ResolveFile(folder, amodel::files::Depth)))));
    } catch (const text::FileError& e) {
        // The box keeps its design text; OK writes a complete file.
        Report(e);
    }
    const QComboBox* lay
        = m_model ? m_model->findChild<QComboBox*>(QStringLiteral("Cmb_lay")) : nullptr;
    // Without a layer list the model is treated as one layer, with the first selected.
    const int layIndex = lay ? lay->currentIndex() : 0;
    const int layCount = lay ? lay->count() : 1;
    // Kept in a member because LeaveBox needs the answer again each time z is left.
    m_depthEnabled = amodel::DepthEnabled(key, layIndex, layCount);
    if (m_depthEnabled) {
        m_depthFrame->setEnabled(true);
        m_z->setEnabled(true);
        // Can replace the depth just read with the middle of the interval, so it has to follow the
        // reading of the file.
        ShowDepthRange();
    }

    amodel::OptionIndices options = amodel::DesignOptions;
    // The options come from the application folder, where SaveModelParameters writes the real
    // indices; the model folder gets a blank line under that file name.
    const std::string appOptions = platform::ResolveFile(
        m_model ? m_model->Links().AppFolder : std::string(), amodel::files::Options);
    if (platform::FileExists(appOptions)) {
        try {
            options = amodel::ReadOptionFile(text::ReadTextFile(appOptions));
        } catch (const text::FileError&) {
            options = amodel::DesignOptions;
        }
    }
    // Finding the text at position 0 tests for a prefix, so every scheme key starting with Line
    // counts. HeteroLine does not, as its Line comes later.
    if (key.rfind("Line", 0) == 0)
        SelectOption(0, options[0]);
    if (key.rfind("Unconf", 0) == 0)
        SelectOption(1, options[1]);
    // While the zone frame is shown the stored choice gives way to a fixed one: item 0, Shestakov,
    // for the river and item 1, Fenske, for the heterogeneous scheme below.
    if (key == "River")
        SelectOption(2, zoneShown ? 0 : options[2]);
    if (key == "HeteroLine")
        SelectOption(3, zoneShown ? 1 : options[3]);
    // With this marker in the model window the parameters can be seen but not edited.
    if (m_model && m_model->L_buffer == QLatin1String("Mesh"))
        m_frame->setEnabled(false);
}

// When the wanted option is already checked, the session's variant is left as it is. Otherwise the
// button and the variant change together, because setChecked does not trigger the clicked handler.
void F_Aparam::SelectOption(int family, int item)
{
    QRadioButton* option = m_options[static_cast<size_t>(family)][static_cast<size_t>(item)];
    if (option->isChecked())
        return;
    option->setChecked(true);
    S().Analysis.SchemeVariant = amodel::OptionVariant(family, item);
}

void F_Aparam::LoadModelParameters()
{
    const std::string folder = m_model ? m_model->Links().ModelFolder : std::string();
    const std::string path = platform::ResolveFile(folder, amodel::files::Params);
    try {
        // A missing file is raised as the same error type as an unreadable one, so a single
        // handler restores the design values and reports both.
        if (!platform::FileExists(path))
            throw text::FileError(text::FileError::Kind::Missing, amodel::files::Params, 0);
        m_values = amodel::ReadParamFile(text::ReadTextFile(path));
    } catch (const text::FileError& e) {
        // The boxes keep their design values.
        m_values = amodel::DesignParams();
        Report(e);
    }
}

void F_Aparam::ShowListParam(int aquitardOption)
{
    m_aquitardOption = aquitardOption;
    ShowParamFields();
}

// Hides what the last scheme showed and lays out the rows for the present one. It depends on the
// scheme key and variant in the session and on m_aquitardOption, so ShowListParam stores the
// option before calling it.
void F_Aparam::ShowParamFields()
{
    // The leakage box is hidden at design and shown by the river's list only.
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (i != amodel::P_B) {
            m_boxes[i]->hide();
            m_labels[i]->hide();
        }
    const Session& s = S();
    const auto rows = amodel::ParamRows(
        s.Analysis.SchemeKey, s.Analysis.SchemeVariant, m_aquitardOption, s.IsEnglish);
    // With no rows the boxes just hidden stay so, and the frame keeps its height.
    if (rows.empty())
        return;
    // Rows are counted from 1 in the position functions.
    int i = 1;
    for (const auto& row : rows) {
        QLabel* label = m_labels[static_cast<size_t>(row.Box)];
        label->setText(QString::fromStdString(row.Caption));
        // The labels are placed by hand and not by a layout, so each must be resized after its
        // caption changes or a longer text would be cut off.
        label->adjustSize();
        m_boxes[static_cast<size_t>(row.Box)]->move(Px(120), Px(amodel::RowBoxTop(i)));
        label->move(Px(1680), Px(amodel::RowLabelTop(i)));
        ++i;
    }
    // Showing waits until every row has been placed, so no box appears at its old position first.
    for (const auto& row : rows) {
        m_boxes[static_cast<size_t>(row.Box)]->show();
        m_labels[static_cast<size_t>(row.Box)]->show();
    }
    m_frame->setFixedHeight(Px(amodel::ParamFrameHeight(static_cast<int>(rows.size()))));
}

bool F_Aparam::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            LeaveBox(box);
    return QDialog::eventFilter(watched, event);
}

// Takes the value of a box once its text has been checked. The depth goes to the session and the
// other boxes go to m_values. A box that belongs to neither group is ignored.
void F_Aparam::LeaveBox(QLineEdit* box)
{
    // Closing takes the focus from a box as well; without this stop, that would store values and
    // could create a new recalculation window while the dialog goes away.
    if (m_closed)
        return;
    if (box == m_z) {
        Array1D<float>& depth = S().Test.ObsScreenDepth;
        // The array needs its one element before element 1 is written below.
        depth.Redim(1);
        ClampTextNonNegative(box);
        if (m_depthEnabled)
            ShowDepthRange();
        // Read after the range check on purpose, since that may have changed the text. With an
        // interval of 5 to 15, a typed 30 becomes 10, and 10 is what the session gets.
        S().Test.ObsScreenDepth(1) = Val(box);
        return;
    }
    size_t i = 0;
    while (i < m_boxes.size() && m_boxes[i] != box)
        ++i;
    if (i == m_boxes.size())
        return;
    // The extra parameter may be negative; the rest must be positive.
    if (i == amodel::P_Dop)
        ClampTextSigned(box);
    else
        ClampTextPositive(box);
    const float v = Val(box);
    m_values[i] = i == amodel::P_S2 ? std::abs(v) : v;
    // Changes to the leakage factor and the extra parameter are stored without starting a
    // recalculation.
    if (i == amodel::P_B || i == amodel::P_Dop)
        return;
    // The recalculation follows the typing, loaded (not shown) when it is not open.
    if (!m_calc)
        m_calc = new F_acalc(this, this);
    m_calc->CalcParam();
}

// Shows the allowed depth interval for the scheme and layer and moves z into it when needed.
// LeaveBox and Form_Load call it when m_depthEnabled is set.
void F_Aparam::ShowDepthRange()
{
    const std::string folder = m_model ? m_model->Links().ModelFolder : std::string();
    amodel::LayerStack layers;
    try {
        layers = amodel::ReadLayerStack(
            text::ReadTextFile(platform::ResolveFile(folder, amodel::files::Layer)));
    } catch (const text::FileError&) {
        // Without the layers there is no interval, and z stays as it is.
        m_infoZ->clear();
        return;
    }
    const QComboBox* lay
        = m_model ? m_model->findChild<QComboBox*>(QStringLiteral("Cmb_lay")) : nullptr;
    const amodel::DepthRange r = amodel::DepthInterval(
        S().Analysis.SchemeKey, lay ? lay->currentIndex() : 0, layers, S().Test.InitialHead);
    m_infoZ->setText(QString::fromStdString(amodel::DepthCaption(r, S().IsEnglish)));
    const float z = Val(m_z);
    // Both ends belong to the interval, so a z equal to Top or Bottom is kept.
    if (z >= r.Top && z <= r.Bottom)
        return;
    // The midpoint replaces a depth outside the interval: Top 5 and Bottom 15 give 10. It is
    // written to the model folder at once, without waiting for OK, so Cancel does not bring the
    // old depth back.
    m_z->setText(Shown((r.Top + r.Bottom) / 2));
    try {
        amodel::CommitModelFiles(
            folder, { { amodel::files::Depth, m_z->text().toStdString() + "\r\n" } });
    } catch (const text::FileError& e) {
        Report(e);
    }
}

// Returns false when there is no model or a write fails, and C_OK_Click then keeps the dialog
// open. It writes m_values and not the box texts, so a box still being edited must go through
// LeaveBox first.
bool F_Aparam::SaveModelParameters()
{
    if (!m_model)
        return false;
    const std::string params = amodel::ParamFileText(m_values);
    amodel::OptionIndices options {};
    // The two buttons of a family exclude each other, so testing the second gives the index: 1 if
    // it is checked, otherwise 0.
    for (size_t f = 0; f < 4; ++f)
        options[f] = m_options[f][1]->isChecked() ? 1 : 0;
    try {
        amodel::CommitModelFiles(m_model->Links().ModelFolder,
            { { amodel::files::Params, params }, { amodel::files::Options, "\r\n" },
                { amodel::files::Depth, amodel::DepthFileText(Val(m_z)) } });
        // The application folder gets the same parameters plus the real option indices, which
        // Form_Load reads back. If the write above throws, this one is not reached.
        amodel::CommitModelFiles(m_model->Links().AppFolder,
            { { amodel::files::Params, params },
                { amodel::files::Options, amodel::OptionFileText(options) } });
    } catch (const text::FileError& e) {
        Report(e);
        return false;
    }
    return true;
}

void F_Aparam::C_OK_Click()
{
    // A box being left has its value stored first.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
        LeaveBox(box);
    // A failed write is reported and the dialog stays open, so nothing typed is lost.
    if (!SaveModelParameters())
        return;
    // After a successful save, OK closes in the same way as Cancel.
    C_cncl_Click();
}

// Runs once, whichever way the dialog closes; a second call finds m_closed set and returns.
void F_Aparam::CloseSteps()
{
    if (m_closed)
        return;
    // Set before the recalculation window is closed, so that any focus change this causes already
    // finds LeaveBox switched off.
    m_closed = true;
    if (m_calc)
        m_calc->close();
}

// Leaves the parameter files as they were. A depth or option already put into the session is not
// taken back.
void F_Aparam::C_cncl_Click()
{
    CloseSteps();
    CloseModalForm(this);
    if (m_model && m_model->isVisible())
        m_model->Plane()->setFocus();
}

// Also covers closing from the title bar, where C_cncl_Click has not run, so the main window is
// released here.
void F_Aparam::closeEvent(QCloseEvent* event)
{
    CloseSteps();
    ReleaseMainWindow(this);
    event->accept();
}

void F_Aparam::C_scheme_Click()
{
    m_scheme = F_Acreate::ShowView(this, m_model ? m_model->Links().ModelFolder : std::string());
}

void F_Aparam::C_calc_Click()
{
    // Shares one window with LeaveBox, which may already have created it without showing it.
    if (!m_calc)
        m_calc = new F_acalc(this, this);
    // Its fields are set up for the same aquitard option as this dialog's before it comes into
    // view.
    m_calc->ShowListParam2(m_aquitardOption);
    m_calc->show();
    m_calc->raise();
}

void F_Aparam::C_help_Click() { ShowHelpTopic(this, 3230); }

} // namespace quelmora
