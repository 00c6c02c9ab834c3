/*
 * Builds the network settings page and keeps its remote-station list in step with a database
 * table. The constructor only lays out widgets. OnInitDialog must run next: it opens the session
 * from the settings in the program folder and fills the list, and the add, edit and delete
 * handlers rely on that session. Each row carries its station's database id in column 0 under
 * Qt::UserRole, which edit and delete use to find the record. Adding reloads the whole list from
 * the table, editing rewrites one row in place, and deleting drops the row only after the table
 * has removed the record.
 */
#include "settings/ui/NetworkOptionDlg.h"

#include "platform/Notifier.h"
#include "settings/db/DatabaseConnection.h"
#include "settings/ui/RemoteStationDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These messages are used by more than one handler; they are UTF-8 and pass through
// QString::fromUtf8 before they are shown.
const char *const kCannotConnect = "不能连接到数据库";
const char *const kSelectFirst = "请先选择要删除的记录";

// Used for the database fields of the receive group, which the user can see but not type in;
// buildLayout keeps no pointer to them, so nothing on this page fills them.
QLineEdit *readOnlyEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// The object name gives the button a name it can be looked up by, since buildLayout keeps only
// local pointers to it.
QPushButton *button(const char *text, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(objectName));
    return b;
}

} // namespace

// Only builds widgets; no database work happens until OnInitDialog is called.
CNetworkOptionDlg::CNetworkOptionDlg(QString programDirectory, QWidget *parent)
    : QWidget(parent), m_programDirectory(std::move(programDirectory))
{
    setWindowTitle(QStringLiteral("网络选项"));
    buildLayout();
}

void CNetworkOptionDlg::buildLayout()
{
    auto *layout = new QVBoxLayout(this);

    // The local and receive groups hold widgets with no member pointers and no connections, so
    // this class never reads or stores their values.
    auto *local = new QGroupBox(QStringLiteral("本地服务器设置"), this);
    auto *localForm = new QFormLayout(local);
    localForm->addRow(QStringLiteral("AE标题："), new QLineEdit(local));
    localForm->addRow(QStringLiteral("端口号："), new QLineEdit(local));
    localForm->addRow(QStringLiteral("最大连接数："), new QLineEdit(QStringLiteral("0"), local));
    layout->addWidget(local);

    auto *receive = new QGroupBox(QStringLiteral("网络接收设置"), this);
    auto *receiveForm = new QFormLayout(receive);
    auto *type = new QComboBox(receive);
    type->addItems({QStringLiteral("ACCESS"), QStringLiteral("SQL SERVER")});
    // Index -1 leaves the combo box showing no database type until the user picks one.
    type->setCurrentIndex(-1);
    receiveForm->addRow(QStringLiteral("数据库类型："), type);
    auto *file = new QHBoxLayout;
    file->addWidget(readOnlyEdit(receive));
    file->addWidget(new QPushButton(QStringLiteral("..."), receive));
    // The empty label puts the read-only path field and its "..." button on a row of their own
    // under the type row.
    receiveForm->addRow(QString(), file);
    receiveForm->addRow(QStringLiteral("数据库名："), readOnlyEdit(receive));
    receiveForm->addRow(QStringLiteral("用户名："), readOnlyEdit(receive));
    receiveForm->addRow(QStringLiteral("是否核对对方AE标题:"), new QCheckBox(QStringLiteral("核对AE标题"), receive));
    layout->addWidget(receive);

    auto *remote = new QGroupBox(QStringLiteral("远程服务器设置"), this);
    auto *remoteLayout = new QVBoxLayout(remote);
    remoteLayout->addWidget(new QLabel(QStringLiteral("定义的远程服务器："), remote));
    m_list = new QTreeWidget(remote);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({QStringLiteral("AE标题"), QStringLiteral("主机名(IP地址)"), QStringLiteral("端口号"),
                             QStringLiteral("描述"), QStringLiteral("别名")});
    // One width per header label, in the same column order; the loop bound 5 has to change
    // together with both lists.
    const int widths[] = {117, 117, 78, 117, 117};
    for (int column = 0; column < 5; ++column)
        m_list->setColumnWidth(column, widths[column]);
    remoteLayout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button("网络测试(T)", "test", remote));
    QPushButton *add = button("添加(&A)", "add", remote);
    QPushButton *edit = button("编辑(&E)", "edit", remote);
    QPushButton *remove = button("删除(&D)", "delete", remote);
    for (QPushButton *b : {add, edit, remove})
        buttons->addWidget(b);
    remoteLayout->addLayout(buttons);
    layout->addWidget(remote);
    // Each handler reads the current selection when it is clicked rather than tracking it.
    connect(add, &QPushButton::clicked, this, &CNetworkOptionDlg::OnAddStation);
    connect(edit, &QPushButton::clicked, this, &CNetworkOptionDlg::OnEditStation);
    connect(remove, &QPushButton::clicked, this, &CNetworkOptionDlg::OnDeleteStation);
}

