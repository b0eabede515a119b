/*
 * Edits a copy of one map label's look and writes it back only on OK. WriteFontForm copies the
 * label into the dialog; from then on the font, text colour and alignment live in m_look, while
 * the text, background colour, transparency and frame live in their controls. ShowLook repaints
 * the text box as a preview when the look changes. C_OK_Click joins both halves, applies them to
 * the label and to label 0, and saves the font file. WriteFontForm has to run before an edit, as
 * it sets which label OK writes to.
 */
#include "f_textmod.h"

#include "app/arealmodel/f_amodel.h"
#include "app/arealmodel/maplabels.h"
#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>

namespace quelmora {

namespace {

QColor FromLong(int32_t c) { return platform::ColorFromValue(c); }

} // namespace

F_textmod::F_textmod(F_amodel* model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_model(model)
{
    // Form_Activate finds the controls by these object names and passes over one it cannot find,
    // so a control renamed only here would lose its caption.
    setObjectName(QStringLiteral("F_textmod"));
    auto* layout = new QGridLayout(this);
    auto* bl = new QLabel(this);
    bl->setObjectName(QStringLiteral("L_bcolor"));
    m_bcolor = new QPushButton(this);
    m_bcolor->setObjectName(QStringLiteral("C_bcolor"));
    m_bcolor->setAutoDefault(false);
    m_transparent = new QCheckBox(this);
    m_transparent->setObjectName(QStringLiteral("Ch_transparent"));
    m_frame = new QCheckBox(this);
    m_frame->setObjectName(QStringLiteral("Ch_frame"));
    auto* al = new QLabel(this);
    al->setObjectName(QStringLiteral("L_align"));
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("Cmb_align"));
    // Three empty entries hold the places 0, 1 and 2, which are the alignment values themselves.
    // Form_Activate only fills in their texts, so the order must stay the same in both.
    m_align->addItems({ QString(), QString(), QString() });
    auto* prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("L_text"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("T_text"));
    // A label's text never holds a tab: Tab goes on to the next control.
    m_text->setTabChangesFocus(true);
    m_text->installEventFilter(this);
    layout->addWidget(bl, 0, 0);
    layout->addWidget(m_bcolor, 0, 1);
    layout->addWidget(m_transparent, 0, 2);
    layout->addWidget(m_frame, 0, 3);
    layout->addWidget(al, 0, 4);
    layout->addWidget(m_align, 0, 5);
    layout->addWidget(prompt, 1, 0, 1, 6);
    layout->addWidget(m_text, 2, 0, 1, 6);
    const char* names[] = { "C_OK", "C_cncl", "C_font", "C_help" };
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(names[i]));
        b->setAutoDefault(false);
        layout->addWidget(b, 3, i);
    }
    auto button = [this](const char* n) { return findChild<QPushButton*>(QLatin1String(n)); };
    SetDefaultButtons(this, button("C_OK"), button("C_cncl"));
    connect(button("C_OK"), &QPushButton::clicked, this, &F_textmod::C_OK_Click);
    connect(button("C_cncl"), &QPushButton::clicked, this, &F_textmod::C_cncl_Click);
    connect(button("C_font"), &QPushButton::clicked, this, &F_textmod::C_font_Click);
    connect(button("C_help"), &QPushButton::clicked, this, [this] { ShowHelpTopic(this, 2426); });
    connect(m_bcolor, &QPushButton::clicked, this, &F_textmod::C_bcolor_Click);
    // Connected after the entries are added: the first one moves the index from -1 to 0, and a
    // handler running then would reach ShowLook while m_text is still null. An index of -1, no
    // choice, counts as left.
    connect(m_align, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_look.Alignment = i < 0 ? 0 : i;
        ShowLook();
    });
    Form_Activate();
}

