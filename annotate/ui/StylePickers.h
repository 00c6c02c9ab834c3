#pragma once
// The colour, arrow-style and line-style pickers of the annotation property sheet.

#include "annotate/ui/PickerButton.h"

#include "platform/WinTypes.h"

// 40 named colours in 8 columns, with "Automatic" (CLR_DEFAULT) above and "More Colours..." (the
// colour dialog) below.
class CColourPicker : public CPickerButton {
    Q_OBJECT

public:
    explicit CColourPicker(QWidget *parent = nullptr);

    COLORREF GetColour() const { return m_crColour; }
    void SetColour(COLORREF colour);
    // An empty text leaves its box out of the popup.
    void SetDefaultText(const QString &text) { m_strDefaultText = text; }
    void SetCustomText(const QString &text) { m_strCustomText = text; }

protected:
    qint64 Value() const override { return qint64(m_crColour); }
    void StoreValue(qint64 value) override { m_crColour = COLORREF(value); }
    QSize PopupSize() const override;
    std::vector<int> PopupCells() const override;
    QRect CellRect(int cell) const override;
    QString CellTip(int cell) const override;
    int ChosenCell(qint64 initial) const override;
    std::optional<qint64> CellValue(int cell) const override;
    int StepFrom(int hot, PickerKey key) const override;
    void PaintCellContent(QPainter &painter, int cell, const QRect &rect) const override;
    std::optional<qint64> ConfirmedValue(int hot, qint64 current, qint64 initial) override;
    void PaintFace(QPainter &painter, const QRect &area) const override;

private:
    // Height of a text box and the width the texts need.
    QSize TextBoxSize() const;
    int GridTop() const;

    COLORREF m_crColour = CLR_DEFAULT;
    QString m_strDefaultText;
    QString m_strCustomText;
};

// The six arrow heads in a grid of three columns.
class CArrowPicker : public CPickerButton {
    Q_OBJECT

public:
    explicit CArrowPicker(QWidget *parent = nullptr);

    int GetStyle() const { return m_nStyle; }
    // Does not redraw.
    void SetStyle(int style) { m_nStyle = style; }

protected:
    qint64 Value() const override { return m_nStyle; }
    void StoreValue(qint64 value) override { m_nStyle = int(value); }
    QSize PopupSize() const override;
    std::vector<int> PopupCells() const override;
    QRect CellRect(int cell) const override;
    QString CellTip(int cell) const override;
    int ChosenCell(qint64 initial) const override;
    std::optional<qint64> CellValue(int cell) const override;
    int StepFrom(int hot, PickerKey key) const override;
    void PaintCellContent(QPainter &painter, int cell, const QRect &rect) const override;
    void PaintFace(QPainter &painter, const QRect &area) const override;

private:
    int m_nStyle = 0;
};

// The nine line styles in one column.
class CLinePicker : public CPickerButton {
    Q_OBJECT

public:
    explicit CLinePicker(QWidget *parent = nullptr);

    int GetStyle() const { return m_nStyle; }
    // Does not redraw.
    void SetStyle(int style) { m_nStyle = style; }

protected:
    qint64 Value() const override { return m_nStyle; }
    void StoreValue(qint64 value) override { m_nStyle = int(value); }
    QSize PopupSize() const override;
    std::vector<int> PopupCells() const override;
    QRect CellRect(int cell) const override;
    QString CellTip(int cell) const override;
    int ChosenCell(qint64 initial) const override;
    std::optional<qint64> CellValue(int cell) const override;
    int StepFrom(int hot, PickerKey key) const override;
    void PaintCellContent(QPainter &painter, int cell, const QRect &rect) const override;
    void PaintFace(QPainter &painter, const QRect &area) const override;
    // The sample fills the face; a focus frame would cut through it.
    bool ShowsFocus() const override { return false; }

private:
    int m_nStyle = 0;
};
