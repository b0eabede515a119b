// The protection-zone frame of the model window: the regional flow (gradient, direction,
// porosities), the travel times of zones II and III, the accuracy of the zone computation and
// the particle path read-out, with the frame's settings file and its close sequence. Nothing
// shows the frame yet; its operations are complete for when something does.
#include "app/arealmodel/amodelart.h"
#include "app/arealmodel/f_aaddpath.h"
#include "app/arealmodel/f_aoptsan.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/unitpopups.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_pict.h"
#include "core/platform/files.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"
#include "f_amodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace quelmora {

namespace {

using amodel::ArealModel;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }
bool English() { return platform::AppSession().IsEnglish; }

// Texts are given in pairs, English first and Russian second, and the two forms of the error
// follow that order.
void Report(const text::FileError& e)
{
    platform::ShowMessage({ e.Message(true), e.Message(false) },
        { "Analytical model", "Аналитическая модель" }, platform::MessageIcon::Error);
}

} // namespace

// Fills m_zonePanel with the frame's controls and connects them. The object names matter: the
// other methods find the boxes by name and use the result without a check, so a renamed control
// has to be renamed in each of those places too.
void F_amodel::BuildZonePanel()
{
    auto* layout = new QGridLayout(m_zonePanel);
    // Each box made here selects its text on focus and passes its events through the window's
    // filter.
    auto box = [this](QWidget* parent, const char* name, const char* text) {
        auto* b = new QLineEdit(QLatin1String(text), parent);
        b->setObjectName(QLatin1String(name));
        SelectTextOnFocus(b);
        b->installEventFilter(this);
        return b;
    };
    auto label = [](QWidget* parent, const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), parent);
        l->setObjectName(QLatin1String(name));
        return l;
    };

    auto* flow = new QGroupBox(m_zonePanel);
    flow->setObjectName(QStringLiteral("Fr_flow"));
    auto* fg = new QGridLayout(flow);
    fg->addWidget(label(flow, "L_Gradient", "Gradient"), 0, 0);
    auto* gradient = box(flow, "T_Gradient", "1e-3");
    fg->addWidget(gradient, 0, 1);
    fg->addWidget(label(flow, "L_Angle", "Angle"), 1, 0);
    auto* angle = box(flow, "T_Angle", "0");
    fg->addWidget(angle, 1, 1);
    fg->addWidget(new UpDown(angle, QStringLiteral("UpDn_Angle"), 0, 360, 10, flow), 1, 2);
    fg->addWidget(label(flow, "L_por", "n"), 2, 0);
    fg->addWidget(box(flow, "T_por", "0.1"), 2, 1);
    auto* por2Label = label(flow, "L_por2", "n2");
    auto* por2 = box(flow, "T_por2", "0.1");
    // The second porosity is hidden but exists, so ZoneSettings and SetZoneSettings can carry its
    // value like the others.
    por2Label->setVisible(false);
    por2->setVisible(false);
    fg->addWidget(por2Label, 3, 0);
    fg->addWidget(por2, 3, 1);
    layout->addWidget(flow, 0, 0, 1, 2);

    auto* capture = new QGroupBox(m_zonePanel);
    capture->setObjectName(QStringLiteral("Fr_TimeCapture"));
    auto* cg = new QGridLayout(capture);
    cg->addWidget(label(capture, "L_TimeCaptZone", "Zone III, year"), 0, 0);
    cg->addWidget(box(capture, "T_TimeCaptZone", "25"), 0, 1);
    cg->addWidget(label(capture, "L_ZoneII", "Zone II, day"), 1, 0);
    auto* zoneII = new QComboBox(capture);
    zoneII->setObjectName(QStringLiteral("Cmb_ZoneII"));
    // Editable, so a travel time outside the list can be typed. For that reason the settings keep
    // the text and not the index.
    zoneII->setEditable(true);
    zoneII->addItems({ QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("400") });
    cg->addWidget(zoneII, 1, 1);
    auto* accuracy = new QComboBox(capture);
    accuracy->setObjectName(QStringLiteral("Cmb_accuracy"));
    // The order of the items is fixed by their use: the index goes to AccuracyPreset, and index 3,
    // "Manually", opens the options.
    accuracy->addItems({ QStringLiteral("Rough"), QStringLiteral("Average"),
        QStringLiteral("Accurate"), QStringLiteral("Manually") });
    // Qt selects the first item when a list is filled, so the choice is taken away explicitly.
    // This comes before the signal is connected, and the two accuracy boxes keep their starting
    // values.
    accuracy->setCurrentIndex(-1);
    cg->addWidget(label(capture, "L_accuracy", "Accuracy of analysis:"), 2, 0);
    cg->addWidget(accuracy, 2, 1);
    layout->addWidget(capture, 1, 0, 1, 2);
    // These two boxes only store values: they are in no layout and stay hidden. The accuracy
    // presets write them, and the settings are saved from them.
    for (const auto& [name, text] :
        { std::pair { "T_StepPerc", "1" }, std::pair { "T_AngleSearch", "10" } })
        box(m_zonePanel, name, text)->setVisible(false);

    auto* pathCheck = new QCheckBox(m_zonePanel);
    pathCheck->setObjectName(QStringLiteral("Ch_PathLine"));
    layout->addWidget(pathCheck, 2, 0, 1, 2);
    auto* path = new QGroupBox(m_zonePanel);
    path->setObjectName(QStringLiteral("Fr_PathLine"));
    auto* pg = new QGridLayout(path);
    pg->addWidget(label(path, "L_LengthPath", "L, m"), 0, 0);
    pg->addWidget(box(path, "T_LengthPath", ""), 0, 1);
    pg->addWidget(label(path, "L_TimePath", "t, years"), 1, 0);
    pg->addWidget(box(path, "T_TimePath", ""), 1, 1);
    // Read-only because these are results and not input. The search starts from the window, so the
    // panel has to be among its descendants already.
    for (const char* name : { "T_LengthPath", "T_TimePath" })
        findChild<QLineEdit*>(QLatin1String(name))->setReadOnly(true);
    // Matches the unticked check box; Ch_PathLine_Click switches the group on and off afterwards.
    path->setEnabled(false);
    layout->addWidget(path, 3, 0, 1, 2);

    auto* addPath = new QToolButton(m_zonePanel);
    addPath->setObjectName(QStringLiteral("C_AddPath"));
    addPath->setText(QStringLiteral("A"));
    addPath->setVisible(false);
    auto* save = new QPushButton(m_zonePanel);
    save->setObjectName(QStringLiteral("C_saveZona"));
    layout->addWidget(save, 4, 0);
    auto* close = new QPushButton(m_zonePanel);
    close->setObjectName(QStringLiteral("C_closeSanZona"));
    layout->addWidget(close, 4, 1);
    auto* options = new QPushButton(m_zonePanel);
    options->setObjectName(QStringLiteral("C_OptionSan"));
    layout->addWidget(options, 5, 0);
    auto* clear = new QPushButton(m_zonePanel);
    clear->setObjectName(QStringLiteral("C_redraw"));
    layout->addWidget(clear, 5, 1);
    // The head contours of the zone's flow.
    auto* hisoline = new QPushButton(m_zonePanel);
    hisoline->setObjectName(QStringLiteral("C_Hisoline"));
    layout->addWidget(hisoline, 6, 0);
    connect(hisoline, &QPushButton::clicked, this, &F_amodel::C_Hisoline_Click);
    connect(options, &QPushButton::clicked, this, [this] { OptionsWindow()->ShowOptions(false); });
    // The plane is redrawn first and the arrow painted over it afterwards.
    connect(clear, &QPushButton::clicked, this, [this] {
        Redraw_from();
        DrawFlowArrow();
    });
    // Chosen by the user, "Manually" opens the accuracy tab of the options.
    connect(accuracy, &QComboBox::activated, this, [this](int index) {
        if (index == 3)
            OptionsWindow()->ShowOptions(true);
    });

    connect(close, &QPushButton::clicked, this, &F_amodel::C_closeSanZona_Click);
    connect(save, &QPushButton::clicked, this, &F_amodel::C_saveZona_Click);
    connect(pathCheck, &QCheckBox::clicked, this, [this] {
        // Following a particle and zooming exclude each other: the user's click leaves the zoom.
        auto* zoomS = findChild<QAbstractButton*>(QStringLiteral("Ch_zoomIconS"));
        // The zoom button is created further down in this method, so it is looked up at the time
        // of the click.
        if (zoomS->isChecked()) {
            zoomS->setChecked(false);
            // Both zoom buttons show one state and have to change together. setChecked does not
            // send clicked, so the handler is called by hand, which also keeps the two excluding
            // handlers from calling each other in turn.
            m_zoomIcon->setChecked(false);
            Ch_zoomIcon_Click();
        }
        Ch_PathLine_Click();
    });
    connect(gradient, &QLineEdit::editingFinished, this, &F_amodel::T_Gradient_LostFocus);
    // A text set by code (the settings file, the up-down) is held in range like a typed one, and
    // redraws through the box's change.
    connect(angle, &QLineEdit::textChanged, this, &F_amodel::T_Angle_Change);
    // This signal comes for a change made by the user and for one made by code. Code that must not
    // run the presets has to block it, as SetZoneSettings does.
    connect(accuracy, &QComboBox::currentIndexChanged, this, &F_amodel::Cmb_accuracy_Click);
    // Checked when editing ends and not at each key, so a number can pass through unfinished forms
    // while it is typed.
    for (const char* name : { "T_por", "T_por2", "T_TimeCaptZone" }) {
        QLineEdit* b = findChild<QLineEdit*>(QLatin1String(name));
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextPositive(b); });
    }
    connect(addPath, &QToolButton::clicked, this, [this] { F_Aaddpath::Open(this); });

    // The panel's own copies of the side panel's tools.
    auto* tools = new QWidget(m_zonePanel);
    auto* tl = new QHBoxLayout(tools);
    tl->setContentsMargins(0, 0, 0, 0);
    // The object name also selects the icon, so the name of a tool and that of its picture have to
    // agree.
    const auto tool = [&](const char* name, bool checkable) {
        auto* b = new QToolButton(tools);
        b->setObjectName(QLatin1String(name));
        b->setIcon(amodel::SideIcon(QLatin1String(name)));
        b->setCheckable(checkable);
        tl->addWidget(b);
        return b;
    };
    tool("C_SanZona", false); // no action of its own
    QToolButton* zoomS = tool("Ch_zoomIconS", true);
    QToolButton* zoom0S = tool("C_zoom0S", false);
    QToolButton* distanceS = tool("C_distanceS", false);
    QToolButton* hparam = tool("C_Hparam", false);
    QToolButton* pictureS = tool("C_pictureSanzona", false);
    layout->addWidget(tools, 7, 0, 1, 2);
    // The button has already changed when this runs, and on is its new state; the side panel's
    // button is set to match before the shared handler is called.
    connect(zoomS, &QToolButton::clicked, this, [this, pathCheck](bool on) {
        // Zooming and following a particle exclude each other.
        if (pathCheck->isChecked()) {
            pathCheck->setChecked(false);
            Ch_PathLine_Click();
        }
        m_zoomIcon->setChecked(on);
        Ch_zoomIcon_Click();
    });
    connect(zoom0S, &QToolButton::clicked, this, [this] { C_zoom0_Click(); });
    connect(distanceS, &QToolButton::clicked, this, &F_amodel::C_distance_Click);
    connect(hparam, &QToolButton::clicked, this, [this] {
        // The parameter window is reached through an optional link; while it is not set, a click
        // does nothing.
        if (m_links.ShowParams)
            m_links.ShowParams();
    });
    connect(pictureS, &QToolButton::clicked, this, &F_amodel::C_picture_Click);
}

