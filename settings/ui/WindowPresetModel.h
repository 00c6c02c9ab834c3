#pragma once
// The editor's rows: name, width and level of each preset, its W_ID under Qt::UserRole. Holds the
// presets as read, so a list of thousands loads in one reset.

#include "settings/db/WindowPresetTable.h"

#include <QAbstractTableModel>

#include <vector>

class WindowPresetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPresets(std::vector<WindowPreset> presets);
    void append(const WindowPreset &preset);
    void replace(int row, const WindowPreset &preset);
    void remove(int row);
    // The preset of `row`; nullptr when there is no such row.
    const WindowPreset *preset(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<WindowPreset> m_presets;
};
