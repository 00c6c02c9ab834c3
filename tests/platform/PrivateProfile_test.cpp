/*
 * Tests the Windows-style private profile functions on files in a temporary folder: integers read
 * by the leading-number rule, lookups in hand-written, Notepad-saved and odd files, texts cut to a
 * buffer length, and defaults for missing, non-regular, huge or garbage files. Write tests check
 * that a change touches one line and keeps every other byte, the line endings, the encoding, the
 * permissions and a symlink, and that refused or failed writes leave the file as it was. The
 * ProfileFolder fixture owns the folder and gives byte-level helpers, so each test writes raw
 * bytes, calls the functions and compares raw bytes back. Table-driven suites label each instance
 * by the case name.
 */
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <random>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The tables hold Chinese text as UTF-8 source bytes, so every name and value goes through
// fromUtf8.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Brisvane.ini in the temporary folder unless another name is given.
    QString path(const QString &name = QStringLiteral("Brisvane.ini")) const { return m_dir.filePath(name); }

    void writeBytes(const QByteArray &bytes, const QString &name = QStringLiteral("Brisvane.ini")) const
    {
        // The file closes when this helper returns, so the bytes are on disk before the functions
        // under test read them.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray readBytes(const QString &name = QStringLiteral("Brisvane.ini")) const
    {
        QFile file(path(name));
        // A missing or unreadable file gives an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList folderEntries() const
    {
        // Hidden and system entries are listed too, so a leftover temporary file, even a dot-file,
        // shows up in the checks.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // The "<default>" default lets the tables tell a key that is not found from one whose value is
    // empty.
    QString text(const char *section, const char *key, const QString &path, const char *def = "<default>") const
    {
        return GetPrivateProfileString(u8(section), u8(key), u8(def), path);
    }

    QTemporaryDir m_dir;
};

// ---------------------------------------------------------------------------------------------
// Integers as Windows reads them.

struct IntCase {
    const char *text;
    // nullopt means no number at all, which is when callers use their default.
    std::optional<int> expected;
};

// gtest prints a failing parameter with this, showing the text in quotes.
void PrintTo(const IntCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class ProfileIntParsing : public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntParsing, ReadsLeadingNumber)
{
    EXPECT_EQ(parseProfileInt(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// Worked rules: leading blanks are skipped, digits are read until the first non-digit ("3.9" gives
// 3, "0x1F" gives 0), the sign must touch the digits ("- 5" and "--5" give nothing), and
// full-width digits do not count.
INSTANTIATE_TEST_SUITE_P(WindowsRules, ProfileIntParsing,
                         ::testing::Values(IntCase{"12abc", 12}, IntCase{"-5", -5}, IntCase{"+7", 7},
                                           IntCase{"", std::nullopt}, IntCase{"abc", std::nullopt}, IntCase{" 42 ", 42},
                                           IntCase{"\t9", 9}, IntCase{"007", 7}, IntCase{"0x1F", 0}, IntCase{"3.9", 3},
                                           IntCase{"- 5", std::nullopt}, IntCase{"--5", std::nullopt},
                                           IntCase{"+", std::nullopt}, IntCase{"２５", std::nullopt},
                                           IntCase{"2147483647", INT_MAX}, IntCase{"-2147483648", INT_MIN},
                                           // Beyond the int range the value stops at the limit instead of wrapping.
                                           IntCase{"2147483648", INT_MAX}, IntCase{"-2147483649", INT_MIN},
                                           IntCase{"99999999999999999999999999999999", INT_MAX},
                                           IntCase{"-99999999999999999999999999999999", INT_MIN}));

TEST_F(ProfileFolder, IntegerKeysFallBackToTheDefaultOnlyWithoutANumber)
{
    // One quoted and one suffixed value: "4" in quotes gives 4 and "30fps" gives 30, while the
    // empty and "abc" values fall back to the default.
    writeBytes("[Quenvia]\nMagWidth=\nMagHeight=abc\nMagScale=\"4\"\nFilmRate=30fps\nNeg=-12\n");
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagWidth"), 200, path()), 200);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagHeight"), 200, path()), 200);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagScale"), 2, path()), 4);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("FilmRate"), 25, path()), 30);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("Neg"), 0, path()), -12);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("Missing"), 77, path()), 77);
    // The key exists, but in another section, so the default comes back.
    EXPECT_EQ(GetPrivateProfileInt(u8("Nowhere"), u8("MagScale"), 5, path()), 5);
}

// ---------------------------------------------------------------------------------------------
// Real-looking files.

struct Lookup {
    const char *section;
    const char *key;
    const char *expected; // "<default>" when the key must not be found
};

// The raw bytes of one file and the lookups to run against it.
struct FileCase {
    const char *name;
    QByteArray bytes;
    std::vector<Lookup> lookups;
};

// Worked rules: section and key names match case-insensitively, blanks around names and values are
// trimmed, one matched pair of quotes is removed, ';' starts a comment only at the start of a
// line, a key before any section or a line without '=' is never found, only the first section of a
// name is read, a value ends at a NUL, and a bare CR is no line break. Files in UTF-8 with a BOM
// and in GBK both read as text.
std::vector<FileCase> realLookingFiles()
{
    return {
        {"HandWrittenOnLinux",
         "; Quenvia workstation settings\n"
         "[other]\n"
         "IsStartOtherView=0\n"
         "\n"
         "[ProductName]\n"
         "Quenvia=Quenvia Workstation\n"
         "Mirelcast = Report Writer \n"
         "\n"
         "[reporter]\n"
         "DatabaseType=ACCESS\n"
         "DBFile=data\\pacs.mdb\n"
         "LogPass=\n",
         {{"ProductName", "Quenvia", "Quenvia Workstation"},
          {"ProductName", "Mirelcast", "Report Writer"},
          {"reporter", "DBFile", "data\\pacs.mdb"},
          {"reporter", "LogPass", ""},
          {"reporter", "ServerName", "<default>"},
          {"other", "IsStartOtherView", "0"}}},
        {"NotepadUtf8WithBomAndCrlf",
         "\xEF\xBB\xBF[ProductName]\r\n"
         "Quenvia=\xE5\x8C\xBB\xE5\xAD\xA6\xE5\xBD\xB1\xE5\x83\x8F\xE5\xB7\xA5\xE4\xBD\x9C\xE7\xAB\x99\r\n" // 医学影像工作站
         "Mirelcast=\xE8\xAF\x8A\xE6\x96\xAD\xE6\x8A\xA5\xE5\x91\x8A\r\n" // 诊断报告
         "\r\n"
         "[Environment]\r\n"
         "TempDir=C:\\Quenvia\\TEMP\\\r\n",
         {{"ProductName", "Quenvia", "医学影像工作站"},
          {"ProductName", "Mirelcast", "诊断报告"},
          {"Environment", "TempDir", "C:\\Quenvia\\TEMP\\"}}},
        {"NotepadAnsiGbkWithCrlf",
         "[ProductName]\r\n"
         "Quenvia=\xD2\xBD\xD1\xA7\xD3\xB0\xCF\xF1\xB9\xA4\xD7\xF7\xD5\xBE\r\n" // 医学影像工作站 in GBK
         "Mirelcast=\xD5\xEF\xB6\xCF\xB1\xA8\xB8\xE6\r\n"                       // 诊断报告 in GBK
         "[\xB7\xC5\xC9\xE4\x81\x5D]\r\n"     // 放射乚: the last character's second byte is ']'
         "Room=\xB7\xC5\xC9\xE4\xBF\xC6\r\n", // 放射科
         {{"ProductName", "Quenvia", "医学影像工作站"},
          {"ProductName", "Mirelcast", "诊断报告"},
          {"放射乚", "Room", "放射科"}}},
        {"CaseSpacingAndQuotes",
         "  [ sysColor ]  \n"
         "  view_default_bk_color  =   255   \n"
         "VIEW_DEFAULT_FONT_COLOR\t=\t\"  65280  \"\n"
         "Quoted='single'\n"
         "Unbalanced=\"open\n"
         "Inline=value ; not a comment\n"
         ";Commented=1\n"
         "NoEqualsSign\n",
         {{"SYSCOLOR", "VIEW_DEFAULT_BK_COLOR", "255"},
          {"syscolor", "view_default_font_color", "  65280  "},
          {"SYSCOLOR", "Quoted", "single"},
          {"SYSCOLOR", "Unbalanced", "\"open"},
          {"SYSCOLOR", "Inline", "value ; not a comment"},
          {"SYSCOLOR", "Commented", "<default>"},
          {"SYSCOLOR", ";Commented", "<default>"},
          {"SYSCOLOR", "NoEqualsSign", "<default>"}}},
        {"DuplicatesAndStrayKeys",
         "Stray=before any section\n"
         "[Quenvia]\n"
         "MagWidth=300\n"
         "MagWidth=400\n"
         "[Quenvia]\n"
         "MagHeight=500\n"
         "[Other] trailing text\n"
         "Key=a=b\n",
         {{"", "Stray", "<default>"},
          {"Quenvia", "MagWidth", "300"},
          {"Quenvia", "MagHeight", "<default>"}, // only the first section of a name is read
          {"Other", "Key", "a=b"}}},
        {"CutOffMidLine",
         "[Quenvia]\nMagWidth=3\nMagHeight=12",
         {{"Quenvia", "MagWidth", "3"}, {"Quenvia", "MagHeight", "12"}}},
        {"CutOffInHeader",
         "[Quenvia]\nMagWidth=3\n[Environ",
         {{"Quenvia", "MagWidth", "3"}, {"Environ", "Anything", "<default>"}}},
        {"OldMacLineEndsAreNoBreaks", "[Quenvia]\rMagWidth=3\r", {{"Quenvia", "MagWidth", "<default>"}}},
        {"EmptyFile", "", {{"Quenvia", "MagWidth", "<default>"}}},
        {"ValueWithNul",
         QByteArray("[Quenvia]\nTitle=abc") + '\0' + QByteArray("def\n"),
         {{"Quenvia", "Title", "abc"}}},
    };
}

// Instances are labelled by the case name.
void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture's folder combined with one FileCase parameter.
class RealLookingFile : public ProfileFolder, public ::testing::WithParamInterface<FileCase> {};

TEST_P(RealLookingFile, ReadsEachKeyAsWindowsDoes)
{
    writeBytes(GetParam().bytes);
    // Each lookup is checked on its own, and the streamed section and key show which one failed.
    for (const Lookup &lookup : GetParam().lookups)
        EXPECT_EQ(text(lookup.section, lookup.key, path()), u8(lookup.expected))
            << "[" << lookup.section << "] " << lookup.key;
}

INSTANTIATE_TEST_SUITE_P(Files, RealLookingFile, ::testing::ValuesIn(realLookingFiles()),
                         [](const ::testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Text limits and defaults.

TEST_F(ProfileFolder, TextIsCutToOneLessThanTheBuffer)
{
    // 300 copies of one character: the default buffer gives 254 characters (one less than the
    // buffer), a buffer of 10 gives 9, and buffers of 1 and 0 give an empty text.
    const QString title(300, u'标');
    writeBytes("[ProductName]\nQuenvia=" + title.toUtf8() + "\n");
    EXPECT_EQ(GetPrivateProfileString(u8("ProductName"), u8("Quenvia"), QString(), path()), title.left(254));
    EXPECT_EQ(GetPrivateProfileString(u8("ProductName"), u8("Quenvia"), QString(), path(), 10), title.left(9));
    EXPECT_EQ(GetPrivateProfileString(u8("ProductName"), u8("Quenvia"), QString(), path(), 1), QString());
    EXPECT_EQ(GetPrivateProfileString(u8("ProductName"), u8("Quenvia"), QString(), path(), 0), QString());
}

TEST_F(ProfileFolder, CutNeverSplitsASurrogatePair)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    writeBytes("[s]\nk=ab" + pair.toUtf8() + "\n");
    // A buffer of 4 leaves room for three units, and "ab" plus half the pair would split it, so
    // only "ab" comes back; a buffer of 5 fits both halves.
    EXPECT_EQ(GetPrivateProfileString(u8("s"), u8("k"), QString(), path(), 4), u8("ab"));
    EXPECT_EQ(GetPrivateProfileString(u8("s"), u8("k"), QString(), path(), 5), u8("ab") + pair);
}

TEST_F(ProfileFolder, DefaultLosesTrailingBlanksAndIsCutLikeAValue)
{
    // Only trailing blanks are removed from the default; leading ones stay, and a long default is
    // cut to 254 like a value.
    EXPECT_EQ(GetPrivateProfileString(u8("s"), u8("k"), u8("  padded  "), path()), u8("  padded"));
    EXPECT_EQ(GetPrivateProfileString(u8("s"), u8("k"), QString(300, u'x'), path()).size(), 254);
}

// ---------------------------------------------------------------------------------------------
// Files that are missing, odd or hostile: defaults, never a crash or a hang.

TEST_F(ProfileFolder, MissingFileOrFolderGivesDefaults)
{
    EXPECT_EQ(text("Quenvia", "MagWidth", path()), u8("<default>"));
    // A missing folder in the path also gives the default.
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagWidth"), 200, m_dir.filePath("no/such/Brisvane.ini")), 200);
}

TEST_F(ProfileFolder, DirectoryOrFifoAtThePathGivesDefaultsAndRefusesWrites)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Folder.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("Fifo.ini")).constData(), 0600), 0);
    // Reading either path gives the default, and writing to it is refused.
    for (const char *name : {"Folder.ini", "Fifo.ini"}) {
        EXPECT_EQ(text("Quenvia", "MagWidth", path(name)), u8("<default>")) << name;
        EXPECT_FALSE(WritePrivateProfileString(u8("Quenvia"), u8("MagWidth"), u8("1"), path(name))) << name;
    }
    // The directory is still there, and the folder holds exactly the two objects made here, with
    // no temporary file.
    EXPECT_TRUE(QFileInfo(path("Folder.ini")).isDir());
    EXPECT_EQ(folderEntries(), QStringList({"Fifo.ini", "Folder.ini"}));
}

