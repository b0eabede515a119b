#include "textboxes.h"

#include "app/platform/colors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace quelmora {

namespace {

QString Dots(QString text) { return text.replace(QLatin1Char(','), QLatin1Char('.')); }

class ClampOnFocusOut final : public QObject
{
public:
    ClampOnFocusOut(QLineEdit* box, ClampKind kind)
        : QObject(box)
        , m_kind(kind)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box destroyed while it has the focus loses it as it goes, when it is no longer a
        // line edit: nothing of it is read then.
        if (event->type() == QEvent::FocusOut)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                ClampBox(box, m_kind);
        return false;
    }

private:
    ClampKind m_kind;
};

} // namespace

void TextCommaToDot(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        const QString text = Dots(line->text());
        if (text != line->text()) {
            const int cursor = line->cursorPosition();
            line->setText(text);
            line->setCursorPosition(cursor);
        }
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        const QString text = Dots(plain->toPlainText());
        if (text != plain->toPlainText())
            plain->setPlainText(text);
    } else {
        CaptionCommaToDot(control);
    }
}

void CaptionCommaToDot(QWidget* control)
{
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(Dots(b->text()));
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(Dots(l->text()));
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(Dots(g->title()));
    else if (control)
        control->setWindowTitle(Dots(control->windowTitle()));
}

void ClampBox(QLineEdit* box, ClampKind kind)
{
    const QString before = box->text();
    const QString after = QString::fromStdString(ClampText(kind, before.toStdString()));
    if (after == before)
        return;
    // A comma replaced in place keeps the caret where the user is typing.
    const int cursor = box->cursorPosition();
    box->setText(after);
    if (after.size() == before.size())
        box->setCursorPosition(cursor);
}

void ClampTextSigned(QLineEdit* box) { ClampBox(box, ClampKind::Signed); }
void ClampTextPositive(QLineEdit* box) { ClampBox(box, ClampKind::Positive); }
void ClampTextPositiveLive(QLineEdit* box) { ClampBox(box, ClampKind::PositiveLive); }
void ClampTextSignedLive(QLineEdit* box) { ClampBox(box, ClampKind::SignedLive); }
void ClampTextNonNegative(QLineEdit* box) { ClampBox(box, ClampKind::NonNegative); }
void ClampTextConverter(QLineEdit* box) { ClampBox(box, ClampKind::Converter); }
void ClampTextFunctionArg(QLineEdit* box) { ClampBox(box, ClampKind::FunctionArg); }
void ClampTextFunctionArgSigned(QLineEdit* box) { ClampBox(box, ClampKind::FunctionArgSigned); }
void ClampTextAtLeastOne(QLineEdit* box) { ClampBox(box, ClampKind::AtLeastOne); }

void ClampOnLeave(QLineEdit* box, ClampKind kind)
{
    box->installEventFilter(new ClampOnFocusOut(box, kind));
}

void ClampOnChange(QLineEdit* box, ClampKind kind)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box, kind] { ClampBox(box, kind); });
}

namespace {

int languageSwitches = 0;

} // namespace

LanguageSwitch::LanguageSwitch() { ++languageSwitches; }
LanguageSwitch::~LanguageSwitch() { --languageSwitches; }
bool LanguageSwitch::Running() { return languageSwitches > 0; }

namespace {

// Watches the popup part of a list, which carries the toolkit's timer that resizes the list to
// its items: once that timer has run, the layout that places the list lays it out again at once.
class KeepInItsCell final : public QObject
{
public:
    KeepInItsCell(QComboBox* list, QObject* popup)
        : QObject(popup)
        , m_list(list)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        watched->event(event);
        if (QWidget* parent = m_list->parentWidget())
            if (QLayout* layout = parent->layout(); layout && parent->isVisible())
                layout->activate();
        return true;
    }

private:
    QComboBox* m_list;
};

} // namespace

void ListFollowsItsItems(QComboBox* list)
{
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The popup part holds the timer; the list owns the popup, the popup owns the watcher.
    QWidget* popup = list->view()->parentWidget();
    constexpr const char* Kept = "quelmoraKeptInItsCell";
    if (!popup || popup == list || popup->property(Kept).toBool())
        return;
    popup->setProperty(Kept, true);
    popup->installEventFilter(new KeepInItsCell(list, popup));
}

void ItemsInLanguage(QComboBox* list, const QStringList& texts)
{
    const QSignalBlocker blocker(list);
    if (list->count() == texts.size()) {
        for (int i = 0; i < texts.size(); ++i)
            list->setItemText(i, texts[i]);
        return;
    }
    const int chosen = list->currentIndex();
    list->clear();
    list->addItems(texts);
    list->setCurrentIndex(chosen < list->count() ? chosen : -1);
}

void FillListFromCaptions(QComboBox* list, const QList<QLabel*>& labels)
{
    if (LanguageSwitch::Running()) {
        QStringList texts;
        for (const QLabel* label : labels)
            texts << label->text();
        ItemsInLanguage(list, texts);
        return;
    }
    {
        const QSignalBlocker blocker(list);
        list->clear();
        for (const QLabel* label : labels)
            list->addItem(label->text());
        list->setCurrentIndex(-1);
    }
    // Choosing item 0 always raises the list's change, so its converter recomputes.
    list->setCurrentIndex(0);
}

void ConvertUnitRow(
    const QList<QLineEdit*>& boxes, const std::vector<double>& factors, double value, int source)
{
    const auto texts = ConvertUnitRowTexts(factors, value, source);
    for (size_t i = 0; i < texts.size() && i < static_cast<size_t>(boxes.size()); ++i) {
        QLineEdit* box = boxes[static_cast<qsizetype>(i)];
        // The row is written as a whole: the boxes' own change handlers must not start
        // another conversion half-way.
        const QSignalBlocker blocker(box);
        box->setText(QString::fromStdString(texts[i]));
        platform::SetBackColor(
            box, static_cast<int>(i) == source ? QColor(128, 255, 255) : QColor(255, 255, 192));
    }
}

} // namespace quelmora
