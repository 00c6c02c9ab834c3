// The network option page, the remote-station dialog and the window-preset editor on a real SQLite
// file and a real PostgreSQL server, driven through their buttons with modal dialogs answered as a
// user would.

#include "platform/Notifier.h"
#include "settings/db/AdoSession.h"
#include "settings/db/DatabaseConnection.h"
#include "settings/ui/AddWindowPresetDlg.h"
#include "settings/ui/NetworkOptionDlg.h"
#include "settings/ui/RemoteStationDlg.h"
#include "settings/ui/WindowPresetDlg.h"
#include "tests/settings/TestDatabases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>

namespace {

// Fills the next modal dialog's edits (object name -> text) and presses OK, or Cancel when `accept`
// is false.
void answerNextDialog(std::map<QString, QString> texts, bool accept = true)
{
    // The zero-delay timer fires only once an event loop runs, which is the loop of the modal
    // dialog that the caller opens next, so this must be queued before the call that opens the
    // dialog. The map and flag are captured by value because the lambda runs after this function
    // has returned.
    QTimer::singleShot(0, [texts, accept] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // ASSERT_NE leaves only the lambda; if no modal dialog is active, nothing is filled or
        // pressed.
        ASSERT_NE(dialog, nullptr);
        for (const auto &[name, text] : texts)
            dialog->findChild<QLineEdit *>(name)->setText(text);
        accept ? dialog->accept() : dialog->reject();
        // A refused OK leaves the dialog open: close it so the test goes on.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// Turns each top-level item into its column texts joined by '|', so a whole list is checked with
// one comparison. A row with "A", "h" and "104" and two empty columns gives "A|h|104||", as the
// dead-server test expects.
QStringList rowTexts(const QTreeWidget &list)
{
    QStringList rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list.topLevelItem(i);
        QStringList columns;
        for (int c = 0; c < list.columnCount(); ++c)
            columns.append(item->text(c));
        rows.append(columns.join(u'|'));
    }
    return rows;
}

// Does for the editor's model what rowTexts does for a tree widget: one '|'-joined string per row,
// for example "肺窗|1500|-600".
QStringList presetRows(const CWindowPresetDlg &editor)
{
    const WindowPresetModel &model = editor.presets();
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList columns;
        for (int c = 0; c < model.columnCount(); ++c)
            columns.append(model.index(r, c).data().toString());
        rows.append(columns.join(u'|'));
    }
    return rows;
}

// Message texts in the order the notifier recorded them.
QStringList texts(const RecordingNotifier &messages)
{
    QStringList result;
    for (const Message &m : messages.messages)
        result.append(m.text);
    return result;
}

// The checks run in a fixed order: a blank AE title is refused first; with a title and host but no
// port, the port is refused next. A port of two spaces counts as filled and is kept exactly as
// typed.
TEST(RemoteStationDialog, EmptyRequiredFieldsAreRefusedInOrderAndSpacesPass)
{
    RecordingNotifier messages;
    CRemoteStationDlg dialog;
    answerNextDialog({});
    // OK on blank fields is refused, so the helper then cancels, and exec reports Rejected.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(texts(messages), QStringList{QStringLiteral("AE标题不能为空")});

    // Clearing between steps makes each comparison see only the messages of that step.
    messages.messages.clear();
    answerNextDialog({{"aeTitle", "A"}, {"host", "h"}});
    dialog.exec();
    EXPECT_EQ(texts(messages), QStringList{QStringLiteral("端口号不能为空")});

    messages.messages.clear();
    answerNextDialog({{"aeTitle", "A"}, {"host", "h"}, {"port", "  "}});
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(messages.messages.empty());
    // The field's text is stored untrimmed.
    EXPECT_EQ(dialog.m_strPort, QStringLiteral("  "));
}

// Each case writes one settings file that leads to no database. The first has no [reporter]
// section; the second names a database type with nothing to connect to. Each must make
// OnInitDialog return false with exactly the listed texts and captions, in order; the connection
// message carries an empty caption.
TEST(NetworkOptionPage, SettingsWithoutADatabaseGiveTheSetUpOrListMessages)
{
    struct Case {
        QByteArray settings;
        QStringList messages;
        QStringList captions;
    };
    const Case cases[] = {
        {"[other]\nkey=1\n",
         {QStringLiteral("配置文件 Brisvane.ini 中的配置信息有问题，请与软件供应商联系！")},
         {QStringLiteral("报告")}},
        {"[reporter]\nDatabaseType=SQL SERVER\n",
         {QStringLiteral("不能连接到数据库"), QStringLiteral("网络标签中的DICOM列表控件初始化失败")},
         {QString(), QStringLiteral("错误")}},
    };
    // Each case gets a fresh folder, so no settings file carries over between cases.
    for (const Case &c : cases) {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Brisvane.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.settings);
        file.close();
        RecordingNotifier messages;
        // The page is given the folder with a trailing '/', the same form that programFolder()
        // returns.
        CNetworkOptionDlg page(folder.path() + u'/');
        EXPECT_FALSE(page.OnInitDialog());
        EXPECT_EQ(texts(messages), c.messages);
        QStringList captions;
        for (const Message &m : messages.messages)
            captions.append(m.caption);
        EXPECT_EQ(captions, c.captions);
    }
}