// Gathers the frame's settings as text, just as they stand in the boxes, so saving does not
// reformat a number such as 1e-3. Accuracy is the list's index, -1 while nothing is chosen. The
// path read-outs are results and are left out.
amodel::SanZona F_amodel::ZoneSettings() const
{
    amodel::SanZona z;
    auto text = [this](const char* name) {
        return findChild<QLineEdit*>(QLatin1String(name))->text().toStdString();
    };
    z.Gradient = text("T_Gradient");
    z.Angle = text("T_Angle");
    z.Porosity = text("T_por");
    z.Porosity2 = text("T_por2");
    z.TimeCaptZone = text("T_TimeCaptZone");
    z.ZoneII = findChild<QComboBox*>(QStringLiteral("Cmb_ZoneII"))->currentText().toStdString();
    z.Accuracy = findChild<QComboBox*>(QStringLiteral("Cmb_accuracy"))->currentIndex();
    z.StepPerc = text("T_StepPerc");
    z.AngleSearch = text("T_AngleSearch");
    return z;
}

// Puts settings into the frame and lets the boxes' own handlers check them where they exist. The
// order matters for the gradient and for the accuracy.
void F_amodel::SetZoneSettings(const amodel::SanZona& z)
{
    auto set = [this](const char* name, const std::string& v) {
        findChild<QLineEdit*>(QLatin1String(name))->setText(Q(v));
    };
    set("T_Gradient", z.Gradient);
    // A text set by code does not finish an edit, so the handler is called directly. It holds the
    // gradient in range and enables or disables the angle controls.
    T_Gradient_LostFocus();
    set("T_Angle", z.Angle);
    set("T_por", z.Porosity);
    set("T_por2", z.Porosity2);
    set("T_TimeCaptZone", z.TimeCaptZone);
    findChild<QComboBox*>(QStringLiteral("Cmb_ZoneII"))->setEditText(Q(z.ZoneII));
    // Set by code: the presets run, the options window does not open.
    auto* accuracy = findChild<QComboBox*>(QStringLiteral("Cmb_accuracy"));
    {
        // With the signal blocked Cmb_accuracy_Click does not run, and the step and search angle
        // come from z below. A manual choice thus keeps its own numbers.
        const QSignalBlocker block(accuracy);
        accuracy->setCurrentIndex(z.Accuracy);
    }
    set("T_StepPerc", z.StepPerc);
    set("T_AngleSearch", z.AngleSearch);
    set("T_TimePath", {});
    set("T_LengthPath", {});
}

