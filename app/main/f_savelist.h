#pragma once

// File > Load plot: the saved plots of the open test with the description of the selected one;
// OK restores it, Delete removes it.

#include <QWidget>

#include <functional>
#include <string>

class QListWidget;
class QPlainTextEdit;

namespace quelmora {

class F_SaveList final : public QWidget
{
    Q_OBJECT

public:
    // `restore` restores a saved plot by its ".sat" file name (the main window's
    // LoadPlotFromList).
    F_SaveList(std::string testFolder, std::function<void(const std::string&)> restore,
        QWidget* parent = nullptr);

    void Open();
    // Every time the dialog becomes active: the list of the test folder's ".sat" files.
    void Form_Activate();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void File_sat_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_del_Click();
    void C_help_Click();

private:
    // False (and the dialog closing after the warning) when there is no saved plot.
    bool FillList();
    void CloseForm();

    std::string m_testFolder;
    std::function<void(const std::string&)> m_restore;
    QListWidget* m_files = nullptr; // File_sat
    QPlainTextEdit* m_info = nullptr; // T_Info
    bool m_activating = false;
    bool m_closing = false;
};

} // namespace quelmora
