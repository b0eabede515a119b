#pragma once

#include "app/quick/quickwindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>

class QGridLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextBrowser;

namespace quelmora::tools {

// A tool window: a child window of the main window's document area, shown without disabling
// the main window; its captions follow the interface language on every activation.
class ToolForm : public quick::QuickForm
{
    Q_OBJECT

public:
    explicit ToolForm(QWidget* parent = nullptr);

protected:
    // The tab strip "SSTab" of the window; F1 pressed on the strip itself (not inside a tab)
    // opens the topic of the shown tab.
    QTabWidget* NewTabs(std::function<int(int)> topicOfTab);
    // A text box, and a result box written by the window only (light yellow).
    QLineEdit* Box(QWidget* parent, const QString& name, const QString& text = {});
    QLineEdit* ResultBox(QWidget* parent, const QString& name);
    QLabel* Label(QWidget* parent, const QString& name, const QString& text = {});
    // A read-only box that shows a formula document of the program; empty when the document
    // is missing. A document gives its words in both languages, each in a span marked with its
    // language (<span lang="en">, <span lang="ru">); the box shows those of the interface
    // language.
    QTextBrowser* FormulaBox(QWidget* parent, const QString& name);
    static void ShowFormula(QTextBrowser* box, const std::string& documentName);
    // Shows every formula box's document again, in the interface language.
    void ShowFormulasAgain();

    // Writes a text into a named box; the box's change handler runs as for any other write.
    void SetText(const QString& box, const std::string& text);
    QLineEdit* FindBox(const QString& name) const;
    // The number at the start of a box's text; 0 when it starts with none.
    double Value(const QString& box) const;
};

// Name of a member of a control array: "T_k(3)".
QString Indexed(const char* name, int index);

} // namespace quelmora::tools
