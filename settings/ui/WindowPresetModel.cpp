/*
 * Keeps the presets in a vector and serves them as a flat three-column table. Every change is
 * wrapped in the matching begin/end calls or a dataChanged signal, so attached views stay in step.
 */
#include "settings/ui/WindowPresetModel.h"

namespace {

constexpr int kColumns = 3; // name, width, level

} // namespace

// One reset replaces all rows, so views drop their current index and selection instead of tracking
// individual rows.
void WindowPresetModel::setPresets(std::vector<WindowPreset> presets)
{
    beginResetModel();
    m_presets = std::move(presets);
    endResetModel();
}

// The new row's index is the old count; with 4 rows, the preset becomes row 4.
void WindowPresetModel::append(const WindowPreset &preset)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    m_presets.push_back(preset);
    endInsertRows();
}

// Out-of-range rows are ignored. The member call is written as this->preset because the parameter
// named preset hides the function.
void WindowPresetModel::replace(int row, const WindowPreset &preset)
{
    if (!this->preset(row))
        return;
    m_presets[std::size_t(row)] = preset;
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void WindowPresetModel::remove(int row)
{
    if (!preset(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_presets.erase(m_presets.begin() + row);
    endRemoveRows();
}

const WindowPreset *WindowPresetModel::preset(int row) const
{
    // Negative and past-the-end rows map to nullptr; data, replace, remove and the dialog all rely
    // on that check.
    return row >= 0 && row < rowCount() ? &m_presets[std::size_t(row)] : nullptr;
}

int WindowPresetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model a flat list.
    return parent.isValid() ? 0 : int(m_presets.size());
}

int WindowPresetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant WindowPresetModel::data(const QModelIndex &index, int role) const
{
    const WindowPreset *row = index.isValid() ? preset(index.row()) : nullptr;
    if (!row)
        return QVariant();
    if (role == Qt::UserRole)
        return row->id;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return row->name;
    case 1:
        return windowValueText(row->width);
    // Column 2 and any higher column both fall here and show the level.
    default:
        return windowValueText(row->level);
    }
}

QVariant WindowPresetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const char *const captions[kColumns] = {"名称", "窗宽", "窗位"};
    return section >= 0 && section < kColumns ? QString::fromUtf8(captions[section]) : QVariant();
}
