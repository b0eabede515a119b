#pragma once

// "Change mesh": the block sizes of the columns and the thicknesses of the layers of the radial
// grid as two tables, edited cell by cell or made at once (sizes growing outward from the first
// block to the outer radius; one thickness for every layer), and handed back to the grid window.
// The grid window fills the boxes and tables when it shows the window.

#include "app/radialgrid/gridcompanion.h"

class QTableWidget;
class QTableWidgetItem;

namespace quelmora {

class F_gmesh final : public GridCompanion
{
    Q_OBJECT

public:
    explicit F_gmesh(F_grid* grid);

    QLineEdit* T_Radwell() const { return m_radwell; } // the first block, m
    QLineEdit* T_lastR() const { return m_lastR; } // the outer radius of the grid, m
    QLineEdit* T_dz() const { return m_dz; } // the thickness "Layers" gives every layer, m
    // Columns: number, block size, outer radius, centre; row i for column i.
    QTableWidget* MSFGrid_r() const { return m_r; }
    // Columns: layer, thickness, centre height; the top layer in row 1.
    QTableWidget* MSFGrid_L() const { return m_l; }

    // The radii and heights of the tables from their sizes.
    void MakeCenterBlock();

public slots:
    void C_radii_Click();
    void C_layers_Click();
    void C_OK_Click();

private slots:
    void SizeEdited(QTableWidgetItem* item);

private:
    QLineEdit* m_radwell = nullptr;
    QLineEdit* m_lastR = nullptr;
    QLineEdit* m_dz = nullptr;
    QTableWidget* m_r = nullptr;
    QTableWidget* m_l = nullptr;
};

} // namespace quelmora
