// Save As through the file dialog seam, the report hand-off to a real report_receiver process, the
// report texts and the status panes.
#include "app/QuenviaDoc.h"
#include "app/QuenviaView.h"
#include "image/display/ImageSet.h"
#include "platform/FileDialog.h"
#include "platform/Notifier.h"
#include "platform/ReportHandOff.h"
#include "platform/SharedBlock.h"
#include "shell/AppGlobals.h"
#include "shell/CommandCatalog.h"
#include "shell/CommandIds.h"
#include "tests/support/TestData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Bound on waiting for a peer process that has gone wrong; no case comes near it.
constexpr int kStuckMs = 60000;

// Reads at most `count` leading bytes so a test can check a file's signature or kept contents. A
// file that cannot be opened yields an empty array, which fails any comparison against a non-empty
// expected value.
QByteArray firstBytes(const QString &path, int count)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(count) : QByteArray();
}

// Fixture for every case in this file. Each test gets a fresh temporary folder, a document and a
// view that holds a pointer to it, and the recording notifier and scripted file dialog whose
// messages and requests the tests inspect.
class ViewOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every later path lives in this folder, so an invalid temporary folder ends the test
        // before anything is written.
        ASSERT_TRUE(dir.isValid());
        // g_strIniPath is process-wide and setReportWindow overwrites it, so the old value is kept
        // here for TearDown to put back; otherwise one test's settings file would leak into the
        // next.
        previousIniPath = g_strIniPath;
        // Gives the view a fixed non-zero size before any image is opened or paged.
        view.resize(300, 300);
        // Uses the per-process block name, so test programs running side by side never open the
        // same shared-memory object.
        view.setReportBlockName(blockName);
    }
    void TearDown() override { g_strIniPath = previousIniPath; }

    // Joins a name onto the temporary folder. Callers pass "out/" and then append the typed name
    // to the result.
    QString path(const QString &name) const { return dir.filePath(name); }

    // A copy of a corpus file in the test's folder, where the hand-off file can be written.
    QString copyOf(const char *corpusName)
    {
        const QString copy = path(QString::fromLatin1(corpusName));
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void. After a failed copy the path is still returned, and the later
        // open fails on it.
        EXPECT_TRUE(QFile::copy(pydicomFile(QString::fromLatin1(corpusName)), copy));
        return copy;
    }
    // A small picture written by Qt's own writers in `format` ("JPEG", "BMP").
    QString picture(const QString &name, const char *format)
    {
        // 40 x 30 pixels, which is why the pane test later expects "40 * 30 * 24" for the BMP
        // written from it. The gradient stays within a byte: at x = 39 red is 234, and at y = 29
        // green is 232.
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(6 * x, 8 * y, 100));
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // A one-frame SEQ file of 4 x 2 grey pixels.
    QString seqFile()
    {
        // A 20-byte zeroed header that `put` fills with fields, followed at offset 20 by the pixel
        // bytes. Fields not written, such as offsets 0–1 and 8–9, stay zero.
        QByteArray bytes(20, '\0');
        // Stores `value` little-endian, low byte first, over `size` bytes. For example, put(2, 4,
        // 2) writes 0x04 at offset 2 and 0x00 at offset 3.
        const auto put = [&bytes](int at, std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bytes[at + i] = char((value >> (8 * i)) & 0xFF);
        };
        put(2, 4, 2);  // pixels per row
        put(4, 2, 2);  // rows
        put(6, 8, 2);  // bits per pixel
        // 8 bytes per frame is 4 x 2 pixels at 8 bits each, matching the eight pixel bytes
        // appended below.
        put(10, 8, 4); // bytes per frame
        put(14, 1, 2); // frames
        // The explicit length keeps exactly eight values, one per pixel of the single frame.
        bytes.append(QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80", 8));
        const QString file = path(QStringLiteral("cine.SEQ"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return file;
    }
    // An ASSERT inside a helper only returns from the helper, so a failed open lets the calling
    // test continue and fail on its own checks.
    void open(const QString &file) { ASSERT_TRUE(doc.OnOpenDocument(file)); }

    // Points the settings at a file of the test's naming the report program's window.
    void setReportWindow(const QString &title)
    {
        // Redirects the global settings path into the test folder; TearDown restores the previous
        // value.
        g_strIniPath = path(QStringLiteral("Brisvane.ini"));
        QFile ini(g_strIniPath);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // CRLF line ends; an empty title writes an empty value, which the no-window tests rely on.
        ini.write("[ProductName]\r\nMirelcast=" + title.toUtf8() + "\r\n");
    }
    // Test programs run side by side: each has its own block and report window.
    const QString blockName = QStringLiteral("ReportImage.%1").arg(QCoreApplication::applicationPid());
    // The pid in the title keeps report windows of parallel test programs apart.
    QString uniqueTitle() const { return QStringLiteral("报告 %1").arg(QCoreApplication::applicationPid()); }

    // Starts the report program's stand-in and waits until it takes messages.
    void startReceiver(QProcess &receiver, const QString &title)
    {
        // QUENVIA_BINARY_DIR is a string literal joined at compile time to the tool path. The
        // receiver gets the window title, the block name and kStuckMs as its own time limit.
        receiver.start(QStringLiteral(QUENVIA_BINARY_DIR "/tools/report_receiver"),
                       {QStringLiteral("--title"), title, QStringLiteral("--block"), blockName,
                        QStringLiteral("--timeout"), QString::number(kStuckMs)});
        // Waits for the receiver's first output; on a timeout its stderr is shown with the
        // failure.
        ASSERT_TRUE(receiver.waitForReadyRead(kStuckMs)) << receiver.readAllStandardError().toStdString();
        // The hand-off is only attempted after "listening", since earlier the window might not yet
        // exist and the view would report no window.
        ASSERT_EQ(receiver.readLine().trimmed(), QByteArray("listening"));
    }
    QString nextLine(QProcess &receiver)
    {
        // Returns an empty string if no full line arrives in time, so the comparison fails instead
        // of the test hanging.
        if (!receiver.canReadLine() && !receiver.waitForReadyRead(kStuckMs))
            return QString();
        return QString::fromUtf8(receiver.readLine().trimmed());
    }
    void stop(QProcess &receiver)
    {
        // Ends the receiver and waits for it, so no process outlives the test's QProcess.
        receiver.terminate();
        receiver.waitForFinished(kStuckMs);
    }

    // Runs the view's update handler for one command and returns the filled CmdUI. Tests then read
    // its enabled state or pane text.
    CmdUI state(int id)
    {
        CmdUI ui(id);
        view.runUpdate(ui);
        return ui;
    }

    QTemporaryDir dir;
    QString previousIniPath;
    // Records each message the view shows; tests also set its `answer` to script replies to
    // questions.
    RecordingNotifier notes;
    // Hands back `answers` one per dialog in order and records each request. With no answer left,
    // the dialog counts as cancelled.
    ScriptedFileDialog dialogs;
    CQuenviaDoc doc;
    // Members are built in declaration order and destroyed in reverse, so `doc` exists before the
    // view that points to it and outlives it.
    CQuenviaView view{&doc};
};

// Save As: a typed picture extension decides the format, otherwise the filter entry chosen does and
// its extension is added; a format the image cannot give writes nothing and says so.
struct SaveCase {
    const char *what;
    const char *image; // "dicom", "jpeg", "bmp" or "seq"
    // Index of the filter entry the scripted dialog reports as chosen: 0 is the first entry of the
    // filter string, 1 the second.
    int filterIndex;
    // Name typed in the dialog, relative to the out folder.
    const char *typed;
    const char *written; // nullptr: no file
    // Expected leading bytes of the written file: "BM" starts a BMP and FF D8 starts a JPEG. It is
    // empty where nothing is written.
    const char *magic;
};

class SaveAsTest : public ViewOutputTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveAsTest, WritesTheChosenFormatOrNothing)
{
    const SaveCase &c = GetParam();
    const QString kind = QString::fromLatin1(c.image);
    // Anything but "dicom", "jpeg" or "bmp" falls through to the SEQ file.
    if (kind == u"dicom")
        open(pydicomFile(QStringLiteral("CT_small.dcm")));
    else if (kind == u"jpeg")
        open(picture(QStringLiteral("photo.jpg"), "JPEG"));
    else if (kind == u"bmp")
        open(picture(QStringLiteral("scan.bmp"), "BMP"));
    else
        open(seqFile());
    // A separate folder, so the listing sees only what Save As wrote and not the opened source
    // picture.
    QDir(dir.path()).mkdir(QStringLiteral("out"));
    // One answer, so the dialog returns the typed path exactly once.
    dialogs.answers = {{path(QStringLiteral("out/")) + QLatin1String(c.typed)}};
    dialogs.chosenFilters = {c.filterIndex};

    // Goes through command dispatch rather than the handler, so the command's routing is covered
    // as well.
    view.runCommand(Cmd::FileSaveAs);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].mode, FileDialogRequest::SaveFile);
    // The same filter string is expected whatever image is open.
    EXPECT_EQ(dialogs.requests[0].filter, QStringLiteral("位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||"));
    EXPECT_TRUE(dialogs.requests[0].defaultExtension.isEmpty());
    EXPECT_TRUE(dialogs.requests[0].initialName.isEmpty());
    const QStringList files = QDir(path(QStringLiteral("out"))).entryList(QDir::Files);
    if (c.written) {
        EXPECT_EQ(files, QStringList{QLatin1String(c.written)});
        // Two bytes are read, enough for either signature. For example,
        // "NonPictureExtensionGetsBmp" types "a.001" under entry 0 and must find "a.001.bmp"
        // starting with "BM".
        EXPECT_TRUE(firstBytes(path(QStringLiteral("out/")) + QLatin1String(c.written), 2).startsWith(c.magic));
        EXPECT_TRUE(notes.messages.empty());
    } else {
        // Lists what was written, to make a wrong file visible in the failure.
        EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_TRUE(notes.messages[0].text.startsWith(QStringLiteral("当前图像不能保存为这种格式")));
    }
}

