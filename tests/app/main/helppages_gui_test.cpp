// The shipped help books: every topic number the program can pass to the help opener has a page
// with text in every book, in the source tree and in the build's installation; the help window
// shows a shipped page, follows one of its links, loads its scheme picture and goes back.
//
// The topic numbers come from the program itself: the topic functions are called over their
// whole domains, the tool windows are asked with F1 on every tab, and the numbers written as
// constants beside the help calls are read from the sources, so a new help call without its page
// fails here.

#include "app/arealmodel/planeedit.h"
#include "app/editor/editorcells.h"
#include "app/editor/editorgrid.h"
#include "app/main/commandrules.h"
#include "app/main/schememodel.h"
#include "app/platform/appstate.h"
#include "app/platform/helpwindow.h"
#include "app/platform/recorders.h"
#include "app/plot/plotmodes.h"
#include "app/tools/f_dim.h"
#include "app/tools/f_func.h"
#include "app/tools/f_param.h"
#include "app/tools/toolwindows.h"
#include "tests/app/support/guitest.h"
#include "tests/support/wholefile.h"

#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace quelmora;
using quelmora::testing::GuiTest;
using quelmora::testing::ReadWholeFile;

namespace {

const std::string SourceResources = QUELMORA_SOURCE_DIR "/resources/";
const std::string BuildResources = QUELMORA_BUILD_BIN "/";
const char* const Books[] = { "quelmora_e", "quelmora", "tolvara_e", "tolvara" };

// Where each topic number was found, for the failure message.
using TopicSources = std::map<int, std::string>;

void Add(TopicSources& topics, int topic, const std::string& where)
{
    if (topic != 0)
        topics.emplace(topic, where);
}

// The numbers of the topic functions, over every argument they distinguish.
void AddTopicFunctions(TopicSources& topics)
{
    for (int group = 0; group < static_cast<int>(scheme::Groups().size()); ++group)
        for (int kind = 0; kind < scheme::KindCountOfGroup(group); ++kind)
            Add(topics, scheme::HelpTopic(group, kind), "scheme dialog");
    using commands::ActiveWindow;
    std::set<std::string> keys { "" };
    for (const scheme::SchemeRow& row : scheme::SchemeTable())
        keys.insert(row.Key);
    for (const ActiveWindow active : { ActiveWindow::Other, ActiveWindow::RadialGrid,
             ActiveWindow::ArealModelWithFrame, ActiveWindow::ArealModelWithoutFrame })
        for (const std::string& key : keys)
            for (int variant = 0; variant <= 10; ++variant)
                Add(topics, commands::HelpContentsTopic(active, key, variant),
                    "Help > Contents with " + key);
    for (int tab = 0; tab < 3; ++tab)
        for (int table = 0; table < editor::DataTableCount; ++table)
            Add(topics, editor::EditorHelpTopic(tab, table), "editor");
    for (const bool value : { false, true })
        for (const bool frame : { false, true }) {
            amodel::PlaneState state;
            state.ValueMode = value;
            state.FrameVisible = frame;
            Add(topics, amodel::PlaneHelpTopic(state), "areal model plane");
        }
    for (int bits = 0; bits < 64; ++bits) {
        plot::Overlays o;
        o.LineV = bits & 1;
        o.LineH = bits & 2;
        o.LineL = bits & 4;
        o.LineOnly = bits & 8;
        o.LineSV = bits & 16;
        o.LineSH = bits & 32;
        for (const PlotKind kind : { PlotKind::S_LgT, PlotKind::LgS_LgT, PlotKind::Q_T })
            Add(topics, plot::HelpTopic(o, kind), "plot window");
    }
}

// The numbers written as constants beside the help calls of the sources: in a ShowHelpTopic
// statement, in a "HelpTopic = n" constant and in a table of topics.
void AddSourceConstants(TopicSources& topics)
{
    const std::regex call(R"(ShowHelpTopic\(([^;]*);)");
    const std::regex constant(R"(HelpTopic\s*=\s*(\d+))");
    const std::regex table(R"([Tt]opics\[\]\s*=\s*\{([^}]*)\})");
    const std::regex number(R"(\b(\d{4,5})\b)");
    for (const auto& entry :
        std::filesystem::recursive_directory_iterator(QUELMORA_SOURCE_DIR "/app")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        const std::string text = ReadWholeFile(entry.path());
        if (text.find("HelpTopic") == std::string::npos && text.find("Topics") == std::string::npos)
            continue;
        const std::string where = entry.path().filename().string();
        for (const std::regex* pattern : { &call, &table }) {
            for (std::sregex_iterator m(text.begin(), text.end(), *pattern), end; m != end; ++m) {
                const std::string part = (*m)[1];
                for (std::sregex_iterator n(part.begin(), part.end(), number); n != end; ++n)
                    Add(topics, std::stoi((*n)[1]), where);
            }
        }
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            Add(topics, std::stoi((*m)[1]), where);
    }
}

// The text a page gives beyond its title and its links to the contents: the part between the
// title and the closing rule, markup removed and blanks folded.
std::string BodyText(const std::string& page)
{
    const size_t from = page.find("</h2>");
    if (from == std::string::npos)
        return {};
    const size_t to = page.rfind("<hr>");
    const std::string body = page.substr(from + 5, to > from ? to - from - 5 : std::string::npos);
    const std::string text = std::regex_replace(body, std::regex("<[^>]*>"), " ");
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

class HelpPages : public GuiTest
{
protected:
    void SetUp() override
    {
        platform::AppSession() = Session {};
        platform::AppSession().Folders.ResourceFolder = SourceResources;
        window.setCentralWidget(mdi);
        window.show();
        platform::SetMainWindow(&window);
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<platform::HelpWindow*>(w))
                delete w;
        platform::SetMainWindow(nullptr);
        GuiTest::TearDown();
    }

    // F1 on every tab of the tool windows: the topics they open.
    void AddToolTabs(TopicSources& topics)
    {
        tools::ToolWindows windows(mdi);
        const std::pair<QWidget*, const char*> forms[]
            = { { windows.ShowUnits(), "F_dim" }, { windows.ShowUnits2(), "F_dim2" },
                  { windows.ShowFunctions(), "F_func" }, { windows.ShowParameters(), "F_param" } };
        for (const auto& [form, name] : forms) {
            auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("SSTab"));
            ASSERT_TRUE(tabs) << name;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                const size_t before = services.Help->Topics.size();
                QTest::keyClick(tabs->tabBar(), Qt::Key_F1);
                ASSERT_EQ(services.Help->Topics.size(), before + 1) << name << " tab " << i;
                Add(topics, services.Help->Topics.back().Number, name);
            }
        }
    }

    QMainWindow window;
    QMdiArea* mdi = new QMdiArea;
    platform::RecordingServices services;
};