// Reads the frame's settings file from the model's folder, with the settings now shown as the
// starting values. No file and a damaged file both end in applying settings, so the frame is
// usable afterwards.
void F_amodel::ReadSanZona()
{
    const std::string path = platform::ResolveFile(m_links.ModelFolder, amodel::files::SanZona);
    amodel::SanZona z = ZoneSettings();
    try {
        // An empty optional tells the parser that there is no file, which differs from a file with
        // no text in it.
        std::optional<std::string> text;
        if (platform::FileExists(path))
            text = text::ReadTextFile(path);
        z = amodel::ReadSanZona(text, z);
    } catch (const text::FileError& e) {
        // A damaged file is named; the frame goes on with the settings it shows.
        Report(e);
        // A throw in the block above came before z was assigned, so z still holds the settings
        // taken from the boxes.
        z = amodel::ReadSanZona(std::nullopt, z);
    }
    // Applied in each case, so the range checks and the state of the angle controls are renewed
    // even without a file.
    SetZoneSettings(z);
}

// Counterpart of ReadSanZona. A failure is reported and not passed on, so the close sequence goes
// on to its next step.
void F_amodel::WriteSanZona()
{
    try {
        platform::WriteFileAtomic(
            platform::ResolveFile(m_links.ModelFolder, amodel::files::SanZona),
            amodel::SanZonaText(ZoneSettings()));
    } catch (const text::FileError& e) {
        Report(e);
    }
}

