// The colour label: its own font description, background, flashing, and a click that opens nothing.
#include "settings/ui/ColourLabel.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Converts the palette's button colour to a COLORREF so it can be compared with what the label
// reports painting, since the background flash is expected to show exactly this colour in its off
// phase.
COLORREF buttonFace()
{
    const QColor face = QPalette().color(QPalette::Button);
    return RGB(face.red(), face.green(), face.blue());
}

TEST(ColourLabel, FontSizeStartsAgainFromTheLabelsOwnFace)
{
    CColourLabel label;
    // SetFont sets a 20-point serif face, yet SetFontSize(9) is expected to start again from the
    // system general font rather than resize that serif face.
    label.SetFont(QFont(QStringLiteral("DejaVu Serif"), 20));
    EXPECT_EQ(label.shownFont().pointSize(), 20);
    label.SetFontSize(9);
    EXPECT_EQ(label.shownFont().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(label.shownFont().pointSize(), 9);
}

TEST(ColourLabel, PaintsItsBackgroundAndTextColours)
{
    CColourLabel label;
    label.resize(120, 30);
    label.setAlignment(Qt::AlignCenter);
    label.SetBkColor(RGB(0, 0, 0));
    label.SetTextColor(RGB(255, 0, 0));
    // Solid block characters give a run of text-coloured pixels along the middle row, so the scan
    // below finds red without knowing where each glyph falls.
    label.SetText(QStringLiteral("████"));
    const QImage picture = label.grab().toImage();
    // Pixel (1,1) lies in the corner, away from the centred text, so it shows only the background.
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::black));
    bool red = false;
    for (int x = 0; x < picture.width() && !red; ++x)
        red = picture.pixelColor(x, picture.height() / 2) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

TEST(ColourLabel, BackgroundFlashShowsTheButtonFaceInItsOffPhase)
{
    CColourLabel label;
    label.SetBkColor(RGB(0, 0, 0));
    label.setFlashMode(CColourLabel::FlashMode::Background);
    // Before any OnTimer call the flash is in its off phase, so the button face shows instead of
    // the black set above.
    EXPECT_EQ(label.paintedBackground(), buttonFace()); // before the first tick
    label.OnTimer();
    EXPECT_EQ(label.paintedBackground(), RGB(0, 0, 0));
    label.OnTimer();
    EXPECT_EQ(label.paintedBackground(), buttonFace());
}

TEST(ColourLabel, TextFlashAlternatesAndStoppingRestoresTheText)
{
    CColourLabel label;
    label.SetText(QStringLiteral("sample"));
    label.setFlashMode(CColourLabel::FlashMode::Text);
    label.setFlashText(QStringLiteral("alarm"));
    label.startFlash(1);
    // The flash timer is reached as the label's QTimer child, and the spy waits on its real
    // timeouts.
    QTimer *timer = label.findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait());
    // The first tick blanks the text and the second shows the flash text, while stopFlash puts
    // back the text that was set before flashing and stops the timer.
    EXPECT_EQ(label.text(), QString());
    ASSERT_TRUE(ticks.wait());
    EXPECT_EQ(label.text(), QStringLiteral("alarm"));
    label.stopFlash();
    EXPECT_EQ(label.text(), QStringLiteral("sample"));
    EXPECT_FALSE(timer->isActive());
}

TEST(ColourLabel, AClickOnTheTextOpensNothing)
{
    CColourLabel label;
    label.SetText(QStringLiteral("/bin/sh"));
    label.show();
    // A path-like text is clicked to check that the label neither changes its text nor opens
    // links.
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(label.text(), QStringLiteral("/bin/sh"));
    EXPECT_FALSE(label.openExternalLinks());
}

} // namespace
