/*
 * Lets the user set up and start an automatic search, and shows its progress lines in a history
 * box. The constructor builds the controls, and Load then fills them from the settings of the open
 * test and shows the dialog. When a box loses the focus, its text is corrected and copied into
 * m_settings or, for the leakage factor, into the session. Start hands m_settings to a log window
 * that runs the search, and closing the dialog writes them back to the test folder. The session is
 * held by reference and must outlive the dialog.
 */
#include "f_auto.h"

#include "app/analysis/f_screen.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/services.h"
#include "core/testdata/params.h"
#include "core/text/fileerror.h"
#include "core/text/numbertext.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

namespace quelmora {

namespace {

// Designed in twips, 15 to the pixel.
constexpr int Px(int twips) { return twips / 15; }
// The tab header that the designed positions of the pages include.
constexpr int TabHeader = 360;

constexpr int HelpTopic = 2542;

// A box's value as the number text without its leading blank.
QString BoxText(float value)
{
    std::string text = quelmora::text::NumberText(value);
    if (!text.empty() && text.front() == ' ')
        text.erase(0, 1);
    return QString::fromStdString(text);
}

float BoxValue(const QLineEdit* box)
{
    return static_cast<float>(text::TypedNumber(box->text().toStdString()));
}

// The parent owns the new box. Positions are in twips, so the 1452 by 288 box becomes 96 by 19
// pixels.
QLineEdit* NewBox(QWidget* parent, const char* name, int left, int top)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(15);
    box->setGeometry(Px(left), Px(top), Px(1452), Px(288));
    return box;
}

QLabel* NewLabel(QWidget* parent, const char* name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(Px(left), Px(top));
    return label;
}

// The buttons share one row and one size, so only the left edge is passed.
QPushButton* NewButton(QWidget* parent, const char* name, int left)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(Px(left), Px(2520), Px(1212), Px(372));
    return button;
}

// Both language versions of the message are handed over, so the caller need not know the current
// language.
void ShowFileError(const text::FileError& e)
{
    platform::ShowMessage(
        { e.Message(true), e.Message(false) }, { "Error", "Ошибка" }, platform::MessageIcon::Error);
}

} // namespace

F_auto::F_auto(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("F_auto"));
    // Qt deletes the dialog once its close is accepted, so it must be created with new, and a
    // plain pointer to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Px(4695), Px(3000));

    SSTab = new QTabWidget(this);
    SSTab->setObjectName(QStringLiteral("SSTab"));
    SSTab->setGeometry(Px(120), Px(120), Px(4452), Px(2292));
    // The pages start without a parent; addTab below passes them to the tab widget, which then
    // owns them.
    auto* parameters = new QWidget;
    auto* options = new QWidget;
    auto* history = new QWidget;
    SSTab->addTab(parameters, {});
    SSTab->addTab(options, {});
    SSTab->addTab(history, {});

    Fr_theis = new QGroupBox(parameters);
    Fr_theis->setObjectName(QStringLiteral("Fr_theis"));
    Fr_theis->setGeometry(Px(120), Px(360 - TabHeader), Px(4212), Px(1092));
    T_start = NewBox(Fr_theis, "T_start", 120, 240);
    L_start = NewLabel(Fr_theis, "L_start", 1680, 360);
    T_step = NewBox(Fr_theis, "T_step", 120, 600);
    L_step = NewLabel(Fr_theis, "L_step", 1680, 720);

    Fr_forpar = new QGroupBox(parameters);
    Fr_forpar->setObjectName(QStringLiteral("Fr_forpar"));
    // The designed top of 1440 counts the tab header, so the frame sits at 1080 twips, or 72
    // pixels, within its page.
    Fr_forpar->setGeometry(Px(120), Px(1440 - TabHeader), Px(4212), Px(732));
    // The frame stays hidden until Load finds the leaky scheme.
    Fr_forpar->setVisible(false);
    T_forpar = NewBox(Fr_forpar, "T_forpar", 120, 240);
    L_forpar = NewLabel(Fr_forpar, "L_forpar", 1680, 360);

    T_divstep = NewBox(options, "T_divstep", 120, 480 - TabHeader);
    T_divstep->setText(QStringLiteral("10"));
    L_divstep = NewLabel(options, "L_divstep", 1680, 600 - TabHeader);

    T_history = new QPlainTextEdit(history);
    T_history->setObjectName(QStringLiteral("T_history"));
    T_history->setGeometry(Px(120), Px(360 - TabHeader), Px(4212), Px(1812));
    T_history->setLineWrapMode(QPlainTextEdit::NoWrap);
    T_history->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    T_history->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    C_start = NewButton(this, "C_start", 120);
    SetDefaultButtons(this, C_start, nullptr);
    // With autoDefault off on all three buttons, moving the focus to Close or Help does not make
    // it the button that Enter presses.
    C_start->setAutoDefault(false);
    C_close = NewButton(this, "C_close", 2040);
    C_close->setAutoDefault(false);
    C_help = NewButton(this, "C_help", 3360);
    C_help->setAutoDefault(false);
    connect(C_start, &QPushButton::clicked, this, &F_auto::C_start_Click);
    connect(C_close, &QPushButton::clicked, this, &F_auto::C_close_Click);
    connect(C_help, &QPushButton::clicked, this, &F_auto::C_help_Click);

    for (QLineEdit* box : { T_start, T_step, T_divstep, T_forpar }) {
        SelectTextOnFocus(box);
        // The filter is what brings the FocusOut events of these boxes to eventFilter, which calls
        // their checks.
        box->installEventFilter(this);
    }
}

