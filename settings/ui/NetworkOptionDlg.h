#pragma once
// The "网络选项" page: local DICOM server and database fields (shown, neither loaded nor saved) and
// the remote stations kept in G_Station, with add, edit and delete.

#include "settings/db/AdoQuery.h"
#include "settings/db/AdoSession.h"
#include "settings/db/StationTable.h"

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

class CNetworkOptionDlg : public QWidget {
    Q_OBJECT
public:
    // `programDirectory` holds Brisvane.ini.
    explicit CNetworkOptionDlg(QString programDirectory, QWidget *parent = nullptr);

    // Connects and fills the station list; false after showing why not.
    bool OnInitDialog();
    void OnAddStation();
    void OnEditStation();
    void OnDeleteStation();

    QTreeWidget *stationList() const { return m_list; }

private:
    void buildLayout();
    bool ConnectDatabase();
    bool LoadStationList();
    QTreeWidgetItem *selectedRow() const;
    static void showStation(QTreeWidgetItem &row, const RemoteStation &station);

    QString m_programDirectory;
    CAdoQuery m_query;
    CAdoSession m_session;
    StationTable m_stations{m_session, m_query};
    QTreeWidget *m_list = nullptr;
};
