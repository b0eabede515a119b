/*
 * Exercises the platform layer: file filters, message boxes, the font dialog, help windows, the
 * picture box and the handling of exceptions that escape a handler. Dialogs are tested in two
 * ways: RecordingServices takes the place of the desktop's services and answers from a script, or
 * the real dialog is opened and a timer presses its keys from inside the modal loop. The picture
 * box is checked by reading single pixels whose positions follow from the scale set just before.
 * The language and other session values are shared through AppSession, so the fixture resets them
 * before each of its tests.
 */
#include "app/platform/appstate.h"
#include "app/platform/filefilter.h"
#include "app/platform/guardedapplication.h"
#include "app/platform/helpwindow.h"
#include "app/platform/picturebox.h"
#include "app/platform/recorders.h"
#include "core/text/fileerror.h"
#include "tests/app/support/guitest.h"
#include "tests/support/tempfolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>

using namespace quelmora::platform;
using quelmora::testing::GuiTest;

TEST(FileFilters, PartsFiltersBecomeNameFilters)
{
    struct Case
    {
        const char* filter;
        std::vector<std::string> names;
    };
    // A filter is a chain of description and pattern pairs split by a bar. The patterns end up in
    // the description's parentheses, separated by spaces as Qt expects; a description without
    // parentheses gets them appended, so "*.dat|*.dat" becomes "*.dat (*.dat)". The pattern *.*
    // turns into *, since Qt would otherwise match only names with a dot.
    const Case cases[] = {
        { "Plot (*.oat)|*.oat|Editor (*.eat)|*.eat", { "Plot (*.oat)", "Editor (*.eat)" } },
        { "*.dat|*.dat", { "*.dat (*.dat)" } },
        { "ASCII файлы (*.dat, *.txt)|*.dat; *.txt", { "ASCII файлы (*.dat *.txt)" } },
        { "All files (*.*)|*.*", { "All files (*)" } },
        { "dqstep.at|dqstep.at", { "dqstep.at (dqstep.at)" } },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFilters(c.filter), c.names) << c.filter;
    // Several patterns of one pair stay in one entry, split at the semicolons and without the
    // spaces that follow them.
    const auto entries = ParseFileFilter("*.bmp; *.gif; *.jpg|*.bmp; *.gif; *.jpg");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string> { "*.bmp", "*.gif", "*.jpg" }));
}

// The session is shared by the whole process, so a language set in one test would reach the next
// without this reset.
class Platform : public GuiTest
{
protected:
    void SetUp() override { AppSession() = quelmora::Session {}; }
};

TEST_F(Platform, RecordedMessageCarriesBothLanguages)
{
    RecordingServices services;
    AppSession().IsEnglish = false;
    // The scripted answer is No because an unscripted recorder answers the first button, Yes;
    // getting No back proves that the script was read.
    services.Messages->Answers = { MessageResult::No };
    const auto answer = ShowMessage({ "File not found", "Файл не найден" },
        { "Warning", "Предупреждение" }, MessageIcon::Warning, MessageButtons::YesNo);
    EXPECT_EQ(answer, MessageResult::No);
    ASSERT_EQ(services.Messages->Messages.size(), 1u);
    const auto& m = services.Messages->Messages[0];
    EXPECT_EQ(m.Text, (Bilingual { "File not found", "Файл не найден" }));
    EXPECT_EQ(m.Title.English, "Warning");
    // Both languages are recorded whatever the interface language is, while Shown picks the one
    // for the session, Russian here.
    EXPECT_EQ(m.Shown(), "Файл не найден");
    EXPECT_EQ(m.Icon, MessageIcon::Warning);

    // The core's messages arrive through the same service.
    ServiceNotifier notifier;
    // The notifier is handed a single text rather than a pair, and that text must also be found on
    // the Russian side of the recorded message.
    notifier.Show("Error", "Bad line", quelmora::MessageIcon::Error);
    EXPECT_EQ(services.Messages->Messages.back().Icon, MessageIcon::Error);
    EXPECT_EQ(services.Messages->Messages.back().Text.Russian, "Bad line");
}

