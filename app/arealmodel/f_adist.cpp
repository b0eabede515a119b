/*
 * Shows the two ends of a measuring line and the distance between them in a small tool window. The
 * owner writes the coordinates into read-only boxes, and each change of text works the distance
 * out again. The window deletes itself on closing and emits Unloaded once before that, so the
 * owner can stop measuring.
 */
#include "f_adist.h"

#include "app/arealmodel/planeedit.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "core/testdata/session.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora {

namespace {

// Read-only stops typing but not setText, through which the boxes get their values. The 15
// character limit cuts texts set from code too.
QLineEdit* LockedBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setMaxLength(15);
    return box;
}

} // namespace

F_Adist::F_Adist(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_Adist"));
    auto* layout = new QGridLayout(this);
    for (int end = 0; end < 2; ++end) {
        auto* frame = new QGroupBox(this);
        frame->setObjectName(end == 0 ? QStringLiteral("Fr_1") : QStringLiteral("Fr_2"));
        auto* grid = new QGridLayout(frame);
        auto* lx = new QLabel(QStringLiteral("X"), frame);
        lx->setObjectName(end == 0 ? QStringLiteral("L_X1") : QStringLiteral("L_X2"));
        auto* ly = new QLabel(QStringLiteral("Y"), frame);
        ly->setObjectName(end == 0 ? QStringLiteral("L_Y1") : QStringLiteral("L_Y2"));
        (end == 0 ? m_y1 : m_y2) = ly;
        // Boxes 1 and 2 hold the X values of the first and second point, 3 and 4 their vertical
        // values. Owners fill them by these numbers.
        const int xIndex = end == 0 ? 1 : 2;
        const int yIndex = end == 0 ? 3 : 4;
        m_xy[xIndex] = LockedBox(frame, QStringLiteral("T_xy(%1)").arg(xIndex));
        m_xy[yIndex] = LockedBox(frame, QStringLiteral("T_xy(%1)").arg(yIndex));
        grid->addWidget(lx, 0, 0);
        grid->addWidget(m_xy[xIndex], 0, 1);
        grid->addWidget(ly, 1, 0);
        grid->addWidget(m_xy[yIndex], 1, 1);
        layout->addWidget(frame, 0, end);
    }
    auto* distLabel = new QLabel(this);
    distLabel->setObjectName(QStringLiteral("L_dist"));
    m_dist = LockedBox(this, QStringLiteral("T_dist"));
    layout->addWidget(distLabel, 1, 0);
    layout->addWidget(m_dist, 1, 1);
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("C_close"));
    auto* help = new QPushButton(this);
    help->setObjectName(QStringLiteral("C_help"));
    // A dialog's push buttons would otherwise react to Enter; neither should.
    help->setAutoDefault(false);
    close->setAutoDefault(false);
    layout->addWidget(close, 2, 0);
    layout->addWidget(help, 2, 1);
    for (int i = 1; i <= 4; ++i)
        connect(m_xy[static_cast<size_t>(i)], &QLineEdit::textChanged, this, &F_Adist::T_xy_Change);
    connect(close, &QPushButton::clicked, this, &F_Adist::C_close_Click);
    connect(help, &QPushButton::clicked, this, &F_Adist::C_help_Click);
    // Its title before it is first mapped, which setting it above the other windows may do.
    SetTexts();
    setAttribute(Qt::WA_DeleteOnClose);
    // The measuring line is dragged on the plane or the profile, which keeps the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Made, the window shows itself above the other windows while it measures.
    SetAlwaysOnTop(this, true);
}

void F_Adist::SetTexts()
{
    // The keys are object names given in the constructor and must match them. The labels of the
    // vertical axis are left out, so a caption set by the owner survives a change of language.
    static constexpr NamedCaption captions[] = { { "Fr_1", "First  point", "Первая точка" },
        { "Fr_2", "Second  point", "Вторая точка" }, { "L_dist", "Distance, m", "Расстояние, м" },
        { "C_close", "Close", "Закрыть" }, { "C_help", "Help...", "Справка..." } };
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Distance") : QStringLiteral("Расстояние"));
    SetNamedCaptions(this, captions, english);
}

void F_Adist::changeEvent(QEvent* event)
{
    // The window stays open while the user measures: the language may have changed since it was
    // last active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetTexts();
    QDialog::changeEvent(event);
}

QString F_Adist::DistanceText() const { return m_dist->text(); }

// The labels start as Y for use on the plane; a vertical section sets Z.
void F_Adist::SetVerticalCaption(const QString& caption)
{
    m_y1->setText(caption);
    m_y2->setText(caption);
}

QString F_Adist::VerticalCaption() const { return m_y1->text(); }

void F_Adist::T_xy_Change()
{
    // The arguments go point by point, so the boxes are taken in the order 1, 3, 2, 4. An owner
    // moving one end sets two boxes in turn: the distance is worked out after each, and is right
    // after the second.
    m_dist->setText(QString::fromStdString(
        amodel::DistanceText(m_xy[1]->text().toStdString(), m_xy[3]->text().toStdString(),
            m_xy[2]->text().toStdString(), m_xy[4]->text().toStdString())));
}

void F_Adist::C_close_Click() { close(); }

void F_Adist::C_help_Click() { ShowHelpTopic(this, 3260); }

// Escape arrives here; passing it to close() sends it through closeEvent, so Unloaded is emitted
// as with the button.
void F_Adist::reject() { close(); }

void F_Adist::closeEvent(QCloseEvent* event)
{
    // A second close event can come before the deferred deletion; the flag keeps Unloaded to one
    // emission.
    if (!m_unloaded) {
        m_unloaded = true;
        emit Unloaded();
    }
    // Accepted directly, without QDialog's handler: that one calls reject(), which here calls
    // close() again.
    event->accept();
}

} // namespace quelmora
