/*
 * Lets the user give a value range and a colour and marks the grid blocks inside that range in the
 * results file. The constructor builds the English window and Form_Load translates it and takes
 * the starting values from the map. Apply and OK pass the two numbers to the static Atrace, which
 * changes colours in the file and paints nothing, so the map is redrawn afterwards. The colour
 * travels through the map's model and not through this window.
 */
#include "f_atrace.h"

#include "app/arealmodel/f_amgrid.h"
#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/resultplot.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/quick/quickformat.h"
#include "core/testdata/session.h"
#include "core/text/fileerror.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora {

namespace {

float Value(const QLineEdit* box)
{
    return static_cast<float>(quick::BoxValue(box->text().toStdString()));
}

} // namespace

// Gives null without a map. The window deletes itself when closed, so the returned pointer is good
// only while it is open.
F_Atrace* F_Atrace::Show(F_amodel* map)
{
    if (!map)
        return nullptr;
    auto* dialog = new F_Atrace(map);
    OpenModalForm(dialog);
    return dialog;
}

// Does nothing unless the results file is open and the grid-run window exists, since that window
// supplies the time layer, the block counts and the choice between head and the other value. It
// uses no state of the dialog and can be called without one.
void F_Atrace::Atrace(F_amodel* map, float min, float max)
{
    if (!map || !map->GridFile().IsOpen())
        return;
    F_Amgrid* grid = map->GridRunWindow();
    if (!grid)
        return;
    // Override cursors stack, so this one needs the matching restore below. The catch lies between
    // them, which lets a file error reach the restore as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        amodel::TraceLayer(map->GridFile(), grid->SelectedLayer(), grid->GridNx(), grid->GridNy(),
            min, max, grid->HeadSelected(), map->Model().InitialHead,
            static_cast<uint32_t>(map->Model().CurColor));
    } catch (const text::FileError&) {
        // The marks are colours only; a file that cannot be written keeps its old colours.
    }
    QApplication::restoreOverrideCursor();
}

F_Atrace::F_Atrace(F_amodel* map)
    : QWidget(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_map(map)
{
    setObjectName(QStringLiteral("F_Atrace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Trace"));
    setFixedSize(300, 150);
    auto* frame = new QGroupBox(QStringLiteral("Values for select"), this);
    frame->setObjectName(QStringLiteral("Fr_copy"));
    frame->setGeometry(8, 4, 180, 80);
    // Makes a label and its box in one line of the frame. Both get object names, because Form_Load
    // finds the labels by name to translate them.
    const auto box = [frame](const char* label, const char* caption, const char* name, int y) {
        auto* l = new QLabel(QLatin1String(caption), frame);
        l->setObjectName(QLatin1String(label));
        l->setGeometry(8, y, 70, 20);
        auto* b = new QLineEdit(frame);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(15);
        b->setGeometry(80, y, 90, 22);
        SelectTextOnFocus(b);
        return b;
    };
    m_from = box("L_from", "Minimum:", "T_from", 22);
    m_to = box("L_to", "Maximum:", "T_to", 50);
    auto* colourLabel = new QLabel(QStringLiteral("Color:"), this);
    colourLabel->setObjectName(QStringLiteral("L_coltrace"));
    colourLabel->setGeometry(16, 96, 60, 20);
    m_colour = new QPushButton(this);
    m_colour->setObjectName(QStringLiteral("C_coltrace"));
    m_colour->setGeometry(88, 94, 40, 24);
    const auto button = [this](const char* name, const char* text, int y) {
        auto* b = new QPushButton(QLatin1String(text), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(200, y, 90, 24);
        return b;
    };
    auto* ok = button("C_OK", "OK", 8);
    auto* apply = button("C_apply", "Apply", 38);
    auto* cancel = button("C_cncl", "Cancel", 68);
    SetDefaultButtons(this, ok, cancel);
    auto* help = button("C_help", "Help...", 98);
    connect(ok, &QPushButton::clicked, this, &F_Atrace::C_OK_Click);
    connect(apply, &QPushButton::clicked, this, &F_Atrace::C_apply_Click);
    connect(cancel, &QPushButton::clicked, this, &F_Atrace::C_cncl_Click);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 3284); });
    connect(m_colour, &QPushButton::clicked, this, &F_Atrace::C_coltrace_Click);
    // The bounds are corrected when editing ends, by Enter or by leaving the box, and negative
    // numbers are accepted.
    for (QLineEdit* b : { m_from, m_to })
        connect(b, &QLineEdit::editingFinished, this, [b] { ClampTextSigned(b); });
    // Has to come last: it looks the controls up by name and uses them without testing for null.
    Form_Load();
}

// The captions are already English, so only the other language needs work. Both bounds start with
// the text of the map's value box, or empty if there is none; with equal bounds, say 5 and 5, just
// the blocks with exactly that value are marked.
void F_Atrace::Form_Load()
{
    if (!platform::AppSession().IsEnglish) {
        setWindowTitle(QStringLiteral("Выделение"));
        findChild<QGroupBox*>(QStringLiteral("Fr_copy"))->setTitle(QStringLiteral("Диапазон"));
        const std::pair<const char*, const char*> labels[]
            = { { "L_from", "Минимум:" }, { "L_to", "Максимум:" }, { "L_coltrace", "Цвет:" } };
        for (const auto& [name, text] : labels)
            findChild<QLabel*>(QLatin1String(name))->setText(QString::fromUtf8(text));
        const std::pair<const char*, const char*> buttons[]
            = { { "C_apply", "Применить" }, { "C_cncl", "Отмена" }, { "C_help", "Справка..." } };
        for (const auto& [name, text] : buttons)
            findChild<QPushButton*>(QLatin1String(name))->setText(QString::fromUtf8(text));
    }
    if (!m_map)
        return;
    platform::SetBackColor(m_colour, platform::ColorFromValue(m_map->Model().CurColor));
    const auto* value = m_map->findChild<QLineEdit*>(QStringLiteral("T_value"));
    const QString start = value ? value->text() : QString();
    m_from->setText(start);
    m_to->setText(start);
}

// Atrace changes the stored colours only, so the redraw is what makes the marks visible. The
// window stays open for another range.
void F_Atrace::C_apply_Click()
{
    if (!m_map)
        return;
    Atrace(m_map, Value(m_from), Value(m_to));
    m_map->redraw();
}

void F_Atrace::C_OK_Click()
{
    C_apply_Click();
    C_cncl_Click();
}

// The map pointer is copied before the window closes, and the copy turns null if the map goes
// meanwhile. The focus then returns to the drawing plane.
void F_Atrace::C_cncl_Click()
{
    QPointer<F_amodel> map = m_map;
    CloseModalForm(this);
    if (map)
        map->Plane()->setFocus();
}

// The chosen colour is passed on to the map because Atrace reads the model's current colour and
// not this button. Blocks marked earlier keep their colour until the next Apply.
void F_Atrace::C_coltrace_Click()
{
    ChooseColor(m_colour);
    if (m_map)
        m_map->SetMapColor(platform::ValueOfColor(platform::BackColor(m_colour)));
}

} // namespace quelmora
