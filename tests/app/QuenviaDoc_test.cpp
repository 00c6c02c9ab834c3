/*
 * Tests for CQuenviaDoc covering opening files into its image set, reporting files it cannot open
 * through the recording notifier, and closing images while relabelling a thumbnail bar. Each
 * fixture builds a fresh document, a view on it and a bar. SetUp hands the bar to the view before
 * any file is opened, so later label changes reach it. The last test builds its own document and
 * bar to check what the bar holds after the document is destroyed.
 */
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "platform/Notifier.h"
#include "shell/CommandIds.h"
#include "shell/ThumbnailBar.h"
#include "tests/support/TestData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The label the bar is expected to show when no caption applies: after the last image closes, and
// when an empty caption is passed.
const QString kNoImagesLabel = QStringLiteral("缩略图");

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { view.setThumbnailBar(&bar); }

    // Asks the document's update handler for the Close command's state. An unset enabled state
    // counts as disabled here, so a handler that never sets it fails the tests that expect true.
    bool closeEnabled()
    {
        CmdUI ui(Cmd::FileClose);
        doc.runUpdate(ui);
        return ui.enabled().value_or(false);
    }

    // Collects the messages the code under test reports. Tests expect it to stay empty on success
    // and to gain one entry per failed open.
    RecordingNotifier messages;
    CQuenviaDoc doc;
    // The view takes the document's address when it is built, so it is declared after doc.
    CQuenviaView view{&doc};
    CThumbnailBar bar;
};

// Opening does not merge duplicates: the same path twice gives two cells and two files. The first
// image stays current, and the path name is the opened path.
TEST_F(DocumentTest, OpeningTheSameFileTwiceGivesTwoCells)
{
    const QString path = pydicomFile(QStringLiteral("CT_small.dcm"));
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetImageSet().GetCount(), 2);
    EXPECT_EQ(doc.GetImageSet().GetFileCount(), 2);
    EXPECT_EQ(doc.GetImageSet().GetCurrentIndex(), 0);
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_TRUE(closeEnabled());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DocumentTest, OpeningLeavesTheThumbnailLabelAlone)
{
    bar.SetLabel(QStringLiteral("before"));
    ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
    EXPECT_EQ(bar.label(), QStringLiteral("before"));
}

// A path that does not exist and a directory each fail with one message, and the missing path
// appears in the message text.
TEST_F(DocumentTest, AFileThatCannotBeReadIsReportedAndAddsNothing)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.dcm"));
    EXPECT_FALSE(doc.OnOpenDocument(missing));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].text.contains(missing));
    EXPECT_FALSE(doc.OnOpenDocument(dir.path())); // a folder is no file
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(doc.GetImageSet().GetCount(), 0);
    EXPECT_FALSE(closeEnabled());
}

// The message must begin with a fixed prefix, the path on its own line, then an indented reason
// line. The streamed text prints the whole message when the check fails.
TEST_F(DocumentTest, AFileThatIsNoImageIsReportedWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.dcm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a DICOM file at all");
    file.close();
    EXPECT_FALSE(doc.OnOpenDocument(path));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QStringLiteral("无法打开文件：\n") + path + QStringLiteral("\n    无法")))
        << messages.messages[0].text.toStdString();
    EXPECT_EQ(doc.GetImageSet().GetCount(), 0);
    EXPECT_EQ(doc.GetImageSet().GetFileCount(), 0);
}

// With three images and the middle one current, closing drops that image. The bar then takes the
// caption of whichever image is current afterwards, and that caption must differ from the closed
// one's.
TEST_F(DocumentTest, ClosingOneOfThreeLabelsTheBarAfterTheNewCurrentImage)
{
    for (const char *name : {"CT_small.dcm", "MR_small.dcm", "CT_small.dcm"})
        ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QString::fromLatin1(name))));
    ASSERT_TRUE(doc.GetImageSet().SelectImage(1, false));
    QString closedCaption;
    ASSERT_TRUE(doc.GetImageSet().GetCaption(closedCaption));

    ASSERT_TRUE(doc.runCommand(Cmd::FileClose));

    EXPECT_EQ(doc.GetImageSet().GetCount(), 2);
    QString expected;
    ASSERT_TRUE(doc.GetImageSet().GetCaption(expected));
    EXPECT_NE(expected, closedCaption);
    EXPECT_EQ(bar.label(), expected);
    EXPECT_TRUE(messages.messages.empty());
}

// Closing the only image resets the bar to the fallback label even after it was set by hand. It
// also disables Close and leaves a single space as the path name.
TEST_F(DocumentTest, ClosingTheLastImageRestoresTheLabelAndDisablesClose)
{
    ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
    bar.SetLabel(QStringLiteral("study"));
    doc.OnFileClose();
    EXPECT_EQ(doc.GetImageSet().GetCount(), 0);
    EXPECT_EQ(bar.label(), kNoImagesLabel);
    EXPECT_FALSE(closeEnabled());
    EXPECT_EQ(doc.GetPathName(), QStringLiteral(" "));
}

// A non-empty caption is shown exactly as given; an empty QString falls back to the default label.
TEST_F(DocumentTest, ThumbnailCaptionFallsBackToTheBarsName)
{
    doc.SetThumbnailCaption(QStringLiteral("2004-01-19 ,1CT1 ,医院 ,CompressedSamples^CT1"));
    EXPECT_EQ(bar.label(), QStringLiteral("2004-01-19 ,1CT1 ,医院 ,CompressedSamples^CT1"));
    doc.SetThumbnailCaption(QString());
    EXPECT_EQ(bar.label(), kNoImagesLabel);
}

// The document is wired to the bar only after opening. Once it goes out of scope the bar must
// report no image set, while its canvas still holds a non-null picture.
TEST(DocumentLifetime, TheBarForgetsTheSetOfADocumentThatIsGone)
{
    CThumbnailBar bar;
    {
        CQuenviaDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(pydicomFile(QStringLiteral("CT_small.dcm"))));
        doc.setThumbnailBar(&bar);
        EXPECT_EQ(bar.imageSet(), &doc.GetImageSet());
    }
    EXPECT_EQ(bar.imageSet(), nullptr);
    EXPECT_FALSE(bar.canvas()->picture().isNull());
}

} // namespace
