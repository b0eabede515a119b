/*
 * Runs a non-modal options window that is hidden rather than destroyed, so its widgets serve as
 * the storage for the arrow settings. Step and search angle belong to the zone frame instead:
 * ShowOptions copies them in from the frame's boxes and Apply copies them back on OK. The arrow
 * accessors read the widgets directly, so arrow changes count without OK. SetTexts fills all
 * language-dependent texts and runs again on activation.
 */
#include "app/arealmodel/f_aoptsan.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "core/testdata/session.h"
#include "core/text/numbertext.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quelmora {

namespace {

// Each entry is matched to a widget by object name, so a name here must equal the one set in the
// constructor. OK and the X and Y labels are missing because they read the same in both languages.
constexpr NamedCaption Captions[] = {
    { "Ch_ShowArrow", "Show arrow", "Показать стрелку" },
    { "L_colArrow(0)", "Line", "Линия" },
    { "L_colArrow(1)", "Point", "Точка" },
    { "L_colArrow(2)", "Outline", "Контур" },
    { "L_StepPerc", "Step, %", "Шаг, %" },
    { "L_AngleSearch", "Search angle, degree", "Угол поиска, градус" },
    { "C_close", "Close", "Закрыть" },
};

// Indexed by tab position, so the rows must follow the order of the addTab calls.
constexpr const char* TabCaptions[][2]
    = { { "Arrow", "Стрелка" }, { "Colours", "Цвета" }, { "Accuracy", "Точность" } };

// Makes the label empty but named; its text comes from SetTexts by that name.
QLabel* Label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* Box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QLineEdit(QLatin1String(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

F_AoptSan::F_AoptSan(QWidget* frame, QWidget* parent)
    : QDialog(parent)
    , m_zoneFrame(frame)
{
    setObjectName(QStringLiteral("F_AoptSan"));
    auto* layout = new QGridLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab"));
    layout->addWidget(m_tabs, 0, 0, 1, 2);

    auto* arrow = new QWidget(m_tabs);
    auto* ag = new QGridLayout(arrow);
    m_show = new QCheckBox(arrow);
    m_show->setObjectName(QStringLiteral("Ch_ShowArrow"));
    m_show->setChecked(true);
    ag->addWidget(m_show, 0, 0, 1, 2);
    ag->addWidget(new QLabel(QStringLiteral("X, %"), arrow), 1, 0);
    m_x = Box(arrow, "T_X", "10");
    ag->addWidget(m_x, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Y, %"), arrow), 2, 0);
    m_y = Box(arrow, "T_Y", "90");
    ag->addWidget(m_y, 2, 1);
    m_tabs->addTab(arrow, QString());

    auto* colours = new QWidget(m_tabs);
    auto* cg = new QGridLayout(colours);
    // The low byte is red and the high one blue, the layout that ArrowColor returns: 0xFF0000 is
    // 255 * 65536, full blue.
    const int32_t initial[3] = { 0xFF0000, 0xFFFFFF, 0x000000 }; // blue line, white dot, black
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(colours);
        b->setObjectName(QStringLiteral("C_colArrow(%1)").arg(i));
        b->setFixedWidth(40);
        platform::SetBackColor(b, platform::ColorFromValue(initial[i]));
        auto* caption = new QLabel(colours);
        caption->setObjectName(QStringLiteral("L_colArrow(%1)").arg(i));
        cg->addWidget(caption, i, 0);
        cg->addWidget(b, i, 1);
        connect(b, &QPushButton::clicked, this, [b] { ChooseColor(b); });
    }
    m_tabs->addTab(colours, QString());

    auto* accuracy = new QWidget(m_tabs);
    auto* pg = new QGridLayout(accuracy);
    pg->addWidget(Label(accuracy, "L_StepPerc"), 0, 0);
    m_step = Box(accuracy, "T_StepPerc", "1");
    pg->addWidget(m_step, 0, 1);
    pg->addWidget(Label(accuracy, "L_AngleSearch"), 1, 0);
    m_angle = Box(accuracy, "T_AngleSearch", "10");
    pg->addWidget(m_angle, 1, 1);
    m_tabs->addTab(accuracy, QString());

    // An arrow anchor may carry a sign, while step and angle must be positive, hence the two
    // groups with different checks.
    for (QLineEdit* b : { m_x, m_y })
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextSigned(b); });
    for (QLineEdit* b : { m_step, m_angle })
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextPositive(b); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("C_ok"));
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("C_close"));
    layout->addWidget(ok, 1, 0);
    layout->addWidget(close, 1, 1);
    // OK hands step and angle to the zone frame before hiding. Close just hides: a step or angle
    // typed before it is overwritten from the frame by the next ShowOptions, whereas arrow
    // settings stay as they are.
    connect(ok, &QPushButton::clicked, this, [this] {
        Apply();
        hide();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // Comes last because it looks up widgets by name and loops over the tabs, which must all exist
    // by now.
    SetTexts();
}

void F_AoptSan::SetTexts()
{
    const bool english = platform::AppSession().IsEnglish;
    const auto text = [english](const char* en, const char* ru) {
        return QString::fromUtf8(english ? en : ru);
    };
    setWindowTitle(text("Options", "Параметры"));
    SetNamedCaptions(this, Captions, english);
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabText(i, text(TabCaptions[i][0], TabCaptions[i][1]));
}

void F_AoptSan::changeEvent(QEvent* event)
{
    // The window stays open beside the map: the language may have changed since it was last
    // active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetTexts();
    QDialog::changeEvent(event);
}

void F_AoptSan::ShowOptions(bool accuracyOnly)
{
    for (const char* name : { "T_StepPerc", "T_AngleSearch" }) {
        // When the frame has no such box, the window's own text is kept, at first the 1 and 10
        // given in the constructor.
        const auto* source = m_zoneFrame->findChild<QLineEdit*>(QLatin1String(name));
        // The third character tells the names apart: S in T_StepPerc, A in T_AngleSearch. Another
        // name added to the list would need a better test.
        auto* target = name[2] == 'S' ? m_step : m_angle;
        if (source)
            target->setText(source->text());
    }
    m_tabs->setTabVisible(0, !accuracyOnly);
    m_tabs->setTabVisible(1, !accuracyOnly);
    // Opens on the first tab left visible: 2 when the arrow tabs are hidden, otherwise 0.
    m_tabs->setCurrentIndex(accuracyOnly ? 2 : 0);
    show();
    // A window that is already open may lie behind others, and show alone would not bring it
    // forward.
    raise();
}

// The reverse of the copy in ShowOptions. The texts are passed as they stand, and a box the frame
// lacks is skipped.
void F_AoptSan::Apply()
{
    for (const auto& [name, box] :
        { std::pair { "T_StepPerc", m_step }, { "T_AngleSearch", m_angle } })
        if (auto* target = m_zoneFrame->findChild<QLineEdit*>(QLatin1String(name)))
            target->setText(box->text());
}

void F_AoptSan::UnLoad_after_Arrow()
{
    // Opened by the user, the window stays; loaded only for the arrow, it was never shown.
}

bool F_AoptSan::ShowArrow() const { return m_show->isChecked(); }
double F_AoptSan::AnchorX() const { return text::LeadingNumber(m_x->text().toStdString()); }
double F_AoptSan::AnchorY() const { return text::LeadingNumber(m_y->text().toStdString()); }

// The index must be 0 to 2, since the button is found by its name and no others exist. The initial
// line colour gives 0 + 256 * 0 + 65536 * 255 = 16711680.
int32_t F_AoptSan::ArrowColor(int i) const
{
    const auto* b = findChild<QPushButton*>(QStringLiteral("C_colArrow(%1)").arg(i));
    const QColor c = platform::BackColor(b);
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

} // namespace quelmora