// Switches the session's analysis to the regional flow. The session is shared by the whole
// application, so the change has to be undone by ResetRegionalFlowVariant, which closing the panel
// does.
void F_amodel::SetRegionalFlowVariant()
{
    amodel::SetRegionalFlowVariant(platform::AppSession().Analysis);
}

void F_amodel::ResetRegionalFlowVariant()
{
    amodel::ResetRegionalFlowVariant(platform::AppSession().Analysis);
}

// Turns the gradient, the angle and the initial head into two points with a head at each, kept in
// the model. RegionalHeadAt works from these stored numbers, so this has to run again after the
// gradient, angle, initial head or model size changes.
void F_amodel::PrepareRegionalFlow()
{
    const auto value = [this](const char* name) {
        return text::LeadingNumber(S(findChild<QLineEdit*>(QLatin1String(name))));
    };
    ArealModel& m = m_model;
    const amodel::FlowLine f = amodel::PrepareRegionalFlow(platform::AppSession().Test.InitialHead,
        value("T_Gradient"), value("T_Angle"), m.ModelLength, m.ModelWidth, m.X1, m.Y1);
    m.XFlow1 = f.X1;
    m.YFlow1 = f.Y1;
    m.XFlow2 = f.X2;
    m.YFlow2 = f.Y2;
    m.HeadFlow1 = f.Head1;
    m.HeadFlow2 = f.Head2;
}