// The `what` field names each instance, so it must hold only letters, digits and underscores for
// gtest to accept it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsTest,
    ::testing::Values(SaveCase{"DicomAsBitmap", "dicom", 0, "a", "a.bmp", "BM"},
                      SaveCase{"UpperCaseExtensionKept", "dicom", 0, "a.BMP", "a.BMP", "BM"},
                      SaveCase{"OtherPictureExtensionRefused", "dicom", 0, "a.png", nullptr, ""},
                      SaveCase{"TypedJpegOfADicomRefused", "dicom", 0, "x.jpg", nullptr, ""},
                      SaveCase{"NonPictureExtensionGetsBmp", "dicom", 0, "a.001", "a.001.bmp", "BM"},
                      SaveCase{"TypedJpegHonouredUnderBitmaps", "jpeg", 0, "x.jpg", "x.jpg", "\xFF\xD8"},
                      SaveCase{"TypedBitmapHonouredUnderAllFiles", "jpeg", 1, "x.bmp", "x.bmp", "BM"},
                      SaveCase{"DicomNeverAsJpeg", "dicom", 1, "a", nullptr, ""},
                      SaveCase{"JpegAsJpeg", "jpeg", 1, "b", "b.jpg", "\xFF\xD8"},
                      SaveCase{"JpegExtensionKept", "jpeg", 1, "b.JPG", "b.JPG", "\xFF\xD8"},
                      SaveCase{"JpegAsBitmap", "jpeg", 0, "b", "b.bmp", "BM"},
                      SaveCase{"BitmapAsBitmap", "bmp", 0, "c", "c.bmp", "BM"},
                      SaveCase{"BitmapNeverAsJpeg", "bmp", 1, "c", nullptr, ""},
                      SaveCase{"SequenceWritesNothing", "seq", 0, "d", nullptr, ""}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.what); });

