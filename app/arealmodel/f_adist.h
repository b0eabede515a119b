#pragma once

// "Distance": a small window kept on top that shows the two ends of a measuring line and the
// straight distance between them. The window that measures writes the ends into its boxes; the
// dialog works out the length on every change and says when it closes, so that the line is
// hidden again.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quelmora {

class F_Adist final : public QDialog
{
    Q_OBJECT

public:
    explicit F_Adist(QWidget* parent = nullptr);

    // Box 1 and 3: x and y of the first end; 2 and 4: those of the second end.
    QLineEdit* T_xy(int index) const { return m_xy.at(static_cast<size_t>(index)); }
    QString DistanceText() const;
    // "Y" on the plane; "Z" when the vertical profile measures.
    void SetVerticalCaption(const QString& caption);
    QString VerticalCaption() const;

signals:
    // The dialog is closing (its button, Esc, its close box or the measuring window's Esc).
    void Unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private slots:
    void T_xy_Change();
    void C_close_Click();
    void C_help_Click();

private:
    // The title and captions in the interface language.
    void SetTexts();

    std::array<QLineEdit*, 5> m_xy {}; // 1..4
    QLineEdit* m_dist = nullptr; // T_dist
    QLabel* m_y1 = nullptr; // L_Y1
    QLabel* m_y2 = nullptr; // L_Y2
    bool m_unloaded = false;
};

} // namespace quelmora