// m_db is built when the fixture is constructed, before SetUp runs. SetUp then skips the
// PostgreSQL run when no server is configured and fails if the database did not come up.
// m_messages records every message for the whole test.
class DialogTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { REQUIRE_DATABASE(m_db); }

    TestDatabase m_db{GetParam()};
    RecordingNotifier m_messages;
};

TEST_P(DialogTest, StationsAreAddedEditedAndDeletedThroughThePage)
{
    CNetworkOptionDlg page(m_db.programFolder());
    ASSERT_TRUE(page.OnInitDialog());
    EXPECT_EQ(page.stationList()->topLevelItemCount(), 0);
    EXPECT_TRUE(m_messages.messages.empty());

    // Only the host is typed; the AE title, port and description stay at the dialog's defaults, as
    // the expected rows show. The semicolon and quotes must come back unchanged, so the host is
    // stored as data.
    answerNextDialog({{"host", "pacs;'1'"}});
    page.OnAddStation();
    answerNextDialog({{"host", "其它"}, {"alias", "b"}});
    page.OnAddStation();
    EXPECT_EQ(rowTexts(*page.stationList()), (QStringList{QStringLiteral("Brisvane|pacs;'1'|104|OrvalisPACS服务器|"),
                                                          QStringLiteral("Brisvane|其它|104|OrvalisPACS服务器|b")}));

    // With no row selected, the page gives its selection message and opens no dialog, which is why
    // no answer is queued first.
    page.OnEditStation();
    EXPECT_EQ(texts(m_messages), QStringList{QStringLiteral("请先选择要删除的记录")});
    page.stationList()->topLevelItem(1)->setSelected(true);
    // "104a" is accepted because S_Port is a varchar column; the query at the next check shows
    // that only S_ID 2 changed.
    answerNextDialog({{"aeTitle", "EDITED"}, {"port", "104a"}});
    page.OnEditStation();
    EXPECT_EQ(page.stationList()->topLevelItem(1)->text(0), QStringLiteral("EDITED"));
    EXPECT_EQ(m_db.rows(QStringLiteral("select S_ID, AETitle, S_Port from G_Station order by S_ID")),
              (QStringList{QStringLiteral("1|Brisvane|104"), QStringLiteral("2|EDITED|104a")}));

    // A cancelled edit must leave both the list row and the table unchanged.
    answerNextDialog({{"aeTitle", "CANCELLED"}}, false);
    page.OnEditStation();
    EXPECT_EQ(page.stationList()->topLevelItem(1)->text(0), QStringLiteral("EDITED"));

    // Row 1 is still selected from the edit, so it is the row removed from both the list and the
    // table.
    page.OnDeleteStation();
    EXPECT_EQ(page.stationList()->topLevelItemCount(), 1);
    EXPECT_EQ(m_db.rows(QStringLiteral("select S_ID from G_Station")), QStringList{QStringLiteral("1")});
}

