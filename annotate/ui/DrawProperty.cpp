/*
 * Builds the annotation property sheet: a line page always, and a text page only on request, in
 * tabs with OK and Cancel. Each page copies a values struct into its widgets with SetValues and
 * reads it back with Values. Values starts from the copy it stored, so fields without a widget
 * (the arrow and round-pen flags, the font) come back as loaded. EditDrawObjProperties loads from
 * the annotation, runs the sheet modally and writes back only on OK.
 */
#include "annotate/ui/DrawProperty.h"

#include "annotate/DrawObj.h"
#include "annotate/ui/StylePickers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Returns the same widget so it can be named and built inline in the constructors' initialiser
// lists.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QSpinBox *spinBox(int minimum, int maximum, const char *name)
{
    auto *box = named(new QSpinBox, name);
    box->setRange(minimum, maximum);
    // No thousands separator is shown in the number.
    box->setGroupSeparatorShown(false);
    return box;
}

QWidget *sectionLine(const QString &title)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(title));
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The stretch factor makes the sunken rule fill the rest of the row after the title.
    layout->addWidget(line, 1);
    return row;
}

// Lines end with CR LF in the annotation and with LF in the edit.
QString toEditText(const QString &text)
{
    // The copy is needed because replace changes its string in place: "a\r\nb" becomes "a\nb".
    QString plain = text;
    return plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString fromEditText(const QString &text)
{
    QString stored = text;
    // "a\nb" becomes "a\r\nb", so a text loaded with CR LF round-trips unchanged.
    return stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

} // namespace

// The spin box ranges bound what Values can return: a width of 0 to kMaxLineWidth, and arrow sizes
// from kMinArrowSize to kMaxArrowSize.
CLineProperty::CLineProperty(QWidget *parent)
    : QWidget(parent), m_lineColour(named(new CColourPicker, "lineColour")),
      m_lineStyle(named(new CLinePicker, "lineStyle")), m_lineWidth(spinBox(0, kMaxLineWidth, "lineWidth")),
      m_roundPen(named(new QCheckBox(QString::fromUtf8("圆形画笔")), "roundPen")),
      m_fillColour(named(new CColourPicker, "fillColour")),
      m_transparent(named(new QCheckBox(QString::fromUtf8("透明(&T)")), "transparent")),
      m_startStyle(named(new CArrowPicker, "startStyle")), m_endStyle(named(new CArrowPicker, "endStyle")),
      m_startSize(spinBox(kMinArrowSize, kMaxArrowSize, "startSize")),
      m_endSize(spinBox(kMinArrowSize, kMaxArrowSize, "endSize"))
{
    auto *grid = new QGridLayout(this);
    grid->addWidget(sectionLine(QStringLiteral("Line")), 0, 0, 1, 4);
    grid->addWidget(new QLabel(QString::fromUtf8("颜色:")), 1, 0);
    grid->addWidget(m_lineColour, 1, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("风格:")), 1, 2);
    grid->addWidget(m_lineStyle, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("尺寸:")), 2, 0);
    grid->addWidget(m_lineWidth, 2, 1);
    grid->addWidget(m_roundPen, 2, 3);
    grid->addWidget(sectionLine(QStringLiteral("Fill")), 3, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Color:")), 4, 0);
    grid->addWidget(m_fillColour, 4, 1);
    grid->addWidget(m_transparent, 4, 3);
    QWidget *arrowSection = sectionLine(QStringLiteral("Arrow "));
    // The arrow title row is always greyed; the arrow controls themselves are switched by
    // SetValues.
    arrowSection->setEnabled(false);
    grid->addWidget(arrowSection, 5, 0, 1, 4);
    grid->addWidget(new QLabel(QString::fromUtf8("开始风格:")), 6, 0);
    grid->addWidget(m_startStyle, 6, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("结束风格:")), 6, 2);
    grid->addWidget(m_endStyle, 6, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("开始尺寸:")), 7, 0);
    grid->addWidget(m_startSize, 7, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("结束尺寸:")), 7, 2);
    grid->addWidget(m_endSize, 7, 3);
    setWindowTitle(QStringLiteral("Line / Border"));
}

void CLineProperty::SetValues(const LineProperties &values)
{
    // Kept whole so Values can return the fields no widget shows.
    m_values = values;
    m_transparent->setChecked(values.transparent);
    // Loaded numbers pass through the clamps before they reach the spin boxes, which are bounded
    // by the same limits.
    m_lineWidth->setValue(ClampLineWidth(values.lineWidth));
    m_startSize->setValue(ClampArrowSize(values.startSize));
    m_endSize->setValue(ClampArrowSize(values.endSize));
    m_roundPen->setChecked(values.roundPen);
    m_endStyle->SetStyle(values.endStyle);
    m_startStyle->SetStyle(values.startStyle);
    m_fillColour->SetColour(values.fillColour);
    m_lineColour->SetColour(values.lineColour);
    m_lineStyle->SetStyle(values.lineStyle);
    // Arrow styles and sizes can be edited only when the loaded values enable arrows.
    for (QWidget *arrowControl : {static_cast<QWidget *>(m_startStyle), static_cast<QWidget *>(m_endStyle),
                                  static_cast<QWidget *>(m_startSize), static_cast<QWidget *>(m_endSize)})
        arrowControl->setEnabled(values.arrowsEnabled);
    update();
}

