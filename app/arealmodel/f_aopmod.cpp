/*
 * Builds and runs a two-tab dialog that edits the visible window of the model plane and its scale
 * bar. The constructor fills the boxes from the model and from the scale bar file, or from
 * defaults when that file gives nothing. Leaving a box goes through eventFilter to LeaveBox, which
 * tidies the text, and the model receives the values when C_apply_Click runs, which decides by the
 * tab in front. C_cncl_Click and closeEvent are two ways out that share m_closing, so the closing
 * work is done once.
 */
#include "f_aopmod.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/maplabels.h"
#include "app/arealmodel/modelboxes.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/updown.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

double Val(const QLineEdit* box) { return text::LeadingNumber(box->text().toStdString()); }

// Narrowing to single precision first keeps the rounding tail of a double out of the box: near
// 1234 a float moves in steps of about 0.0001, so finer digits are dropped. A decimal comma is
// turned into a point, the form used in all the boxes here.
QString SingleText(double v)
{
    return Q(text::GeneralNumberText(static_cast<float>(v))).replace(QLatin1Char(','), '.');
}

} // namespace

// The order of the body matters: widgets are created and named first, then the buttons are looked
// up by name and connected, and the model is read last. With a null model the dialog still opens,
// but its boxes stay empty and the colour buttons keep their plain look.
F_aOpmod::F_aOpmod(F_amodel* model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("F_aOpmod"));
    // Closing destroys the dialog, so a pointer to it must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = platform::AppSession().IsEnglish;
    auto tr = [en](const char* e, const char* r) {
        return en ? QString::fromUtf8(e) : QString::fromUtf8(r);
    };
    setWindowTitle(tr("Scale", "Масштаб"));
    auto* layout = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs, 0, 0, 1, 5);

    auto box = [this](QWidget* parent, const char* name) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QLatin1String(name));
        // The filter is what leads to LeaveBox; a box made without this helper would keep whatever
        // was typed.
        b->installEventFilter(this);
        return b;
    };
    auto* limits = new QWidget(m_tabs);
    auto* limitFrame = new QGroupBox(tr("Limits of model, m", "Границы модели, м"), limits);
    limitFrame->setObjectName(QStringLiteral("Fr_limit"));
    auto* lg = new QGridLayout(limitFrame);
    const char* limitNames[4][4] = { { "T_X1", "L_X1", "Left (X1)", "Левая (X1)" },
        { "T_Y1", "L_Y1", "Bottom (Y1)", "Нижняя (Y1)" },
        { "T_X2", "L_X2", "Right (X2)", "Правая (X2)" },
        { "T_Y2", "L_Y2", "Top (Y2)", "Верхняя (Y2)" } };
    // Addresses of the members, in the same order as limitNames, let the loop below store each new
    // box in its own field. Row 1, for example, makes T_Y1 and stores it in m_y1, so the two
    // tables must be reordered together.
    QLineEdit** limitBoxes[4] = { &m_x1, &m_y1, &m_x2, &m_y2 };
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(tr(limitNames[i][2], limitNames[i][3]), limitFrame);
        label->setObjectName(QLatin1String(limitNames[i][1]));
        *limitBoxes[i] = box(limitFrame, limitNames[i][0]);
        lg->addWidget(label, i, 0);
        lg->addWidget(*limitBoxes[i], i, 1);
    }
    (new QGridLayout(limits))->addWidget(limitFrame, 0, 0);
    m_tabs->addTab(limits, tr("Limits", "Ограничения"));

    auto* bar = new QWidget(m_tabs);
    auto* bg = new QGridLayout(bar);
    auto* divLabel = new QLabel(tr("Length, m", "Длина, м"), bar);
    divLabel->setObjectName(QStringLiteral("L_division"));
    m_division = box(bar, "T_division");
    bg->addWidget(divLabel, 0, 0);
    bg->addWidget(m_division, 0, 1);
    auto* pos = new QGroupBox(tr("Position, %", "Местоположение, %"), bar);
    pos->setObjectName(QStringLiteral("Fr_CoordScale"));
    auto* pg = new QGridLayout(pos);
    m_x = box(pos, "T_X");
    m_y = box(pos, "T_Y");
    pg->addWidget(new QLabel(QStringLiteral("X"), pos), 0, 0);
    pg->addWidget(m_x, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("Y"), pos), 1, 0);
    pg->addWidget(m_y, 1, 1);
    // Up-down buttons step the position by 1 % within the window; they start from what the
    // box holds.
    const std::pair<QLineEdit*, const char*> upDowns[] = { { m_x, "UpDn_X" }, { m_y, "UpDown1" } };
    for (int i = 0; i < 2; ++i) {
        auto [target, name] = upDowns[i];
        pg->addWidget(new UpDown(target, QLatin1String(name), 0, 100, 1, pos), i, 2);
    }
    bg->addWidget(pos, 1, 0, 1, 2);
    auto* col = new QGroupBox(tr("Color", "Цвет"), bar);
    col->setObjectName(QStringLiteral("Fr_ColorScale"));
    auto* cg = new QGridLayout(col);
    const char* colorCaptions[3][2]
        = { { "First", "Первый" }, { "Second", "Второй" }, { "Outline", "Контур" } };
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(tr(colorCaptions[i][0], colorCaptions[i][1]), col);
        label->setObjectName(QStringLiteral("L_colScale(%1)").arg(i));
        m_colors[static_cast<size_t>(i)] = new QPushButton(col);
        m_colors[static_cast<size_t>(i)]->setObjectName(QStringLiteral("C_colScale(%1)").arg(i));
        // Dialog buttons are auto-default in Qt unless told otherwise, and Enter in a text box
        // would then press one of them.
        m_colors[static_cast<size_t>(i)]->setAutoDefault(false);
        cg->addWidget(label, i, 0);
        cg->addWidget(m_colors[static_cast<size_t>(i)], i, 1);
        // The index is captured by value, because the loop variable is gone by the time a button
        // is clicked.
        connect(m_colors[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { ChooseColor(m_colors[static_cast<size_t>(i)]); });
    }
    bg->addWidget(col, 2, 0, 1, 2);
    m_show = new QCheckBox(tr("Scale bar", "Линейка"), bar);
    m_show->setObjectName(QStringLiteral("Ch_ShowScale"));
    bg->addWidget(m_show, 3, 0, 1, 2);
    m_tabs->addTab(bar, tr("Scale bar", "Линейка"));

    const char* buttons[5][3] = { { "C_default", "Default", "По умолчанию" },
        { "C_apply", "Apply", "Применить" }, { "C_OK", "OK", "OK" },
        { "C_cncl", "Cancel", "Отмена" }, { "C_help", "Help...", "Справка..." } };
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(tr(buttons[i][1], buttons[i][2]), this);
        b->setObjectName(QLatin1String(buttons[i][0]));
        b->setAutoDefault(false);
        layout->addWidget(b, 1, i);
    }
    // The lookup relies on the object names set in the loop above; a name changed there but not
    // here gives a null button, and its connection fails.
    auto button = [this](const char* n) { return findChild<QPushButton*>(QLatin1String(n)); };
    connect(button("C_default"), &QPushButton::clicked, this, &F_aOpmod::C_default_Click);
    connect(button("C_apply"), &QPushButton::clicked, this, &F_aOpmod::C_apply_Click);
    connect(button("C_OK"), &QPushButton::clicked, this, &F_aOpmod::C_OK_Click);
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_aOpmod::C_cncl_Click);
    connect(button("C_help"), &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3212); });

    m_tabs->setCurrentIndex(0);
    SelectTextOnFocusAll(this);
    if (!m_model)
        return;
    double x1, y1, x2, y2;
    m_model->X12_Y12(x1, y1, x2, y2);
    m_x1->setText(SingleText(x1));
    m_y1->setText(SingleText(y1));
    m_x2->setText(SingleText(x2));
    m_y2->setText(SingleText(y2));
    // The origin and the size of the whole model are kept for the life of the dialog:
    // DefaultModelLimits rebuilds the full window from them and LeaveBox checks typed limits
    // against them. The boxes above hold the visible window instead, which may be smaller.
    m_model->X0_Y0(m_x0, m_y0);
    m_model->XX_YY(m_length, m_width);
    const std::string path
        = platform::ResolveFile(m_model->Links().ModelFolder, amodel::files::ScaleBar);
    // Stays empty both when the file does not exist and when it cannot be read or parsed, so the
    // two cases end in the same defaults without a message.
    std::optional<amodel::ScaleBar> read;
    if (platform::FileExists(path)) {
        try {
            read = amodel::ReadScaleBarFile(text::ReadTextFile(path));
        } catch (const text::FileError&) { }
    }
    if (!read) {
        DefaultScaleBar();
        return;
    }
    m_x->setText(SingleText(read->XPercent));
    m_y->setText(SingleText(read->YPercent));
    m_division->setText(SingleText(read->Length));
    for (size_t i = 0; i < 3; ++i)
        platform::SetBackColor(m_colors[i], platform::ColorFromValue(read->Colors[i]));
    m_show->setChecked(read->Shown);
}