TEST_F(Platform, EnterPressesTheDefaultButtonTheCallerNamed)
{
    // The real desktop service is taken directly, so the loop below opens true message boxes and
    // not recorded ones.
    const auto desktop = DesktopServices().Messages;
    struct Case
    {
        MessageButtons Buttons;
        MessageDefault Default;
        MessageResult Enter;
    };
    // The default is a position among the buttons shown, so the same Second means No in a Yes/No
    // box. A position beyond the last button must still leave Enter with something to press.
    const Case cases[] = {
        { MessageButtons::YesNo, MessageDefault::First, MessageResult::Yes },
        { MessageButtons::YesNo, MessageDefault::Second, MessageResult::No },
        { MessageButtons::YesNoCancel, MessageDefault::Third, MessageResult::Cancel },
        { MessageButtons::Ok, MessageDefault::Second, MessageResult::Ok }, // no second button
    };
    for (const Case& c : cases) {
        // Enter on the box as soon as it shows.
        QTimer timer;
        // Show does not return until the box is answered, so the key has to come from a timer that
        // fires inside the box's own event loop. The timer repeats, and ticks before the box is
        // visible do nothing.
        QObject::connect(&timer, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    QTest::keyClick(box, Qt::Key_Return);
        });
        timer.start(10);
        EXPECT_EQ(desktop->Show(nullptr, { "Sure?", "Уверены?" }, { "Delete", "Удаление" },
                      MessageIcon::Warning, c.Buttons, true, c.Default),
            c.Enter);
    }

    // The recorder keeps the default asked for; unscripted it still answers the first button.
    RecordingServices services;
    // No answer is scripted here, so Yes comes back even though the second button was asked for as
    // default: the default is recorded but does not steer the recorder.
    EXPECT_EQ(ShowMessage({ "Sure?", "Уверены?" }, { "Delete", "Удаление" }, MessageIcon::Warning,
                  MessageButtons::YesNo, nullptr, MessageDefault::Second),
        MessageResult::Yes);
    ShowMessage({ "Done", "Готово" }, { "", "" });
    ASSERT_EQ(services.Messages->Messages.size(), 2u);
    EXPECT_EQ(services.Messages->Messages[0].Default, MessageDefault::Second);
    EXPECT_EQ(services.Messages->Messages[1].Default, MessageDefault::First);
}

// The desktop's font dialog answers its keys wherever the user is in it: Enter takes the font
// shown (a size typed just before counts) and keeps the colour, Escape cancels, from the size
// box and from the family list alike.
TEST_F(Platform, FontDialogTakesEnterAndEscapeFromItsBoxes)
{
    const auto fonts = DesktopServices().Fonts;
    // The dialog starts at size 10 and the cases type 17, so the size that comes back tells
    // whether the typed text was taken.
    QFont start = QApplication::font();
    start.setPointSize(10);
    const FontChoice initial { start, QColor(0, 0, 255) };
    // The size box is the one box of the dialog that takes typing; the family list comes first.
    const auto sizeBox = [](QWidget* dialog) -> QWidget* {
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
            if (!line->isReadOnly() && line->isVisible())
                return line;
        return nullptr;
    };
    const auto familyList = [](QWidget* dialog) -> QWidget* {
        const auto lists = dialog->findChildren<QAbstractItemView*>();
        // The window test leaves out views that belong to a window of their own, such as the popup
        // list of a combo box.
        for (QAbstractItemView* list : lists)
            if (list->isVisible() && list->window() == dialog)
                return list;
        return nullptr;
    };
    struct Case
    {
        bool inSizeBox;
        Qt::Key key;
        int expectedSize; // 0: cancelled
    };
    // From the family list no size is typed, so Enter must give back the starting 10. Both Enter
    // keys, main and keypad, are tried in the size box.
    const Case cases[] = {
        { true, Qt::Key_Return, 17 },
        { true, Qt::Key_Enter, 17 },
        { true, Qt::Key_Escape, 0 },
        { false, Qt::Key_Return, 10 },
        { false, Qt::Key_Escape, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.inSizeBox ? "size box, key " : "family list, key ")
            + std::to_string(c.key));
        // These flags carry state between timer ticks: the first tick that finds the dialog
        // presses the key, and a later tick that still finds it open records that the key had no
        // effect.
        bool acted = false;
        bool closedByTheTest = false;
        QTimer timer;
        // ChooseFont blocks in a modal loop, so the dialog is driven from this timer. Ticks before
        // the dialog is up return at once and leave the state as it was.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible())
                return;
            if (acted) {
                // Still open long after the key: the key was lost.
                closedByTheTest = true;
                // Without this the modal loop would never end and the test run would hang instead
                // of failing.
                if (auto* d = qobject_cast<QDialog*>(dialog))
                    d->reject();
                return;
            }
            // Set before the checks below: a failed ASSERT leaves only this lambda, and the next
            // tick then closes the dialog through the branch above.
            acted = true;
            QWidget* box = c.inSizeBox ? sizeBox(dialog) : familyList(dialog);
            ASSERT_TRUE(box);
            box->setFocus(Qt::TabFocusReason);
            if (c.inSizeBox) {
                // Selecting the old text first makes the typed 17 replace the 10 instead of being
                // added to it.
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QStringLiteral("17"));
            }
            QTest::keyClick(box, c.key);
            // The first wait is short so that the key comes soon. After the key the dialog gets a
            // full second to close before the next tick counts it as stuck.
            timer.setInterval(1000);
        });
        timer.start(20);
        // An empty result stands for a cancelled dialog, which is what the expected size 0 is
        // compared with below.
        const std::optional<FontChoice> chosen = fonts->ChooseFont(nullptr, initial);
        timer.stop();
        EXPECT_FALSE(closedByTheTest) << "the dialog stayed open after the key";
        if (c.expectedSize == 0) {
            EXPECT_FALSE(chosen) << "Escape did not cancel";
            continue;
        }
        EXPECT_TRUE(chosen) << "Enter did not take the font";
        if (chosen) {
            EXPECT_EQ(chosen->Font.pointSize(), c.expectedSize);
            EXPECT_EQ(chosen->Color, initial.Color);
        }
    }
}