double F_amodel::RegionalHeadAt(double x, double y) const
{
    const ArealModel& m = m_model;
    // The values are matched by position and not by name: both points come first, then the two
    // heads.
    return amodel::RegionalHeadAt(
        { m.XFlow1, m.YFlow1, m.XFlow2, m.YFlow2, m.HeadFlow1, m.HeadFlow2 }, x, y);
}

// Passes the session's pump count, the first well's rate and the boundary code on to the joining
// of the zone files in the model's folder.
void F_amodel::JoinZoneFiles()
{
    const int pumps = platform::AppSession().Test.PumpCount;
    // Wells are counted from 1, and a model without wells has no first rate to read; 0 stands in
    // for it.
    const float first = m_model.WellCount >= 1 ? m_model.RateWell(1) : 0.0f;
    try {
        amodel::JoinZoneFiles(m_links.ModelFolder, pumps, first, m_model.BoundaryCode);
    } catch (const text::FileError& e) {
        Report(e);
    }
}

// Without a gradient the flow has no direction, so the angle's box, up-down and label are
// disabled. A gradient of 1e-3 keeps them enabled, as any number other than zero does.
void F_amodel::T_Gradient_LostFocus()
{
    auto* gradient = findChild<QLineEdit*>(QStringLiteral("T_Gradient"));
    ClampTextNonNegative(gradient);
    const bool flowing = text::LeadingNumber(S(gradient)) != 0.0;
    for (const char* name : { "T_Angle", "UpDn_Angle", "L_Angle" })
        findChild<QWidget*>(QLatin1String(name))->setEnabled(flowing);
    // An arrow drawn for the earlier gradient would remain on the plane, so it is redrawn when the
    // flow stops.
    if (!flowing)
        Redraw_from();
}

// Runs at each change of the text, typed or set by code, so the angle is held in range at once and
// the plane redrawn each time.
void F_amodel::T_Angle_Change()
{
    auto* angle = findChild<QLineEdit*>(QStringLiteral("T_Angle"));
    const QString clamped = Q(amodel::ClampAngleText(S(angle)));
    if (clamped != angle->text()) {
        // Writing the corrected text would send textChanged and enter this method again; blocked,
        // the correction leads to a single redraw.
        const QSignalBlocker block(angle);
        angle->setText(clamped);
    }
    Redraw_from();
    // The focus returns to the box after the redraw. While the panel is hidden, as it may be when
    // settings are read, or the angle is disabled, the focus is left where it is.
    if (angle->isEnabled() && angle->isVisible())
        angle->setFocus();
}