TEST_F(ProfileFolder, BinaryGarbageIsReadWithoutHarm)
{
    // A fixed seed gives the same garbage on every run.
    std::mt19937 random(1234);
    QByteArray garbage;
    for (int i = 0; i < 200000; ++i)
        garbage.append(char(random() & 0xFF));
    // The "\n" after the garbage makes the section header start a line of its own.
    writeBytes(garbage + "\n[Quenvia]\nMagWidth=321\n" + garbage);
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagWidth"), 200, path()), 321);
    EXPECT_EQ(text("Missing", "Key", path()), u8("<default>"));
    // Writing a new key into such a file succeeds and reads back.
    EXPECT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("MagHeight"), u8("99"), path()));
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagHeight"), 200, path()), 99);
}

TEST_F(ProfileFolder, TenMegabyteLinesNeitherHideKeysNorHang)
{
    // Two 10 MiB lines, one as a value and one as a plain line; the key after them must still be
    // found, and the long value is cut to 254.
    const QByteArray longLine(10 * 1024 * 1024, 'x');
    writeBytes("[Quenvia]\nLong=" + longLine + "\n" + longLine + "\nMagWidth=250\n");
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagWidth"), 200, path()), 250);
    EXPECT_EQ(GetPrivateProfileString(u8("Quenvia"), u8("Long"), QString(), path()).size(), 254);
}

TEST_F(ProfileFolder, OversizedFileIsNeitherReadNorReplaced)
{
    writeBytes("[Quenvia]\nMagWidth=250\n");
    {
        QFile file(path());
        // One byte over kMaxProfileFileSize: reads give the default, the write is refused, and the
        // size stays unchanged.
        ASSERT_TRUE(file.resize(kMaxProfileFileSize + 1)); // sparse: no real disk use
    }
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagWidth"), 200, path()), 200);
    EXPECT_FALSE(WritePrivateProfileString(u8("Quenvia"), u8("MagWidth"), u8("1"), path()));
    EXPECT_EQ(QFileInfo(path()).size(), kMaxProfileFileSize + 1);
}

// ---------------------------------------------------------------------------------------------
// Writes.

const QByteArray kCommentedFile = "; Settings of the workstation\n"
                                  "[Quenvia]\n"
                                  "IsApplyAllImage=0\n"
                                  "  MagWidth = 200   ; pixels\n"
                                  "MagHeight=200\n"
                                  "\n"
                                  "; where new images go\n"
                                  "[Environment]\n"
                                  "TempDir=/tmp/q/\n";

// One write and the exact bytes the file must hold afterwards.
struct WriteCase {
    const char *name;
    QByteArray before;
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

// Worked rules: an existing line keeps its key spelling and leading blanks, and everything after
// '=' is replaced ("  MagWidth = 200   ; pixels" written as 640 becomes "  MagWidth = 640"); a new
// key goes after the last key line of its section, before blank lines; a new section goes at the
// end; CRLF and a BOM are kept. A GBK file stays GBK unless the value has a character GBK lacks,
// in which case the whole file is rewritten as UTF-8.
std::vector<WriteCase> writeCases()
{
    return {
        {"ChangesOnlyTheValue", kCommentedFile, "Quenvia", "IsApplyAllImage", "1",
         "; Settings of the workstation\n[Quenvia]\nIsApplyAllImage=1\n  MagWidth = 200   ; pixels\nMagHeight=200\n"
         "\n; where new images go\n[Environment]\nTempDir=/tmp/q/\n"},
        {"KeepsKeySpellingAndSpacing", kCommentedFile, "quenvia", "MAGWIDTH", "640",
         "; Settings of the workstation\n[Quenvia]\nIsApplyAllImage=0\n  MagWidth = 640\nMagHeight=200\n"
         "\n; where new images go\n[Environment]\nTempDir=/tmp/q/\n"},
        {"NewKeyFollowsTheLastKeyOfItsSection", kCommentedFile, "Quenvia", "MagScale", "4",
         "; Settings of the workstation\n[Quenvia]\nIsApplyAllImage=0\n  MagWidth = 200   ; pixels\nMagHeight=200\n"
         "MagScale=4\n\n; where new images go\n[Environment]\nTempDir=/tmp/q/\n"},
        {"NewSectionGoesAtTheEnd", kCommentedFile, "reporter", "DatabaseType", "ACCESS",
         kCommentedFile + "[reporter]\nDatabaseType=ACCESS\n"},
        {"KeyIntoAnEmptySection", "[other]\n[Quenvia]\nMagWidth=1\n", "other", "IsStartOtherView", "1",
         "[other]\nIsStartOtherView=1\n[Quenvia]\nMagWidth=1\n"},
        {"CutOffLastLineGetsItsBreak", "[Quenvia]\nMagWidth=1", "Quenvia", "MagHeight", "2",
         "[Quenvia]\nMagWidth=1\nMagHeight=2"},
        {"CutOffFileGetsABreakBeforeANewSection", "[Quenvia]\nMagWidth=1", "Environment", "TempDir", "t",
         "[Quenvia]\nMagWidth=1\n[Environment]\nTempDir=t\n"},
        {"CrlfFileStaysCrlf", "[Quenvia]\r\nMagWidth=1\r\n\r\n[Environment]\r\nTempDir=a\r\n", "Quenvia", "MagHeight",
         "2", "[Quenvia]\r\nMagWidth=1\r\nMagHeight=2\r\n\r\n[Environment]\r\nTempDir=a\r\n"},
        {"CrlfFileGetsCrlfSection", "[Quenvia]\r\nMagWidth=1\r\n", "SYSFONT", "VIEW_TOOLBAR_WIDTH", "300",
         "[Quenvia]\r\nMagWidth=1\r\n[SYSFONT]\r\nVIEW_TOOLBAR_WIDTH=300\r\n"},
        {"BomIsKept", "\xEF\xBB\xBF[Quenvia]\r\nMagWidth=1\r\n", "Quenvia", "MagWidth", "5",
         "\xEF\xBB\xBF[Quenvia]\r\nMagWidth=5\r\n"},
        {"SecondSectionOfANameIsLeftAlone", "[Quenvia]\nMagWidth=1\n[Quenvia]\nMagHeight=2\n", "Quenvia", "MagHeight",
         "3", "[Quenvia]\nMagWidth=1\nMagHeight=3\n[Quenvia]\nMagHeight=2\n"},
        // 医学影像 in GBK (short GBK texts can happen to be valid UTF-8; this one is not).
        {"GbkFileStaysGbk", "[ProductName]\r\nQuenvia=\xD2\xBD\xD1\xA7\xD3\xB0\xCF\xF1\r\n", "ProductName", "Mirelcast",
         "\xE8\xAF\x8A\xE6\x96\xAD\xE6\x8A\xA5\xE5\x91\x8A", // 诊断报告
         "[ProductName]\r\nQuenvia=\xD2\xBD\xD1\xA7\xD3\xB0\xCF\xF1\r\nMirelcast=\xD5\xEF\xB6\xCF\xB1\xA8\xB8\xE6\r\n"},
        {"GbkFileBecomesUtf8ForCharactersGbkLacks", "[ProductName]\r\nQuenvia=\xD2\xBD\xD1\xA7\xD3\xB0\xCF\xF1\r\n",
         "ProductName", "Mirelcast", "\xF0\x9F\x98\x80",
         "[ProductName]\r\nQuenvia=\xE5\x8C\xBB\xE5\xAD\xA6\xE5\xBD\xB1\xE5\x83\x8F\r\nMirelcast=\xF0\x9F\x98\x80\r\n"},
    };
}

// Instances are labelled by the case name.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture's folder combined with one WriteCase parameter.
class ProfileWrite : public ProfileFolder, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, ChangesOneLineAndKeepsEveryOtherByte)
{
    const WriteCase &c = GetParam();
    writeBytes(c.before);
    // The write must succeed, the bytes must match exactly, and the value must read back.
    ASSERT_TRUE(WritePrivateProfileString(u8(c.section), u8(c.key), u8(c.value), path()));
    EXPECT_EQ(readBytes(), c.after);
    EXPECT_EQ(text(c.section, c.key, path()), u8(c.value));
    EXPECT_EQ(folderEntries(), QStringList({"Brisvane.ini"})); // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(Edits, ProfileWrite, ::testing::ValuesIn(writeCases()),
                         [](const ::testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

TEST_F(ProfileFolder, FirstWriteCreatesTheFile)
{
    // With no file, the first write creates it with "\n" line ends; a later key for an existing
    // section goes after that section's last key, not at the end.
    ASSERT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("IsApplyAllImage"), u8("1"), path()));
    ASSERT_TRUE(WritePrivateProfileString(u8("Environment"), u8("DisplayRowNum"), u8("2"), path()));
    ASSERT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("MagWidth"), u8("200"), path()));
    EXPECT_EQ(readBytes(), QByteArray("[Quenvia]\nIsApplyAllImage=1\nMagWidth=200\n[Environment]\nDisplayRowNum=2\n"));
}

TEST_F(ProfileFolder, WriteIntoMissingFolderFails)
{
    // A missing folder is not created, so the write fails.
    EXPECT_FALSE(WritePrivateProfileString(u8("Quenvia"), u8("MagWidth"), u8("1"), m_dir.filePath("no/Brisvane.ini")));
}

TEST_F(ProfileFolder, ValuesReadBackTrimmedAsWindowsReadsThem)
{
    // Section and key names are trimmed when written, but the value is stored as given and only
    // trimmed when read back.
    ASSERT_TRUE(WritePrivateProfileString(u8(" Environment "), u8(" TempDir "), u8("  /tmp/x/  "), path()));
    EXPECT_EQ(readBytes(), QByteArray("[Environment]\nTempDir=  /tmp/x/  \n"));
    EXPECT_EQ(text("Environment", "TempDir", path()), u8("/tmp/x/"));
}

// One write whose section, key or value is refused.
struct RefusedWrite {
    const char *section;
    const char *key;
    const char *value;
};

// Percent-encoding keeps line breaks in a parameter from splitting the printed name.
void PrintTo(const RefusedWrite &c, std::ostream *os)
{
    *os << QByteArray(c.section).toPercentEncoding().constData() << " / "
        << QByteArray(c.key).toPercentEncoding().constData() << " / "
        << QByteArray(c.value).toPercentEncoding().constData();
}

class ProfileRefusedWrite : public ProfileFolder, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(ProfileRefusedWrite, LeavesTheFileAsItWas)
{
    writeBytes(kCommentedFile);
    // A refused write returns false and leaves every byte of the file as it was.
    EXPECT_FALSE(WritePrivateProfileString(u8(GetParam().section), u8(GetParam().key), u8(GetParam().value), path()));
    EXPECT_EQ(readBytes(), kCommentedFile);
}

// Each of these would add or hide lines: a path with a line break must not plant new keys.
INSTANTIATE_TEST_SUITE_P(
    NamesAndValuesThatBreakLines, ProfileRefusedWrite,
    ::testing::Values(RefusedWrite{"Environment", "TempDir", "/tmp\n[reporter]\nDatabaseType=SQLSERVER"},
                      RefusedWrite{"Environment", "TempDir", "a\rb"}, RefusedWrite{"Quenvia", "Mag=Width", "1"},
                      RefusedWrite{"Quen]via", "MagWidth", "1"}, RefusedWrite{"Quenvia", "", "1"},
                      RefusedWrite{"", "MagWidth", "1"}, RefusedWrite{"Quenvia", "[MagWidth", "1"},
                      RefusedWrite{"Quenvia", ";MagWidth", "1"}, RefusedWrite{"Quen\nvia", "MagWidth", "1"}));

TEST_F(ProfileFolder, UnchangedValueLeavesTheFileUntouched)
{
    writeBytes(kCommentedFile);
    // The inode is compared, not the bytes, which would be equal either way; an unchanged inode
    // shows the file was not replaced.
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("MagHeight"), u8("200"), path()));
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileFolder, RewriteKeepsThePermissions)
{
    writeBytes(kCommentedFile);
    // A permission other than the default, so the rewritten file must carry over exactly 0640.
    ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("MagHeight"), u8("300"), path()));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileFolder, RewriteThroughASymlinkReplacesTheTarget)
{
    writeBytes(kCommentedFile, "Real.ini");
    // Brisvane.ini is a symlink to Real.ini; after the write it is still a link, and the new value
    // reaches the target.
    ASSERT_TRUE(QFile::link(path("Real.ini"), path()));
    ASSERT_TRUE(WritePrivateProfileString(u8("Quenvia"), u8("MagHeight"), u8("300"), path()));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(GetPrivateProfileInt(u8("Quenvia"), u8("MagHeight"), 0, path("Real.ini")), 300);
}

// Lowers the largest file this process may write for its lifetime, so a write fails half-way even
// for root; SIGXFSZ is ignored so the failure shows up as an error.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the destructor can raise it back to the saved value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    // The limits before construction, put back by the destructor.
    rlimit m_saved{};
    // The SIGXFSZ handler before construction, put back by the destructor.
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(ProfileFolder, FailedWriteKeepsTheOriginalAndLeavesNoTemporaryFile)
{
    writeBytes(kCommentedFile);
    {
        FileSizeLimit limit(4096);
        // An 8000-character value makes the new file larger than the 4096-byte limit, so writing
        // it fails part-way.
        EXPECT_FALSE(WritePrivateProfileString(u8("ProductName"), u8("Quenvia"), QString(8000, u'x'), path()));
    }
    // The file keeps its old bytes, and no partly written temporary file remains.
    EXPECT_EQ(readBytes(), kCommentedFile);
    EXPECT_EQ(folderEntries(), QStringList({"Brisvane.ini"}));
}

TEST_F(ProfileFolder, SeveralKeysGoInOneReplacementAndKeepEveryOtherByte)
{
    // Saved on Windows: byte-order mark, CRLF, names in their own case, comments and an unknown key.
    const QByteArray before = "\xEF\xBB\xBF; workstation\r\n[ENVIRONMENT]\r\ntempdir = C:\\Q\\TEMP\\\r\n"
                              "displayRowNum=3\r\nVendorKey=kept\r\n\r\n[quenvia]\r\nMAGWIDTH=300 ; px\r\n";
    writeBytes(before);
    // All three keys go in at once: displayRowNum is found case-insensitively and keeps its
    // spelling, DisplayColNum is new and goes after VendorKey, the last key of ENVIRONMENT, and
    // "MAGWIDTH=300 ; px" becomes "MAGWIDTH=640".
    EXPECT_TRUE(WritePrivateProfileStrings({{u8("Environment"), u8("DisplayRowNum"), u8("4")},
                                            {u8("Environment"), u8("DisplayColNum"), u8("5")},
                                            {u8("Quenvia"), u8("MagWidth"), u8("640")}},
                                           path()));
    EXPECT_EQ(readBytes(), QByteArray("\xEF\xBB\xBF; workstation\r\n[ENVIRONMENT]\r\ntempdir = C:\\Q\\TEMP\\\r\n"
                                      "displayRowNum=4\r\nVendorKey=kept\r\nDisplayColNum=5\r\n\r\n[quenvia]\r\n"
                                      "MAGWIDTH=640\r\n"));
    // A single replacement file, with nothing else left in the folder.
    EXPECT_EQ(folderEntries(), QStringList({"Brisvane.ini"}));
}

TEST_F(ProfileFolder, OneRefusedKeyStoresNoneOfTheOthers)
{
    writeBytes(kCommentedFile);
    // "Mag=Height" is refused, so the valid MagWidth change in the same call is not stored either.
    EXPECT_FALSE(WritePrivateProfileStrings(
        {{u8("Quenvia"), u8("MagWidth"), u8("640")}, {u8("Quenvia"), u8("Mag=Height"), u8("1")}}, path()));
    EXPECT_EQ(readBytes(), kCommentedFile);
}

} // namespace