// An unchanged OK gives back the font the dialog was started with, even where the dialog cannot
// show it: a family alias or a family missing here, a fractional size, bold and italic. A size
// typed in the dialog replaces only the size.
TEST_F(Platform, FontDialogKeepsWhatTheUserLeftAlone)
{
    const auto fonts = DesktopServices().Fonts;
    struct Case
    {
        QString family;
        double size;
        bool bold;
        bool italic;
        const char* typedSize; // nullptr: Enter on the family list
    };
    // QFontInfo resolves the application font to the family really in use, which gives one case
    // whose family the dialog can show as it is.
    const QString real = QFontInfo(QApplication::font()).family();
    // The cases vary what the dialog may be unable to show: the family name, the fraction in 8.25
    // and the style flags. The last one also types a size, so 17 must replace 8.25 while the
    // family and bold stay.
    const Case cases[] = {
        { QStringLiteral("Sans Serif"), 12, true, false, nullptr },
        { QStringLiteral("Sans Serif"), 8.25, true, true, nullptr },
        { QStringLiteral("No Such Family Here"), 8.25, true, false, nullptr },
        { real, 10, true, false, nullptr },
        { QStringLiteral("Sans Serif"), 8.25, true, false, "17" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family.toStdString() + " " + std::to_string(c.size));
        QFont start(c.family);
        start.setPointSizeF(c.size);
        start.setBold(c.bold);
        start.setItalic(c.italic);
        bool acted = false;
        QTimer timer;
        // The same two steps as in the test above: the first tick with a visible dialog types and
        // presses Enter, and a later tick rejects a dialog that is still open so that ChooseFont
        // returns.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (acted) {
                dialog->reject();
                return;
            }
            acted = true;
            QWidget* box = nullptr;
            for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
                if (!box && !line->isReadOnly() && line->isVisible())
                    box = line;
            ASSERT_TRUE(box);
            box->setFocus(Qt::TabFocusReason);
            // Without a size to type, Enter is pressed in the same box with its text untouched,
            // which is the unchanged OK this test is about.
            if (c.typedSize) {
                QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(box, QString::fromLatin1(c.typedSize));
            }
            QTest::keyClick(box, Qt::Key_Return);
            timer.setInterval(1000);
        });
        timer.start(20);
        const auto chosen = fonts->ChooseFont(nullptr, { start, QColor(Qt::red) });
        timer.stop();
        // A dialog rejected by the second tick gives no font, and the lines below would then read
        // an empty optional.
        ASSERT_TRUE(chosen);
        // The name asked for is compared, not the family the system substitutes for it, so "No
        // Such Family Here" must come back letter for letter.
        EXPECT_EQ(chosen->Font.family().toStdString(), c.family.toStdString());
        EXPECT_DOUBLE_EQ(chosen->Font.pointSizeF(), c.typedSize ? std::atof(c.typedSize) : c.size);
        EXPECT_EQ(chosen->Font.bold(), c.bold);
        EXPECT_EQ(chosen->Font.italic(), c.italic);
    }
}

// What the user did change in the dialog wins over the font it started with.
TEST(FontDialogResult, ChangesTheUserMadeWin)
{
    // KeptFont takes the font asked for, the font the dialog showed for it and the font the dialog
    // gave back. A property that is equal in the last two was not touched, so the preset's value
    // is kept; one that differs was changed and is taken from the last.
    QFont preset(QStringLiteral("Sans Serif"));
    preset.setPointSizeF(8.25);
    preset.setBold(true);
    QFont shown(QStringLiteral("Shown Family"));
    shown.setPointSize(8);
    shown.setBold(true);
    QFont plain = shown;
    plain.setBold(false);
    QFont other = shown;
    other.setFamily(QStringLiteral("Other Family"));
    // Only bold differs between the shown and the returned font, so bold goes off. The size is 8
    // in both, which counts as untouched and brings back the preset's 8.25 rather than 8.
    const QFont kept = KeptFont(preset, shown, plain);
    EXPECT_FALSE(kept.bold());
    EXPECT_EQ(kept.family(), preset.family());
    EXPECT_DOUBLE_EQ(kept.pointSizeF(), 8.25);
    // Here the family is the one difference, so it is taken over while bold stays on.
    const QFont moved = KeptFont(preset, shown, other);
    EXPECT_EQ(moved.family(), QStringLiteral("Other Family"));
    EXPECT_TRUE(moved.bold());
}

// A RecordingServices object swaps the services for as long as it lives; its scope is the inner
// block, and leaving the block must bring back the very service object that was there before.
TEST_F(Platform, RecordersStandInOnlyWhileInPlace)
{
    const auto desktop = Services().Messages;
    {
        RecordingServices services;
        EXPECT_NE(Services().Messages, desktop);
        // One answer is scripted for two dialogs: Open uses it up, and Save, finding none left,
        // behaves as if the user had cancelled. Both requests are still recorded, in order, with
        // Save telling the kinds apart.
        services.FileDialogs->Answers = { FileDialogResult { "/t/a.eat", "a.eat", 2 } };
        FileDialogRequest request;
        request.Filter = { "Plot (*.oat)|*.oat|Editor (*.eat)|*.eat", "" };
        const auto chosen = Services().FileDialogs->Open(nullptr, request, true);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->FilterIndex, 2);
        EXPECT_FALSE(Services().FileDialogs->Save(nullptr, request, true)); // cancelled
        EXPECT_EQ(services.FileDialogs->Requests.size(), 2u);
        EXPECT_TRUE(services.FileDialogs->Requests[1].Save);
    }
    EXPECT_EQ(Services().Messages, desktop);
}

