#pragma once

// The curve style dialog "Observation data symbol": the symbol, joining line and circle of the
// curves of the current plot, for one well or for several selected at once. Edits change a
// working copy; Apply writes the test's curve file and has the plot window reload and redraw;
// "M" stores the current well's style as the template "curve.opn".

#include "app/plot/plotdraw.h"
#include "f_symbol.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quelmora {

// (the symbol picker)

class F_line final : public QDialog
{
    Q_OBJECT

public:
    // The dialog for the current plot kind, shown modally.
    static F_line* Show();
    F_line();
    ~F_line() override;

    // Applies T_nfont and T_nsymb (written by the symbol picker) to the target curves.
    void SymbolCurve();
    // The working copy (entry i for well i).
    const plot::CurveStyles& Working() const { return m_work; }
    QListWidget* CurveList() const { return m_list; }
    F_symbol* SymbolPicker() const { return m_picker; }

private slots:
    void Lst_curve_Click();
    void Lst_curve_MouseDown(const QPoint& at);
    void C_symbol_Click();
    void C_apply_Click();
    void C_OK_Click();
    void C_cncl_Click();
    void C_M_Click();
    void C_help_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadStyleDialog();
    void ShowCurveStyle(int well);
    void EnableFrames();
    int CurrentWell() const;
    void Store(QWidget* control);

    plot::CurveStyles m_work;
    // The style file of the plot kind, its curve count and whether its curves are the pumping
    // wells' rates.
    int m_count = 0;
    std::string m_curveFile;
    bool m_rates = false;
    QListWidget* m_list = nullptr;
    QCheckBox* m_symbol = nullptr;
    QCheckBox* m_line = nullptr;
    QCheckBox* m_circle = nullptr;
    QGroupBox* m_frSymbol = nullptr;
    QGroupBox* m_frLine = nullptr;
    QGroupBox* m_frCircle = nullptr;
    QPushButton* m_symbolButton = nullptr;
    QPointer<F_symbol> m_picker;
};

} // namespace quelmora