// The row is removed from the table after the page has loaded it. A delete that finds nothing must
// then report the delete error and keep the list row.
TEST_P(DialogTest, AStationDeletedBehindThePageIsAFailedDeleteAndItsRowStays)
{
    // The station row is inserted before the page is built, so OnInitDialog loads it into the
    // list.
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into G_Station (S_ID, AETitle) values (5, 'x')")));
    CNetworkOptionDlg page(m_db.programFolder());
    ASSERT_TRUE(page.OnInitDialog());
    // The row disappears from the table only, while the page still shows it.
    ASSERT_TRUE(m_db.exec(QStringLiteral("delete from G_Station")));
    page.stationList()->topLevelItem(0)->setSelected(true);
    page.OnDeleteStation();
    EXPECT_EQ(texts(m_messages), QStringList{QStringLiteral("删除数据库记录出错")});
    EXPECT_EQ(page.stationList()->topLevelItemCount(), 1);
}

// Connects a session of its own through the settings file and builds the editor on it, with
// default colours.
class EditorTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // GTEST_SKIP and ASSERT inside DialogTest::SetUp return only from that function, so this
        // check is needed to stop before connecting to a database that is absent.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(ConnectDatabase(m_db.programFolder(), m_session).ok);
        m_editor = std::make_unique<CWindowPresetDlg>(m_session, SysColours{});
    }

    QStringList tableRows() const
    {
        return m_db.rows(QStringLiteral("select W_ID, WinTitle, WinWidth, WinLevel from G_Window order by W_ID"));
    }

    // Members are destroyed in reverse order, so the editor goes before the session it was built
    // with.
    CAdoSession m_session;
    std::unique_ptr<CWindowPresetDlg> m_editor;
};

// Two identical presets must still get their own rows, W_ID 1 and 2.
TEST_P(EditorTest, AddModifyAndDeleteReachTheirOwnRow)
{
    ASSERT_TRUE(m_editor->OnInitDialog());
    answerNextDialog({{"name", "肺窗"}, {"width", "1500"}, {"level", "-600"}});
    m_editor->OnAdd();
    answerNextDialog({{"name", "肺窗"}, {"width", "1500"}, {"level", "-600"}});
    m_editor->OnAdd();
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("1|肺窗|1500|-600"), QStringLiteral("2|肺窗|1500|-600")}));

    // With no row clicked, Modify opens no dialog, which is why no answer is queued.
    m_editor->OnModify(); // nothing clicked yet
    m_editor->OnClickList(1);
    answerNextDialog({{"width", "1600.5"}});
    // Only the width is typed; the other fields keep the values of clicked row 1. The double
    // column keeps the fraction, so only W_ID 2 changes to 1600.5.
    m_editor->OnModify();
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("1|肺窗|1500|-600"), QStringLiteral("2|肺窗|1600.5|-600")}));
    EXPECT_EQ(presetRows(*m_editor),
              (QStringList{QStringLiteral("肺窗|1500|-600"), QStringLiteral("肺窗|1600.5|-600")}));

    // Twins: only the clicked one goes, from the list and from the table.
    m_editor->OnClickList(0);
    // Delete asks one question, answered by the notifier's default answer. It removes only the row
    // clicked last, W_ID 1, then forgets the click and clears the fields.
    m_editor->OnDelete();
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("2|肺窗|1600.5|-600")});
    EXPECT_EQ(presetRows(*m_editor), QStringList{QStringLiteral("肺窗|1600.5|-600")});
    EXPECT_EQ(m_editor->clickedRow(), -1);
    EXPECT_EQ(m_editor->findChild<QLineEdit *>(QStringLiteral("name"))->text(), QString());
    m_editor->OnDelete(); // a second Delete without a click removes nothing
    EXPECT_EQ(tableRows().size(), 1);
    EXPECT_EQ(texts(m_messages).size(), 1); // the one question asked
}

