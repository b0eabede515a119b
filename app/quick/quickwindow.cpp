/*
 * Groundwork shared by the quick windows: telling typing from texts set by code, captions in two
 * languages, storing settings, and factories for boxes, labels and buttons. The object name ties
 * these together: the factories set it, and captions, box lookup and the active-control test go by
 * it, so a renamed control must be renamed wherever it is looked up. A changed input goes through
 * the guard and the clamp, whose result tells the window whether to recompute.
 */
#include "quickwindow.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/colors.h"
#include "app/platform/services.h"
#include "app/quick/quickformat.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>

namespace quelmora::quick {

QString ActiveControlName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

bool IsActiveControl(const QWidget* box)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && focused->objectName() == box->objectName();
}

bool GuardAndClamp(QLineEdit* box, bool nonNegative)
{
    if (!IsActiveControl(box))
        return false;
    // QLineEdit emits textChanged inside setText, so a clamp that rewrites the text runs the box's
    // handler again before this call goes on. The inner call returns true and this one, seeing a
    // different text, returns false: one recompute, not two.
    const QString before = box->text();
    if (nonNegative)
        ClampTextNonNegative(box);
    else
        ClampTextPositiveLive(box);
    return box->text() == before;
}

void SetCaptions(QWidget* form, std::span<const CaptionText> captions, bool english)
{
    for (const CaptionText& c : captions) {
        // The search goes through all levels of children, so a label inside a frame is found as
        // well.
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(c.Name));
        const QString text = QString::fromUtf8(english ? c.English : c.Russian);
        SetControlCaption(w, text);
    }
}

// Qt keeps override cursors on a stack, so hourglasses may nest as long as each push has its one
// pop; a copy would pop twice.
Hourglass::Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }

Hourglass::~Hourglass() { QApplication::restoreOverrideCursor(); }

void MarkComputed(QLineEdit* box) { platform::SetBackColor(box, QColor(ComputedBoxRgb)); }

QuickForm::QuickForm(QWidget* parent)
    : QWidget(parent)
{ }

QuickForm::QuickForm(QWidget* parent, const char* name, const char* designTitle)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QString::fromUtf8(designTitle));
}

void QuickForm::SetTitle(Titles title, bool english)
{
    setWindowTitle(QString::fromUtf8(english ? title.English : title.Russian));
}

void QuickForm::TakeFocus()
{
    // The control it had, else its first one; as if entered by Tab: a box that selects its text
    // on focus selects it.
    if (QWidget* control = OpeningControl(this)) {
        control->setFocus(Qt::TabFocusReason);
        return;
    }
    // focusNextChild steps on from the widget that has the focus, so the form takes it first to
    // start at its own controls.
    setFocus();
    focusNextChild();
}

void QuickForm::Unload()
{
    // In the document area the parent is the child window, and closing the form alone would leave
    // that frame behind. Deletion on close is deferred by Qt, so a button's slot that called this
    // can still return into its form.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool QuickForm::StoreSettings(const std::string& path, const std::string& text)
{
    try {
        platform::WriteFileAtomic(path, text);
    } catch (const text::FileError& e) {
        platform::ShowMessage({ e.Message(true), e.Message(false) }, { "Quelmora", "Quelmora" },
            platform::MessageIcon::Error);
        return false;
    }
    return true;
}

QuickForm::HelpCloseRow QuickForm::NewHelpCloseRow(const char* helpText, const char* closeText)
{
    // The row has no parent until the caller adds it to a layout; the buttons already belong to
    // the form.
    auto* row = new QHBoxLayout;
    row->addStretch();
    QPushButton* help = NewButton(row, "C_help", helpText);
    QPushButton* close = NewButton(row, "C_close", closeText);
    SetCancelButton(close);
    return { row, help, close };
}

void QuickForm::SetCancelButton(QPushButton* button)
{
    // The context limits Esc to the time the focus is in this form, so other open windows do not
    // react. Call this once per form: two shortcuts on the same key are ambiguous, and Qt then
    // does not emit activated.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, button, &QPushButton::click);
}

QLineEdit* QuickForm::NewBox(QWidget* parent, const char* name, const char* text, int maxLength)
{
    auto* box = new QLineEdit(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    // Set after the text, so a longer design text is cut to the limit.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLineEdit* QuickForm::Box(const char* name) const
{
    // Null when the form has no text box of that name.
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

double QuickForm::Value(const QLineEdit* box) { return BoxValue(box->text().toStdString()); }

QWidget* QuickForm::NewRechargeLabels(const char* unitCaption)
{
    auto* labels = new QWidget(this);
    auto* row = new QHBoxLayout(labels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel* epsilon = NewLabel(labels, "L_infS", "e");
    epsilon->setText(QString(QChar(0x03B5))); // epsilon, as the symbol typeface draws "e"
    row->addWidget(epsilon);
    row->addWidget(NewLabel(labels, "L_inf", unitCaption));
    return labels;
}

QLabel* QuickForm::NewLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* QuickForm::NewButton(QBoxLayout* row, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace quelmora::quick