// A failure that escapes a window's handler, from a click or from a queued call, is shown in the
// interface language and the program goes on: the window stays, its other commands still work.
TEST_F(Platform, FailureEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    // The handlers below throw out of Qt's event delivery, which an ordinary QApplication does not
    // catch, so the test stops here if the running application is of another type.
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    using quelmora::text::FileError;
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        bool english;
        std::string shownStart;
    };
    // The expected start is in the language of the case. For the file error it is built by the
    // same Message call in Russian, so a change of wording there needs no change here.
    const Case cases[] = {
        { "unwritable folder",
            [] { throw FileError(FileError::Kind::Unwritable, "/ro/test/calc.tm", 0); }, false,
            FileError(FileError::Kind::Unwritable, "/ro/test/calc.tm", 0).Message(false) },
        { "memory", [] { throw std::bad_alloc(); }, true, "Not enough memory" },
        { "other", [] { throw std::logic_error("index 7"); }, false,
            "Команда не может быть выполнена. index 7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingServices services;
        // The language must be set before the click, because the message is put together when the
        // exception is caught.
        AppSession().IsEnglish = c.english;
        QWidget window;
        auto* failing = new QPushButton("fail", &window);
        auto* working = new QPushButton("work", &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(failing);
        layout->addWidget(working);
        int worked = 0;
        QObject::connect(failing, &QPushButton::clicked, c.fail);
        QObject::connect(working, &QPushButton::clicked, [&worked] { ++worked; });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(failing, Qt::LeftButton);
        // The count has to be exactly one before the first entry is read, and a failure shown
        // twice would be caught here as well.
        ASSERT_EQ(services.Messages->Messages.size(), 1u);
        const auto& shown = services.Messages->Messages[0];
        EXPECT_EQ(shown.Icon, MessageIcon::Error);
        EXPECT_EQ(shown.English, c.english);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the note that follows the failure is left open here and checked in full in the
        // next test.
        EXPECT_EQ(shown.Shown().rfind(c.shownStart, 0), 0u) << shown.Shown();

        // A queued call fails the same way.
        QTimer::singleShot(0, &window, c.fail);
        // The zero timer fires only when events are processed, so this call is what runs the
        // failing handler, this time from a timer event instead of a mouse click. The message
        // count then goes from 1 to 2.
        quelmora::testing::Settle();
        EXPECT_EQ(services.Messages->Messages.size(), 2u);

        // The second button is clicked after both failures, to show that events still reach the
        // handlers of the same window.
        QTest::mouseClick(working, Qt::LeftButton);
        EXPECT_EQ(worked, 1);
        EXPECT_TRUE(window.isVisible());
    }
}

// The failure ends its own sentence before the note that the program goes on.
TEST(EscapedFailureText, FailureAndNoteAreSeparateSentences)
{
    using quelmora::text::FileError;
    struct Case
    {
        std::exception_ptr failure;
        std::string english, russian;
    };
    // Messages such as "index 7" end without a full stop and must get one before the note. The
    // thrown number 42 is no std::exception and so has no text of its own; its message goes from
    // the general sentence straight to the note.
    const Case cases[] = {
        { std::make_exception_ptr(FileError(FileError::Kind::NotANumber, "t.at", 2, "x")),
            "t.at, line 2: a number is expected (\"x\"). The command was stopped; the program "
            "goes on.",
            "t.at, строка 2: ожидается число (\"x\"). Команда прервана; работа программы "
            "продолжается." },
        { std::make_exception_ptr(std::bad_alloc()),
            "Not enough memory to complete the command. The command was stopped; the program goes "
            "on.",
            "Недостаточно памяти для выполнения команды. Команда прервана; работа программы "
            "продолжается." },
        { std::make_exception_ptr(std::logic_error("index 7")),
            "The command could not be completed. index 7. The command was stopped; the program "
            "goes on.",
            "Команда не может быть выполнена. index 7. Команда прервана; работа программы "
            "продолжается." },
        { std::make_exception_ptr(42),
            "The command could not be completed. The command was stopped; the program goes on.",
            "Команда не может быть выполнена. Команда прервана; работа программы продолжается." },
    };
    for (const auto& c : cases) {
        const Bilingual text = EscapedFailureText(c.failure);
        EXPECT_EQ(text.English, c.english);
        EXPECT_EQ(text.Russian, c.russian);
    }
}

TEST_F(Platform, PictureBoxDrawsInTheUserScale)
{
    PictureBox box;
    box.resize(200, 100);
    box.SetBackColor(Qt::white);
    // 10 pixels per unit both ways, y upward from the bottom edge.
    box.SetScaleCorners(0, 10, 20, 0);
    // The corners are given as left, top, right, bottom in user units. For (1, 2) that makes x = 1
    // * 10 = 10 and y = (10 - 2) * 10 = 80.
    EXPECT_EQ(box.ToPixel(1, 2), QPointF(10, 80));
    box.SetForeColor(Qt::red);
    // In pixels the line runs from x 10 to 50 on row 80. The checks read x 30 on it, x 70 past its
    // end, and row 20, where it would lie if y ran downward.
    box.Line(1, 2, 5, 2);
    // The centre falls on pixel (150, 50) and the radius is 20 pixels, so the outline passes
    // through (170, 50) and (150, 30).
    box.Circle(15, 5, 2, Qt::blue);

    // This reference is read again after FilledBox further down, so it has to show later drawing
    // as well and not be a snapshot of this moment.
    const QImage& image = box.Image();
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(QColor(image.pixel(30, 80)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(30, 20)), QColor(Qt::white)); // y is upward
    EXPECT_EQ(QColor(image.pixel(70, 80)), QColor(Qt::white)); // beyond the end
    EXPECT_EQ(QColor(image.pixel(170, 50)), QColor(Qt::blue)); // radius 2 units = 20 pixels
    EXPECT_EQ(QColor(image.pixel(150, 30)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(150, 50)), QColor(Qt::white)); // not filled
    // Drawing a circle leaves the current position at its centre, x = 15 in user units.
    EXPECT_EQ(box.CurrentX(), 15.0);
    // Point reads a colour back by user coordinates: (3, 2) is pixel (30, 80) on the red line.
    EXPECT_EQ(box.Point(3, 2), QColor(Qt::red));

    // A wide dashed line, a filled box and a point in pixels, y downward.
    box.ResetScale();
    // With width 5 the point set at (100, 90) is a blot around that pixel, which is why its
    // neighbour at 101 must be black.
    box.SetDrawWidth(5);
    box.FilledBox(0, 0, 9, 9, Qt::green);
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(Qt::green));
    box.PSet(100, 90, Qt::black);
    EXPECT_EQ(QColor(box.Image().pixel(101, 90)), QColor(Qt::black));

    // Clearing paints the back colour over everything drawn, so the pixel that was on the red line
    // is white again.
    box.Cls();
    EXPECT_EQ(QColor(box.Image().pixel(30, 80)), QColor(Qt::white));
}

