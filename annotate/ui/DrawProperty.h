#pragma once
// The annotation property sheet "属性": the line page (outline, fill, arrow heads) for every
// annotation and the text page for a text. Values move in and out as the plain records of
// annotate/PropertyValues.h; EditDrawObjProperties runs the sheet on an annotation.

#include "annotate/PropertyValues.h"

#include <QDialog>
#include <QWidget>

class CArrowPicker;
class CColourPicker;
class CDrawObj;
class CLinePicker;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QSpinBox;

class CLineProperty : public QWidget {
    Q_OBJECT

public:
    explicit CLineProperty(QWidget *parent = nullptr);

    void SetValues(const LineProperties &values);
    LineProperties Values() const;

private:
    LineProperties m_values;
    CColourPicker *m_lineColour;
    CLinePicker *m_lineStyle;
    QSpinBox *m_lineWidth;
    QCheckBox *m_roundPen;
    CColourPicker *m_fillColour;
    QCheckBox *m_transparent;
    CArrowPicker *m_startStyle;
    CArrowPicker *m_endStyle;
    QSpinBox *m_startSize;
    QSpinBox *m_endSize;
};

class CTextProperty : public QWidget {
    Q_OBJECT

public:
    explicit CTextProperty(QWidget *parent = nullptr);

    void SetValues(const TextProperties &values);
    TextProperties Values() const;

private:
    void OnFont();

    TextProperties m_values;
    QPlainTextEdit *m_text;
    QComboBox *m_kind;
    QComboBox *m_secondStyle;
};

class CDrawProperty : public QDialog {
    Q_OBJECT

public:
    // The text page is added only when `withTextPage` is set.
    CDrawProperty(bool withTextPage, QWidget *parent = nullptr);

    CLineProperty *LinePage() const { return m_linePage; }
    CTextProperty *TextPage() const { return m_textPage; }

private:
    CLineProperty *m_linePage;
    CTextProperty *m_textPage = nullptr;
};

// Shows the sheet for the annotation and, on OK, writes its values back; true on OK.
bool EditDrawObjProperties(CDrawObj &object);