// Covers a dialog destroyed without a close event; after a normal close m_screen is already null
// and nothing happens.
F_auto::~F_auto() { UnloadScreen(); }

F_screen* F_auto::Screen() const { return m_screen; }

void F_auto::SetCaptions()
{
    const bool en = m_session.IsEnglish;
    const auto t = [en](const char* english, const char* russian) {
        return QString::fromUtf8(en ? english : russian);
    };
    setWindowTitle(t("Automatic matching", "Автоматический подбор"));
    C_start->setText(t("Start...", "Пуск..."));
    C_close->setText(t("Close", "Закрыть"));
    C_help->setText(t("Help...", "Справка..."));
    SSTab->setTabText(0, t("Parameters", "Параметры"));
    SSTab->setTabText(1, t("Options", "Опции"));
    SSTab->setTabText(2, t("History", "История"));
    Fr_theis->setTitle(en ? QString() : QStringLiteral("Пьезопроводность"));
    L_start->setText(t("Initial value, m^2/day", "Начальное значение, м^2/сут"));
    L_step->setText(t("Step of matching, m^2/day", "Шаг подбора, м^2/сут"));
    L_forpar->setText(t("Leakage factor, m", "Параметр перетекания, м"));
    L_divstep->setText(t("Reduce the step", "Уменьшение шага подбора"));
    // The labels were only moved, not sized, and the text length depends on the language, so they
    // are fitted after the captions are set.
    for (QLabel* label : { L_start, L_step, L_forpar, L_divstep })
        label->adjustSize();
}

void F_auto::Load()
{
    SetCaptions();
    SSTab->setCurrentIndex(0);
    // Defaults come first, so the dialog also opens with usable values when no test folder is set
    // or its settings cannot be read.
    m_settings = {};
    if (!m_session.Folders.TestFolder.empty()) {
        try {
            m_settings = ReadAutoSearchSettings(m_session.Folders.TestFolder);
        } catch (const text::FileError& e) {
            ShowFileError(e);
            m_settings = {};
        }
    }
    T_start->setText(BoxText(m_settings.StartValue));
    T_step->setText(BoxText(m_settings.StepValue));
    T_divstep->setText(BoxText(m_settings.StepDivisor));
    if (m_session.Analysis.SchemeKey == "Leaky") {
        Fr_forpar->setVisible(true);
        T_forpar->setText(BoxText(m_session.Params.LeakageFactor));
    }
    // Shown last, when the captions and boxes are already filled.
    OpenModalForm(this);
}