TEST_F(HelpPages, EveryTopicTheProgramOpensHasAPageInEveryBook)
{
    TopicSources topics;
    AddTopicFunctions(topics);
    AddSourceConstants(topics);
    AddToolTabs(topics);
    // Reaching the numbers at all: the contents, "About", a dialog, a tool tab, a scheme.
    for (const int known : { 1000, 1010, 2620, 6380, 21100, 60030 })
        EXPECT_TRUE(topics.count(known)) << known;
    EXPECT_GE(topics.size(), 116u) << "the topic numbers were not all found";

    for (const auto& [topic, where] : topics)
        for (const char* book : Books) {
            const std::string name
                = std::string("help/") + book + "/" + std::to_string(topic) + ".html";
            const std::string page = ReadWholeFile(SourceResources + name);
            EXPECT_GT(BodyText(page).size(), 60u)
                << name << " (topic of " << where << ") is missing or nearly empty";
            EXPECT_TRUE(std::filesystem::exists(BuildResources + name))
                << name << " is not copied into the build";
        }
}

TEST_F(HelpPages, RussianPagesAreRussianAndLinkAsTheEnglishOnes)
{
    const std::regex link(R"re(<(?:a href|img src)="([^"]+)")re");
    // The English book shows the English-labelled drawing of a scheme where one is shipped
    // ("fracture-en-at" beside "fracture-at"); otherwise the twins point at the same files.
    const std::regex english("-en-at");
    const auto targets = [&](const std::string& page) {
        std::vector<std::string> list;
        for (std::sregex_iterator m(page.begin(), page.end(), link), end; m != end; ++m)
            list.push_back(std::regex_replace(std::string((*m)[1]), english, "-at"));
        return list;
    };
    for (const auto& entry :
        std::filesystem::directory_iterator(SourceResources + "help/quelmora_e")) {
        const std::string file = entry.path().filename().string();
        const std::string english = ReadWholeFile(entry.path());
        const std::string russian = ReadWholeFile(SourceResources + "help/quelmora/" + file);
        EXPECT_EQ(targets(english), targets(russian)) << file;
        // Cyrillic letters in UTF-8 start with the bytes D0 or D1.
        EXPECT_NE(russian.find('\xD0'), std::string::npos) << file << " has no Russian text";
    }
}

TEST_F(HelpPages, RussianPagesHoldNoEnglishSentence)
{
    // Cyrillic letters in UTF-8 start with the bytes D0 or D1. Two words of three letters or
    // more in a row, in a sentence without a Russian word, are English; formulas, numbers,
    // names and captions quoted alone are not.
    const std::regex englishWords(R"([A-Za-z]{3,}[ ,-]+[A-Za-z]{3,})");
    const std::regex block(R"(</?(?:p|li|h3|ul|br)[^>]*>)");
    for (const char* book : { "quelmora", "tolvara" })
        for (const auto& entry :
            std::filesystem::directory_iterator(SourceResources + "help/" + book)) {
            const std::string page = ReadWholeFile(entry.path());
            const size_t from = page.find("</h2>");
            const size_t to = page.rfind("<hr>");
            const std::string body
                = page.substr(from + 5, to > from ? to - from - 5 : std::string::npos);
            for (std::sregex_token_iterator b(body.begin(), body.end(), block, -1), end; b != end;
                 ++b) {
                const std::string text = BodyText("</h2>" + b->str());
                // Sentences end at ".", "!", "?" or ";" before a blank.
                size_t start = 0;
                for (size_t i = 0; i <= text.size(); ++i) {
                    if (i < text.size()
                        && !(std::strchr(".!?;", text[i]) && i + 1 < text.size()
                            && text[i + 1] == ' '))
                        continue;
                    const std::string sentence = text.substr(start, i + 1 - start);
                    start = i + 1;
                    if (sentence.find_first_of("\xD0\xD1") == std::string::npos) {
                        EXPECT_FALSE(std::regex_search(sentence, englishWords))
                            << book << "/" << entry.path().filename().string() << ": " << sentence;
                    }
                }
            }
        }
}

TEST_F(HelpPages, ContentsAndEditorPagesSayWhatTheProgramDoes)
{
    struct Case
    {
        const char* Page;
        const char* Says;
        const char* DoesNotSay;
    };
    const Case cases[] = {
        // F1 opens pages on the plot, the areal model's plane and the tools' tab strips only;
        // the dialogs open theirs with "Help...".
        { "quelmora_e/1000.html", "A dialog with a \"Help...\" button", "in any window" },
        { "quelmora/1000.html", "Диалог с кнопкой «Справка...»", "в любом окне" },
        // Save keeps the editor's own copy; only OK and Create write the test's tables.
        { "quelmora_e/2100.html", "leaves the test's header and tables as they were",
            "\"Save\" writes the header and the tables into the test folder" },
        { "quelmora/2100.html", "а заголовок и таблицы опыта оставляет как были",
            "«Сохранить» записывает заголовок и таблицы в папку опыта" },
    };
    for (const Case& c : cases) {
        const std::string text = BodyText(ReadWholeFile(SourceResources + "help/" + c.Page));
        EXPECT_NE(text.find(c.Says), std::string::npos) << c.Page;
        EXPECT_EQ(text.find(c.DoesNotSay), std::string::npos) << c.Page;
    }
}

TEST_F(HelpPages, WindowFollowsALinkLoadsThePictureAndGoesBack)
{
    platform::HelpWindow* help
        = platform::HelpWindow::Open(nullptr, SourceResources, "quelmora_e", 1000);
    QTextBrowser* browser = help->Browser();
    EXPECT_TRUE(browser->toPlainText().startsWith(QStringLiteral("Quelmora help")));
    EXPECT_FALSE(help->BackButton()->isEnabled());

    // The first link of the contents, reached with Tab and followed with Enter as by a reader.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    const QString target = browser->textCursor().charFormat().anchorHref();
    ASSERT_FALSE(target.isEmpty()) << "Tab selects no link";
    QTest::keyClick(browser, Qt::Key_Return);
    EXPECT_TRUE(browser->source().toString().endsWith(target))
        << browser->source().toString().toStdString();
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("About the program")));
    EXPECT_TRUE(help->BackButton()->isEnabled());

    QTest::mouseClick(help->BackButton(), Qt::LeftButton);
    EXPECT_TRUE(browser->source().toString().endsWith(QStringLiteral("/1000.html")));
    EXPECT_TRUE(help->ForwardButton()->isEnabled());
    QTest::mouseClick(help->ForwardButton(), Qt::LeftButton);
    EXPECT_TRUE(browser->source().toString().endsWith(target));

    // A scheme page: its picture comes from the shipped picture folder beside the books.
    platform::HelpWindow::Open(nullptr, SourceResources, "quelmora_e", 21100);
    const QVariant picture = browser->loadResource(
        QTextDocument::ImageResource, browser->source().resolved(QUrl("../../PICTURE/theis-at")));
    EXPECT_FALSE(QImage::fromData(picture.toByteArray()).isNull());
    QTest::mouseClick(help->ContentsButton(), Qt::LeftButton);
    EXPECT_TRUE(browser->source().toString().endsWith(QStringLiteral("/index.html")));
}

} // namespace
