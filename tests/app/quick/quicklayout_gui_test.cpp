// The quick windows whose list choices and check boxes show or hide controls, opened in the
// program on the smallest screen they must fit (1366 x 768), in English and in Russian: after
// every choice the window is as large as what it shows needs, lies inside the document area,
// and nothing in it is cut or covered.
#include "app/quick/f_pit.h"
#include "tests/app/main/formregistry.h"
#include "tests/app/support/guitest.h"
#include "tests/app/support/layoutcheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <utility>

using namespace quelmora;
using namespace quelmora::testing;

namespace {

const bool SmallScreen = UseTestScreen({ 1366, 768 }, false);

// A user's choice of a list item by its index.
void Choose(QWidget* form, const char* list, int index)
{
    auto* combo = form->findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_TRUE(combo) << list;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    Settle();
}

// What the user would find cut, covered or outside the document area.
QStringList Faults(QWidget* form) { return LayoutFaults(form) + WindowFaults(form); }

// Calls `then` as each timer event reaches `watched`, before `watched` handles it.
class OnTimer final : public QObject
{
public:
    OnTimer(QObject* watched, std::function<void()> then)
        : m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            m_then();
        return false;
    }

private:
    std::function<void()> m_then;
};

class QuickLayoutTest : public GuiTest
{
protected:
    QSize Screen() const { return QGuiApplication::primaryScreen()->availableGeometry().size(); }
};

// Every boundary of every aquifer, and for the unbounded aquifer every way of finding R and
// the pit's radius: the transient frame, the observation well and the shape boxes come and go.
TEST_F(QuickLayoutTest, PitWindowFollowsItsSchemeInsideTheDocumentArea)
{
    ASSERT_TRUE(SmallScreen);
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, Screen());
        stage.Trigger("Mq_Pit");
        Settle();
        QWidget* pit = ShownForm(QStringLiteral("F_pit"));
        ASSERT_TRUE(pit);
        for (int aquifer = 0; aquifer < 4; ++aquifer) {
            Choose(pit, "Cmb_aquifer", aquifer);
            for (int boundary = 0; boundary < quick::PitBoundaryKinds; ++boundary) {
                SCOPED_TRACE(
                    ::testing::Message() << "aquifer " << aquifer << ", boundary " << boundary);
                Choose(pit, "Cmb_bound", boundary);
                const QStringList faults = Faults(pit);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            }
        }
        Choose(pit, "Cmb_aquifer", quick::PitConfinedUnconfined);
        Choose(pit, "Cmb_bound", 0);
        for (int rMode = 0; rMode < 4; ++rMode)
            for (int radiusMode = 0; radiusMode < 4; ++radiusMode) {
                SCOPED_TRACE(::testing::Message() << "R " << rMode << ", ro " << radiusMode);
                Choose(pit, "Cmb_R_inv", rMode);
                Choose(pit, "Cmb_Radius", radiusMode);
                const QStringList faults = Faults(pit);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            }
        CloseForm(pit);
        stage.Services().Messages->Messages.clear();
    }
}

// The windows whose check boxes and options show or hide controls: every state a user can reach
// by them.
TEST_F(QuickLayoutTest, CheckBoxWindowsFollowWhatTheyShow)
{
    const auto click = [](QWidget* form, const QString& name) {
        auto* button = form->findChild<QAbstractButton*>(name);
        if (button && button->isEnabled() && button->isVisibleTo(form)) {
            button->click();
            Settle();
        }
    };
    const auto check = [](QWidget* form, const QString& state) {
        SCOPED_TRACE(state.toStdString());
        const QStringList faults = Faults(form);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    };
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, Screen());
        for (const auto& [item, name] : { std::pair { "Mq_schem_bound", "F_fschem6" },
                 std::pair { "Mq_schem_leaky", "F_fschem3" } }) {
            stage.Trigger(item);
            Settle();
            QWidget* form = ShownForm(QString::fromLatin1(name));
            ASSERT_TRUE(form) << name;
            for (int kind = 0; kind < 3; ++kind) {
                click(form, QStringLiteral("Op_bound(%1)").arg(kind));
                for (const char* box : { "Ch_Leaky", "Ch_steady", "Ch_Leaky", "Ch_steady" }) {
                    click(form, QString::fromLatin1(box));
                    check(form, QStringLiteral("%1 kind %2, %3").arg(name).arg(kind).arg(box));
                }
            }
            CloseForm(form);
        }
        for (const auto& [item, name] : { std::pair { "Mq_Steady_Circular", "F_fsteadyC" },
                 std::pair { "Mq_Steady_Dipole", "F_fsteadyD" } }) {
            stage.Trigger(item);
            Settle();
            QWidget* form = ShownForm(QString::fromLatin1(name));
            ASSERT_TRUE(form) << name;
            for (QCheckBox* box : form->findChildren<QCheckBox*>()) {
                box->click();
                Settle();
                check(form, QStringLiteral("%1 %2").arg(name, box->objectName()));
            }
            CloseForm(form);
        }
        stage.Services().Messages->Messages.clear();
    }
}

