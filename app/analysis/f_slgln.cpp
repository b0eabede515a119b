/*
 * Lets the user choose one of five straight-line solutions for a slug test, with an anisotropy
 * factor and the casing radius. Open keeps a single dialog alive and Load fills it from the test
 * folder and the session before showing it. While it is open, the chosen index and the factor are
 * held in the form, and the casing radius goes to the session when its box is left. OK writes both
 * files, closes the dialog and only then calls the callback given to Open; Cancel closes it
 * without writing.
 */
#include "f_slgln.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "app/plot/slugline.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quelmora {

// Becomes null by itself when the form is deleted, so Current cannot return a dangling pointer.
QPointer<F_slgLn> F_slgLn::s_current;

namespace {

constexpr int HelpTopic = 2523;
// Integer division drops the fraction: 1212 twips become 80 pixels, not 81.
int Px(int twips) { return twips / 15; }

// The position in this list is the button id, the value of SlugMethod and the index written to the
// test folder. Both language lists must keep the same order, and a new entry also needs room in
// m_options and in the loop over five buttons.
const char* const OptionsEnglish[5] = { "Bouwer-Rice: unconfined aquifer",
    "Hvorslev: confined aquifer", "Hvorslev: confined aquifer, piezometer",
    "Hvorslev: unconfined aquifer", "Hvorslev: unconfined aquifer, piezometer" };
const char* const OptionsRussian[5] = { "Бауэр-Райс: безнапорный пласт", "Хворслев: напорный пласт",
    "Хворслев: напорный пласт, пьезометр", "Хворслев: безнапорный пласт",
    "Хворслев: безнапорный пласт, пьезометр" };

QString Number(float value) { return QString::fromStdString(text::GeneralNumberText(value)); }

} // namespace

