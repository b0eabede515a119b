#pragma once

#include "app/tools/toolform.h"

#include <QPointer>

#include <string>

class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace quelmora::tools {

// The picture of a reference table: one bitmap of the reference folder, unscaled; empty when the
// file is missing. Its caption names the sources of the values it draws.
class F_partbl final : public ToolForm
{
    Q_OBJECT

public:
    F_partbl();
    void Activate() override { }
    // Shows the picture (pixels wide and high as the table of parameters gives them).
    void ShowPicture(const std::string& fileName, int width, int height);
    QLabel* Picture() const { return m_picture; }
    QScrollArea* Scroll() const { return m_scroll; }

private:
    QLabel* m_picture;
    QScrollArea* m_scroll;
};

// Typical values of a hydraulic parameter by rock type: the parameter, one of its tables and the
// rock names with their values. The tables are the files of the "parref" resource folder.
class F_parref final : public ToolForm
{
    Q_OBJECT

public:
    explicit F_parref(QMdiArea* area);

    // Half the size of the main area, table 1 of hydraulic conductivity.
    void Load();
    void Activate() override;

    std::string ParameterFileCode() const;
    void FillReferenceList();
    void LoadReferenceTable();
    void FitReferenceRowHeights();

    // The picture window while it is open.
    F_partbl* PictureWindow() const { return m_pictureWindow; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Cmb_par_Click();
    void C_Picture_Click();
    std::string Folder() const;

    QMdiArea* m_area;
    QComboBox* m_parameters;
    QComboBox* m_tables;
    QPushButton* m_pictureButton;
    QTableWidget* m_grid;
    QPointer<F_partbl> m_pictureWindow;
};

} // namespace quelmora::tools
