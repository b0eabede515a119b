/*
 * Gives tool windows their common parts: named boxes, labels and tabs, and formula documents shown
 * as HTML. The object names set at creation are the keys by which FindBox, SetText and Value find
 * a box later, so both sides must spell them alike. ShowFormula notes the document's name on the
 * box itself, and ShowFormulasAgain uses that note to reload the formulas, for instance in another
 * interface language.
 */
#include "toolform.h"

#include "app/dialogs/dialoghelpers.h"
#include "app/dialogs/textboxes.h"
#include "app/platform/appstate.h"
#include "app/platform/colors.h"
#include "core/platform/files.h"
#include "core/text/encoding.h"
#include "core/text/fileerror.h"
#include "core/text/freeformat.h"
#include "core/text/numbertext.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>

namespace quelmora::tools {

namespace {

// F1 on a tab strip: the topic of its current tab.
class TabHelp final : public QObject
{
public:
    // The tab widget is the parent and deletes this object with itself, so no one else has to hold
    // or free it.
    TabHelp(QTabWidget* tabs, QWidget* form, std::function<int(int)> topic)
        : QObject(tabs)
        , m_tabs(tabs)
        , m_form(form)
        , m_topic(std::move(topic))
    {
        // The filter sits on the tab bar alone, so F1 pressed in a box on a page does not come
        // through here.
        tabs->tabBar()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            // The topic is looked up at the key press, so it belongs to the tab that is current
            // then.
            ShowHelpTopic(m_form, m_topic(m_tabs->currentIndex()));
            // Returning true ends the handling of this key press, so the tab bar does not get it
            // as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabWidget* m_tabs;
    QWidget* m_form;
    std::function<int(int)> m_topic;
};

} // namespace

QString Indexed(const char* name, int index)
{
    // Indexed("T_ierfc", 2) gives "T_ierfc(2)", the form of name that ErfTexts uses for its boxes.
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(name)).arg(index);
}

ToolForm::ToolForm(QWidget* parent)
    : QuickForm(parent)
{ }

QTabWidget* ToolForm::NewTabs(std::function<int(int)> topicOfTab)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab"));
    new TabHelp(tabs, this, std::move(topicOfTab));
    return tabs;
}

QLineEdit* ToolForm::Box(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* ToolForm::ResultBox(QWidget* parent, const QString& name)
{
    // Made by Box, so SetText and Value find it by name like an input box.
    QLineEdit* box = Box(parent, name);
    quick::MarkComputed(box);
    return box;
}

QLabel* ToolForm::Label(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QTextBrowser* ToolForm::FormulaBox(QWidget* parent, const QString& name)
{
    auto* box = new QTextBrowser(parent);
    box->setObjectName(name);
    // A click on a link must not replace the formula with another document.
    box->setOpenLinks(false);
    box->setMinimumHeight(70);
    return box;
}

void ToolForm::ShowFormula(QTextBrowser* box, const std::string& documentName)
{
    // The documents are HTML files of the program's "PARAM" folder, named as the formulas.
    const std::string folder = platform::AppSession().Folders.ResourceFolder + "PARAM/";
    const std::string path = platform::ResolveFile(folder, documentName + ".html");
    // Set before the file is read, so a box whose document failed to load is tried again by
    // ShowFormulasAgain.
    box->setProperty("formulaDocument", QString::fromStdString(documentName));
    try {
        // The words of the other language go; those of the interface language stay.
        static const QRegularExpression english(QStringLiteral(R"(<span lang="en">.*?</span>)"),
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression russian(QStringLiteral(R"(<span lang="ru">.*?</span>)"),
            QRegularExpression::DotMatchesEverythingOption);
        QString html = QString::fromStdString(text::ReadTextFile(path));
        html.remove(platform::AppSession().IsEnglish ? russian : english);
        box->setHtml(html);
    } catch (const text::FileError&) {
        // An unreadable document leaves the box empty, not with the formula shown before.
        box->clear();
    }
}

void ToolForm::ShowFormulasAgain()
{
    // The search covers all levels below the form, so boxes on tab pages are included.
    for (QTextBrowser* box : findChildren<QTextBrowser*>()) {
        const QString document = box->property("formulaDocument").toString();
        // A browser that never went through ShowFormula has no such property, reads as an empty
        // name and is left alone.
        if (!document.isEmpty())
            ShowFormula(box, document.toStdString());
    }
}

void ToolForm::SetText(const QString& box, const std::string& text)
{
    // A name without a box is passed over silently.
    if (QLineEdit* b = FindBox(box))
        b->setText(QString::fromStdString(text));
}

// Only line edits are searched, at any depth, and one match is returned, so a box name must be
// unique within the form.
QLineEdit* ToolForm::FindBox(const QString& name) const { return findChild<QLineEdit*>(name); }

double ToolForm::Value(const QString& box) const
{
    const QLineEdit* b = FindBox(box);
    // A missing box reads as 0, the same as a typed zero, so a misspelt name shows up only in the
    // results.
    return b ? text::TypedNumber(b->text().toStdString()) : 0.0;
}

} // namespace quelmora::tools
