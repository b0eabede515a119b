/*
 * Lets the user edit one plot label at a time, its text, font, colours, frame and alignment, in a
 * single dialog that is hidden rather than destroyed between uses. Edit copies the label's look
 * into the controls, and the handlers then change only those controls, with the text box doubling
 * as a preview. C_OK_Click alone writes the result back to the label, and then has the plot's
 * label fonts saved to a file that LoadFontText can apply to a plot again. The label being edited
 * is shared state: it decides whether the special rules for the Y title apply, so it has to be set
 * before the controls are filled.
 */
#include "f_text.h"

#include "app/dialogs/appearancecontrols.h"
#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/dialogs/writeorreport.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/plot/f_plot.h"
#include "app/plot/plotprefs.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quelmora {

namespace {

// Set by Instance and cleared when the dialog is destroyed, so Exists can answer without creating
// one.
F_text* g_text = nullptr;

Session& S() { return platform::AppSession(); }

// Built anew on each call, so saving and loading always agree on the path, even if the application
// folder changes in between.
std::string FontFile() { return platform::ResolveFile(S().Folders.AppFolder, "tfont.opn"); }

// The index order is left, right, centre, the same as the items of the alignment box. Index 0 and
// anything unexpected, such as -1 for no selection, give left.
Qt::Alignment AlignmentOf(int index)
{
    return index == 1 ? Qt::AlignRight : index == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
}

} // namespace

// Creates the dialog on first use. If the main window has since deleted it as its child, the next
// call makes a new one.
F_text& F_text::Instance()
{
    if (!g_text)
        g_text = new F_text();
    return *g_text;
}

bool F_text::Exists() { return g_text != nullptr; }