// The language switched while the window is open: its lists take the items of the new language
// when the window is activated again, and each is as wide as its longest item in it.
TEST_F(QuickLayoutTest, PitListsFollowALanguageSwitchedWhileTheWindowIsOpen)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "opened in English" : "opened in Russian");
        FormStage stage(english, QUELMORA_RESOURCES, Screen());
        stage.Trigger("Mq_Pit");
        QWidget* pit = ShownForm(QStringLiteral("F_pit"));
        ASSERT_TRUE(pit);
        Choose(pit, "Cmb_aquifer", quick::PitConfinedUnconfined);
        stage.Trigger(english ? "ML_EngRus(1)" : "ML_EngRus(0)");
        stage.Trigger("Mq_Pit");
        ASSERT_EQ(pit->findChild<QComboBox*>(QStringLiteral("Cmb_aquifer"))->currentText(),
            QString::fromUtf8(english ? "Напорно-безнапорный" : "Confined-unconfined"));
        const QStringList faults = Faults(pit);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        CloseForm(pit);
        stage.Services().Messages->Messages.clear();
    }
}

// The circle's own inputs sit in its picture: the circle is drawn clear of their row.
TEST_F(QuickLayoutTest, PitCircleIsDrawnClearOfItsDistanceBox)
{
    for (const bool english : { true, false }) {
        SCOPED_TRACE(english ? "English" : "Russian");
        FormStage stage(english, QUELMORA_RESOURCES, Screen());
        stage.Trigger("Mq_Pit");
        Settle();
        QWidget* pit = ShownForm(QStringLiteral("F_pit"));
        ASSERT_TRUE(pit);
        Choose(pit, "Cmb_bound", 9);
        auto* picture = pit->findChild<QWidget*>(QStringLiteral("P_Plane(4)"));
        ASSERT_TRUE(picture);
        ASSERT_FALSE(picture->isHidden());
        // The picture alone, without the label and the box over it.
        QImage drawn(picture->size(), QImage::Format_RGB32);
        picture->render(&drawn, {}, {}, QWidget::DrawWindowBackground);
        for (const char* name : { "L_LoCircleP", "T_LoCircleP" }) {
            auto* over = picture->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(over) << name;
            const QRect r = over->geometry() & drawn.rect();
            int inked = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    inked += drawn.pixel(x, y) != qRgb(255, 255, 255);
            EXPECT_EQ(inked, 0) << name << ": the drawing lies under it";
        }
        CloseForm(pit);
        stage.Services().Messages->Messages.clear();
    }
}

} // namespace

// The toolkit resizes a list to its items a moment after the window opens and after its items
// change; a list placed by a layout stands in its cell again before anything else is handled, so
// a click on it then does not fall beside it.
TEST_F(QuickLayoutTest, ListsStayInTheirCellsWhenTheyFollowTheirItems)
{
    struct Case
    {
        const char* Command;
        const char* Form;
        int Tab; // -1: the window has no tabs
        const char* List;
    };
    const Case cases[] = { { "Mq_Steady_Hetero", "F_fsteadyH", 2, "Cmb_teta_3" },
        { "Mq_Steady_Hetero", "F_fsteadyH", 3, "Cmb_n_4" },
        { "Mq_Pit", "F_pit", -1, "Cmb_aquifer" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        FormStage stage(true, QUELMORA_RESOURCES, Screen());
        stage.Trigger(c.Command);
        QWidget* form = ShownForm(QString::fromLatin1(c.Form));
        ASSERT_TRUE(form);
        if (c.Tab >= 0)
            form->findChild<QTabWidget*>()->setCurrentIndex(c.Tab);
        auto* list = form->findChild<QComboBox*>(QString::fromLatin1(c.List));
        ASSERT_TRUE(list && list->isVisible());
        // Where the next event handled after the toolkit's resizing finds the list.
        QList<QRect> seen;
        OnTimer watch(list->view()->parentWidget(), [&] {
            QMetaObject::invokeMethod(
                list, [&] { seen.push_back(list->geometry()); }, Qt::QueuedConnection);
        });
        // The resize that followed the opening may have run before the watch began; a change of
        // an item's text, as a language switch makes, asks the toolkit for another.
        const QString text = list->itemText(0);
        list->setItemText(0, text + QLatin1Char(' '));
        list->setItemText(0, text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.isEmpty(); }, 20000))
            << "the list was not resized to its items";
        Settle();
        for (const QRect& at : seen)
            EXPECT_EQ(at, list->geometry()) << "the list stood outside its cell meanwhile";
        CloseForm(form);
    }
}