// Puts the captions into the session's current language. Neither m_look nor the edited text is
// touched, so it can run in the middle of an edit.
void F_textmod::Form_Activate()
{
    const bool en = platform::AppSession().IsEnglish;
    auto tr = [en](const char* e, const char* r) {
        return en ? QString::fromUtf8(e) : QString::fromUtf8(r);
    };
    setWindowTitle(tr("Caption", "Надпись"));
    // Check boxes are found as buttons too, so this one helper serves labels, push buttons and
    // check boxes.
    auto set = [this](const char* name, const QString& t) {
        if (auto* l = findChild<QLabel*>(QLatin1String(name)))
            l->setText(t);
        else if (auto* b = findChild<QAbstractButton*>(QLatin1String(name)))
            b->setText(t);
    };
    set("C_OK", QStringLiteral("OK"));
    set("C_cncl", tr("Cancel", "Отмена"));
    set("C_font", tr("Font...", "Шрифт..."));
    set("C_help", tr("Help...", "Справка..."));
    set("L_bcolor", tr("Backcolor:", "Цвет фона:"));
    set("L_align", tr("Alignment:", "Выравнивание:"));
    set("Ch_transparent", tr("Transparent", "Прозрачный"));
    set("Ch_frame", tr("Frame", "Рамка"));
    set("L_text",
        tr("Press Ctrl-Enter to start a new line:",
            "Нажмите Ctrl-Enter для перехода на новую строку:"));
    // Renaming the entries in place keeps the current index; clearing and refilling the box would
    // move it and overwrite m_look.Alignment.
    m_align->setItemText(0, tr("Left", "Влево"));
    m_align->setItemText(1, tr("Right", "Вправо"));
    m_align->setItemText(2, tr("Center", "По центру"));
    for (QWidget* w : { static_cast<QWidget*>(m_transparent), static_cast<QWidget*>(m_frame),
             static_cast<QWidget*>(m_bcolor) })
        w->setEnabled(true);
}

void F_textmod::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
}

void F_textmod::changeEvent(QEvent* event)
{
    // The editor stays open while the user works on the map: the language may have changed since
    // it was last active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

// Previews m_look and the button's colour in the text box alone; the label on the map is not
// touched. The background colour shows even with Ch_transparent checked, since the check box is
// not read here.
void F_textmod::ShowLook()
{
    QFont f(QString::fromStdString(m_look.FontName));
    // Qt takes no point size of 0 or less, so such a size is shown as 8.25 while m_look keeps its
    // own number.
    f.setPointSizeF(m_look.FontSize > 0 ? m_look.FontSize : 8.25);
    f.setBold(m_look.Bold);
    f.setItalic(m_look.Italic);
    f.setUnderline(m_look.Underline);
    f.setStrikeOut(m_look.Strikethrough);
    m_text->setFont(f);
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, FromLong(m_look.ForeColor));
    p.setColor(QPalette::Base, platform::BackColor(m_bcolor));
    m_text->setPalette(p);
    // The box shows the text aligned as the label will be: 0 left, 1 right, 2 centre.
    QTextOption option = m_text->document()->defaultTextOption();
    option.setAlignment(m_look.Alignment == 1 ? Qt::AlignRight
            : m_look.Alignment == 2           ? Qt::AlignHCenter
                                              : Qt::AlignLeft);
    m_text->document()->setDefaultTextOption(option);
}

// The three numbers are stored even when the label is not there. The controls then keep what they
// held before, and as long as the label is missing OK only hides the dialog.
void F_textmod::WriteFontForm(int index, int kind, int allOfKind)
{
    m_index = index;
    m_kind = kind;
    m_allOfKind = allOfKind;
    const QLabel* label = m_model ? m_model->TextLabel(index) : nullptr;
    if (!label)
        return;
    m_look = LabelSettingsOf(label);
    // BackStyle 1 is opaque; any other value checks the transparent box, and OK writes back 0 or
    // 1.
    m_transparent->setChecked(m_look.BackStyle != 1);
    m_frame->setChecked(m_look.BorderStyle == 1);
    m_text->setPlainText(label->text());
    // All of it selected, so that a caption typed at once replaces it.
    m_text->selectAll();
    // The button gets its colour before the index is set, because a changed index runs ShowLook at
    // once and that reads the button. An unchanged index sends no signal, hence the call to
    // ShowLook at the end.
    platform::SetBackColor(m_bcolor, FromLong(m_look.BackColor));
    m_align->setCurrentIndex(m_look.Alignment >= 0 && m_look.Alignment <= 2 ? m_look.Alignment : 0);
    ShowLook();
}