// Fills the controls and touches neither the model nor the file, so the defaults can still be
// cancelled. The call to the function of the same name in amodel derives the bar length from the
// width of the visible window, x2 - x1, which is 0 when there is no model.
void F_aOpmod::DefaultScaleBar()
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (m_model)
        m_model->X12_Y12(x1, y1, x2, y2);
    const amodel::ScaleBar bar = amodel::DefaultScaleBar(x2 - x1);
    m_division->setText(SingleText(bar.Length));
    m_x->setText(QStringLiteral("50"));
    m_y->setText(QStringLiteral("7"));
    platform::SetBackColor(m_colors[0], Qt::black);
    platform::SetBackColor(m_colors[1], Qt::white);
    platform::SetBackColor(m_colors[2], Qt::black);
    m_show->setChecked(true);
}

// The far edges are origin plus size: with m_x0 = 100 and m_length = 500 the right box gets 600.
// As with the scale bar defaults, nothing is applied yet.
void F_aOpmod::DefaultModelLimits()
{
    m_x1->setText(Q(text::GeneralNumberText(m_x0)).replace(QLatin1Char(','), '.'));
    m_y1->setText(Q(text::GeneralNumberText(m_y0)).replace(QLatin1Char(','), '.'));
    m_x2->setText(SingleText(m_x0 + m_length));
    m_y2->setText(SingleText(m_y0 + m_width));
}