// The first call has no image open: the dialog is still asked, yet its answer writes nothing. The
// second call finds no answer left and counts as cancelled. Both calls are counted in the two
// requests.
TEST_F(ViewOutputTest, SaveAsCancelledOrWithoutAnImageWritesNothing)
{
    dialogs.answers = {{path(QStringLiteral("none"))}};
    view.OnFileSaveAs();
    open(pydicomFile(QStringLiteral("CT_small.dcm")));
    view.OnFileSaveAs(); // no answer left: cancelled
    EXPECT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(notes.messages.empty());
}

// Typing "a" under the bitmap entry adds ".bmp", which names the existing file. The question must
// be asked about that full native path. "No" keeps the old contents, and "Yes" replaces them with
// a BMP.
TEST_F(ViewOutputTest, SaveAsAsksBeforeReplacingTheFileTheAddedExtensionNames)
{
    open(pydicomFile(QStringLiteral("CT_small.dcm")));
    const QString existing = path(QStringLiteral("a.bmp"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    notes.answer = MessageAnswer::No;
    dialogs.answers = {{path(QStringLiteral("a"))}};
    view.OnFileSaveAs();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_TRUE(notes.messages[0].text.contains(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(firstBytes(existing, 7), QByteArray("keep me"));

    notes.answer = MessageAnswer::Yes;
    dialogs.answers = {{path(QStringLiteral("a"))}};
    view.OnFileSaveAs();
    EXPECT_EQ(firstBytes(existing, 2), QByteArray("BM"));
}

// Each round plants link.bmp anew: first pointing to an existing file, then to a path that does
// not exist. Messages are cleared so each round's single message is checked on its own. Afterwards
// the existing file is unchanged and the dangling target was never created.
TEST_F(ViewOutputTest, SaveAsRefusesALinkPlantedAtTheName)
{
    open(pydicomFile(QStringLiteral("CT_small.dcm")));
    const QString victim = path(QStringLiteral("victim"));
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("untouched");
    file.close();
    const QString dangling = path(QStringLiteral("created-by-link"));
    const QString links[] = {victim, dangling};
    for (const QString &target : links) {
        notes.messages.clear();
        const QString name = path(QStringLiteral("link.bmp"));
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(target, name));
        dialogs.answers = {{name}};
        view.runCommand(Cmd::FileSaveAs);
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("是一个链接")));
    }
    EXPECT_EQ(firstBytes(victim, 9), QByteArray("untouched"));
    EXPECT_FALSE(QFileInfo::exists(dangling));
}

// A folder of the chosen name cannot be opened as a file, so the write fails and an error naming
// it is expected.
TEST_F(ViewOutputTest, SaveAsThatCannotWriteSaysSo)
{
    open(pydicomFile(QStringLiteral("CT_small.dcm")));
    // A folder of that name: the file cannot be written, whoever runs the test.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.bmp")));
    dialogs.answers = {{path(QStringLiteral("taken.bmp"))}};
    view.OnFileSaveAs();
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("taken.bmp")));
}