void F_amodel::LimitText10000(QLineEdit* box)
{
    const QString limited = Q(amodel::LimitText10000(S(box)));
    // The text is set only when it differs, because setting it moves the cursor to the end and
    // would disturb typing.
    if (limited != box->text())
        box->setText(limited);
}

// Fills the two hidden accuracy boxes from the chosen preset. All the settings are read first, so
// that a preset which leaves one of the two values alone writes back what was there.
void F_amodel::Cmb_accuracy_Click(int index)
{
    amodel::SanZona z = ZoneSettings();
    amodel::AccuracyPreset(z, index);
    findChild<QLineEdit*>(QStringLiteral("T_StepPerc"))->setText(Q(z.StepPerc));
    findChild<QLineEdit*>(QStringLiteral("T_AngleSearch"))->setText(Q(z.AngleSearch));
}

// The options window is made at its first use and kept in m_optSan. That pointer is null until
// then, so callers go through this method.
F_AoptSan* F_amodel::OptionsWindow()
{
    if (!m_optSan)
        m_optSan = new F_AoptSan(m_zonePanel, this);
    return m_optSan;
}

// Paints the arrow of the regional flow onto the plane, with its position and colours taken from
// the options window. It is painted and not kept as a shape, so it has to be drawn again after a
// redraw.
void F_amodel::DrawFlowArrow()
{
    const auto value = [this](const char* name) {
        return text::LeadingNumber(S(findChild<QLineEdit*>(QLatin1String(name))));
    };
    if (value("T_Gradient") == 0.0)
        return;
    F_AoptSan* options = OptionsWindow();
    if (!options->ShowArrow()) {
        // Both ways out after the options window has been asked end with this call.
        options->UnLoad_after_Arrow();
        return;
    }
    // The position and the colours are copied out before UnLoad_after_Arrow, so nothing is asked
    // of the options window after it.
    const double tx = options->AnchorX(), ty = options->AnchorY();
    const QColor c0 = platform::ColorFromValue(options->ArrowColor(0));
    const QColor c1 = platform::ColorFromValue(options->ArrowColor(1));
    const QColor c2 = platform::ColorFromValue(options->ArrowColor(2));
    options->UnLoad_after_Arrow();
    const ArealModel& m = m_model;
    const amodel::FlowArrow a
        = amodel::FlowArrowPoints(m.X1, m.X2, m.Y1, m.Y2, tx, ty, value("T_Angle"));
    // The arrow is drawn twice, width 5 in the third colour and then width 3 in the first. The
    // difference of 2 leaves a rim of 1 on each side. Each pass draws two barbs and the shaft, all
    // ending at the tip.
    for (const auto& [width, colour] : { std::pair { 5, c2 }, std::pair { 3, c0 } }) {
        m_plane->SetDrawWidth(width);
        m_plane->Line(a.B1x, a.B1y, a.Tx, a.Ty, colour);
        m_plane->Line(a.B2x, a.B2y, a.Tx, a.Ty, colour);
        m_plane->Line(a.Px, a.Py, a.Tx, a.Ty, colour);
    }
    // The dot at the tail gets its rim the same way: 10 wide in the third colour, then 8 in the
    // second. It comes after the shaft and covers its end.
    m_plane->SetDrawWidth(10);
    m_plane->PSet(a.Px, a.Py, c2);
    m_plane->SetDrawWidth(8);
    m_plane->PSet(a.Px, a.Py, c1);
    // The width belongs to the plane and outlasts this method, so it is put back to 1 for whatever
    // is drawn next.
    m_plane->SetDrawWidth(1);
    m_plane->update();
}