// Resets the tab in front and leaves what was typed on the other one alone.
void F_aOpmod::C_default_Click()
{
    if (m_tabs->currentIndex() == 0)
        DefaultModelLimits();
    else
        DefaultScaleBar();
}

// Writes the bar to the model's own folder. It uses m_model without a check, so callers must have
// made sure of it, as C_apply_Click does. A failed write ends in a message here and is not passed
// on to the caller.
void F_aOpmod::SaveScaleBar()
{
    // The buttons' background colours are the one place where the chosen colours are held, so they
    // are read back from there.
    std::array<int32_t, 3> colors {};
    for (size_t i = 0; i < 3; ++i)
        colors[i] = platform::ValueOfColor(platform::BackColor(m_colors[i]));
    const std::string content = amodel::ScaleBarFileText(m_x->text().toStdString(),
        m_y->text().toStdString(), m_division->text().toStdString(), colors, m_show->isChecked());
    try {
        amodel::CommitModelFiles(
            m_model->Links().ModelFolder, { { amodel::files::ScaleBar, content } });
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Scale", "Масштаб" },
            platform::MessageIcon::Error);
    }
}

// Index 1 is the scale bar tab, added second; any other index means the limits. The scale bar
// branch also writes the file, while the limits branch changes just the model.
void F_aOpmod::C_apply_Click()
{
    if (!m_model)
        return;
    if (m_tabs->currentIndex() == 1) {
        const bool shown = m_show->isChecked();
        std::array<int32_t, 3> colors {};
        for (size_t i = 0; i < 3; ++i)
            colors[i] = platform::ValueOfColor(platform::BackColor(m_colors[i]));
        m_model->SetScaleBarLook(colors, shown);
        // Length and position are handed over for a bar that is shown; for a hidden one the look
        // set above is enough. The file is written either way, so the hidden state is kept too.
        if (shown)
            m_model->from_Opmod(Val(m_division), Val(m_x), Val(m_y));
        SaveScaleBar();
    } else {
        const double x1 = Val(m_x1), y1 = Val(m_y1), x2 = Val(m_x2), y2 = Val(m_y2);
        // Rejected limits leave before the model is touched, and the boxes keep the typed text so
        // that it can be corrected.
        if (!amodel::LimitsAccepted(x1, y1, x2, y2)) {
            platform::ShowMessage({ amodel::LimitsMessage(true), amodel::LimitsMessage(false) },
                { "Error", "Ошибка" }, platform::MessageIcon::Error);
            return;
        }
        // The window is set before the bar is passed on, since the bar's position is a percentage
        // of that window.
        m_model->X12_Y12_fromScale(x1, y1, x2, y2);
        m_model->from_Opmod(Val(m_division), Val(m_x), Val(m_y));
    }
    platform::ActivateWindow(this);
}

void F_aOpmod::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

// Serves the Cancel button, the end of OK and, through reject, the Esc key. The flag is set before
// closing because the close can arrive in closeEvent, which must then not release the main window
// a second time.
void F_aOpmod::C_cncl_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    CloseModalForm(this);
    if (m_model)
        m_model->Plane()->setFocus();
}

void F_aOpmod::closeEvent(QCloseEvent* event)
{
    // True when the window is closed directly, as from its title bar. C_cncl_Click has not run
    // then, so the main window is released and the focus returned here.
    if (!m_closing) {
        m_closing = true;
        ReleaseMainWindow(this);
        if (m_model)
            m_model->Plane()->setFocus();
    }
    event->accept();
}

// Each group of boxes has its own rule: limits and positions may carry a sign, the bar length must
// be positive.
void F_aOpmod::LeaveBox(QLineEdit* box)
{
    if (box == m_x1 || box == m_x2 || box == m_y1 || box == m_y2) {
        ClampTextSignedLive(box);
        // Picks the axis for the check: X boxes are measured against m_x0 and m_length, Y boxes
        // against m_y0 and m_width.
        const bool x = box == m_x1 || box == m_x2;
        box->setText(Q(amodel::LimitOnLeave(
            box->text().toStdString(), x ? m_x0 : m_y0, x ? m_length : m_width)));
    } else if (box == m_x || box == m_y) {
        // The comma has to go before the number is checked, so that 12,5 is taken as 12.5.
        box->setText(box->text().replace(QLatin1Char(','), '.'));
        ClampTextSignedLive(box);
    } else if (box == m_division) {
        ClampTextPositive(box);
    }
}

bool F_aOpmod::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusOut)
            LeaveBox(box);
    }
    // The event is passed on rather than swallowed, because the box itself still has to handle the
    // loss of focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace quelmora
