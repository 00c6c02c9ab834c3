/*
 * An event filter installed on a container claims shortcut-override events for plain keys, so that
 * no shortcut can take those keys.
 */
#include "shell/PlainKeyGuard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool isPlainKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift on its own still counts as plain.
    if (key.modifiers() & chords)
        return false;
    const int code = key.key();
    return code != Qt::Key_Escape && !(code >= Qt::Key_F1 && code <= Qt::Key_F35);
}

class PlainKeyGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isPlainKey(*static_cast<QKeyEvent *>(event))) {
            // Accepting the override lets the key arrive as an ordinary key press instead of
            // firing a shortcut.
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepPlainKeysInside(QWidget *container)
{
    container->installEventFilter(new PlainKeyGuard(container));
}