F_text::F_text()
    : QDialog(platform::MainWindow())
{
    setObjectName(QStringLiteral("F_text"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
    // The main window is the parent and deletes the dialog with itself; without this reset
    // Instance would return a dangling pointer.
    connect(this, &QObject::destroyed, [] { g_text = nullptr; });
    auto* g = new QGridLayout(this);
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("L_text"));
    g->addWidget(hint, 0, 0, 1, 5);
    m_text = new QPlainTextEdit(QStringLiteral("Text1"), this);
    m_text->setObjectName(QStringLiteral("T_text"));
    // A label's text never holds a tab: Tab goes on to the next control.
    m_text->setTabChangesFocus(true);
    // The filter sees key presses before the text box does, which is what lets plain Enter act as
    // OK instead of adding a line.
    m_text->installEventFilter(this);
    g->addWidget(m_text, 1, 0, 1, 5);
    auto* lb = new QLabel(this);
    lb->setObjectName(QStringLiteral("L_bcolor"));
    g->addWidget(lb, 2, 0);
    m_bcolor = new QPushButton(this);
    m_bcolor->setObjectName(QStringLiteral("C_bcolor"));
    m_bcolor->setAutoFillBackground(true);
    // Only a starting colour: WriteFontForm replaces it with the back colour of the label being
    // edited.
    platform::SetBackColor(m_bcolor, platform::ColorFromValue(-2147483643));
    g->addWidget(m_bcolor, 2, 1);
    auto* la = new QLabel(this);
    la->setObjectName(QStringLiteral("L_align"));
    g->addWidget(la, 3, 0);
    m_align = new QComboBox(this);
    m_align->setObjectName(QStringLiteral("Cmb_align"));
    // Three empty items fix the positions 0 to 2; Activate supplies their texts.
    m_align->addItems({ QString(), QString(), QString() });
    // Its items change with the language and with the label: the box grows to the widest.
    ListFollowsItsItems(m_align);
    g->addWidget(m_align, 3, 1);
    m_transparent = new QCheckBox(this);
    m_transparent->setObjectName(QStringLiteral("Ch_transparent"));
    g->addWidget(m_transparent, 2, 2);
    m_frame = new QCheckBox(this);
    m_frame->setObjectName(QStringLiteral("Ch_frame"));
    g->addWidget(m_frame, 3, 2);
    const std::pair<const char*, void (F_text::*)()> buttons[]
        = { { "C_OK", &F_text::C_OK_Click }, { "C_cncl", &F_text::C_cncl_Click },
              { "C_font", &F_text::C_font_Click }, { "C_help", &F_text::C_help_Click } };
    // The buttons in two columns right of the check boxes: OK and Cancel, Font and Help.
    int k = 0;
    for (const auto& [name, slot] : buttons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default from the start, so a focused one would
        // otherwise take Enter over from the default button.
        b->setAutoDefault(false);
        // With k from 0 to 3 the cells are (2,3), (2,4), (3,3) and (3,4), filled row by row.
        g->addWidget(b, 2 + k / 2, 3 + k % 2);
        ++k;
        connect(b, &QPushButton::clicked, this, slot);
    }
    // Has to follow the loop, since the buttons are found by the names given there.
    SetDefaultButtons(this, findChild<QPushButton*>(QStringLiteral("C_OK")),
        findChild<QPushButton*>(QStringLiteral("C_cncl")));
    connect(m_bcolor, &QPushButton::clicked, this, &F_text::C_bcolor_Click);
    connect(m_align, &QComboBox::currentIndexChanged, this, &F_text::Cmb_align_Click);
    Activate();
}

// The Y title is recognised by its object name, so renaming that label would turn off its special
// handling here. With no label being edited the answer is false.
bool F_text::EditingTitleY() const
{
    return m_edited && m_edited->objectName() == QLatin1String("L_TitleY");
}

// Fills the controls from the label. A null label only clears the edited one and leaves the
// controls as they were.
void F_text::WriteFontForm(QLabel* label)
{
    // Set first, because EditingTitleY and Activate below both depend on it.
    m_edited = label;
    if (!label)
        return;
    const LabelSettings s = LabelSettingsOf(label);
    m_transparent->setChecked(s.BackStyle != 1);
    m_frame->setChecked(s.BorderStyle == 1);
    m_text->setPlainText(label->text());
    m_text->setFont(label->font());
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, platform::ColorFromValue(s.ForeColor));
    p.setColor(QPalette::Base, platform::ColorFromValue(s.BackColor));
    m_text->setPalette(p);
    // No control shows the character set; it is kept here so that OK can write it back unchanged.
    m_charset = s.Charset;
    platform::SetBackColor(m_bcolor, platform::ColorFromValue(s.BackColor));
    // The Y title's alignment is kept in the plot, not in the label's own settings, so it is read
    // from there when a plot exists.
    int align = s.Alignment;
    if (EditingTitleY())
        if (F_plot* plot = F_plot::Current())
            align = plot->TitleYAlignment;
    m_align->setCurrentIndex(align);
    // The item names and the enabled controls depend on which label is edited, so they are
    // refreshed even if the dialog is already visible.
    Activate();
}

void F_text::Edit(QLabel* label)
{
    // Comes before the selection is made, since replacing the text would drop it.
    WriteFontForm(label);
    // Every opening starts in the text, all of it selected, so that a caption typed at once
    // replaces it, wherever the focus was when the dialog was last hidden.
    m_text->selectAll();
    m_text->setFocus(Qt::OtherFocusReason);
    // The main window stays usable while the dialog is open.
    show();
    raise();
    platform::ActivateWindow(this);
}

void F_text::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Activate();
}

void F_text::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The main window stays usable while the dialog is open: the language may have changed there
    // since it was shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Activate();
}