// The image is a copy inside the test folder, because the hand-off file is written next to the
// image as image + ".ZARN".
TEST_F(ViewOutputTest, PasteToReportHandsTheRenderedCellToTheRunningReportProgram)
{
    const QString image = copyOf("CT_small.dcm");
    open(image);
    const QString title = uniqueTitle();
    setReportWindow(title);
    QProcess receiver;
    startReceiver(receiver, title);

    EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::Answered);

    // The receiver read the block while it handled the message, and found the JPEG file there.
    const QString handOff = image + QStringLiteral(".ZARN");
    // The receiver prints "image " followed by the path it read from the block.
    EXPECT_EQ(nextLine(receiver), QStringLiteral("image ") + handOff);
    QImageReader reader(handOff, "JPEG");
    EXPECT_EQ(reader.size(), QSize(128, 128));
    // The block goes as soon as the message has been handled.
    EXPECT_FALSE(readReportImagePath(blockName).has_value());
    EXPECT_TRUE(notes.messages.empty());
    stop(receiver);
}

TEST_F(ViewOutputTest, PasteToReportWithoutAReportWindowStillWritesTheFile)
{
    const QString image = copyOf("MR_small.dcm");
    open(image);
    // Two cases give no window: an empty title, and a title no process uses. The old hand-off file
    // is removed each time, so the check sees the file written in this round.
    for (const QString &title : {QString(), uniqueTitle() + QStringLiteral(" absent")}) {
        setReportWindow(title);
        QFile::remove(image + QStringLiteral(".ZARN"));
        EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::NoWindow);
        EXPECT_EQ(firstBytes(image + QStringLiteral(".ZARN"), 2), QByteArray("\xFF\xD8"));
    }
    EXPECT_TRUE(notes.messages.empty());
}

