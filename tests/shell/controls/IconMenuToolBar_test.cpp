// The icon menu's colours, icons from the toolbar, greyed entries and sub-menu look-up, and the
// gradient toolbar's colours, height and check group, driven with real clicks.

#include "shell/controls/GradientToolBar.h"
#include "shell/controls/IconMenu.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A solid 16 x 16 square gives an icon that is not null and is easy to tell apart.
QIcon squareIcon(const QColor &colour)
{
    QPixmap square(16, 16);
    square.fill(colour);
    return QIcon(square);
}

// In the expected values each channel moves the fraction t of the way to 255, and the fraction is
// dropped. For example, 45 + 0.35 x 210 = 118.5 gives 118, and 145 + 0.35 x 110 = 183.5 gives 183.
// A t above 1 or below 0 leaves the colour unchanged.
TEST(LightenColour, MovesEachChannelTowardWhite)
{
    const struct {
        QColor colour;
        double t;
        QColor lightened;
    } cases[] = {
        {QColor(45, 145, 148), 0.35, QColor(118, 183, 185)}, {QColor(0, 0, 0), 1.0, QColor(255, 255, 255)},
        {QColor(10, 20, 30), 0.0, QColor(10, 20, 30)},       {QColor(10, 20, 30), 1.5, QColor(10, 20, 30)},
        {QColor(10, 20, 30), -0.5, QColor(10, 20, 30)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lightenColour(c.colour, c.t), c.lightened);
    // The band colour is the first case, (45, 145, 148) lightened by 0.35.
    EXPECT_EQ(IconMenu::bandColour(), QColor(118, 183, 185));
}

TEST(IconMenu, EntriesTakeToolbarIconsAndGreyedOnesDoNotFire)
{
    QToolBar toolBar;
    QAction *button = toolBar.addAction(squareIcon(Qt::red), QStringLiteral("Zoom"));
    // The command id stored as the button's data is how a menu entry with the same id finds the
    // button's icon.
    button->setData(32771);
    IconMenu menu;
    QAction *zoom = menu.addIconItem(QStringLiteral("放大\tCtrl+Z"), 32771, &toolBar);
    // No toolbar button carries 40000, so this entry stays without an icon.
    QAction *plain = menu.addIconItem(QStringLiteral("Other"), 40000, &toolBar);
    QAction *greyed = menu.addIconItem(QStringLiteral("Greyed"), 32771, &toolBar);
    greyed->setEnabled(false);
    EXPECT_FALSE(zoom->icon().isNull());
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_EQ(menu.palette().color(QPalette::Window), IconMenu::itemAreaColour());

    QSignalSpy chosen(&menu, &QMenu::triggered);
    menu.popup(QPoint(10, 10));
    QTRY_VERIFY(menu.isVisible());
    // A click on the disabled entry must not trigger anything; the click on the enabled one must
    // trigger once.
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(greyed).center());
    EXPECT_TRUE(chosen.isEmpty());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(zoom).center());
    ASSERT_EQ(chosen.size(), 1);
    // commandOf reads back the id given to addIconItem from the triggered action.
    EXPECT_EQ(IconMenu::commandOf(chosen.first().first().value<QAction *>()), 32771);
}

TEST(IconMenu, SubMenuLookUpChecksTheEntry)
{
    IconMenu menu;
    menu.addIconItem(QStringLiteral("plain"), 1);
    QMenu *sub = menu.addMenu(QStringLiteral("sub"));
    // Position 0 is the plain item, and 2 and 7 are past the two entries, so only position 1
    // returns the sub-menu.
    for (int position : {-1, 0, 2, 7})
        EXPECT_EQ(menu.subMenuAt(position), nullptr) << position;
    EXPECT_EQ(menu.subMenuAt(1), sub);
}

TEST(GradientColumns, SpanStartToJustShortOfEnd)
{
    const QColor start(0, 0, 0), end(200, 100, 50);
    // In the expected values column x gets start + (end - start) x x / width, with the fraction
    // dropped. At 99 of 100 the blue channel is 50 x 99 / 100 = 49.5, which gives 49, so the last
    // column stops just short of the end colour.
    EXPECT_EQ(gradientColumnColour(start, end, 0, 100), start);
    EXPECT_EQ(gradientColumnColour(start, end, 50, 100), QColor(100, 50, 25));
    EXPECT_EQ(gradientColumnColour(start, end, 99, 100), QColor(198, 99, 49));
    EXPECT_EQ(gradientColumnColour(QColor(7, 8, 9), QColor(7, 8, 9), 33, 100), QColor(7, 8, 9));
}

class ToolBarFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            buttons.append(bar.addAction(squareIcon(Qt::blue), QStringLiteral("b%1").arg(i)));
        // Buttons 0 to 2 form the check group; button 3 stays outside it.
        bar.setCheckGroup({buttons[0], buttons[1], buttons[2]});
        bar.resize(300, 40);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    void click(int button) { QTest::mouseClick(bar.widgetForAction(buttons[button]), Qt::LeftButton); }

    std::vector<bool> checks() const
    {
        std::vector<bool> states;
        for (const QAction *button : buttons)
            states.push_back(button->isChecked());
        return states;
    }

    GradientToolBar bar;
    QList<QAction *> buttons;
};

TEST_F(ToolBarFixture, TheCheckGroupChangesOnlyItsEnabledMembers)
{
    // Button 3 is made checkable and checked by hand so the test can show that group clicks leave
    // it alone.
    buttons[3]->setCheckable(true);
    buttons[3]->setChecked(true);
    click(1);
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false, true}));
    click(0);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, true}));
    click(3); // outside the group: its own toggle, nothing else
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, false}));
    // A disabled group member neither takes the check nor clears the others when clicked.
    buttons[2]->setEnabled(false);
    click(2);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ToolBarFixture, TheGradientIsPaintedColumnByColumn)
{
    bar.setGradient(QColor(0, 0, 0), QColor(0, 0, 200));
    // Clearing the toolbar removes the buttons, so the pixels taken come from the gradient alone.
    bar.clear();
    const QImage shot = bar.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 10), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(bar.width() / 2, 10),
              gradientColumnColour(Qt::black, QColor(0, 0, 200), bar.width() / 2, bar.width()));
}

TEST_F(ToolBarFixture, HeightFitsTheButtonsUnlessFixed)
{
    const int buttonHeight = bar.widgetForAction(buttons[0])->sizeHint().height();
    // When the height is not fixed, the size hint is the button height plus 5.
    EXPECT_EQ(bar.sizeHint().height(), buttonHeight + 5);
    bar.setFixed(true);
    EXPECT_NE(bar.sizeHint().height(), buttonHeight + 5);
}

TEST_F(ToolBarFixture, RightClickShowsItsMenu)
{
    IconMenu menu;
    menu.addIconItem(QStringLiteral("one"), 1);
    QContextMenuEvent none(QContextMenuEvent::Mouse, QPoint(5, 5), bar.mapToGlobal(QPoint(5, 5)));
    // With no menu set, a context-menu event opens no popup.
    QApplication::sendEvent(&bar, &none);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    bar.setContextMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), bar.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&bar, &event);
    // After setContextMenu the same event shows that menu.
    QTRY_VERIFY(menu.isVisible());
    menu.close();
}

} // namespace