bool CNetworkOptionDlg::OnInitDialog()
{
    // A failed connection has already shown its own error. On a failed load, the user sees
    // LoadStationList's warning followed by this error.
    if (!ConnectDatabase())
        return false;
    if (LoadStationList())
        return true;
    notifyError(QStringLiteral("网络标签中的DICOM列表控件初始化失败"), QStringLiteral("错误"));
    return false;
}

bool CNetworkOptionDlg::ConnectDatabase()
{
    // The global ConnectDatabase, reached with :: past this member of the same name, fills
    // m_session from the program folder; on failure the outcome carries the text and caption to
    // show.
    const ConnectOutcome outcome = ::ConnectDatabase(m_programDirectory, m_session);
    if (!outcome.ok) {
        notifyError(outcome.text, outcome.caption);
        return false;
    }
    // The query is bound to the session only after a successful connect, so when this returns
    // false m_query has no session from here.
    m_query.SetSession(&m_session);
    return true;
}

bool CNetworkOptionDlg::LoadStationList()
{
    // The list is swapped only once the whole table has been read.
    const std::optional<std::vector<RemoteStation>> stations = m_stations.list();
    // A read failure leaves the rows already shown untouched.
    if (!stations) {
        notifyWarning(QString::fromUtf8(kCannotConnect));
        return false;
    }
    // The rows are rebuilt from scratch, which also drops any selection.
    m_list->clear();
    for (const RemoteStation &station : *stations) {
        auto *row = new QTreeWidgetItem(m_list);
        showStation(*row, station);
    }
    return true;
}

void CNetworkOptionDlg::showStation(QTreeWidgetItem &row, const RemoteStation &station)
{
    const QString texts[] = {station.aeTitle, station.host, station.port, station.description, station.alias};
    for (int column = 0; column < 5; ++column)
        row.setText(column, texts[column]);
    // The id is kept in column 0's user data, so edit and delete can address the record even when
    // two stations have the same texts.
    row.setData(0, Qt::UserRole, station.id);
}

QTreeWidgetItem *CNetworkOptionDlg::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Single selection mode allows at most one selected item, so front() is that row.
    return selected.isEmpty() ? nullptr : selected.front();
}

void CNetworkOptionDlg::OnAddStation()
{
    CRemoteStationDlg dialog;
    // These are preset values for a new station; the user may change them, and the dialog's accept
    // refuses an empty AE title, host or port.
    dialog.m_strAETitle = QStringLiteral("Brisvane");
    dialog.m_strPort = QStringLiteral("104");
    dialog.m_strDescription = QStringLiteral("OrvalisPACS服务器");
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Id 0 stands for a record not yet stored; the reload at the end reads the stored ids back
    // from the table.
    RemoteStation station{
        0, dialog.m_strAETitle, dialog.m_strHost, dialog.m_strPort, dialog.m_strAlias, dialog.m_strDescription};
    if (!m_stations.insert(station)) {
        notifyWarning(QStringLiteral("存储到数据库出错"));
        return;
    }
    // Reloading, rather than appending one row, puts the stored id on the new row; a failed reload
    // shows its own warning.
    LoadStationList();
}

void CNetworkOptionDlg::OnEditStation()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row) {
        notifyWarning(QString::fromUtf8(kSelectFirst));
        return;
    }
    RemoteStation station;
    // The record is read again from the table instead of from the row texts, so the dialog opens
    // with what is stored now.
    const StationTable::ReadResult read = m_stations.read(row->data(0, Qt::UserRole).toInt(), station);
    // Only a read failure is reported; a record that is not found ends the edit without a message.
    if (read == StationTable::ReadResult::Failed)
        notifyWarning(QString::fromUtf8(kCannotConnect));
    if (read != StationTable::ReadResult::Found)
        return;
    CRemoteStationDlg dialog;
    dialog.m_strAETitle = station.aeTitle;
    dialog.m_strHost = station.host;
    dialog.m_strPort = station.port;
    dialog.m_strDescription = station.description;
    dialog.m_strAlias = station.alias;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The stored id is kept so that update targets the same record.
    const RemoteStation changed{station.id,       dialog.m_strAETitle, dialog.m_strHost,
                                dialog.m_strPort, dialog.m_strAlias,   dialog.m_strDescription};
    if (!m_stations.update(changed)) {
        notifyWarning(QStringLiteral("更新数据库失败"));
        return;
    }
    // Only the edited row is redrawn; the list is not reloaded.
    showStation(*row, changed);
}

void CNetworkOptionDlg::OnDeleteStation()
{
    QTreeWidgetItem *row = selectedRow();
    if (!row) {
        notifyWarning(QString::fromUtf8(kSelectFirst));
        return;
    }
    // The record is removed first; if that fails the row stays, so the list and the table still
    // match.
    if (!m_stations.remove(row->data(0, Qt::UserRole).toInt())) {
        notifyWarning(QStringLiteral("删除数据库记录出错"));
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete row;
}