// Sets every text for the current language and adapts the controls to the edited label. It changes
// no edited value, so it can run at each showing or activation without losing the user's input.
void F_text::Activate()
{
    const bool en = S().IsEnglish;
    auto T = [en](const char* e, const char* r) { return QString::fromUtf8(en ? e : r); };
    setWindowTitle(T("Caption", "Надпись"));
    findChild<QLabel*>(QStringLiteral("L_text"))
        ->setText(T("Press Ctrl-Enter to start a new line:",
            "Нажмите Ctrl-Enter для начала новой строки:"));
    findChild<QLabel*>(QStringLiteral("L_bcolor"))->setText(T("Backcolor:", "Цвет фона:"));
    findChild<QLabel*>(QStringLiteral("L_align"))->setText(T("Alignment:", "Выравнивание:"));
    m_transparent->setText(T("Transparent", "Прозрачный"));
    m_frame->setText(T("Frame", "Рамка"));
    findChild<QPushButton*>(QStringLiteral("C_OK"))->setText(QStringLiteral("OK"));
    findChild<QPushButton*>(QStringLiteral("C_cncl"))->setText(T("Cancel", "Отмена"));
    findChild<QPushButton*>(QStringLiteral("C_font"))->setText(T("Font...", "Шрифт..."));
    findChild<QPushButton*>(QStringLiteral("C_help"))->setText(T("Help...", "Справка..."));
    const bool y = EditingTitleY();
    const QSignalBlocker block(m_align);
    // For the Y title index 0 reads Down and index 1 Up; the stored index means the same position
    // in the list either way.
    m_align->setItemText(0, y ? T("Down", "Вниз") : T("Left", "Влево"));
    m_align->setItemText(1, y ? T("Up", "Вверх") : T("Right", "Вправо"));
    m_align->setItemText(2, T("Center", "По центру"));
    // For the Y title OK keeps the label's own transparency, frame and back colour, so the
    // controls for them are disabled.
    for (QWidget* w : std::initializer_list<QWidget*> {
             m_transparent, m_frame, m_bcolor, findChild<QLabel*>(QStringLiteral("L_bcolor")) })
        w->setEnabled(!y);
    // Called directly because the alignment box's signals are still blocked here, and the preview
    // must match the current index.
    Cmb_align_Click();
}

// The alignment goes into the document's default option, so it covers all lines of the preview and
// leaves the plain text itself untouched.
void F_text::Cmb_align_Click()
{
    QTextOption option = m_text->document()->defaultTextOption();
    option.setAlignment(AlignmentOf(m_align->currentIndex()));
    m_text->document()->setDefaultTextOption(option);
}

// The button's back colour is the value OK reads later; the text box's base colour only previews
// it.
void F_text::C_bcolor_Click()
{
    ChooseColor(m_bcolor);
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, platform::BackColor(m_bcolor));
    m_text->setPalette(p);
}

// The text box itself holds the chosen font and text colour until OK. If nothing is chosen, the
// initial pair is put back and nothing changes.
void F_text::C_font_Click()
{
    const platform::FontChoice initial { m_text->font(), m_text->palette().color(QPalette::Text) };
    const platform::FontChoice chosen
        = platform::Services().Fonts->ChooseFont(this, initial).value_or(initial);
    m_text->setFont(chosen.Font);
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, chosen.Color);
    m_text->setPalette(p);
}

void F_text::C_help_Click() { ShowHelpTopic(this, 2426); }

// Hiding is enough to cancel: the changes exist only in the controls, and the next Edit overwrites
// them from its label.
void F_text::C_cncl_Click() { hide(); }

void F_text::closeEvent(QCloseEvent* event)
{
    // The close is refused and turned into hiding, so the one instance stays alive for the next
    // Edit.
    event->ignore();
    hide();
}

bool F_text::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is OK; Ctrl+Enter breaks the line.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Only Ctrl makes a line break; Enter with any other modifier, Shift included, still
            // means OK.
            if (key->modifiers() & Qt::ControlModifier)
                m_text->insertPlainText(QStringLiteral("\n"));
            else
                findChild<QPushButton*>(QStringLiteral("C_OK"))->click();
            // The key is consumed, otherwise the text box would handle Enter as well and insert a
            // break of its own.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without an edited label nothing is applied, but the fonts are still saved and the dialog hides.