bool F_auto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == T_start)
            T_start_LostFocus();
        else if (watched == T_step)
            T_step_LostFocus();
        else if (watched == T_divstep)
            T_divstep_LostFocus();
        else if (watched == T_forpar)
            T_forpar_LostFocus();
    }
    // The event is passed on, so the box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void F_auto::T_start_LostFocus()
{
    // The box is corrected first and read afterwards, so the stored setting matches the text on
    // display. The other boxes follow the same order.
    ClampTextPositive(T_start);
    m_settings.StartValue = BoxValue(T_start);
}

void F_auto::T_step_LostFocus()
{
    ClampTextPositive(T_step);
    m_settings.StepValue = BoxValue(T_step);
}

void F_auto::T_divstep_LostFocus()
{
    ClampTextPositive(T_divstep);
    // The divisor must be above 1, or dividing would not make the step smaller. A text of 1
    // becomes 2, while 1.5 stays. The negated test also turns away NaN.
    if (!(BoxValue(T_divstep) > 1.0f))
        T_divstep->setText(QStringLiteral("2"));
    m_settings.StepDivisor = BoxValue(T_divstep);
}

void F_auto::T_forpar_LostFocus()
{
    ClampTextPositive(T_forpar);
    // Marks the text as taken, so that C_start_Click does not save it a second time. Text typed
    // later sets the flag again.
    T_forpar->setModified(false);
    // This value belongs to the session's parameters, not to m_settings, and is saved at once. If
    // saving fails, the session still holds the new value.
    m_session.Params.LeakageFactor = BoxValue(T_forpar);
    try {
        SaveParams(m_session);
    } catch (const text::FileError& e) {
        ShowFileError(e);
    }
}

void F_auto::C_start_Click()
{
    // A value typed and started with Enter has not left its box yet: check it as leaving does.
    T_start_LostFocus();
    T_step_LostFocus();
    T_divstep_LostFocus();
    // The leakage factor is checked and saved on leaving too; only a text typed since then is
    // taken, so a factor of 0 the box was opened with still keeps Start from running.
    if (Fr_forpar->isVisibleTo(this) && T_forpar->isModified())
        T_forpar_LostFocus();
    // Start does nothing, without a message, when the leaky scheme has no positive leakage factor.
    if (m_session.Analysis.SchemeKey == "Leaky" && !(m_session.Params.LeakageFactor > 0.0f))
        return;
    if (m_screen)
        return; // one run at a time
    auto* screen = new F_screen(m_session, this);
    // m_screen is a QPointer: it blocks a second run while the window exists and turns null by
    // itself when the window is deleted, so Start works again.
    m_screen = screen;
    screen->Load();
    SetWindowOwner(screen, this);
    // The History tab holds the lines of one run only.
    T_history->clear();
    // The callback holds the history box through a QPointer, so lines that arrive after the dialog
    // is gone are dropped instead of reaching a deleted widget.
    screen->RunAutoMatching(m_settings, [history = QPointer(T_history)](const std::string& line) {
        if (!history)
            return;
        std::string text = line;
        // Without the carriage returns a CR LF pair leaves a single line feed.
        std::erase(text, '\r');
        // Text is inserted at the cursor, which the user may have moved, so it is put back at the
        // end for each line.
        history->moveCursor(QTextCursor::End);
        history->insertPlainText(QString::fromStdString(text));
    });
}

void F_auto::C_close_Click() { CloseModalForm(this); }

void F_auto::C_help_Click() { ShowHelpTopic(this, HelpTopic); }

// Esc closes the dialog as Close does, saving the settings.
void F_auto::reject() { CloseModalForm(this); }

void F_auto::UnloadScreen()
{
    if (m_screen) {
        F_screen* screen = m_screen;
        // Cleared before close(), so anything that asks for the window during the closing finds
        // none.
        m_screen = nullptr;
        // Closing cancels the search at once; the window itself is deleted later.
        screen->close();
    }
}

void F_auto::closeEvent(QCloseEvent* event)
{
    // What is written is m_settings, the values last taken from the boxes. Without an open test
    // nothing is saved, and a failed write is reported but does not stop the closing.
    if (!m_session.Folders.TestFolder.empty()) {
        try {
            WriteAutoSearchSettings(m_session.Folders.TestFolder, m_settings);
        } catch (const text::FileError& e) {
            ShowFileError(e);
        }
    }
    UnloadScreen();
    QDialog::closeEvent(event);
}

} // namespace quelmora
