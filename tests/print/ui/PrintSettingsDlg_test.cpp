// The print settings dialog offers its choices as they are and passes nothing on.

#include "print/ui/PrintSettingsDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The tab page, the combo box's object name as a decimal id, and its items in order; an empty list
// means the box exists with no items.
struct ChoiceCase {
    int page;
    int id;
    QStringList choices;
};

const ChoiceCase kChoices[] = {
    {0, 1044, {"PAPER", "CLEAR FILM", "BLUE FILM"}},
    {0, 1049, {}},
    {0, 1046, {"Portrait", "Landscape"}},
    {0, 1047, {"HIGH", "MED", "LOW"}},
    {0, 1048, {}},
    {1, 1045, {}},
    {1, 1054, {"REPLICATE", "BILINEAR", "CUBIC", "NONE"}},
    {1, 1055, {"Default"}},
    {1, 1056, {"Default"}},
    {1, 1057, {"On", "Off", "Default"}},
    {1, 1058, {"Decimate", "Crop", "Fail", "Default"}},
    {1, 1072, {"Black", "While", "150", "Default"}},
    {1, 1060, {"270", "280", "290", "300", "310", "320", "Default"}},
    {1, 1061, {"20", "25", "30", "35", "40", "45", "Default"}},
};

QComboBox *list(const CPrintSettingsDlg &dialog, const ChoiceCase &choice)
{
    // Looks only inside the given tab page, so a box placed on the other tab comes back null.
    return dialog.sheet()->widget(choice.page)->findChild<QComboBox *>(QString::number(choice.id));
}

QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

QPushButton *buttonNamed(const CPrintSettingsDlg &dialog, const QString &text)
{
    // Matches the caption exactly, mnemonic "&" included; null when no button carries it.
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST(PrintSettingsDlg, OffersEachChoiceWithNoneSelected)
{
    CPrintSettingsDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("打印设置"));
    ASSERT_EQ(dialog.sheet()->count(), 2);
    EXPECT_EQ(dialog.sheet()->tabText(0), QStringLiteral("相机参数"));
    EXPECT_EQ(dialog.sheet()->tabText(1), QStringLiteral("胶片参数"));
    EXPECT_EQ(dialog.sheet()->currentIndex(), 0);
    for (const ChoiceCase &choice : kChoices) {
        QComboBox *box = list(dialog, choice);
        ASSERT_NE(box, nullptr) << choice.id;
        EXPECT_EQ(itemsOf(*box), choice.choices) << choice.id;
        // Index -1 means nothing is selected, even in boxes that have items.
        EXPECT_EQ(box->currentIndex(), -1) << choice.id;
    }
    // The label named 1121 on the first page must read "1".
    auto *printer = dialog.sheet()->widget(0)->findChild<QLabel *>(QStringLiteral("1121"));
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->text(), QStringLiteral("1"));
}

TEST(PrintSettingsDlg, OkClosesAndTheNextDialogStartsAfresh)
{
    {
        // The inner scope destroys this dialog before `again` is built.
        CPrintSettingsDlg dialog;
        dialog.show();
        for (const ChoiceCase &choice : kChoices)
            if (!choice.choices.isEmpty())
                list(dialog, choice)->setCurrentIndex(0);
        dialog.findChild<QLineEdit *>(QStringLiteral("1050"))->setText(QStringLiteral("2000"));
        QTest::mouseClick(buttonNamed(dialog, QStringLiteral("确定(&O)")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
    }
    // A new dialog still shows every box unselected and both edits empty, so nothing chosen or
    // typed before OK carries over.
    CPrintSettingsDlg again;
    for (const ChoiceCase &choice : kChoices)
        EXPECT_EQ(list(again, choice)->currentIndex(), -1) << choice.id;
    for (const char *edit : {"1050", "1051"})
        EXPECT_TRUE(again.findChild<QLineEdit *>(QString::fromLatin1(edit))->text().isEmpty()) << edit;
}

TEST(PrintSettingsDlg, CancelCloses)
{
    CPrintSettingsDlg dialog;
    dialog.show();
    QTest::mouseClick(buttonNamed(dialog, QStringLiteral("取消(&C)")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
