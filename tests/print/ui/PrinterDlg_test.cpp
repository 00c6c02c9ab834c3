// The printer choice dialog over a real print interface whose configuration holds several print
// targets with different film sizes: listing them, choosing a printer and an orientation, and the
// number of copies.

#include "print/ui/PrinterDlg.h"

#include "platform/Notifier.h"
#include "print/FilmPrintManager.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Four print targets: two film sizes on the ward printer, three on the large one, none on the
// plain one, and one on a target with no Hostname.
const char kConfiguration[] = R"([[GENERAL]]

[PRINT]
Directory = spool

[DATABASE]
Directory = database

[NETWORK]
aetitle = QUENVIA

[[COMMUNICATION]]

[WARD_PRINTER]
Type = PRINTER
Description = Ward printer
Hostname = 127.0.0.1
Port = 10005
Aetitle = WARD_PRINTER
FilmSizeID = 8INX10IN\14INX17IN
DisplayFormat = 1,1\2,2

[LARGE_PRINTER]
Type = PRINTER
Description = Large printer
Hostname = 127.0.0.1
Port = 10006
Aetitle = LARGE_PRINTER
FilmSizeID = 24CMX24CM\24CMX30CM\35CMX43CM
DisplayFormat = 1,1

[PLAIN_PRINTER]
Type = PRINTER
Description = Printer without film sizes
Hostname = 127.0.0.1
Port = 10007
Aetitle = PLAIN_PRINTER
DisplayFormat = 1,1

[ADDRESSLESS_PRINTER]
Type = PRINTER
Description = Printer without a host
Port = 10008
Aetitle = ADDRESSLESS
FilmSizeID = 11INX14IN
DisplayFormat = 1,1
)";

// The printer list must show the targets in the configuration's order.
const QStringList kTargets = {"WARD_PRINTER", "LARGE_PRINTER", "PLAIN_PRINTER", "ADDRESSLESS_PRINTER"};

QStringList items(const QComboBox &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.itemText(i));
    return texts;
}

// CFilmPrintManager::create gets only the bare file name, so the configuration is written into the
// temporary folder and that folder made current first; TearDown restores the previous one.
class PrinterDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(m_folder.filePath("printers.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kConfiguration);
        file.close();
        m_previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
        m_manager = CFilmPrintManager::create("printers.cfg");
        ASSERT_NE(m_manager, nullptr);
        m_dialog.SetPrintManager(m_manager.get());
        m_dialog.show();
    }

    void TearDown() override { QDir::setCurrent(m_previousFolder); }

    DVInterface &printInterface() { return *m_manager->printInterface(); }
    QString currentPrinter() { return QString::fromLatin1(printInterface().getCurrentPrinter()); }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    RecordingNotifier m_messages;
    std::unique_ptr<CFilmPrintManager> m_manager;
    // Last member, so destroyed before the manager it is attached to.
    CPrinterDlg m_dialog{FilmDialogColours()};
};

