#pragma once
// A push button that shows a value (a colour, an arrow head, a line style) and a drop-down arrow; a
// click opens a popup grid of choices under it. The popup reports hovering, confirming and
// cancelling, and the button passes these on as signals in the order its owner expects:
// dropDown on opening; on OK closeUp, selectionEnded, then selectionChanged when the value changed;
// on cancel closeUp then selectionCancelled (with the value the popup opened with).

#include "annotate/PickerNavigation.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <vector>

class CPickerButton;

class CPickerPopup : public QWidget {
    Q_OBJECT

public:
    CPickerPopup(CPickerButton *owner, qint64 initial);

    int HotCell() const { return m_nHot; }
    int ChosenCell() const { return m_nChosen; }
    qint64 CurrentValue() const { return m_current; }
    // Makes `cell` hot and reports its value to the picker.
    void SetHotCell(int cell);
    // Ends the selection, as Enter (true) or Escape (false) would.
    void EndSelection(bool ok);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int CellAt(const QPoint &point) const;
    void PaintCell(QPainter &painter, int cell);

    CPickerButton *m_owner;
    qint64 m_initial;
    qint64 m_current;
    int m_nHot = kNoCell;
    int m_nChosen = kNoCell;
    bool m_bEnded = false;
};

class CPickerButton : public QPushButton {
    Q_OBJECT

public:
    explicit CPickerButton(QWidget *parent = nullptr);

    bool IsActive() const { return m_bActive; }
    // When on, hovering in the popup changes the picker's value at once.
    void SetTrackSelection(bool track) { m_bTrackSelection = track; }
    // The popup while it is open.
    CPickerPopup *Popup() const { return m_popup; }

    QSize sizeHint() const override;

signals:
    void selectionChanged(qint64 value);
    void dropDown(qint64 value);
    void closeUp(qint64 value);
    void selectionEnded(qint64 value);
    void selectionCancelled(qint64 value);

protected:
    friend class CPickerPopup;

    virtual qint64 Value() const = 0;
    virtual void StoreValue(qint64 value) = 0;
    // The popup's client size and the cells it shows with their rectangles.
    virtual QSize PopupSize() const = 0;
    virtual std::vector<int> PopupCells() const = 0;
    virtual QRect CellRect(int cell) const = 0;
    virtual QString CellTip(int cell) const = 0;
    virtual int ChosenCell(qint64 initial) const = 0;
    // The value a hot cell stands for; nothing keeps the current value.
    virtual std::optional<qint64> CellValue(int cell) const = 0;
    virtual int StepFrom(int hot, PickerKey key) const = 0;
    // Draws a cell's content inside its highlight and edge.
    virtual void PaintCellContent(QPainter &painter, int cell, const QRect &rect) const = 0;
    // The value an OK ends with; nothing turns it into a cancel.
    virtual std::optional<qint64> ConfirmedValue(int hot, qint64 current, qint64 initial);
    // Draws the value in the button's face, left of the arrow.
    virtual void PaintFace(QPainter &painter, const QRect &area) const = 0;
    virtual bool ShowsFocus() const { return true; }

    void paintEvent(QPaintEvent *event) override;

private:
    void OpenPopup();
    void OnPopupHover(qint64 value);
    void OnPopupEnded(qint64 value, bool ok);

    bool m_bActive = false;
    bool m_bTrackSelection = false;
    QPointer<CPickerPopup> m_popup;
};
