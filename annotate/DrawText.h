#pragma once
// Free text over an image cell: one or more lines in a font of their own, centred in a box in image
// pixels that grows to fit the text. A text has no handles; it is selected by clicking inside its
// box and moved like any object.

#include "annotate/DrawRect.h"

#include <QFont>
#include <QString>

class CDrawText : public CDrawRect {
public:
    explicit CDrawText(const CFloatRect &position);
    CDrawText();

    DrawClass GetRuntimeClass() const override;
    int HandleCount() const override;
    void SetTextColour(COLORREF colour) override;
    // Drawn in the colour passed (the cell's annotation or selection colour) and the text's font;
    // the label font is not used. No frame.
    void Draw(QPainter &painter, COLORREF colour, const QFont &labelFont) override;
    int HitTest(float x, float y, bool selected) override;
    bool Intersects(const CFloatRect &rect) override;
    void DragHandle(int n, float x, float y) override;
    void EditProperties() override;
    std::unique_ptr<CDrawObj> Clone() const override;
    bool UpdateMeasurement() override;
    // Grows the box to hold the text in its font at the current zoom; never shrinks it.
    virtual void RecalcTextBox();

    // Width in pixels of the widest line in the text's font.
    int GetTextWidth() const;
    // Height of one line in the text's font, leading included.
    int GetLineHeight() const;
    // 1 plus the number of line feeds.
    int LineCount() const;

    QString m_text;         // lines end with CR LF as the multi-line edit gives them
    int m_nSecondStyle = 0; // the text page's second list; nothing else reads it
    int m_nKindCopy = 1;    // set with the kind by the text page; nothing reads it
    QFont m_font;           // the default GUI font until the user picks one
    COLORREF m_crTextColour = RGB(0, 255, 0);

private:
    // The lines without their line break characters.
    QStringList Lines() const;
};
