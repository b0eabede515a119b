#pragma once

// "Recalculation of parameters": a small read-only window beside the model parameters dialog
// that shows what follows from the values typed there (transmissivity, diffusivity, specific
// storage, leakage factors) for every layer, zone or direction of the current scheme.
#include <QDialog>
#include <QPointer>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelmora {

class F_acalc final : public QDialog
{
    Q_OBJECT

public:
    // Loads the window without showing it: the current scheme's rows, computed from the boxes of
    // the parameters dialog paramDialog (found by name).
    explicit F_acalc(QWidget* paramDialog, QWidget* parent = nullptr);

    // The parameter dialog's list mode (1 or 2: one aquitard), then the rows anew.
    void ShowListParam2(int par);
    // Recomputes the current scheme's values from the parameter dialog's boxes.
    void CalcParam();

    int ListMode() const { return m_listMode; }
    QLineEdit* Box(const char* name) const;
    QLabel* Label(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape, and a close request by the close box, close the window as "Close" does.
    void reject() override { C_close_Click(); }

private slots:
    void C_close_Click();
    void C_help_Click();

private:
    void ShowCalcFields();
    void SizeCalcFrame(int rows);
    void Form_Activate();

    QPointer<QWidget> m_params;
    int m_listMode = 0;
    QGroupBox* m_frame = nullptr;
    std::array<QLineEdit*, 8> m_boxes {};
    std::array<QLabel*, 8> m_labels {};
    QPushButton* m_close = nullptr;
    QPushButton* m_help = nullptr;
};

} // namespace quelmora