// Starts from the font the box shows, so a size shown as 8.25 is also the one offered. A cancelled
// choice returns before m_look is touched; an accepted one reaches the label only through OK.
void F_textmod::C_font_Click()
{
    platform::FontChoice initial;
    initial.Font = m_text->font();
    initial.Color = FromLong(m_look.ForeColor);
    const auto chosen = platform::Services().Fonts->ChooseFont(this, initial);
    if (!chosen)
        return;
    m_look.FontName = chosen->Font.family().toStdString();
    m_look.FontSize = static_cast<float>(chosen->Font.pointSizeF());
    m_look.Bold = chosen->Font.bold();
    m_look.Italic = chosen->Font.italic();
    m_look.Underline = chosen->Font.underline();
    m_look.Strikethrough = chosen->Font.strikeOut();
    m_look.ForeColor = platform::ValueOfColor(chosen->Color);
    ShowLook();
}

// The background colour is kept on the button and not in m_look; ShowLook and C_OK_Click both take
// it from there.
void F_textmod::C_bcolor_Click()
{
    ChooseColor(m_bcolor);
    ShowLook();
}

// The label is looked up again by its number, since the dialog stays open while the map is in use
// and the label may be gone by now. If the model window itself was destroyed, the QPointer m_model
// has become null.
void F_textmod::C_OK_Click()
{
    QLabel* label = m_model ? m_model->TextLabel(m_index) : nullptr;
    if (!label) {
        hide();
        return;
    }
    // The BackStyle, BorderStyle and BackColor in m_look date from loading, so the controls'
    // values replace them in this copy before it is applied.
    LabelSettings look = m_look;
    look.BackStyle = m_transparent->isChecked() ? 0 : 1;
    look.BorderStyle = m_frame->isChecked() ? 1 : 0;
    look.BackColor = platform::ValueOfColor(platform::BackColor(m_bcolor));
    label->setText(m_text->toPlainText());
    ApplyLabelSettings(label, look);
    // Sized last, once text and font are both in place, as the size follows from them.
    label->adjustSize();
    // Label 0 takes the same text and look but keeps its own BackStyle: a transparent caption (0)
    // leaves an opaque label 0 at 1. The font file is made from look, not from this altered copy.
    if (QLabel* templ = m_model->TextLabel(0)) {
        LabelSettings t = look;
        t.BackStyle = LabelSettingsOf(templ).BackStyle;
        templ->setText(m_text->toPlainText());
        ApplyLabelSettings(templ, t);
    }
    const std::string path
        = platform::ResolveFile(m_model->Links().AppFolder, amodel::files::LabelFont);
    // A failed write is reported and no more: the label keeps its new look and the steps below
    // still run.
    try {
        platform::WriteFileAtomic(path, amodel::LabelFontFileText(look));
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Caption", "Надпись" },
            platform::MessageIcon::Error);
    }
    // Runs after the edited label has its new look. A ScaleFigure label takes this path whatever
    // allOfKind is, other kinds only when it is 1.
    if (m_kind == amodel::ScaleFigure || m_allOfKind == 1)
        m_model->ChangeTextScale(m_index, m_kind, m_allOfKind);
    hide();
}

void F_textmod::closeEvent(QCloseEvent* event)
{
    // The close box only hides the editor; it is kept for the next label.
    event->ignore();
    hide();
}

// Plain Enter presses OK, and so does Shift-Enter, since only Ctrl is tested. Ctrl-Enter puts in a
// line break that replaces the selection, so right after loading, with all the text selected, it
// replaces the whole caption.
bool F_textmod::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                m_text->insertPlainText(QStringLiteral("\n"));
            else
                findChild<QPushButton*>(QStringLiteral("C_OK"))->click();
            // Taken here, the key does not reach the text box, which would add a line break of its
            // own.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quelmora