// Both the insert and the update must fail before anything changes: the table and the list stay as
// they were.
TEST_P(EditorTest, ValuesThatAreNoNumbersNeverReachTheTable)
{
    ASSERT_TRUE(m_editor->OnInitDialog());
    answerNextDialog({{"name", "x"}, {"width", "wide"}, {"level", "40"}});
    m_editor->OnAdd();
    EXPECT_EQ(texts(m_messages), QStringList{QStringLiteral("Insert failure!")});
    EXPECT_TRUE(tableRows().isEmpty());
    EXPECT_TRUE(presetRows(*m_editor).isEmpty());

    answerNextDialog({{"name", "x"}, {"width", "400"}, {"level", "40"}});
    m_editor->OnAdd();
    m_editor->OnClickList(0);
    // "40a" must be refused with the modify message, and row 1 must keep level 40 in both the list
    // and the table.
    answerNextDialog({{"level", "40a"}});
    m_editor->OnModify();
    EXPECT_EQ(texts(m_messages).last(), QStringLiteral("修改数据失败！"));
    EXPECT_EQ(presetRows(*m_editor), QStringList{QStringLiteral("x|400|40")});
    EXPECT_EQ(tableRows(), QStringList{QStringLiteral("1|x|400|40")});
}

TEST_P(EditorTest, DeleteAllAsksFirstAndEmptiesListAndTable)
{
    // The editor is not initialised yet, so its list is empty and no question is asked.
    m_editor->OnDeleteAll(); // empty list: no question
    EXPECT_TRUE(m_messages.messages.empty());
    // The values follow the column order W_ID, WinTitle, WinWidth, WinLevel, and the row is
    // inserted before OnInitDialog loads the list.
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into G_Window values (3, 'a', 1, 2)")));
    ASSERT_TRUE(m_editor->OnInitDialog());
    // Cancel must keep the row; the question must use the warning caption with OK and Cancel
    // buttons.
    m_messages.answer = MessageAnswer::Cancel;
    m_editor->OnDeleteAll();
    EXPECT_EQ(presetRows(*m_editor).size(), 1);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(m_messages.messages[0].buttons, MessageButtons::OkCancel);
    m_messages.answer = MessageAnswer::Ok;
    m_editor->OnDeleteAll();
    EXPECT_TRUE(presetRows(*m_editor).isEmpty());
    EXPECT_TRUE(tableRows().isEmpty());
}

