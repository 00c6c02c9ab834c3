#pragma once
// The one way the system shows a message box. The program installs a notifier that shows
// real dialogs; tests install a RecordingNotifier and read what would have been shown.

#include <QString>
#include <optional>
#include <vector>

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    MessageIcon icon = MessageIcon::Information;
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    // The button Enter presses; none leaves it to the box.
    std::optional<MessageAnswer> defaultAnswer;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual MessageAnswer show(const Message &message) = 0;
};

// The installed notifier; without one, messages go to standard error and are answered Ok/Yes.
Notifier &notifier();
// Installs `n` (not owned); nullptr restores the standard-error notifier.
void setNotifier(Notifier *n);

// Shorthands. An empty caption means the program's title, as a framework message box has.
MessageAnswer notifyInformation(const QString &text, const QString &caption = QString());
MessageAnswer notifyWarning(const QString &text, const QString &caption = QString());
MessageAnswer notifyError(const QString &text, const QString &caption = QString());
MessageAnswer ask(const QString &text, const QString &caption = QString(),
                  MessageButtons buttons = MessageButtons::YesNo);

// Records every message and answers with `answer`; installs itself for its lifetime.
class RecordingNotifier : public Notifier {
public:
    RecordingNotifier();
    ~RecordingNotifier() override;
    MessageAnswer show(const Message &message) override;

    std::vector<Message> messages;
    MessageAnswer answer = MessageAnswer::Ok;

private:
    Notifier *m_previous;
};

// For its lifetime, messages with only an OK button are held back and shown once control is back
// in the event loop, one after another: a caller that must answer a peer first shows no box
// before it has. A message that asks a question needs its answer now and is shown at once.
class DeferredNotices : public Notifier {
public:
    DeferredNotices();
    ~DeferredNotices() override;
    DeferredNotices(const DeferredNotices &) = delete;
    DeferredNotices &operator=(const DeferredNotices &) = delete;
    MessageAnswer show(const Message &message) override;

private:
    Notifier *m_previous;
    std::vector<Message> m_held;
};
