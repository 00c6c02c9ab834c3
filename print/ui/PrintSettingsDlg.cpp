/*
 * Builds the print settings window from two tab pages of labelled drop-down lists and text fields.
 * Each page is one group box with a left and a right column of rows. Every field carries its
 * resource id as its object name so it can be found by that id. No field is filled from, or
 * written to, any print session. OK and Cancel only close the dialog.
 */
#include "print/ui/PrintSettingsDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// A drop-down list named by its resource id, offering `choices` with none selected.
QComboBox *choiceList(int id, std::initializer_list<const char *> choices, bool sorted = false)
{
    auto *list = new QComboBox;
    list->setObjectName(QString::number(id));
    for (const char *choice : choices)
        list->addItem(QString::fromUtf8(choice));
    // Sorting orders the items by their text, so the given order is lost. For an empty list, such
    // as the film sizes, it changes nothing.
    if (sorted)
        list->model()->sort(0);
    // -1 leaves the box showing no choice, even when it has items.
    list->setCurrentIndex(-1);
    return list;
}

QLineEdit *freeText(int id)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::number(id));
    return edit;
}

// A page holding one group box whose two columns of labelled fields are `left` and `right`.
QWidget *settingsPage(const char *groupTitle, std::initializer_list<std::pair<const char *, QWidget *>> left,
                      std::initializer_list<std::pair<const char *, QWidget *>> right)
{
    auto *page = new QWidget;
    auto *group = new QGroupBox(QString::fromUtf8(groupTitle), page);
    auto *columns = new QHBoxLayout(group);
    // The left pairs become the first form and the right pairs the second, side by side in the
    // group box. Each form lays out its fields in the order given.
    for (const auto &fields : {left, right}) {
        auto *form = new QFormLayout;
        for (const auto &[label, field] : fields)
            form->addRow(QString::fromUtf8(label), field);
        columns->addLayout(form);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    return page;
}

QWidget *cameraPage()
{
    // The printer is shown only as fixed text in a sunken panel; it cannot be chosen here.
    auto *printer = new QLabel(QStringLiteral("1"));
    printer->setObjectName(QStringLiteral("1121"));
    printer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return settingsPage("相机参数:",
                        {{"打印机:", printer},
                         {"介质类型:", choiceList(1044, {"PAPER", "CLEAR FILM", "BLUE FILM"})},
                         {"胶片存放:", choiceList(1049, {})},
                         {"打印方向:", choiceList(1046, {"Portrait", "Landscape"})},
                         {"打印优先级:", choiceList(1047, {"HIGH", "MED", "LOW"})},
                         {"打印版面:", choiceList(1048, {})}},
                        {{"照明度:", freeText(1050)}, {"反射度:", freeText(1051)}});
}

// The lists as the workstation has always offered them, unchecked against any printer.
QWidget *filmPage()
{
    return settingsPage("胶片参数:",
                        {{"胶片尺寸:", choiceList(1045, {}, true)},
                         {"放大类型:", choiceList(1054, {"REPLICATE", "BILINEAR", "CUBIC", "NONE"})},
                         {"平滑类型:", choiceList(1055, {"Default"})},
                         {"分 辨 率:", choiceList(1056, {"Default"})},
                         {"调整模式:", choiceList(1057, {"On", "Off", "Default"})}},
                        {{"图像裁剪:", choiceList(1058, {"Decimate", "Crop", "Fail", "Default"})},
                         {"边界密度:", choiceList(1072, {"Black", "While", "150", "Default"})},
                         {"最小密度:", choiceList(1060, {"270", "280", "290", "300", "310", "320", "Default"})},
                         {"最大密度:", choiceList(1061, {"20", "25", "30", "35", "40", "45", "Default"})}});
}

} // namespace

// The tab widget is made before the body runs because the pages are added to it here. Tab 0, the
// camera page, is shown first.
CPrintSettingsDlg::CPrintSettingsDlg(QWidget *parent) : QDialog(parent), m_sheet(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("打印设置"));
    m_sheet->addTab(cameraPage(), QStringLiteral("相机参数"));
    m_sheet->addTab(filmPage(), QStringLiteral("胶片参数"));
    m_sheet->setCurrentIndex(0);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    // Being the default, OK is pressed by Enter.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    // The button box's accept and reject roles close the dialog with the matching result, and
    // nothing is stored.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet);
    layout->addWidget(buttons);
}