// A grid whose blocks are smaller than a pixel: each pixel takes the block under its centre, and
// an outline asked for draws no line, which would cover every block; blocks of several pixels are
// drawn box by box with their edges between them.
TEST_F(Platform, PictureBoxGridOfBlocksSmallerThanAPixel)
{
    PictureBox box;
    box.resize(200, 100);
    box.SetBackColor(Qt::white);
    box.SetScaleCorners(0, 1000, 2000, 0); // 10 units a pixel
    // 1000 x 250 blocks of 2 units from (0, 500): the left half red, the right half blue.
    const int nx = 1000, ny = 250;
    // Colours are stored row by row, nx to a row. At 0.2 pixel a block, 25 blocks share each
    // pixel, and the grid covers 200 pixels across and the upper 50 rows.
    std::vector<QRgb> colours(static_cast<size_t>(nx) * ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            colours[static_cast<size_t>(j) * nx + i]
                = i < nx / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
    box.FilledGrid(0, 500, 2, 2, nx, ny, colours);
    const QImage& image = box.Image();
    // The centre of pixel 40 is at x = 405, in block 202 and so in the red half; pixel 160 has its
    // centre at 1605, in block 802, which is blue. Row 80 lies at about y = 195, under the grid's
    // lower edge at 500.
    EXPECT_EQ(QColor(image.pixel(40, 40)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(160, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(100, 80)), QColor(Qt::white)); // below the grid
    // The same grid with an outline colour must look the same: edges 0.2 pixel apart would turn
    // the whole area black.
    box.FilledGrid(0, 500, 2, 2, nx, ny, colours, Qt::black);
    EXPECT_EQ(QColor(box.Image().pixel(40, 40)), QColor(Qt::red));
    EXPECT_EQ(QColor(box.Image().pixel(160, 10)), QColor(Qt::blue));
    EXPECT_EQ(QColor(box.Image().pixel(100, 80)), QColor(Qt::white));

    // 4 x 2 blocks of 50 pixels: filled inside, black between them.
    box.Cls();
    // 500 units are 50 pixels, so 4 x 2 blocks fill the 200 x 100 picture. Pixel (25, 25) is the
    // middle of a block, and x = 50 is the edge between the first two columns.
    const std::vector<QRgb> big(8, qRgb(0, 160, 0));
    box.FilledGrid(0, 0, 500, 500, 4, 2, big, Qt::black);
    EXPECT_EQ(QColor(box.Image().pixel(25, 25)), QColor(0, 160, 0));
    EXPECT_EQ(QColor(box.Image().pixel(50, 25)), QColor(Qt::black));
}

// Grid lines are drawn only along an axis whose blocks are at least four pixels across, so that
// every block keeps its colour between them; the grid starts at the picture's bottom left.
TEST_F(Platform, PictureBoxGridLinesOnlyWhereBlocksShowTheirColour)
{
    struct Case
    {
        const char* name;
        double dx, dy; // units, ten to a pixel
        int nx, ny;
        std::vector<QPoint> black, green;
    };
    // Ten units make a pixel, so 40 x 40 units is a block of 4 x 4 pixels with edges at x = 4 and,
    // counted up from row 100, at row 96. Where one direction has no lines, neighbouring pixels
    // are listed: rows 61 to 63 of a column of 2-pixel blocks would hit a line if there were one.
    const std::vector<Case> cases {
        { "3 x 3 pixels: no lines", 30, 30, 10, 10, {}, { { 3, 98 }, { 6, 96 }, { 0, 99 } } },
        { "4 x 4 pixels: lines", 40, 40, 10, 5, { { 4, 98 }, { 2, 96 } }, { { 2, 98 } } },
        { "10 x 2 pixels: columns only", 100, 20, 10, 20, { { 10, 80 }, { 10, 61 } },
            { { 5, 61 }, { 5, 62 }, { 5, 63 }, { 5, 80 }, { 5, 81 } } },
        { "2 x 10 pixels: rows only", 20, 100, 20, 5, { { 5, 90 }, { 1, 70 } },
            { { 1, 95 }, { 2, 95 }, { 3, 95 }, { 4, 95 }, { 5, 95 } } },
    };
    PictureBox box;
    box.resize(200, 100);
    box.SetBackColor(Qt::white);
    box.SetScaleCorners(0, 1000, 2000, 0);
    for (const Case& c : cases) {
        // The grids differ in size, so lines left by an earlier case could lie outside the next
        // one and spoil the count of black pixels.
        box.Cls();
        const std::vector<QRgb> colours(static_cast<size_t>(c.nx) * c.ny, qRgb(0, 160, 0));
        box.FilledGrid(0, 0, c.dx, c.dy, c.nx, c.ny, colours, Qt::black);
        const QImage& image = box.Image();
        for (const QPoint& p : c.black)
            EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::black))
                << c.name << " " << p.x() << "," << p.y();
        for (const QPoint& p : c.green)
            EXPECT_EQ(QColor(image.pixel(p)), QColor(0, 160, 0))
                << c.name << " " << p.x() << "," << p.y();
        // Without expected lines a few green samples prove little, so the whole picture is
        // searched for a single black pixel.
        if (c.black.empty()) {
            int lines = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    lines += QColor(image.pixel(x, y)) == QColor(Qt::black);
            EXPECT_EQ(lines, 0) << c.name;
        }
    }
}

