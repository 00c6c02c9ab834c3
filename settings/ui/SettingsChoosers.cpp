/*
 * Wraps the real dialogs into the four SettingsChoosers functions; each turns a cancelled dialog
 * into nullopt.
 */
#include "settings/ui/SettingsChoosers.h"

#include "settings/ui/BrowseFolderDlg.h"
#include "settings/ui/SelectProgramDlg.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {

std::optional<QString> chooseFolder(const QString &start, QWidget *parent)
{
    CBrowseFolderDlg chooser(QStringLiteral("选择目录对话框..."), QStringLiteral("请选择一个临时目录..."), start, true,
                             parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.GetPath();
}

std::optional<QString> chooseProgram(const QString &current, QWidget *parent)
{
    CSelectProgramDlg chooser(current, parent);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.GetPath();
}

// The COLORREF is split into red, green and blue for QColorDialog and rebuilt with RGB, so
// RGB(255,128,0) opens as QColor(255,128,0). On cancel QColorDialog returns an invalid colour.
std::optional<COLORREF> chooseColour(COLORREF current, QWidget *parent)
{
    const QColor colour =
        QColorDialog::getColor(QColor(GetRValue(current), GetGValue(current), GetBValue(current)), parent);
    if (!colour.isValid())
        return std::nullopt;
    return RGB(colour.red(), colour.green(), colour.blue());
}

std::optional<QFont> chooseFont(const QFont &current, QWidget *parent)
{
    bool chosen = false;
    // QFontDialog reports cancel through the flag, not through the font it returns.
    const QFont font = QFontDialog::getFont(&chosen, current, parent);
    if (!chosen)
        return std::nullopt;
    return font;
}

} // namespace

SettingsChoosers desktopChoosers()
{
    // The order has to follow the struct's fields: folder, program, colour, font.
    return {chooseFolder, chooseProgram, chooseColour, chooseFont};
}