TEST_P(EditorTest, AClickOnARowShowsItsValuesAndAClickBesideTheRowsForgetsIt)
{
    ASSERT_TRUE(m_db.exec(QStringLiteral("insert into G_Window values (1, '头颅', 80, 35)")));
    ASSERT_TRUE(m_editor->OnInitDialog());
    // The view needs a shown, laid-out viewport before visualRect and the mouse clicks land on
    // real rows.
    m_editor->show();
    QTreeView *list = m_editor->presetList();
    const QRect row = list->visualRect(m_editor->presets().index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(m_editor->clickedRow(), 0);
    EXPECT_EQ(m_editor->findChild<QLineEdit *>(QStringLiteral("width"))->text(), QStringLiteral("80"));
    // Two pixels above the bottom of the viewport lies below the only row, so the click hits no
    // index and the clicked row becomes -1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), list->viewport()->height() - 2));
    EXPECT_EQ(m_editor->clickedRow(), -1);
    // Forgetting the click does not clear the fields: the name of the last clicked row stays
    // shown.
    m_editor->OnModify(); // nothing asked
    EXPECT_EQ(m_editor->findChild<QLineEdit *>(QStringLiteral("name"))->text(), QStringLiteral("头颅"));
}

// viewForeground becomes the Base colour of the value edits, viewBk the Window colour of the
// dialog, and viewFont its WindowText colour.
TEST_P(EditorTest, ValueEditsTakeTheForegroundColourOfTheSettings)
{
    SysColours colours;
    colours.viewBk = RGB(0, 0, 0);
    colours.viewForeground = RGB(10, 20, 30);
    colours.viewFont = RGB(200, 210, 220);
    CWindowPresetDlg editor(m_session, colours);
    const QLineEdit *width = editor.findChild<QLineEdit *>(QStringLiteral("width"));
    EXPECT_EQ(width->palette().color(QPalette::Base), QColor(10, 20, 30));
    EXPECT_EQ(editor.palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(editor.palette().color(QPalette::WindowText), QColor(200, 210, 220));
}

// Each fixture runs once per backend; backendName gives the readable suffix in the test names.
INSTANTIATE_TEST_SUITE_P(Databases, DialogTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);
INSTANTIATE_TEST_SUITE_P(Databases, EditorTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// A private server is used so that stopping it mid-test leaves other tests' databases alone. After
// the stop, Add, Modify and Delete each fail with their own message; the delete question still
// comes first. A second OnInitDialog fails as well, and neither failure removes the row that was
// loaded.
TEST(EditorOnADeadServer, ChangesFailWithTheirMessageAndTheListKeepsItsRows)
{
    // The shared server is required because the private server's password comes from its
    // variables.
    if (!sharedPgServer())
        GTEST_SKIP() << "no PostgreSQL test server";
    PrivatePgServer server;
    ASSERT_TRUE(server.server().has_value());
    TestDatabase db(Backend::Postgres, server.server());
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(db.exec(QStringLiteral("insert into G_Window values (1, 'a', 1, 2)")));
    RecordingNotifier messages;
    CAdoSession session;
    ASSERT_TRUE(ConnectDatabase(db.programFolder(), session).ok);
    CWindowPresetDlg editor(session, SysColours{});
    ASSERT_TRUE(editor.OnInitDialog());

    server.stop();
    answerNextDialog({{"name", "b"}, {"width", "1"}, {"level", "1"}});
    editor.OnAdd();
    editor.OnClickList(0);
    answerNextDialog({{"name", "changed"}});
    editor.OnModify();
    editor.OnDelete();
    EXPECT_EQ(texts(messages),
              (QStringList{QStringLiteral("Insert failure!"), QStringLiteral("修改数据失败！"),
                           QStringLiteral("你真的要删除选择的标准窗么，\n删除后所有的定义将从数据库中消失"),
                           QStringLiteral("delete all record failure!")}));
    EXPECT_EQ(presetRows(editor), QStringList{QStringLiteral("a|1|2")});
    EXPECT_FALSE(editor.OnInitDialog());
    EXPECT_EQ(presetRows(editor), QStringList{QStringLiteral("a|1|2")});
}

// No answer is queued for the edit, so the edit must stop with the connection message before
// opening any dialog; the three actions give exactly one message each, in order. The list keeps
// the row that was loaded, with empty alias and description.
TEST(NetworkOptionPageOnADeadServer, ChangesFailWithTheirMessageAndTheListKeepsItsRows)
{
    if (!sharedPgServer())
        GTEST_SKIP() << "no PostgreSQL test server";
    PrivatePgServer server;
    ASSERT_TRUE(server.server().has_value());
    TestDatabase db(Backend::Postgres, server.server());
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(db.exec(
        QStringLiteral("insert into G_Station (S_ID, AETitle, S_HostName, S_Port) values (1, 'A', 'h', '104')")));
    RecordingNotifier messages;
    CNetworkOptionDlg page(db.programFolder());
    ASSERT_TRUE(page.OnInitDialog());

    server.stop();
    answerNextDialog({{"host", "new"}});
    page.OnAddStation();
    page.stationList()->topLevelItem(0)->setSelected(true);
    page.OnEditStation();
    page.OnDeleteStation();
    EXPECT_EQ(texts(messages), (QStringList{QStringLiteral("存储到数据库出错"), QStringLiteral("不能连接到数据库"),
                                            QStringLiteral("删除数据库记录出错")}));
    EXPECT_EQ(rowTexts(*page.stationList()), QStringList{QStringLiteral("A|h|104||")});
}

// The folder has no settings file, so the editor is not shown and exactly one error message with
// its caption appears instead.
TEST(WindowPresetEditor, WithoutADatabaseTheConnectionMessageIsShownInsteadOfTheEditor)
{
    QTemporaryDir folder;
    RecordingNotifier messages;
    RunWindowPresetEditor(folder.path() + u'/', SysColours{}, nullptr);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, QStringLiteral("诊断报告"));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
}

} // namespace