TEST_F(Platform, LineControlsLieOverTheDrawing)
{
    PictureBox box;
    box.resize(100, 100);
    box.SetScaleCorners(0, 1, 1, 0);
    // Asking for a name is enough to make the control, as nothing else creates it here. The
    // reference is used again further down to hide the line.
    LineControl& hair = box.LineNamed(QStringLiteral("Line_h"));
    hair.SetBorderColor(Qt::red);
    hair.SetEnds(0, 0.5, 1, 0.5);
    ShapeControl& lens = box.ShapeNamed(QStringLiteral("Shp_lens"));
    // The bounds are left, top, width and height. With y upward the height is negative to go down
    // from the top, so the shape covers pixels 10 to 30 both ways and (10, 20) is the middle of
    // its left edge.
    lens.SetBounds(0.1, 0.9, 0.2, -0.2);
    lens.SetBorderColor(Qt::blue);

    EXPECT_EQ(QColor(box.Image().pixel(50, 50)), QColor(Qt::white)); // not drawn into the picture
    // Controls are not part of the picture; they are laid over it only in this composed image,
    // which is why the same pixel is white in the one and red in the other.
    const QImage composed = box.ComposedImage();
    EXPECT_EQ(QColor(composed.pixel(50, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(composed.pixel(10, 20)), QColor(Qt::blue));
    // Hiding takes the line out of the composed image but leaves the control in place under its
    // name; RemoveControl is what makes the name unknown.
    hair.SetVisible(false);
    EXPECT_EQ(QColor(box.ComposedImage().pixel(50, 50)), QColor(Qt::white));
    EXPECT_TRUE(box.HasControl(QStringLiteral("Line_h")));
    box.RemoveControl(QStringLiteral("Line_h"));
    EXPECT_FALSE(box.HasControl(QStringLiteral("Line_h")));
}

TEST_F(Platform, ChainedLineControlsPaintAsOnePathAndBreakAtAnotherPen)
{
    PictureBox box;
    box.resize(100, 100);
    box.SetScaleCorners(0, 1, 1, 0);
    struct Segment
    {
        double x1, y1, x2, y2;
        QColor color;
        bool visible;
    };
    // In pixels the chain goes right along row 50, up column 50 and right along row 10; the hidden
    // piece would come down column 90. The last segment starts away from the others and must not
    // be joined to them.
    const Segment chain[] = {
        { 0.1, 0.5, 0.5, 0.5, Qt::red, true },
        { 0.5, 0.5, 0.5, 0.9, Qt::red, true }, // continues the first
        { 0.5, 0.9, 0.9, 0.9, Qt::blue, true }, // continues, in another pen
        { 0.9, 0.9, 0.9, 0.1, Qt::blue, false }, // hidden
        { 0.1, 0.1, 0.3, 0.1, Qt::blue, true }, // apart
    };
    for (int i = 0; i < 5; ++i) {
        // The names count from 1, so the five controls are Line_et(1) to Line_et(5), in the order
        // of the chain.
        LineControl& l = box.LineNamed(QStringLiteral("Line_et(%1)").arg(i + 1));
        const Segment& s = chain[i];
        l.SetEnds(s.x1, s.y1, s.x2, s.y2);
        l.SetBorderColor(s.color);
        // Three pixels of width keep the sampled pixels covered even if rounding moves a line by
        // one.
        l.SetBorderWidth(3);
        l.SetVisible(s.visible);
    }
    const QImage composed = box.ComposedImage();
    // One pixel near the middle of each segment is read. Column 90 must stay white, because a
    // hidden segment may not be bridged when its neighbours are painted.
    const std::pair<QPoint, QColor> expected[] = {
        { { 30, 50 }, Qt::red },
        { { 50, 30 }, Qt::red },
        { { 70, 10 }, Qt::blue },
        { { 90, 50 }, Qt::white },
        { { 20, 90 }, Qt::blue },
    };
    for (const auto& [at, color] : expected)
        EXPECT_EQ(QColor(composed.pixel(at)), color) << at.x() << "," << at.y();
}

TEST_F(Platform, PrintedTextAdvancesThePosition)
{
    PictureBox box;
    box.resize(200, 100);
    box.SetCurrentX(10);
    box.SetCurrentY(10);
    // The sizes are measured before anything is printed, and the expected positions are worked out
    // from them, so the test holds for whatever font the machine has.
    const double height = box.TextHeight(QStringLiteral("1"));
    const double width = box.TextWidth(QStringLiteral("Abc"));
    ASSERT_GT(height, 0);
    // The second argument false keeps the position on the line, right after the text. The next
    // call leaves it out and ends the line, so x returns to 0, not to the 10 the text started at,
    // and y grows by one text height.
    box.Print(QStringLiteral("Abc"), false);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 10 + width);
    box.Print(QStringLiteral("x"));
    EXPECT_EQ(box.CurrentX(), 0.0);
    EXPECT_DOUBLE_EQ(box.CurrentY(), 10 + height);
    // Looks for any pixel that is not white in the rectangle of the first text. It asks the box
    // for its image at each call, so it can be used again after the resize.
    const auto inked = [&] {
        for (int x = 10; x < 10 + width; ++x)
            for (int y = 10; y < 10 + height; ++y)
                if (QColor(box.Image().pixel(x, y)) != QColor(Qt::white))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked());

    // The picture keeps what was drawn when it grows.
    box.resize(300, 150);
    EXPECT_EQ(box.Image().size(), QSize(300, 150));
    EXPECT_TRUE(inked());
}

TEST_F(Platform, HelpWindowShowsTheProjectsPages)
{
    quelmora::testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "help/quelmora_e");
    std::filesystem::create_directories(folder.path() + "help/tolvara");
    folder.Write("help/quelmora_e/2620.html", "<html><body>History of analyses</body></html>");
    folder.Write("help/quelmora_e/index.html", "<html><body>Contents</body></html>");
    folder.Write("help/tolvara/index.html", "<html><body>Содержание</body></html>");
    // A topic's path is the project folder, help, the book's name and the topic number as the file
    // name. An empty string reports a page that is not there, which the lines below check for a
    // topic and for a whole book.
    EXPECT_EQ(HelpPagePath(folder.path(), "quelmora_e", 2620),
        folder.path() + "help/quelmora_e/2620.html");
    EXPECT_EQ(HelpPagePath(folder.path(), "quelmora_e", 1), "") << "no page: no contents instead";
    EXPECT_EQ(HelpContentsPath(folder.path(), "quelmora_e"),
        folder.path() + "help/quelmora_e/index.html");
    EXPECT_EQ(HelpContentsPath(folder.path(), "quelmora"), "");
    EXPECT_EQ(HelpWindowTitle("tolvara_e"), QStringLiteral("Tolvara help"));

    // Window and browser are looked at without waiting, so Open must have loaded the page by the
    // time it returns.
    HelpWindow* window = HelpWindow::Open(nullptr, folder.path(), "quelmora_e", 2620);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quelmora help"));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("History of analyses")));
    EXPECT_EQ(window->ContentsButton()->text(), QStringLiteral("Contents"));
    // The same window serves the next topic; a topic without a page says so.
    EXPECT_EQ(HelpWindow::Open(nullptr, folder.path(), "quelmora_e", 1), window);
    EXPECT_EQ(window->Browser()->toPlainText(), QStringLiteral("Help topic 1 is not available."));
    // The contents button has to work from the notice too, so that a missing topic is no dead end.
    QTest::mouseClick(window->ContentsButton(), Qt::LeftButton);
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Contents")));
    // A Russian book speaks Russian, also when the topic is missing, in a window of its own.
    HelpWindow* russian = HelpWindow::Open(nullptr, folder.path(), "quelmora", 7);
    EXPECT_NE(russian, window);
    EXPECT_EQ(russian->Browser()->toPlainText(), QStringLiteral("Раздел справки 7 отсутствует."));
    EXPECT_EQ(russian->BackButton()->text(), QStringLiteral("Назад"));
    EXPECT_FALSE(russian->ContentsButton()->isEnabled()) << "the book has no contents";
    // The topic is missing here as well, but this is another book, so it gets a window of its own
    // rather than taking over one that is open.
    HelpWindow* model = HelpWindow::Open(nullptr, folder.path(), "tolvara", 3200);
    EXPECT_NE(model, window);
    EXPECT_EQ(model->windowTitle(), QStringLiteral("Tolvara help"));
    EXPECT_EQ(model->Browser()->toPlainText(), QStringLiteral("Раздел справки 3200 отсутствует."));
    // This window bears the Tolvara title, which neither of the two closing calls below names, so
    // it is deleted by hand; otherwise the final check would find it.
    delete model;
    HelpWindow::CloseByTitle(QStringLiteral("Quelmora help"));
    HelpWindow::CloseByTitle(QStringLiteral("Справка Quelmora"));
    // A deferred delete waits for the event loop, so the pending ones are delivered here before
    // the search for windows left over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<HelpWindow*>(w), nullptr);
}

