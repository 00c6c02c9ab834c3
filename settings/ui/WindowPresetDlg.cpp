/*
 * Edits the window presets of G_Window in a modal Qt dialog. RunWindowPresetEditor opens a
 * session, and OnInitDialog fills WindowPresetModel from WindowPresetTable before exec. A mouse
 * release on the tree view's viewport, caught by eventFilter, stores the row in m_clickedRow and
 * copies that preset into the three edits. OnModify and OnDelete act on that stored row. OnAdd,
 * OnModify, OnDelete and OnDeleteAll each run a table call on m_presets and then the matching
 * model call.
 */
#include "settings/ui/WindowPresetDlg.h"

#include "platform/Notifier.h"
#include "settings/db/AdoSession.h"
#include "settings/db/DatabaseConnection.h"
#include "settings/ui/AddWindowPresetDlg.h"
#include "settings/ui/DialogColours.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// These are UTF-8 literals and become QString through fromUtf8. kCannotConnect is shown when the
// presets cannot be read, after the session has already connected.
const char *const kCannotConnect = "不能连接到数据库";
const char *const kDeleteFailure = "delete all record failure!";
const char *const kWarningCaption = "警告";

// The object name goes through QLatin1String, so it must be plain ASCII or Latin-1. Every caller
// here passes names such as "delete" and "ok".
QPushButton *button(const char *text, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QLatin1String(objectName));
    return b;
}

QLineEdit *valueEdit(const char *objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

} // namespace

// m_query is declared before m_presets, so it is already constructed when the initializer list
// hands it to m_presets; its session is set only in the body. buildLayout must run before
// applyDialogColours, because the three edits it colours are null until then.
CWindowPresetDlg::CWindowPresetDlg(CAdoSession &session, const SysColours &colours, QWidget *parent)
    : QDialog(parent), m_colours(colours), m_presets(session, m_query)
{
    m_query.SetSession(&session);
    setWindowTitle(QStringLiteral("标准窗值设置"));
    buildLayout();
    applyDialogColours(*this, colours, {m_name, m_width, m_level});
}

// Stacks three group boxes: the preset list, the name/width/level form, and a row of command
// buttons that ends with OK.
void CWindowPresetDlg::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *listGroup = new QGroupBox(this);
    auto *listLayout = new QVBoxLayout(listGroup);
    m_list = new QTreeView(listGroup);
    m_list->setModel(&m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Item clicks land on the viewport, so the filter sees every release there. This lets a click
    // beside the rows reset the row to -1, which QTreeView's clicked signal does not report for an
    // invalid index.
    m_list->viewport()->installEventFilter(this);
    // A double-click comes after the release of its first click, so eventFilter has already stored
    // the row by the time OnModify reads m_clickedRow.
    connect(m_list, &QTreeView::doubleClicked, this, [this] { OnModify(); });
    listLayout->addWidget(m_list);
    layout->addWidget(listGroup);

    auto *valueGroup = new QGroupBox(this);
    auto *form = new QFormLayout(valueGroup);
    m_name = valueEdit("name", valueGroup);
    m_width = valueEdit("width", valueGroup);
    m_level = valueEdit("level", valueGroup);
    form->addRow(QStringLiteral("名称："), m_name);
    form->addRow(QStringLiteral("窗宽："), m_width);
    form->addRow(QStringLiteral("窗位："), m_level);
    layout->addWidget(valueGroup);

    auto *commandGroup = new QGroupBox(this);
    auto *commands = new QHBoxLayout(commandGroup);
    // Each command button is one entry of caption, object name and member slot, and the loop below
    // connects clicked straight to that member.
    const struct {
        const char *text;
        const char *name;
        void (CWindowPresetDlg::*handler)();
    } buttons[] = {{"删除(D)", "delete", &CWindowPresetDlg::OnDelete},
                   {"全删(L)", "deleteAll", &CWindowPresetDlg::OnDeleteAll},
                   {"修改(M)", "modify", &CWindowPresetDlg::OnModify},
                   {"添加(&A)", "add", &CWindowPresetDlg::OnAdd}};
    for (const auto &b : buttons) {
        QPushButton *pushButton = button(b.text, b.name, commandGroup);
        // With autoDefault off, focusing a command button does not make it the default, so Enter
        // still reaches the OK button set below.
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, b.handler);
        commands->addWidget(pushButton);
    }
    QPushButton *ok = button("确定(&O)", "ok", commandGroup);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    commands->addWidget(ok);
    layout->addWidget(commandGroup);
}

// On a read failure it returns false and leaves the model untouched. On success it resets the
// whole model at once and forgets the old clicked row, whose index belonged to the previous list.
bool CWindowPresetDlg::OnInitDialog()
{
    std::optional<std::vector<WindowPreset>> presets = m_presets.list();
    if (!presets)
        return false;
    m_model.setPresets(std::move(*presets));
    m_clickedRow = -1;
    return true;
}

// The release is not consumed: the base result is returned, so the view still handles it.
// position() is in viewport coordinates, which is what indexAt expects.
bool CWindowPresetDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = m_list->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        OnClickList(index.isValid() ? index.row() : -1);
    }
    return QDialog::eventFilter(watched, event);
}

