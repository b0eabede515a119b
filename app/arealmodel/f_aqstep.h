#pragma once

// "Variable rate: Q - t": the rate steps of one pumping well (the well the wells dialog's list
// points at), with a bar plot of rate against time. OK writes the well's "<k>.amr" file, and the
// same file for every other well selected in the wells dialog, or removes them all when the
// table has no complete first row. Shown beside the wells dialog without disabling anything.
#include "app/arealmodel/ratesteps.h"

#include <QDialog>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTableWidget;

namespace quelmora {

class F_awell;

namespace platform {
class PictureBox;
}

class F_aQstep final : public QDialog
{
    Q_OBJECT

public:
    static F_aQstep* Show(F_awell* wells);

    const std::string& RateFilePath() const { return m_path; }
    int WellNumber() const { return m_well; }
    // The time and rate texts of the data rows.
    std::vector<std::pair<std::string, std::string>> Rows() const;
    void SetRows(const std::vector<amodel::RateStep>& steps);
    void RedrawRatePlot();
    platform::PictureBox* Picture(const char* name) const;

    // False (after a message naming the file) when a file could not be written; the model folder
    // is then as it was and the dialog stays open.
    bool C_OK_Click();
    void C_cncl_Click();
    void C_newrow_Click();
    void C_load_Click();
    void C_File_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit F_aQstep(F_awell* wells, QWidget* parent);
    void Form_Load();
    void FitColumns();
    void GridMouse(QMouseEvent* event);
    void RenumberRows();

    QPointer<F_awell> m_wells;
    std::string m_folder;
    std::string m_path;
    int m_well = 0;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_time = nullptr;
};

} // namespace quelmora
