// The film format chooser: each picture button ends it with its format.

#include "print/ui/FilmFormatDlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <QTest>

#include <iterator>

namespace {

// One row per picture button: the button's id and the row and column counts the chooser must hold
// after that button is clicked.
struct FormatCase {
    int id;
    int rows;
    int columns;
};

// Every row but the 1049 one expects a real grid; that one expects zero rows and zero columns. The
// last test counts these 21 rows to demand 21 different pictures.
const FormatCase kFormats[] = {
    {1045, 1, 1}, {1042, 2, 1}, {1053, 1, 2}, {1046, 2, 2}, {1047, 2, 3}, {1051, 3, 2}, {1043, 3, 3},
    {1052, 3, 4}, {1044, 4, 3}, {1054, 4, 4}, {1055, 4, 5}, {1056, 5, 4}, {1057, 5, 5}, {1058, 5, 6},
    {1059, 6, 5}, {1060, 6, 6}, {1061, 6, 7}, {1062, 7, 6}, {1063, 7, 7}, {1064, 8, 8}, {1049, 0, 0},
};

TEST(FilmFormatDlg, EachButtonEndsTheDialogWithItsFormat)
{
    for (const FormatCase &format : kFormats) {
        // A fresh chooser on each pass, because a click accepts and hides the dialog, and a reused
        // one would leave later buttons on a hidden dialog.
        CFilmFormatDlg chooser{FilmDialogColours()};
        chooser.show();
        QAbstractButton *button = chooser.button(format.id);
        // ASSERT leaves the whole test, so a missing id stops the checks for every later format
        // too.
        ASSERT_NE(button, nullptr) << format.id;
        EXPECT_FALSE(button->icon().isNull()) << format.id;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(chooser.result(), QDialog::Accepted) << format.id;
        EXPECT_FALSE(chooser.isVisible()) << format.id;
        EXPECT_EQ(chooser.m_nRows, format.rows) << format.id;
        EXPECT_EQ(chooser.m_nColumns, format.columns) << format.id;
    }
}

TEST(FilmFormatDlg, TheSetButtonLeavesTheDialogOpen)
{
    CFilmFormatDlg chooser{FilmDialogColours()};
    chooser.show();
    // 1048 is not in kFormats: clicking it neither hides the dialog nor moves the counts off 1 by
    // 1, the values the chooser starts with.
    ASSERT_NE(chooser.button(1048), nullptr);
    QTest::mouseClick(chooser.button(1048), Qt::LeftButton);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(chooser.m_nRows, 1);
    EXPECT_EQ(chooser.m_nColumns, 1);
}

TEST(FilmFormatDlg, EscapeCancelsAndLeavesOneByOne)
{
    CFilmFormatDlg chooser{FilmDialogColours()};
    chooser.show();
    QTest::keyClick(&chooser, Qt::Key_Escape);
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
    EXPECT_EQ(chooser.m_nRows, 1);
    EXPECT_EQ(chooser.m_nColumns, 1);
}

TEST(FilmFormatDlg, ThePicturesDifferFromOneAnother)
{
    CFilmFormatDlg chooser{FilmDialogColours()};
    QSet<QByteArray> distinct;
    for (const FormatCase &format : kFormats) {
        // The chooser is never shown; each icon is drawn at 32 x 32 and its raw pixel bytes become
        // a set key, so two icons that draw alike count once.
        const QImage picture = chooser.button(format.id)->icon().pixmap(32, 32).toImage();
        distinct.insert(QByteArray(reinterpret_cast<const char *>(picture.constBits()), int(picture.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), int(std::size(kFormats)));
}

} // namespace
