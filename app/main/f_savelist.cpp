/*
 * Lets the user pick a saved plot of one test, read its text, and restore or delete it.
 * Form_Activate rebuilds the list through FillList, both from Open and when the window becomes
 * active again, and File_sat_Click shows the content of the selected file. OK passes the file name
 * to the callback given at construction and then closes. m_activating and m_closing keep message
 * boxes and the restore from starting a nested rebuild, and an empty list closes the dialog.
 */
#include "f_savelist.h"

#include "app/dialogs/defaultbuttons.h"
#include "app/dialogs/dialoghelpers.h"
#include "app/main/savedplots.h"
#include "app/platform/appstate.h"
#include "app/platform/services.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quelmora {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

F_SaveList::F_SaveList(
    std::string testFolder, std::function<void(const std::string&)> restore, QWidget* parent)
    : QWidget(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowCloseButtonHint)
    , m_testFolder(std::move(testFolder))
    , m_restore(std::move(restore))
{
    setObjectName(QStringLiteral("F_SaveList"));
    setAttribute(Qt::WA_DeleteOnClose);
    const bool en = platform::AppSession().IsEnglish;
    // Both texts are UTF-8 in the source, so the Cyrillic ones need fromUtf8 rather than
    // fromLatin1.
    const auto t = [en](const char* e, const char* r) { return QString::fromUtf8(en ? e : r); };
    setWindowTitle(t("Load of save plot", "Загрузка сохраненного графика"));
    setFixedSize(6615 / 15, 3015 / 15);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);

    auto* satLabel = new QLabel(t("Save plot:", "Сохраненные графики:"), this);
    satLabel->setObjectName(QStringLiteral("L_sat"));
    satLabel->setGeometry(8, 6, 180, 16);
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File_sat"));
    m_files->setFont(font);
    m_files->setGeometry(8, 24, 180, 130);
    auto* infoLabel = new QLabel(t("Information:", "Информация:"), this);
    infoLabel->setObjectName(QStringLiteral("L_Info"));
    infoLabel->setGeometry(196, 6, 230, 16);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("T_Info"));
    m_info->setReadOnly(true);
    m_info->setFont(font);
    m_info->setGeometry(196, 24, 236, 130);
    const auto button = [this](const char* name, const QString& text, int left) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 164, 100, 26);
        return b;
    };
    QPushButton* ok = button("C_OK", QStringLiteral("OK"), 8);
    QPushButton* cancel = button("C_cncl", t("Cancel", "Отмена"), 116);
    SetDefaultButtons(this, ok, cancel);
    QPushButton* del = button("C_del", t("Delete", "Удалить"), 224);
    QPushButton* help = button("C_help", t("Help...", "Справка..."), 332);
    connect(m_files, &QListWidget::currentRowChanged, this, &F_SaveList::File_sat_Click);
    connect(ok, &QPushButton::clicked, this, &F_SaveList::C_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &F_SaveList::C_cncl_Click);
    connect(del, &QPushButton::clicked, this, &F_SaveList::C_del_Click);
    connect(help, &QPushButton::clicked, this, &F_SaveList::C_help_Click);
}

void F_SaveList::Open()
{
    OpenModalForm(this);
    // Fills the list even if the window did not become active on opening. If an activation has
    // already found no plots, m_closing stops this call before it warns again.
    Form_Activate();
}

void F_SaveList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void F_SaveList::Form_Activate()
{
    // A message box closing activates the dialog again: that must not warn a second time.
    if (m_activating || m_closing)
        return;
    m_activating = true;
    const bool any = FillList();
    m_activating = false;
    if (!any)
        CloseForm();
}

bool F_SaveList::FillList()
{
    // clear() drops the selection, so the selected name is remembered first; the rebuilt list may
    // hold it in another row.
    const QString kept = m_files->currentItem() ? m_files->currentItem()->text() : QString();
    // Without this, clear() would run File_sat_Click while the list is only half rebuilt.
    m_files->blockSignals(true);
    m_files->clear();
    for (const std::string& name : savedplots::SavedPlotNames(m_testFolder))
        m_files->addItem(Q(name));
    m_files->blockSignals(false);
    if (m_files->count() == 0) {
        platform::ShowMessage({ "Save plots are not found", "Сохраненных графиков нет!" },
            { "Warning", "Предупреждение" }, platform::MessageIcon::Error,
            platform::MessageButtons::Ok, this);
        return false;
    }
    // The remembered name is looked up by its full text. With b.sat selected, a new file a.sat
    // listed before it moves the selection from row 0 to row 1; if b.sat is gone, row 0 is taken.
    const auto same = m_files->findItems(kept, Qt::MatchExactly);
    m_files->setCurrentRow(same.isEmpty() ? 0 : m_files->row(same.first()));
    // Called directly so that the text is read again even when the selected name is the same as
    // before: the file may have changed meanwhile.
    File_sat_Click();
    return true;
}

void F_SaveList::File_sat_Click()
{
    QListWidgetItem* item = m_files->currentItem();
    if (!item)
        return;
    // Stays empty when the file cannot be read, so the text of the plot selected before does not
    // remain beside the new name.
    std::string content;
    try {
        content = text::ReadTextFile(m_testFolder + item->text().toStdString());
    } catch (const text::FileError&) { }
    m_info->setPlainText(Q(content));
}

void F_SaveList::C_OK_Click()
{
    QListWidgetItem* item = m_files->currentItem();
    if (!item)
        return;
    // Copied out of the list item, so the callback works on a string that does not depend on the
    // list.
    const std::string name = item->text().toStdString();
    // The main window stays disabled while the plot is restored.
    m_closing = true;
    // While m_closing is set Form_Activate returns at once, so a message box shown during the
    // restore cannot rebuild the list.
    if (m_restore)
        m_restore(name);
    // CloseForm does nothing while the flag is set; it must be cleared here or the dialog would
    // stay open.
    m_closing = false;
    CloseForm();
}

void F_SaveList::C_del_Click()
{
    QListWidgetItem* item = m_files->currentItem();
    if (!item)
        return;
    const auto answer
        = platform::ShowMessage({ "Are you sure?", "Вы уверены?" }, { "Delete", "Удаление" },
            platform::MessageIcon::None, platform::MessageButtons::YesNo, this);
    if (answer != platform::MessageResult::Yes)
        return;
    savedplots::DeleteSavedPlot(m_testFolder, item->text().toStdString());
    // The last one deleted: the dialog closes without a warning.
    if (savedplots::SavedPlotNames(m_testFolder).empty()) {
        CloseForm();
        return;
    }
    // With no current item left, FillList has no name to keep and selects row 0. The signal sent
    // here is harmless, as File_sat_Click returns without a current item.
    m_files->clear();
    // Raised by hand because FillList is called here without Form_Activate; its warning would
    // otherwise trigger a nested rebuild when it closes.
    m_activating = true;
    const bool any = FillList();
    m_activating = false;
    if (!any)
        CloseForm();
}

void F_SaveList::C_help_Click() { ShowHelpTopic(this, 2610); }

void F_SaveList::C_cncl_Click() { CloseForm(); }

void F_SaveList::CloseForm()
{
    if (m_closing)
        return;
    // Must precede CloseModalForm: activation changes during closing then find the flag set and
    // leave the list alone.
    m_closing = true;
    CloseModalForm(this);
}

void F_SaveList::closeEvent(QCloseEvent* event)
{
    // Covers a close from the title bar, which does not go through CloseForm.
    m_closing = true;
    QWidget::closeEvent(event);
}

} // namespace quelmora
