#pragma once

// "Add pathline": the pumping wells of the model with the map colour of the chosen one and an
// angle box. Nothing reads the chosen well or the angle yet: "Point...", "Apply" and "Help..."
// do nothing.
#include <QDialog>
#include <QPointer>

namespace quelmora {

class F_amodel;

class F_Aaddpath final : public QDialog
{
    Q_OBJECT

public:
    // Lists the wells of the model window's model and shows the colour of well 1.
    static F_Aaddpath* Open(F_amodel* model);
    void C_close_Click();

protected:
    void reject() override { C_close_Click(); }

private slots:
    void Lst_pwell_Click();

private:
    explicit F_Aaddpath(F_amodel* model, QWidget* parent);
    QPointer<F_amodel> m_model;
};

} // namespace quelmora