LineProperties CLineProperty::Values() const
{
    // Starting from the stored copy returns the two flags as loaded; disabled arrow controls still
    // return the values SetValues put in them.
    LineProperties values = m_values;
    values.transparent = m_transparent->isChecked();
    values.lineWidth = m_lineWidth->value();
    values.startSize = m_startSize->value();
    values.endSize = m_endSize->value();
    values.roundPen = m_roundPen->isChecked();
    values.endStyle = m_endStyle->GetStyle();
    values.startStyle = m_startStyle->GetStyle();
    values.fillColour = m_fillColour->GetColour();
    values.lineColour = m_lineColour->GetColour();
    values.lineStyle = m_lineStyle->GetStyle();
    return values;
}

CTextProperty::CTextProperty(QWidget *parent)
    : QWidget(parent), m_text(named(new QPlainTextEdit, "text")), m_kind(named(new QComboBox, "kind")),
      m_secondStyle(named(new QComboBox, "secondStyle"))
{
    // The index of the chosen item is what Values stores as the kind, so this order decides the
    // numbers.
    m_kind->addItems({QStringLiteral("Rectangle"), QStringLiteral("Rounded Rectangle"), QStringLiteral("Ellipse"),
                      QStringLiteral("Line"), QStringLiteral("Arrow Line")});
    m_secondStyle->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    auto *font = named(new QPushButton(QStringLiteral("Font...")), "font");
    connect(font, &QPushButton::clicked, this, [this] { OnFont(); });

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Text:")), 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kind:")), 1, 0);
    grid->addWidget(m_kind, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Style:")), 2, 0);
    grid->addWidget(m_secondStyle, 2, 1);
    grid->addWidget(font, 1, 2);
    setWindowTitle(QStringLiteral("Text"));
}

void CTextProperty::SetValues(const TextProperties &values)
{
    m_values = values;
    m_text->setPlainText(toEditText(values.text));
    m_text->setFont(values.font);
    // A value outside the lists shows no selection and is kept.
    m_kind->setCurrentIndex(values.kind < m_kind->count() ? values.kind : -1);
    m_secondStyle->setCurrentIndex(values.secondStyle < m_secondStyle->count() ? values.secondStyle : -1);
}

TextProperties CTextProperty::Values() const
{
    TextProperties values = m_values;
    values.text = fromEditText(m_text->toPlainText());
    if (m_kind->currentIndex() >= 0)
        values.kind = m_kind->currentIndex();
    if (m_secondStyle->currentIndex() >= 0)
        values.secondStyle = m_secondStyle->currentIndex();
    return values;
}

void CTextProperty::OnFont()
{
    bool ok = false;
    // The dialog starts from the page's current font; a cancel leaves both the font and the flag
    // as they were.
    const QFont font = QFontDialog::getFont(&ok, m_values.font, this);
    if (!ok)
        return;
    m_values.font = font;
    // Marks the font as picked so storing replaces the annotation's font only in that case.
    m_values.fontChosen = true;
    m_text->setFont(font);
}

CDrawProperty::CDrawProperty(bool withTextPage, QWidget *parent) : QDialog(parent), m_linePage(new CLineProperty)
{
    setWindowTitle(QString::fromUtf8("属性"));
    auto *tabs = named(new QTabWidget, "pages");
    // The page's window title becomes its tab label; addTab also makes the tab widget the page's
    // parent.
    tabs->addTab(m_linePage, m_linePage->windowTitle());
    if (withTextPage) {
        m_textPage = new CTextProperty;
        tabs->addTab(m_textPage, m_textPage->windowTitle());
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

bool EditDrawObjProperties(CDrawObj &object)
{
    // Texts get their values loaded; any other kind yields nothing and its text page is never
    // filled or stored.
    const std::optional<TextProperties> text = LoadTextProperties(object);
    // A plain annotation object gets an empty text page; no annotation of the program is one.
    const bool withTextPage = text || object.GetRuntimeClass() == DrawClass::DrawObj;
    // Parented to the active window so the modal sheet stays over it.
    CDrawProperty sheet(withTextPage, QApplication::activeWindow());
    sheet.LinePage()->SetValues(LoadLineProperties(object));
    if (text)
        sheet.TextPage()->SetValues(*text);
    // On Cancel nothing is written and false is returned; on OK the line values are always stored
    // and the text values only for a text.
    if (sheet.exec() != QDialog::Accepted)
        return false;
    StoreLineProperties(sheet.LinePage()->Values(), object);
    if (text)
        StoreTextProperties(sheet.TextPage()->Values(), object);
    return true;
}
