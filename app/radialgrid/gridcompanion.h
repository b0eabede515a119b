#pragma once

// What the companion windows of the radial grid window share: each is a small tool window kept
// above the grid window, working on the grid window's own data through its public members, in
// the language of the session, closed with the grid window.

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quelmora {

class F_grid;

namespace gridcompanion {

QString Tr(const char* english, const char* russian);
// A number as the boxes show it, without leading blank.
QString Shown(float value);
// The number a box holds after the signed check (comma to dot, limits, "0" for no number).
float SignedValue(QLineEdit* box);
QLineEdit* Box(QWidget* parent, const char* name, const QString& text = {});
QPushButton* Button(QWidget* parent, const char* name, const QString& caption);
// The cell texts of a table addressed like a flex grid: row 0 is the caption row.
void SetTextMatrix(QTableWidget* table, int row, int column, const QString& text);
QString TextMatrix(const QTableWidget* table, int row, int column);

} // namespace gridcompanion

// The base of the companion windows: a tool window owned by the grid window, made so by
// SetAlwaysOnTop each time the grid window shows it (ShowCompanion), never a window of its own
// that stays above every other.
class GridCompanion : public QDialog
{
    Q_OBJECT

public:
    F_grid* Grid() const { return m_grid; }

protected:
    GridCompanion(F_grid* grid, const char* name);
    // A caption of the window in both languages: shown now in the session's language, and again
    // each time the window becomes active, so that a language chosen while it is open reaches it
    // at the next click into it.
    void Say(std::function<void(const QString&)> show, const char* english, const char* russian);
    // The same for the window's own caption, a control's text and a table's column header.
    void SayTitle(const char* english, const char* russian);
    template <typename Control>
    Control* Said(Control* control, const char* english, const char* russian)
    {
        Say([control](const QString& text) { control->setText(text); }, english, russian);
        return control;
    }
    void SayHeader(QTableWidget* table, int column, const char* english, const char* russian);
    bool event(QEvent* event) override;
    F_grid* m_grid;

private:
    struct Caption
    {
        std::function<void(const QString&)> Show;
        const char* English;
        const char* Russian;
    };
    std::vector<Caption> m_captions;
};

} // namespace quelmora