// A click outside the rows sets -1 but leaves the edits showing the last preset.
void CWindowPresetDlg::OnClickList(int row)
{
    m_clickedRow = row;
    if (row < 0)
        return;
    if (const WindowPreset *preset = m_model.preset(row))
        showClickedTexts(preset->name, windowValueText(preset->width), windowValueText(preset->level));
}

void CWindowPresetDlg::showClickedTexts(const QString &name, const QString &width, const QString &level)
{
    m_name->setText(name);
    m_width->setText(width);
    m_level->setText(level);
}

// Both texts are parsed before the check, so a bad width and a bad level together give a single
// warning. The caller's failure text is used, so a parse error and a failed statement show the
// same message. The id is 0 here, and callers that need a real id set it themselves.
std::optional<WindowPreset> CWindowPresetDlg::presetFrom(const CAddWindowPresetDlg &dialog, const char *failure) const
{
    const std::optional<double> width = parseWindowValue(dialog.m_strWidth);
    const std::optional<double> level = parseWindowValue(dialog.m_strLevel);
    if (!width || !level) {
        notifyWarning(QString::fromUtf8(failure));
        return std::nullopt;
    }
    return WindowPreset{0, dialog.m_strName, *width, *level};
}

// Nothing is written if the sub-dialog is cancelled or its numbers do not parse. After a
// successful insert, the preset is appended as the model's last row.
void CWindowPresetDlg::OnAdd()
{
    CAddWindowPresetDlg dialog(m_colours, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const char *const failure = "Insert failure!";
    std::optional<WindowPreset> preset = presetFrom(dialog, failure);
    if (!preset)
        return;
    if (!m_presets.insert(*preset)) {
        notifyWarning(QString::fromUtf8(failure));
        return;
    }
    m_model.append(*preset);
}

void CWindowPresetDlg::OnModify()
{
    // preset() returns nullptr for -1 or for a row past the end, so nothing happens until a row
    // has been clicked.
    const WindowPreset *clicked = m_model.preset(m_clickedRow);
    if (!clicked)
        return;
    CAddWindowPresetDlg dialog(m_colours, this);
    dialog.m_strName = clicked->name;
    dialog.m_strWidth = windowValueText(clicked->width);
    dialog.m_strLevel = windowValueText(clicked->level);
    // clicked points into the model's vector, so the id is copied before the nested event loop of
    // exec. After exec, only id and m_clickedRow are used.
    const int id = clicked->id;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const char *const failure = "修改数据失败！";
    std::optional<WindowPreset> preset = presetFrom(dialog, failure);
    if (!preset)
        return;
    // presetFrom always gives id 0, so the record's id is put back for the update to reach the
    // same row of the table.
    preset->id = id;
    if (!m_presets.update(*preset)) {
        notifyWarning(QString::fromUtf8(failure));
        return;
    }
    m_model.replace(m_clickedRow, *preset);
}

// Returns true only when the user answers OK in the warning box; Cancel returns false.
bool CWindowPresetDlg::confirm(const char *question)
{
    Message message;
    message.icon = MessageIcon::Warning;
    message.text = QString::fromUtf8(question);
    message.caption = QString::fromUtf8(kWarningCaption);
    message.buttons = MessageButtons::OkCancel;
    return notifier().show(message) == MessageAnswer::Ok;
}

void CWindowPresetDlg::OnDelete()
{
    const WindowPreset *clicked = m_model.preset(m_clickedRow);
    if (!clicked)
        return;
    if (!confirm("你真的要删除选择的标准窗么，\n删除后所有的定义将从数据库中消失"))
        return;
    if (!m_presets.remove(clicked->id)) {
        notifyWarning(QString::fromUtf8(kDeleteFailure));
        return;
    }
    // The rows below move up by one, so keeping the old index would make the next Modify or Delete
    // hit the neighbour. For example, after deleting row 2 of 5, row 2 holds the former row 3.
    // This is why the row becomes -1 and the edits are cleared.
    m_model.remove(m_clickedRow);
    m_clickedRow = -1;
    showClickedTexts(QString(), QString(), QString());
}

void CWindowPresetDlg::OnDeleteAll()
{
    // With an empty list, no question is asked and no statement runs.
    if (m_model.rowCount() == 0)
        return;
    if (!confirm("你真的要删除所有的记录么，\n所有的定义将从数据库中删除"))
        return;
    if (!m_presets.removeAll()) {
        notifyWarning(QString::fromUtf8(kDeleteFailure));
        return;
    }
    // An empty vector resets the model in one step rather than removing rows one by one.
    m_model.setPresets({});
    m_clickedRow = -1;
}

// session is declared before editor, so it is destroyed after the dialog, as the constructor
// requires. A connection failure shows the outcome's own text and caption; a read failure shows
// kCannotConnect instead.
void RunWindowPresetEditor(const QString &programDirectory, const SysColours &colours, QWidget *parent)
{
    CAdoSession session;
    const ConnectOutcome outcome = ConnectDatabase(programDirectory, session);
    if (!outcome.ok) {
        notifyError(outcome.text, outcome.caption);
        return;
    }
    CWindowPresetDlg editor(session, colours, parent);
    if (!editor.OnInitDialog()) {
        notifyWarning(QString::fromUtf8(kCannotConnect));
        return;
    }
    editor.exec();
}
