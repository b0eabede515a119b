/*
 * Lists the stored analyses of one test by title and shows the text of the selected record beside
 * them. Open shows the window and calls Form_Activate, which reads the history file again and
 * hands the parsed records to LoadHistoryList; a later activation of the window takes the same
 * path. Two flags guard that path: m_activating while a load or its warning runs, m_closing once
 * closing has begun. Close, Escape and a confirmed Clear all end in CloseForm.
 */
#include "f_history.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/platform/files.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quelmora {

namespace {

// Positions are designed in twips; 15 twips to the pixel.
QRect Twips(int left, int top, int width, int height)
{
    // Integer division drops the remainder: a button of 1212 by 372 twips becomes 80 by 24 pixels.
    return { left / 15, top / 15, width / 15, height / 15 };
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

F_history::F_history(std::string testFolder, QWidget* parent)
    : QWidget(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_testFolder(std::move(testFolder))
{
    setObjectName(QStringLiteral("F_history"));
    // Closing destroys the object, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = platform::AppSession().IsEnglish;
    setWindowTitle(
        en ? QStringLiteral("History of analysis") : QStringLiteral("История обработки"));
    setFixedSize(8055 / 15, 4455 / 15);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Lst_history"));
    m_list->setGeometry(Twips(120, 360, 2895, 3420));
    m_list->setFont(font);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("T_Info"));
    m_info->setGeometry(Twips(3120, 360, 4815, 3420));
    m_info->setReadOnly(true);
    m_info->setFont(font);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* number = new QLabel(
        en ? QStringLiteral("Number of analysis:") : QStringLiteral("Номер обработки:"), this);
    number->setObjectName(QStringLiteral("L_number"));
    number->move(120 / 15, 120 / 15);
    number->adjustSize();
    auto* info
        = new QLabel(en ? QStringLiteral("Information:") : QStringLiteral("Информация:"), this);
    info->setObjectName(QStringLiteral("L_Info"));
    info->move(3120 / 15, 120 / 15);
    info->adjustSize();
    const auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(Twips(left, 3960, 1212, 372));
        return b;
    };
    QPushButton* close
        = button("C_close", en ? QStringLiteral("Close") : QStringLiteral("Закрыть"), 4080);
    QPushButton* clear
        = button("C_clear", en ? QStringLiteral("Clear") : QStringLiteral("Очистить"), 5400);
    QPushButton* help
        = button("C_help", en ? QStringLiteral("Help...") : QStringLiteral("Справка..."), 6720);
    // This signal also follows the arrow keys, so the text keeps up with the selection without a
    // mouse click.
    connect(m_list, &QListWidget::currentRowChanged, this, &F_history::Lst_history_Click);
    connect(close, &QPushButton::clicked, this, &F_history::C_close_Click);
    connect(clear, &QPushButton::clicked, this, &F_history::C_clear_Click);
    connect(help, &QPushButton::clicked, this, &F_history::C_help_Click);
}

void F_history::Open()
{
    OpenModalForm(this);
    // Opening may already have activated the window and filled the list; this call covers a window
    // that did not become active. If the first load found nothing, m_closing is set by now and the
    // call returns without a second warning.
    Form_Activate();
}

void F_history::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void F_history::Form_Activate()
{
    // A message box closing activates the dialog again: that must not warn a second time.
    if (m_activating || m_closing)
        return;
    m_activating = true;
    const std::string path = platform::ResolveFile(m_testFolder, history::HistoryFile);
    std::vector<history::Record> records;
    bool found = platform::FileExists(path);
    if (found) {
        // A file that exists but cannot be read gets the same warning as a missing one.
        try {
            records = history::ParseHistory(text::ReadTextFile(path));
        } catch (const text::FileError&) {
            found = false;
        }
    }
    // A file without any record counts as no history; it is kept as it is.
    if (!found || records.empty()) {
        platform::ShowMessage(
            { "File with history is not found", "Данных по истории обработки нет" },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Error,
            platform::MessageButtons::Ok, this);
        m_activating = false;
        CloseForm();
        return;
    }
    LoadHistoryList(records);
    m_activating = false;
}

void F_history::LoadHistoryList(const std::vector<history::Record>& records)
{
    // Signals stay off while the rows and m_texts are rebuilt together: clear() changes the
    // current row, and the slot would look up a text while the two are out of step.
    m_list->blockSignals(true);
    m_list->clear();
    m_texts.clear();
    for (const history::Record& r : records) {
        m_list->addItem(Q(r.Title));
        m_texts.push_back(r.Text);
    }
    m_list->blockSignals(false);
    // A reload goes back to the first record. The slot is then called directly, so the text is
    // refreshed whether or not the row change sends a signal.
    m_list->setCurrentRow(0);
    Lst_history_Click();
}

void F_history::Lst_history_Click()
{
    const int row = m_list->currentRow();
    // The row is -1 when nothing is selected; the text then stays as it was. Otherwise the row is
    // the index into m_texts.
    if (row >= 0 && static_cast<size_t>(row) < m_texts.size())
        m_info->setPlainText(Q(m_texts[static_cast<size_t>(row)]));
}

void F_history::C_clear_Click()
{
    const auto answer
        = platform::ShowMessage({ "Are you sure?", "Вы уверены?" }, { "Delete", "Удаление" },
            platform::MessageIcon::None, platform::MessageButtons::YesNo, this);
    if (answer != platform::MessageResult::Yes)
        return;
    // Removes the whole file, not just the selected record. The dialog closes right after, since
    // another activation would find no history and warn.
    platform::RemoveFile(platform::ResolveFile(m_testFolder, history::HistoryFile));
    CloseForm();
}

void F_history::C_help_Click() { ShowHelpTopic(this, 2620); }

void F_history::C_close_Click() { CloseForm(); }

void F_history::CloseForm()
{
    if (m_closing)
        return;
    // Set before the window goes, so that an activation change during closing does not reload the
    // list.
    m_closing = true;
    CloseModalForm(this);
}

void F_history::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, unlike a QDialog, does nothing on Escape by itself.
    if (event->key() == Qt::Key_Escape) {
        CloseForm();
        return;
    }
    QWidget::keyPressEvent(event);
}

void F_history::closeEvent(QCloseEvent* event)
{
    // The close button of the title bar arrives here without passing CloseForm, so the flag has to
    // be set here too.
    m_closing = true;
    QWidget::closeEvent(event);
}

} // namespace quelmora
