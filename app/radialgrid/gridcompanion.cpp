/*
 * Gives the companion windows their bilingual captions and the small helpers for their boxes,
 * buttons and tables. A caption is kept as a function that shows a text, together with that text
 * in both languages. Say runs it at once, and event runs all of them again on activation, so a
 * change of language needs no code in the windows themselves.
 */
#include "gridcompanion.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/radialgrid/f_grid.h"
#include "core/text/numbertext.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace quelmora {

namespace gridcompanion {

QString Tr(const char* english, const char* russian)
{
    return platform::AppSession().IsEnglish ? QString::fromUtf8(english)
                                            : QString::fromUtf8(russian);
}

QString Shown(float value) { return QString::fromStdString(text::GeneralNumberText(value)); }

float SignedValue(QLineEdit* box)
{
    ClampTextSigned(box);
    return static_cast<float>(text::TypedNumber(box->text().toStdString()));
}

QLineEdit* Box(QWidget* parent, const char* name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    SelectTextOnFocus(box);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in a number box would
    // then press one.
    button->setAutoDefault(false);
    return button;
}

void SetTextMatrix(QTableWidget* table, int row, int column, const QString& text)
{
    if (row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
        return;
    // A table has no item for a cell until one is set, so the first text creates it and later ones
    // reuse it.
    if (QTableWidgetItem* item = table->item(row, column))
        item->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

QString TextMatrix(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace gridcompanion

GridCompanion::GridCompanion(F_grid* grid, const char* name)
    : QDialog(grid)
    , m_grid(grid)
{
    setObjectName(QLatin1String(name));
}

void GridCompanion::Say(
    std::function<void(const QString&)> show, const char* english, const char* russian)
{
    show(gridcompanion::Tr(english, russian));
    // Moved only after the call above, as a moved-from function can't be relied on. Only the
    // pointers to the two texts are stored, so they must outlive the window, as string literals
    // do.
    m_captions.push_back({ std::move(show), english, russian });
}

void GridCompanion::SayTitle(const char* english, const char* russian)
{
    Say([this](const QString& text) { setWindowTitle(text); }, english, russian);
}

void GridCompanion::SayHeader(
    QTableWidget* table, int column, const char* english, const char* russian)
{
    Say(
        [table, column](const QString& text) {
            // The header item is created on the first call and reused when the language changes.
            if (!table->horizontalHeaderItem(column))
                table->setHorizontalHeaderItem(column, new QTableWidgetItem);
            table->horizontalHeaderItem(column)->setText(text);
        },
        english, russian);
}

bool GridCompanion::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        for (const Caption& c : m_captions)
            c.Show(gridcompanion::Tr(c.English, c.Russian));
    return QDialog::event(event);
}

} // namespace quelmora
