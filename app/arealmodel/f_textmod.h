#pragma once

// "Caption": the editor of one label of the model plane (its text of one or more lines, font,
// colours, alignment, transparency and frame). It stays beside the model window; OK applies,
// Cancel, Esc and the close box only hide it.
#include "app/dialogs/appearance.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quelmora {

class F_amodel;

class F_textmod final : public QDialog
{
    Q_OBJECT

public:
    explicit F_textmod(F_amodel* model, QWidget* parent = nullptr);

    // Loads label `index` of the model window; kind and allOfKind (1: the look goes to every
    // label of its kind) come with it.
    void WriteFontForm(int index, int kind, int allOfKind);
    void C_OK_Click();
    void C_cncl_Click() { hide(); }
    void C_font_Click();
    void C_bcolor_Click();
    QPlainTextEdit* TextBox() const { return m_text; }
    int EditedLabel() const { return m_index; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { hide(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    void ShowLook();

    QPointer<F_amodel> m_model;
    int m_index = 0;
    int m_kind = 0;
    int m_allOfKind = 0;
    LabelSettings m_look; // the font, colour and alignment of T_text
    QPushButton* m_bcolor = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_frame = nullptr;
    QComboBox* m_align = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace quelmora