// The name is set after SetUp, replacing the per-process one for this test only.
TEST_F(ViewOutputTest, PasteToReportThatCannotMakeTheBlockSaysSo)
{
    open(copyOf("CT_small.dcm"));
    setReportWindow(uniqueTitle());
    // No shared memory object can have a name with a slash inside.
    view.setReportBlockName(QStringLiteral("no/block"));
    view.runCommand(Cmd::PasteToReport);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("报告程序")));
}

TEST_F(ViewOutputTest, PasteToReportRefusesALinkInsteadOfWritingThroughIt)
{
    const QString image = copyOf("CT_small.dcm");
    open(image);
    setReportWindow(QString());
    const QString elsewhere = path(QStringLiteral("someone else's file"));
    QFile victim(elsewhere);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("untouched");
    victim.close();
    // The hand-off name is a link to the other file; the view must refuse it and return NoFile.
    ASSERT_TRUE(QFile::link(elsewhere, image + QStringLiteral(".ZARN")));

    EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::NoFile);
    EXPECT_EQ(firstBytes(elsewhere, 9), QByteArray("untouched"));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("是一个链接"))) << notes.messages[0].text.toStdString();
    // Nothing of the work is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Brisvane.ini"), QStringLiteral("CT_small.dcm"),
                           QStringLiteral("CT_small.dcm.ZARN"), QStringLiteral("someone else's file")}));
}

// The report program finds the block by its name alone, so one another user made first stops the
// hand-off: the user is told which object is in the way.
TEST_F(ViewOutputTest, PasteToReportIntoABlockTakenByAnotherUserSaysSo)
{
    const QString image = copyOf("CT_small.dcm");
    open(image);
    setReportWindow(QString());
    // O_EXCL makes the test proceed only with an object it created itself; a leftover object of
    // that name fails the assertion.
    const int fd = shm_open(sharedBlockObjectName(blockName).constData(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    // Hands the object to user and group 65534, which only succeeds with privileges. Otherwise the
    // object is unlinked and the test skipped.
    const bool chowned = fchown(fd, 65534, 65534) == 0;
    close(fd);
    if (!chowned) {
        shm_unlink(sharedBlockObjectName(blockName).constData());
        GTEST_SKIP() << "giving the block to another user needs root";
    }

    // The direct call only returns BlockTaken; the message appears when the command runs through
    // runCommand.
    EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::BlockTaken);
    EXPECT_TRUE(notes.messages.empty());
    view.runCommand(Cmd::PasteToReport);
    // Unlinked before the assertions, so a failing ASSERT cannot leave the object behind.
    shm_unlink(sharedBlockObjectName(blockName).constData());
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_TRUE(notes.messages[0].text.contains(QStringLiteral("其他用户")));
    EXPECT_TRUE(notes.messages[0].text.contains(QString::fromUtf8(sharedBlockObjectName(blockName))));
}

TEST_F(ViewOutputTest, PasteToReportThatCannotWriteTheFileSaysSoAndSendsNothing)
{
    const QString image = copyOf("CT_small.dcm");
    open(image);
    const QString title = uniqueTitle();
    setReportWindow(title);
    // A folder at the hand-off path makes the file unwritable while the receiver waits.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("CT_small.dcm.ZARN")));
    QProcess receiver;
    startReceiver(receiver, title);

    EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::NoFile);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(notes.messages[0].text.contains(QDir::toNativeSeparators(image + QStringLiteral(".ZARN"))));
    // No partial hand-off file is left beside the image.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Brisvane.ini"), QStringLiteral("CT_small.dcm")}));
    stop(receiver);
    // Only after stop is all of the receiver's output available, and it must hold no "image" line.
    EXPECT_FALSE(receiver.readAllStandardOutput().contains("image"));
}

