/*
 * Edits four numbers of the open test as text, from the test folder's drainage file to four boxes
 * and back. Open either raises the dialog already up or builds one, records it in the shared
 * pointer and then loads it. The constructor fills the boxes with default texts, Load replaces
 * them when the file can be read, and OK checks the texts before writing them. The same index 0 to
 * 3 picks the caption row, the box, the default and the file entry, so their orders must agree.
 */
#include "f_unsatur.h"

#include "app/analysis/curvefiles.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/desktophints.h"
#include "app/platform/services.h"
#include "core/text/fileerror.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quelmora {

QPointer<F_unsatur> F_unsatur::s_current;

namespace {

constexpr int HelpTopic = 2513;
// Positions are kept in twips; 15 twips to the pixel.
int Px(int twips) { return twips / 15; }

// Box and Label become Qt object names, read as Latin-1; the captions hold Cyrillic and a
// superscript-free unit text, so they go through fromUtf8.
struct Field
{
    const char* Box;
    const char* Label;
    const char* English;
    const char* Russian;
};
const Field Fields[4] = {
    { "T_ACC", "L_ACC", "Soil-moisture retention exponent, 1/m",
        "Параметр для относительной влажности, 1/м" },
    { "T_AKK", "L_AKK", "Relative hydraulic-conductivity exponent, 1/m",
        "Параметр для относительной проницаемости, 1/м" },
    { "T_AMM", "L_AMM", "Initial unsaturated-zone thickness, m",
        "Начальная мощность зоны аэрации, м" },
    { "T_AXMM", "L_AXMM", "Maximum unsaturated-zone thickness, m",
        "Максимальная мощность зоны аэрации, м" },
};

} // namespace

F_unsatur::F_unsatur(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("F_unsatur"));
    // It goes with the dialog it was opened from: no taskbar button of its own.
    platform::MarkOffTaskbar(this);
    // Closing deletes the widget through the event loop, so it still exists for a moment after
    // close() returns. Allocate it with new, never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(6030), Px(2655));
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Unsaturated-zone characteristics")
                           : QStringLiteral("Параметры ненасыщенной зоны"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Fr_parameter"));
    frame->setGeometry(Px(120), Px(120), Px(5775), Px(1815));
    for (int i = 0; i < 4; ++i) {
        const Field& f = Fields[i];
        m_boxes[i] = new QLineEdit(frame);
        m_boxes[i]->setObjectName(QString::fromLatin1(f.Box));
        // Rows are 360 twips or 24 pixels apart, so the box tops fall at 16, 40, 64 and 88. Px
        // drops fractions: the height 288 / 15 = 19.2 gives 19.
        m_boxes[i]->setGeometry(Px(120), Px(240 + 360 * i), Px(1452), Px(288));
        // The limit holds for setText as well, so a longer text from the file is cut to 15
        // characters.
        m_boxes[i]->setMaxLength(15);
        m_boxes[i]->setText(QString::fromStdString(matching::DefaultDrainageTexts[i]));
        ClampOnLeave(m_boxes[i], ClampKind::Positive);
        auto* label = new QLabel(QString::fromUtf8(english ? f.English : f.Russian), frame);
        label->setObjectName(QString::fromLatin1(f.Label));
        // The 6 is in pixels, taken off after the conversion: row 0 gives 360 / 15 - 6 = 18, two
        // pixels below the top of its box.
        label->move(Px(1680), Px(360 + 360 * i) - 6);
        label->adjustSize();
    }
    struct Command
    {
        const char* Name;
        const char* English;
        const char* Russian;
        int Left;
        void (F_unsatur::*Slot)();
    };
    const Command commands[] = { { "C_OK", "OK", "OK", 2040, &F_unsatur::C_OK_Click },
        { "C_cncl", "Cancel", "Отмена", 3360, &F_unsatur::C_cncl_Click },
        { "C_help", "Help...", "Справка...", 4680, &F_unsatur::C_help_Click } };
    // Filled in the order of the commands table, since entries 0 and 1 are handed on below as the
    // OK and Cancel buttons.
    std::array<QPushButton*, 3> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Command& c = commands[i];
        auto* b = new QPushButton(QString::fromUtf8(english ? c.English : c.Russian), this);
        b->setObjectName(QString::fromLatin1(c.Name));
        b->setGeometry(Px(c.Left), Px(2160), Px(1212), Px(372));
        connect(b, &QPushButton::clicked, this, c.Slot);
        buttons[i] = b;
    }
    SetDefaultButtons(this, buttons[0], buttons[1]);
    SelectTextOnFocusAll(this);
}

F_unsatur* F_unsatur::Current() { return s_current.data(); }

F_unsatur* F_unsatur::Open(QWidget* parent)
{
    if (F_unsatur* open = Current()) {
        // Asked for again from the matching dialog the user went back to: it comes up with the
        // keys, as when it first opened.
        open->show();
        open->raise();
        platform::ActivateWindow(open);
        return open;
    }
    auto* form = new F_unsatur(parent);
    s_current = form;
    // Worked beside the matching dialog, which a manager may raise over it on a click.
    KeepAboveTheDialog(form);
    form->Load();
    return form;
}

void F_unsatur::UnloadCurrent()
{
    if (F_unsatur* open = Current()) {
        // Cleared before closing, because deletion is deferred: otherwise an Open in the meantime
        // would find the closing dialog and raise it instead of building a new one.
        s_current.clear();
        open->close();
    }
}

// The file is read whole before a box is touched, so a read that throws cannot leave a mix of file
// texts and defaults. An empty result also keeps the defaults, and the dialog is shown in each of
// these cases.
void F_unsatur::Load()
{
    CenterOnScreen(this);
    try {
        if (const auto texts
            = matching::ReadDrainageFile(platform::AppSession().Folders.TestFolder))
            for (int i = 0; i < 4; ++i) {
                m_boxes[i]->setText(QString::fromStdString((*texts)[i]));
                TextCommaToDot(m_boxes[i]);
            }
    } catch (const text::FileError&) {
        // A short or broken file: the boxes keep the defaults, and OK writes it whole again.
    }
    show();
}

// A refused set of texts or a failed write returns early, leaving the dialog open with what was
// typed, so the user can correct it and press OK again.
void F_unsatur::C_OK_Click()
{
    matching::DrainageTexts texts;
    for (int i = 0; i < 4; ++i)
        texts[i] = m_boxes[i]->text().toStdString();
    const bool english = platform::AppSession().IsEnglish;
    if (!matching::DrainageAccepted(texts)) {
        platform::Services().Messages->Show(this, { "ACC > AKK", "ACC > AKK" },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            english);
        return;
    }
    try {
        matching::WriteDrainageFile(platform::AppSession().Folders.TestFolder, texts);
    } catch (const text::FileError& e) {
        platform::Services().Messages->Show(this, { e.Message(true), e.Message(false) },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            english);
        return;
    }
    // Cancel's path writes nothing, so it also serves to close after a successful write.
    C_cncl_Click();
}

void F_unsatur::C_cncl_Click()
{
    s_current.clear();
    close();
}

void F_unsatur::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora
