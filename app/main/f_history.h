#pragma once

// File > History: the records of the test's "history.ath", listed by number and method, with
// the selected record's text; Clear deletes the history.

#include "app/main/history.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quelmora {

class F_history final : public QWidget
{
    Q_OBJECT

public:
    // `testFolder` ends with "/".
    explicit F_history(std::string testFolder, QWidget* parent = nullptr);

    // Shows the dialog over the disabled main window and fills it; a test without history gets
    // the warning and no dialog.
    void Open();
    // Every time the dialog becomes active: the list rebuilt from the file.
    void Form_Activate();

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void Lst_history_Click();
    void C_close_Click();
    void C_clear_Click();
    void C_help_Click();

private:
    void LoadHistoryList(const std::vector<history::Record>& records);
    void CloseForm();

    std::string m_testFolder;
    std::vector<std::string> m_texts;
    QListWidget* m_list = nullptr; // Lst_history
    QPlainTextEdit* m_info = nullptr; // T_Info
    bool m_activating = false;
    bool m_closing = false;
};

} // namespace quelmora
