#pragma once

// The Caption dialog: text and look of one label of the main plot at a time (the caption, the
// axis titles or a free text label). Made at its first use and never unloaded, so its controls
// keep the label last loaded; it leaves the main window enabled. "tfont.opn" in the program
// folder keeps the fonts of the caption, the template of new labels and the two titles.

#include <QDialog>
#include <QLabel>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quelmora {

class F_plot;

class F_text final : public QDialog
{
    Q_OBJECT

public:
    static F_text& Instance();
    static bool Exists();

    // The label becomes the one edited; its settings go into the controls. Not shown.
    void WriteFontForm(QLabel* label);
    // WriteFontForm, then the dialog shown without disabling the main window.
    void Edit(QLabel* label);
    // The fonts of "tfont.opn" into the plot's caption, text template and titles, when it
    // exists; records it lacks leave their labels as they are.
    static void LoadFontText(F_plot* plot);
    QLabel* EditedLabel() const { return m_edited; }
    QPlainTextEdit* TextBox() const { return m_text; }
    QComboBox* Alignment() const { return m_align; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void C_OK_Click();
    void C_cncl_Click();
    void C_font_Click();
    void C_bcolor_Click();
    void C_help_Click();
    void Cmb_align_Click();

private:
    F_text();
    void Activate();
    void SaveTextFonts();
    bool EditingTitleY() const;

    QPointer<QLabel> m_edited;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_align = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_frame = nullptr;
    QPushButton* m_bcolor = nullptr;
    int m_charset = 0;
};

} // namespace quelmora
