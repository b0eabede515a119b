#pragma once

// "Unsaturated-zone characteristics": the four drainage parameters of the open test, kept in
// "drainpar.at" of its folder, which the water-table solutions with drainage read. Opened from
// the matching dialog; it leaves the main window as it finds it.

#include <QPointer>
#include <QWidget>

#include <array>

class QLineEdit;

namespace quelmora {

class F_unsatur final : public QWidget
{
    Q_OBJECT

public:
    explicit F_unsatur(QWidget* parent = nullptr);

    // The open dialog, or null.
    static F_unsatur* Current();
    // Creates and loads the dialog (or raises the open one).
    static F_unsatur* Open(QWidget* parent);
    // Closes the open dialog without writing.
    static void UnloadCurrent();

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_help_Click();

private:
    void Load();

    std::array<QLineEdit*, 4> m_boxes {}; // T_ACC, T_AKK, T_AMM, T_AXMM
    static QPointer<F_unsatur> s_current;
};

} // namespace quelmora