// A book whose name ends in "_e" is English, whichever book it is; the title tells the Quelmora
// books apart by language, so that closing the main window finds either.
TEST_F(Platform, HelpWindowSpeaksTheLanguageOfItsBook)
{
    struct Case
    {
        const char* book;
        const char* title;
        const char* back;
        const char* contents;
        const char* notice;
    };
    const Case cases[] = {
        { "quelmora_e", "Quelmora help", "Back", "Contents", "Help topic 5 is not available." },
        { "tolvara_e", "Tolvara help", "Back", "Contents", "Help topic 5 is not available." },
        { "quelmora", "Справка Quelmora", "Назад", "Содержание", "Раздел справки 5 отсутствует." },
        { "tolvara", "Tolvara help", "Назад", "Содержание", "Раздел справки 5 отсутствует." },
    };
    // The folder stays empty, so topic 5 is missing in every book and each window shows the notice
    // in its own language.
    quelmora::testing::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        // The expected language is read from the caption of the Back button in the same row, so
        // the table needs no separate column for it.
        EXPECT_EQ(IsEnglishBook(c.book), QString::fromUtf8(c.back) == QLatin1String("Back"));
        HelpWindow* window = HelpWindow::Open(nullptr, folder.path(), c.book, 5);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->BackButton()->text(), QString::fromUtf8(c.back));
        EXPECT_EQ(window->ContentsButton()->text(), QString::fromUtf8(c.contents));
        EXPECT_EQ(window->Browser()->toPlainText(), QString::fromUtf8(c.notice));
        // Deleted at once, so that the next book starts without a window left from this one.
        delete window;
    }
}

