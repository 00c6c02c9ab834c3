#pragma once
// The window-preset editor "标准窗值设置": named window presets in G_Window, added, modified,
// deleted one by one or all at once. The list changes only after its statement succeeded.

#include "settings/ProfileSettings.h"
#include "settings/db/AdoQuery.h"
#include "settings/db/WindowPresetTable.h"
#include "settings/ui/WindowPresetModel.h"

#include <QDialog>

class CAdoSession;
class QLineEdit;
class QTreeView;

class CWindowPresetDlg : public QDialog {
    Q_OBJECT
public:
    // `session` is open and outlives the dialog.
    CWindowPresetDlg(CAdoSession &session, const SysColours &colours, QWidget *parent = nullptr);

    // Fills the list from G_Window; false when the table cannot be read.
    bool OnInitDialog();
    // `row` is the clicked row, -1 for a click beside the rows.
    void OnClickList(int row);
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnDeleteAll();

    QTreeView *presetList() const { return m_list; }
    const WindowPresetModel &presets() const { return m_model; }
    int clickedRow() const { return m_clickedRow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void showClickedTexts(const QString &name, const QString &width, const QString &level);
    // The three texts as a preset; nullopt (after the message) when width or level is no number.
    std::optional<WindowPreset> presetFrom(const class CAddWindowPresetDlg &dialog, const char *failure) const;
    bool confirm(const char *question);

    SysColours m_colours;
    CAdoQuery m_query;
    WindowPresetTable m_presets;
    WindowPresetModel m_model;
    QTreeView *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_level = nullptr;
    int m_clickedRow = -1;
};

// Opens the system's database as the settings file says and shows the editor modally; a failure to
// connect or to read the presets is reported instead.
void RunWindowPresetEditor(const QString &programDirectory, const SysColours &colours, QWidget *parent);