void F_text::C_OK_Click()
{
    QLabel* label = m_edited;
    F_plot* plot = F_plot::Current();
    if (label) {
        // Starts from the label's present settings, so whatever the dialog has no control for
        // survives.
        LabelSettings s = LabelSettingsOf(label);
        s.BackStyle = m_transparent->isChecked() ? 0 : 1;
        s.BorderStyle = m_frame->isChecked() ? 1 : 0;
        FontSettings f = FontSettingsOf(m_text);
        f.Color = platform::ValueOfColor(m_text->palette().color(QPalette::Text));
        s.FontName = f.Name;
        s.FontSize = f.Size;
        s.Bold = f.Bold;
        s.Italic = f.Italic;
        s.Underline = f.Underline;
        s.Strikethrough = f.Strikethrough;
        s.ForeColor = f.Color;
        s.Alignment = m_align->currentIndex();
        s.Charset = m_charset;
        s.BackColor = platform::ValueOfColor(platform::BackColor(m_bcolor));
        const bool titleY = EditingTitleY();
        if (titleY) {
            // The Y title keeps its own look; only text, font, colour and alignment count.
            const LabelSettings own = LabelSettingsOf(label);
            s.BackStyle = own.BackStyle;
            s.BorderStyle = own.BorderStyle;
            s.BackColor = own.BackColor;
        }
        ApplyLabelSettings(label, s);
        label->setText(m_text->toPlainText());
        // The caption and the X title span their pictures whatever their text; a free label
        // is as large as its text.
        if (plot && (label == plot->CaptionLabel() || label == plot->TitleXLabel()))
            plot->PlaceTitles();
        else if (!titleY && label->parentWidget() && !label->isHidden())
            label->adjustSize();
        if (plot && titleY) {
            // Stored in the plot because WriteFontForm reads the Y title's alignment back from
            // there.
            plot->TitleYAlignment = s.Alignment;
            plot->SetTitleYText(m_text->toPlainText().toStdString());
            plot->YtitleChange();
            plot->VertText();
        }
        if (plot && label->objectName().startsWith(QLatin1String("L_text("))) {
            // New labels start as this one did, with the template's own transparency.
            QLabel* templ = plot->TextTemplate();
            LabelSettings t = s;
            t.BackStyle = LabelSettingsOf(templ).BackStyle;
            ApplyLabelSettings(templ, t);
            templ->setText(label->text());
        }
    }
    // Runs after the label has its new settings, since the fonts are collected from the labels and
    // not from the dialog's controls.
    SaveTextFonts();
    hide();
}

void F_text::SaveTextFonts()
{
    F_plot* plot = F_plot::Current();
    if (!plot)
        return;
    auto font = [](const QLabel* l) {
        FontSettings f = FontSettingsOf(l);
        return f;
    };
    plotstyle::TextFonts fonts;
    fonts[plotstyle::CaptionFont] = font(plot->CaptionLabel());
    fonts[plotstyle::TextTemplateFont] = font(m_edited ? m_edited.data() : plot->TextTemplate());
    fonts[plotstyle::TitleXFont] = font(plot->TitleXLabel());
    fonts[plotstyle::TitleYFont] = font(plot->TitleYLabel());
    // A file that cannot be written is told; the labels keep their look on screen, and the next
    // OK writes the file again.
    WrittenOrReported(
        [&] { platform::WriteFileAtomic(FontFile(), plotstyle::WriteTextFonts(fonts)); }, this);
}

// Applies the saved fonts to the plot's labels. Without a plot or a file, or when the file cannot
// be read, the labels silently keep the fonts they have.
void F_text::LoadFontText(F_plot* plot)
{
    const std::string path = FontFile();
    if (!plot || !platform::FileExists(path))
        return;
    // The order must match the slots SaveTextFonts fills, because both loops below pair labels and
    // fonts by index alone; a new slot needs a label here too.
    QLabel* const labels[]
        = { plot->CaptionLabel(), plot->TextTemplate(), plot->TitleXLabel(), plot->TitleYLabel() };
    plotstyle::TextFonts current;
    for (size_t i = 0; i < current.size(); ++i)
        current[i] = FontSettingsOf(labels[i]);
    std::string text;
    try {
        text = text::ReadTextFile(path);
    } catch (const text::FileError&) {
        return;
    }
    const plotstyle::TextFonts fonts = plotstyle::ReadTextFonts(text, current);
    for (size_t i = 0; i < fonts.size(); ++i)
        ApplyFontSettings(labels[i], fonts[i]);
}

} // namespace quelmora