// A link that leads nowhere sound (a missing page, a folder, a page far too large to be a help
// page) gives the notice instead of an empty window or a long wait; a sound link still works.
TEST_F(Platform, HelpLinksThatCannotBeShownGiveTheNotice)
{
    quelmora::testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "help/quelmora_e/pictures");
    folder.Write("help/quelmora_e/1.html",
        "<html><body><p><a href=\"2.html\">Gone</a></p><p><a href=\"pictures/\">Folder</a></p>"
        "<p><a href=\"9.html\">Huge</a></p><p><a href=\"3.html\">Next</a></p></body></html>");
    folder.Write("help/quelmora_e/3.html", "<html><body>Third page</body></html>");
    // The filler alone is as long as the limit allows, so the tags around it push the page just
    // over it.
    folder.Write("help/quelmora_e/9.html",
        "<html><body>" + std::string(static_cast<size_t>(MaxHelpPageBytes), 'x')
            + "</body></html>");
    struct Case
    {
        const char* link;
        const char* shown;
    };
    // The notice names the topic by the link's last part without the extension or the closing
    // slash: "2.html" gives 2 and "pictures/" gives pictures.
    const Case cases[] = {
        { "Gone", "Help topic 2 is not available." },
        { "Folder", "Help topic pictures is not available." },
        { "Huge", "Help topic 9 is not available." },
        { "Next", "Third page" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Each case goes back to page 1, because the click before it left the browser on a notice
        // or on another page.
        HelpWindow* window = HelpWindow::Open(nullptr, folder.path(), "quelmora_e", 1);
        QTextBrowser* browser = window->Browser();
        // The click below is aimed by coordinates, so the browser gets a fixed size and the events
        // are processed to let the text be laid out first.
        browser->resize(400, 300);
        QCoreApplication::processEvents();
        QTextCursor link = browser->document()->find(QString::fromLatin1(c.link));
        ASSERT_FALSE(link.isNull());
        // Finding the word selects it; moving the cursor one character in puts it between the
        // first two letters, well inside the link, instead of at its edge.
        link.setPosition(link.selectionStart() + 1);
        // The rectangle of a cursor is given in the viewport's coordinates, so the click goes to
        // the viewport and not to the browser itself.
        QTest::mouseClick(
            browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(link).center());
        EXPECT_EQ(browser->toPlainText(), QString::fromLatin1(c.shown));
    }
    // The page of a topic is held to the same size.
    HelpWindow* window = HelpWindow::Open(nullptr, folder.path(), "quelmora_e", 9);
    // Here the oversized page is opened by its topic number, without any link, and must be refused
    // in the same way.
    EXPECT_EQ(window->Browser()->toPlainText(), QStringLiteral("Help topic 9 is not available."));
    delete window;
}