F_slgLn::F_slgLn(std::function<void()> menuLines, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_menuLines(std::move(menuLines))
{
    setObjectName(QStringLiteral("F_slgLn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(4095), Px(3750));
    const bool english = platform::AppSession().IsEnglish;
    setWindowTitle(english ? QStringLiteral("Solution for slug test")
                           : QStringLiteral("Решение для экспресс-налива"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Fr_slugline"));
    frame->setGeometry(Px(120), Px(60), Px(3855), Px(1935));
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton(
            QString::fromUtf8(english ? OptionsEnglish[i] : OptionsRussian[i]), frame);
        b->setObjectName(QStringLiteral("Op_slugline(%1)").arg(i));
        // Rows are 330 twips apart, which is 22 pixels: the first button sits at 16 and the fifth
        // at 1560 / 15 = 104.
        b->setGeometry(Px(120), Px(240 + 330 * i), Px(3615), Px(300));
        group->addButton(b, i);
        m_options[static_cast<size_t>(i)] = b;
    }
    m_options[0]->setChecked(true);
    // idClicked comes from clicks and not from setChecked, so checking a button in code does not
    // run the handler; Load therefore calls it itself.
    connect(group, &QButtonGroup::idClicked, this, &F_slgLn::Op_slugline_Click);

    const auto box = [this](const char* name, int top) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(Px(120), Px(top), Px(1215), Px(288));
        b->setMaxLength(15);
        // The filter is how the form learns that a box lost the focus; without it a typed value
        // would never reach LeaveBox.
        b->installEventFilter(this);
        return b;
    };
    const auto label = [this](const char* name, const char* caption, int top) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        l->move(Px(1455), Px(top));
        l->adjustSize();
        return l;
    };
    m_aniz = box("T_aniz", 2160);
    m_anizLabel
        = label("L_aniz", english ? "Anisotropy factor, --" : "Коэффициент анизотропии, --", 2190);
    m_wcase = box("T_wcase", 2580);
    label("L_wcase", english ? "Casing radius, m" : "Радиус обсадной колонны, м", 2610);

    struct Command
    {
        const char* Name;
        const char* English;
        const char* Russian;
        int Left;
        void (F_slgLn::*Slot)();
    };
    const Command commands[] = { { "C_OK", "OK", "OK", 120, &F_slgLn::C_OK_Click },
        { "C_cncl", "Cancel", "Отмена", 1440, &F_slgLn::C_cncl_Click },
        { "C_help", "Help...", "Справка...", 2760, &F_slgLn::C_help_Click } };
    std::array<QPushButton*, 3> buttons {};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Command& c = commands[i];
        auto* b = new QPushButton(QString::fromUtf8(english ? c.English : c.Russian), this);
        b->setObjectName(QString::fromLatin1(c.Name));
        b->setGeometry(Px(c.Left), Px(3120), Px(1212), Px(372));
        connect(b, &QPushButton::clicked, this, c.Slot);
        buttons[i] = b;
    }
    SetDefaultButtons(this, buttons[0], buttons[1]);
    SelectTextOnFocusAll(this);
}

F_slgLn* F_slgLn::Current() { return s_current.data(); }

// When the dialog is already open it is only raised: the parent and callback passed this time are
// ignored, and those of the first opening stay in force.
F_slgLn* F_slgLn::Open(QWidget* parent, std::function<void()> menuLines)
{
    if (F_slgLn* open = Current()) {
        open->raise();
        return open;
    }
    auto* form = new F_slgLn(std::move(menuLines), parent);
    s_current = form;
    form->Load();
    return form;
}

void F_slgLn::Load()
{
    const Session& s = platform::AppSession();
    const linecalc::SlugLineChoice choice = linecalc::ReadSlugLine(s.Folders.TestFolder);
    AnisotropyFactor = choice.Factor;
    // Sets SlugMethod and the state of the anisotropy box for the stored choice. The index also
    // selects from m_options below, so it has to lie between 0 and 4.
    Op_slugline_Click(choice.Index);
    QRadioButton* chosen = m_options[static_cast<size_t>(choice.Index)];
    chosen->setChecked(true);
    // The keys start on the solution in force, as Tab reaches the group: an arrow then chooses
    // the next solution, where on the first option it would only move the focus.
    chosen->setFocus(Qt::OtherFocusReason);
    m_aniz->setText(Number(AnisotropyFactor));
    TextCommaToDot(m_aniz);
    m_wcase->setText(Number(s.Params.CasingRadius));
    TextCommaToDot(m_wcase);
    // Comes last, so the dialog opens with its choice and both values already in place.
    OpenModalForm(this);
}

// Index 0 takes no anisotropy factor, so its box and label are greyed; indexes 1 to 4 enable them.
// The factor itself is kept and is still written on OK.
void F_slgLn::Op_slugline_Click(int index)
{
    SlugMethod = static_cast<int16_t>(index);
    SetEnabledAll(index != 0, std::array<QWidget*, 2> { m_aniz, m_anizLabel });
}

// Clamping comes first because it may rewrite the text; the number is then read from what the box
// shows, so the stored value and the display agree.
void F_slgLn::LeaveBox(QLineEdit* box)
{
    ClampTextPositive(box);
    const auto value = static_cast<float>(text::TypedNumber(box->text().toStdString()));
    if (box == m_aniz)
        AnisotropyFactor = value;
    else if (box == m_wcase)
        platform::AppSession().Params.CasingRadius = value;
}

bool F_slgLn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_aniz || watched == m_wcase))
        LeaveBox(static_cast<QLineEdit*>(watched));
    // The event is only observed: passing it on lets the line edit do its own focus handling.
    return QWidget::eventFilter(watched, event);
}

void F_slgLn::C_OK_Click()
{
    Session& s = platform::AppSession();
    const bool english = s.IsEnglish;
    // If either write fails, the message is shown and the dialog stays open with its entries, and
    // the callback is not called. The line choice is written first, so it may already be on disk
    // when saving the parameters fails.
    try {
        linecalc::WriteSlugLine(s.Folders.TestFolder, { SlugMethod, AnisotropyFactor });
        SaveParams(s);
    } catch (const text::FileError& e) {
        platform::Services().Messages->Show(this, { e.Message(true), e.Message(false) },
            { "Error", "Ошибка" }, platform::MessageIcon::Error, platform::MessageButtons::Ok,
            english);
        return;
    }
    // Copied to a local because the form deletes itself on close and its member must not be needed
    // afterwards. The callback runs once the files are written and the dialog is closed.
    const std::function<void()> menuLines = m_menuLines;
    C_cncl_Click();
    if (menuLines)
        menuLines();
}

void F_slgLn::C_cncl_Click()
{
    // Cleared before closing, so Current returns null at once and a following Open creates a new
    // form instead of raising the one on its way out. OK ends here too.
    s_current.clear();
    CloseModalForm(this);
}

void F_slgLn::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

} // namespace quelmora