// Takes its state from the check box, so code has to set the box before calling this. Switching
// off empties the two read-outs, which belong to the particle last followed.
void F_amodel::Ch_PathLine_Click()
{
    const bool on = findChild<QCheckBox*>(QStringLiteral("Ch_PathLine"))->isChecked();
    findChild<QWidget*>(QStringLiteral("Fr_PathLine"))->setEnabled(on);
    if (!on)
        for (const char* name : { "T_TimePath", "T_LengthPath" })
            findChild<QLineEdit*>(QLatin1String(name))->clear();
    m_plane->setFocus();
}

// Leaves the zone frame: the particle path and the zoom are switched off first, then the main
// frame returns, and the settings are saved last.
void F_amodel::C_closeSanZona_Click()
{
    findChild<QCheckBox*>(QStringLiteral("Ch_PathLine"))->setChecked(false);
    // Called by hand, because unticking the box from code sends no click.
    Ch_PathLine_Click();
    findChild<QAbstractButton*>(QStringLiteral("Ch_zoomIconS"))->setChecked(false);
    m_zoomIcon->setChecked(false);
    Ch_zoomIcon_Click();
    m_frame->show();
    // The head contours belong to the zone's flow: they go with the panel.
    CloseContourDialog();
    m_zonePanel->hide();
    // Hiding the panel does not destroy its boxes, so their texts can still be read and saved
    // here.
    WriteSanZona();
    // Ends the regional flow in the shared session, so that later calculations outside the zone
    // frame do not run with it.
    ResetRegionalFlowVariant();
}

// One dialog serves four kinds of file, and the chosen filter entry, counted from 1, decides what
// is written.
void F_amodel::C_saveZona_Click()
{
    platform::FileDialogRequest request;
    request.Title = { "Save file", "Сохранить файл" };
    // The order of the entries is tied to the tests below and has to be the same in both
    // languages: zone III, zone II, head, bitmap.
    request.Filter = { "Golden Software Data for zone III (*.dat)|*.dat|Golden Software Data for "
                       "zone II (*.dat)|*.dat|Golden Software Data for head (*.dat)|*.dat|Bitmap "
                       "(*.bmp)|*.bmp",
        "Golden Software Data для зоны III (*.dat)|*.dat|Golden Software Data для зоны II "
        "(*.dat)|*.dat|Golden Software Data для напора (*.dat)|*.dat|Bitmap (*.bmp)|*.bmp" };
    request.OverwritePrompt = true;
    const auto chosen = platform::Services().FileDialogs->Save(this, request, English());
    if (chosen && !chosen->Path.empty()) {
        const int entry = chosen->FilterIndex;
        if (entry == 1 || entry == 2) {
            // The zone data are not computed here: a file already in the model's folder is copied,
            // "zoneIII-2" for entry 1 and "zoneII-2" for entry 2.
            const std::string source
                = platform::ResolveFile(m_links.ModelFolder, entry == 1 ? "zoneIII-2" : "zoneII-2");
            // Tested beforehand, so that a zone not yet computed gives a warning naming its file
            // and not a copying error.
            if (!platform::FileExists(source)) {
                platform::ShowMessage({ "File not found: " + source, "Файл не найден: " + source },
                    { "Warning", "Предупреждение" }, platform::MessageIcon::Warning);
            } else {
                try {
                    platform::CopyFileAtomic(source, chosen->Path);
                } catch (const text::FileError& e) {
                    Report(e);
                }
            }
        } else if (entry == 3) {
            CopyIsolineData(chosen->Path);
        } else {
            // Called before the image is taken, since the file is written from the plane's image
            // alone.
            BurnPlaneShapes();
            if (!WriteBitmapFile(m_plane->Image(), chosen->Path))
                ReportUnsavedPicture(chosen->Path);
        }
    }
    // The plane gets the focus back after saving, a failure or a cancelled dialog alike.
    m_plane->setFocus();
}

} // namespace quelmora
