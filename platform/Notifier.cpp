/*
 * Routes every message box through one installed Notifier, held in a global pointer that falls
 * back to a standard-error writer. The shorthands build a Message with the given icon and buttons
 * and no default answer. RecordingNotifier and DeferredNotices both save the notifier installed at
 * their construction and restore it on destruction, so they must end in reverse order of creation.
 */
#include "platform/Notifier.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>

namespace {

class StandardErrorNotifier : public Notifier {
public:
    MessageAnswer show(const Message &message) override
    {
        // Written as "caption: text" in UTF-8.
        std::fprintf(stderr, "%s: %s\n", message.caption.toUtf8().constData(), message.text.toUtf8().constData());
        // No one is there to answer, so question boxes get Yes, and every other box, OkCancel
        // included, gets Ok.
        return message.buttons == MessageButtons::YesNo || message.buttons == MessageButtons::YesNoCancel
                   ? MessageAnswer::Yes
                   : MessageAnswer::Ok;
    }
};

StandardErrorNotifier g_standardError;
Notifier *g_current = &g_standardError;

MessageAnswer showWith(MessageIcon icon, const QString &text, const QString &caption, MessageButtons buttons)
{
    return notifier().show(Message{icon, text, caption, buttons, std::nullopt});
}

} // namespace

Notifier &notifier()
{
    return *g_current;
}

void setNotifier(Notifier *n)
{
    // Null restores the standard-error notifier, so notifier() never dereferences null.
    g_current = n ? n : &g_standardError;
}

MessageAnswer notifyInformation(const QString &text, const QString &caption)
{
    return showWith(MessageIcon::Information, text, caption, MessageButtons::Ok);
}

MessageAnswer notifyWarning(const QString &text, const QString &caption)
{
    return showWith(MessageIcon::Warning, text, caption, MessageButtons::Ok);
}

MessageAnswer notifyError(const QString &text, const QString &caption)
{
    return showWith(MessageIcon::Error, text, caption, MessageButtons::Ok);
}

MessageAnswer ask(const QString &text, const QString &caption, MessageButtons buttons)
{
    return showWith(MessageIcon::Question, text, caption, buttons);
}

RecordingNotifier::RecordingNotifier() : m_previous(&notifier())
{
    setNotifier(this);
}

RecordingNotifier::~RecordingNotifier()
{
    setNotifier(m_previous);
}

MessageAnswer RecordingNotifier::show(const Message &message)
{
    messages.push_back(message);
    return answer;
}

DeferredNotices::DeferredNotices() : m_previous(&notifier())
{
    setNotifier(this);
}

DeferredNotices::~DeferredNotices()
{
    // Restored before the held messages are shown, so they go to the previous notifier and not
    // back into this one while it is being destroyed.
    setNotifier(m_previous);
    if (m_held.empty())
        return;
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application there is no event loop to wait for, so the held messages are shown at
    // once.
    if (!application) {
        for (const Message &message : m_held)
            notifier().show(message);
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [held = std::move(m_held)] {
            for (const Message &message : held)
                notifier().show(message);
        },
        Qt::QueuedConnection);
}

MessageAnswer DeferredNotices::show(const Message &message)
{
    // A message with more than an OK button needs its answer now, so it goes straight to the
    // notifier this one replaced.
    if (message.buttons != MessageButtons::Ok)
        return m_previous->show(message);
    m_held.push_back(message);
    // A held message is answered Ok at once, since that is its only button.
    return MessageAnswer::Ok;
}