TEST_F(PrinterDlgTest, ShowsItsFieldsAndTheConfigurationsPrinters)
{
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("打印"));
    EXPECT_EQ(m_dialog.printButton()->text(), QStringLiteral("打印(&P)"));
    EXPECT_TRUE(m_dialog.printButton()->isDefault());
    EXPECT_EQ(m_dialog.cancelButton()->text(), QStringLiteral("取消(&C)"));
    EXPECT_EQ(m_dialog.findChild<QComboBox *>("1119"), m_dialog.printerList());
    EXPECT_EQ(m_dialog.findChild<QLineEdit *>("1120"), m_dialog.copiesEdit());
    EXPECT_EQ(items(*m_dialog.orientationList()), QStringList({"纵向", "横向"}));

    EXPECT_EQ(items(*m_dialog.printerList()), kTargets);
    // The printer in effect is shown with its film sizes; nothing was set by showing it.
    EXPECT_EQ(m_dialog.printerList()->currentText(), currentPrinter());
    EXPECT_EQ(currentPrinter(), QStringLiteral("WARD_PRINTER"));
    EXPECT_EQ(items(*m_dialog.filmSizeList()), QStringList({"8INX10IN", "14INX17IN"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

struct PrinterCase {
    int index;
    const char *selected; // the printer in effect afterwards
    QStringList filmSizes;
    const char *message; // nullptr: none
};

TEST_F(PrinterDlgTest, ChoosingAPrinterSelectsItAndListsItsFilmSizes)
{
    // Index 3 is refused: the printer in effect stays the ward printer, set by the case just
    // before, while the refused target's single film size is still listed.
    const PrinterCase cases[] = {
        {1, "LARGE_PRINTER", {"24CMX24CM", "24CMX30CM", "35CMX43CM"}, nullptr},
        {2, "PLAIN_PRINTER", {}, nullptr},
        {0, "WARD_PRINTER", {"8INX10IN", "14INX17IN"}, nullptr},
        // The toolkit refuses a printer without a host; its film sizes are listed all the same.
        {3, "WARD_PRINTER", {"11INX14IN"}, "不能选择指定的打印机"},
    };
    for (const PrinterCase &c : cases) {
        m_messages.messages.clear();
        // Changing the list's index alone must select the printer and refill the film sizes.
        m_dialog.printerList()->setCurrentIndex(c.index);
        EXPECT_EQ(currentPrinter(), QString::fromLatin1(c.selected)) << c.index;
        EXPECT_EQ(items(*m_dialog.filmSizeList()), c.filmSizes) << c.index;
        if (c.message == nullptr) {
            EXPECT_TRUE(m_messages.messages.empty()) << c.index;
        } else {
            ASSERT_EQ(m_messages.messages.size(), 1u) << c.index;
            // startsWith leaves room for a reason after the text.
            EXPECT_TRUE(m_messages.messages[0].text.startsWith(QString::fromUtf8(c.message))) << c.index;
            EXPECT_EQ(m_messages.messages[0].icon, MessageIcon::Error) << c.index;
        }
    }
}

TEST_F(PrinterDlgTest, AClearedPrinterListChangesNothing)
{
    m_dialog.printerList()->setCurrentIndex(1);
    m_dialog.printerList()->clear();
    // With the list emptied, the change handler must keep the large printer selected and its sizes
    // listed.
    m_dialog.OnSelchangePrinter();
    EXPECT_EQ(currentPrinter(), QStringLiteral("LARGE_PRINTER"));
    EXPECT_EQ(items(*m_dialog.filmSizeList()), QStringList({"24CMX24CM", "24CMX30CM", "35CMX43CM"}));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(PrinterDlgTest, ChoosingAnOrientationSetsItOnTheFilmAtOnce)
{
    const std::pair<int, DVPSFilmOrientation> cases[] = {
        {1, DVPSF_landscape}, {0, DVPSF_portrait}, {1, DVPSF_landscape}};
    for (const auto &[index, orientation] : cases) {
        m_dialog.orientationList()->setCurrentIndex(index);
        EXPECT_EQ(printInterface().getPrintHandler().getFilmOrientation(), orientation) << index;
    }
    // No selection sets nothing.
    m_dialog.orientationList()->setCurrentIndex(-1);
    // Still landscape, the value of the last case.
    EXPECT_EQ(printInterface().getPrintHandler().getFilmOrientation(), DVPSF_landscape);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_TRUE(m_dialog.isVisible());

    // Shown again, the dialog shows the orientation in effect.
    CPrinterDlg again{FilmDialogColours()};
    again.SetPrintManager(m_manager.get());
    EXPECT_EQ(again.orientationList()->currentIndex(), 1);
}

// What is typed into the copies edit, what the edit then holds, the copy count in effect after
// "打印", and whether the dialog accepts.
struct CopiesCase {
    const char *typed;
    const char *shown;    // what the digits-only field keeps
    unsigned long copies; // the number in effect afterwards
    bool accepted;
};

TEST_F(PrinterDlgTest, PrintSetsTheNumberOfCopies)
{
    // Letters are dropped from "a2b", leaving 2; an empty edit gives 0 copies and still accepts.
    const CopiesCase cases[] = {
        {"3", "3", 3, true},
        {"a2b", "2", 2, true},
        {"", "", 0, true},
        // More than the printer can be asked for: refused, the dialog stays open.
        {"9999999999", "9999999999", 0, false},
    };
    for (const CopiesCase &c : cases) {
        m_messages.messages.clear();
        // Reset to 0 each pass, so the refused case reading 0 shows nothing was set.
        printInterface().setPrinterNumberOfCopies(0);
        m_dialog.show();
        // The previous accepted case hid the dialog and left its result Accepted; without showing
        // it and resetting the result, the refused case would read a stale Accepted.
        m_dialog.setResult(QDialog::Rejected);
        // Cleared because keyClicks appends to whatever text the edit holds.
        m_dialog.copiesEdit()->clear();
        QTest::keyClicks(m_dialog.copiesEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(m_dialog.copiesEdit()->text(), QString::fromLatin1(c.shown)) << c.typed;
        QTest::mouseClick(m_dialog.printButton(), Qt::LeftButton);
        EXPECT_EQ(printInterface().getPrinterNumberOfCopies(), c.copies) << c.typed;
        EXPECT_EQ(m_dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
        EXPECT_EQ(m_dialog.isVisible(), !c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(m_messages.messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(m_messages.messages.size(), 1u) << c.typed;
            EXPECT_TRUE(m_messages.messages[0].text.startsWith(QStringLiteral("不能设置胶片的打印份数")));
        }
    }
}

TEST(PrinterDlgWithoutManager, ListsNothingAndChangesNothing)
{
    RecordingNotifier messages;
    CPrinterDlg dialog{FilmDialogColours()};
    // With no manager both lists stay empty, the change handlers do nothing and no message is
    // shown.
    dialog.SetPrintManager(nullptr);
    dialog.OnSelchangePrinter();
    dialog.orientationList()->setCurrentIndex(1);
    EXPECT_EQ(dialog.printerList()->count(), 0);
    EXPECT_EQ(dialog.filmSizeList()->count(), 0);
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace
