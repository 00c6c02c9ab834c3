// File names as bytes: every name comes back as the bytes it was, UTF-8 or not.

#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// One file name as raw bytes; shown is set only where the bytes are valid UTF-8 and the decoded
// text can be checked.
struct NameCase {
    const char *what;
    QByteArray bytes;
    QString shown; // what the name reads as; empty: not checked
};

std::ostream &operator<<(std::ostream &out, const NameCase &c)
{
    return out << c.what;
}

// The cases after the valid UTF-8 ones are byte strings that are not valid UTF-8; for these only
// the byte round trip is required, whatever QString they decode into.
const NameCase kNames[] = {
    {"Ascii", "/img/a b.dcm", QStringLiteral("/img/a b.dcm")},
    {"Utf8Chinese", "/\xe5\xbd\xb1\xe5\x83\x8f/\xe7\x94\xb2.dcm", QStringLiteral("/影像/甲.dcm")},
    {"Utf8OutsideTheBasicPlane", "/\xf0\x9f\x98\x80.dcm", QStringLiteral("/\U0001F600.dcm")},
    {"Gbk", "/tmp/\xd3\xb0\xcf\xf1.dcm", QString()},
    {"GbkBesideUtf8", "/\xe5\xbd\xb1/\xd3\xb0\xcf\xf1", QString()},
    {"TruncatedSequence", "/a\xe5\xbd", QString()},
    {"OverlongSlash", "/a\xc0\xaf", QString()},
    {"EncodedSurrogate", "/a\xed\xb2\x80", QString()},
    {"LoneContinuationBytes", "\x80\xbf\xff", QString()},
    {"Empty", "", QString()},
};

class FileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameTest, ComesBackAsTheSameBytes)
{
    const NameCase &c = GetParam();
    const QString name = fileNameFromBytes(c.bytes);
    // The round trip is the rule every case must meet, including the empty name.
    EXPECT_EQ(fileNameToBytes(name), c.bytes);
    if (!c.shown.isEmpty()) {
        EXPECT_EQ(name, c.shown);
    }
}

// The name generator labels each instance after NameCase::what, so a failure reads as
// Names/FileNameTest.Gbk and so on.
INSTANTIATE_TEST_SUITE_P(Names, FileNameTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase> &info) { return std::string(info.param.what); });

TEST(FileNames, TextsBecomeUtf8)
{
    // A name built from text, with no byte history, is encoded as UTF-8.
    EXPECT_EQ(fileNameToBytes(QStringLiteral("/影像/甲.dcm")),
              QByteArray("/\xe5\xbd\xb1\xe5\x83\x8f/\xe7\x94\xb2.dcm"));
}

TEST(FileNames, AbsoluteNamesKeepTheirBytes)
{
    const QString gbk = fileNameFromBytes("\xd3\xb0\xcf\xf1.dcm");
    // absoluteFileName prefixes the current folder, and the non-UTF-8 bytes of the relative part
    // must come out unchanged.
    EXPECT_EQ(fileNameToBytes(absoluteFileName(gbk)), QFile::encodeName(QDir::currentPath()) + "/\xd3\xb0\xcf\xf1.dcm");
    // "." pieces are dropped and ".." removes the piece before it.
    EXPECT_EQ(absoluteFileName(QStringLiteral("/a/./b/../c.dcm")), QStringLiteral("/a/c.dcm"));
    // An empty name stays empty instead of becoming the current folder.
    EXPECT_EQ(absoluteFileName(QString()), QString());
}

} // namespace