TEST_F(ViewOutputTest, PasteToReportWithoutAnImageDoesNothing)
{
    // No document has been opened, so there is nothing to hand off and no message.
    EXPECT_EQ(view.OnPasteToReport(), ReportHandOff::NoImage);
    EXPECT_TRUE(notes.messages.empty());
}

TEST_F(ViewOutputTest, PrintInformationKeepsTheTextsOnlyOnOk)
{
    bool answer = true;
    // The editor changes the texts it is given and returns `answer`. After a false answer the view
    // still holds "李四", so edits are kept only when the editor returns true.
    view.setReportTextsEditor([&answer](ReportTexts &texts) {
        texts.patientName = QStringLiteral("张三");
        texts.diagnosis = QStringLiteral("未见异常");
        return answer;
    });
    view.runCommand(Cmd::PrintInformation);
    EXPECT_EQ(view.reportTexts().patientName, QStringLiteral("张三"));
    EXPECT_EQ(view.reportTexts().diagnosis, QStringLiteral("未见异常"));

    view.reportTexts().patientName = QStringLiteral("李四");
    answer = false;
    view.runCommand(Cmd::PrintInformation);
    EXPECT_EQ(view.reportTexts().patientName, QStringLiteral("李四"));
}

TEST_F(ViewOutputTest, SettingsDialogsOpenThroughTheirRunners)
{
    int settings = 0;
    int presets = 0;
    // Without an installed runner the command does nothing, and the counter stays 0.
    view.runCommand(Cmd::SystemSettings); // none installed: nothing
    view.setSystemSettingsRunner([&settings] { ++settings; });
    view.setWindowPresetEditor([&presets] { ++presets; });
    view.runCommand(Cmd::SystemSettings);
    view.runCommand(Cmd::WindowPresetEditor);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(presets, 1);
}

TEST_F(ViewOutputTest, OutputCommandsAreAlwaysEnabledAndThePanesShowTheirTexts)
{
    // An enabled state left unset counts as disabled here.
    for (int id :
         {Cmd::FileSaveAs, Cmd::PasteToReport, Cmd::PrintInformation, Cmd::SystemSettings, Cmd::WindowPresetEditor})
        EXPECT_TRUE(state(id).enabled().value_or(false)) << id;
    // Nothing measured yet: the pane shows no value rather than a 0.
    EXPECT_EQ(state(Cmd::PaneCtValue).text(), QString());
    // Before any image the pane shows zero sizes and a 1.000 scale.
    EXPECT_EQ(state(Cmd::PaneImageSize).text(), QStringLiteral("图像尺寸：0 * 0 * 0，放大比例：1.000"));
    // The rows and columns pane keeps its own text.
    EXPECT_TRUE(view.handlesUpdate(Cmd::PaneRowsColumns));
    // The view claims the update, yet leaves the text unset.
    EXPECT_FALSE(state(Cmd::PaneRowsColumns).text().has_value());

    open(picture(QStringLiteral("scan.bmp"), "BMP"));
    // Paging computes the mapping, and the zoom read back from GetMapping is formatted with %5.3f,
    // the same way as in the pane.
    view.pagePicture();
    int w = 0, h = 0;
    float x = 0, y = 0, zoom = 0;
    doc.GetImageSet().GetMapping(&w, &h, &x, &y, &zoom);
    EXPECT_EQ(state(Cmd::PaneImageSize).text(),
              QString::asprintf("图像尺寸：40 * 30 * 24，放大比例：%5.3f", double(zoom)));
}

// Every catalog entry routed to the view must be one the view reports handling.
TEST_F(ViewOutputTest, EveryCommandTheCatalogGivesTheViewIsServedByIt)
{
    for (const CommandInfo &info : commandCatalog()) {
        if (info.handledBy == HandledBy::View) {
            EXPECT_TRUE(view.handlesCommand(info.id)) << info.id;
        }
    }
}

} // namespace
