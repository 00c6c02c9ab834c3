#pragma once
// Command routing: a command id goes to the view, then the document, then the main frame, then the
// application; the first of them whose command map handles the id runs it. Update handlers decide
// a command's enabled, checked, radio and text state the same way, before a menu opens and on the
// frame's idle timer.
//
// Adding a handler: the class derives from CommandTarget and, in its constructor, registers
//     onCommand(Cmd::ImageFit, [this] { OnImageFit(); });
//     onUpdate(Cmd::ImageFit, [this](CmdUI& ui) { ui.Enable(hasImage()); ui.SetCheck(fitMode() == 1); });
//     onEmptyCommand(Cmd::ImageBlur);   // enabled, does nothing
// and the frame is told of the object (CommandRouter::setView / setDocument / setApplication).

#include <QString>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

// What an update handler asks for one command; fields left unset keep the item's state.
class CmdUI {
public:
    explicit CmdUI(int id) : m_id(id) {}

    int id() const { return m_id; }
    void Enable(bool on = true) { m_enabled = on; }
    void SetCheck(bool on = true) { m_checked = on; }
    // A check drawn as a radio dot.
    void SetRadio(bool on = true)
    {
        m_checked = on;
        m_radio = true;
    }
    void SetText(const QString &text) { m_text = text; }

    std::optional<bool> enabled() const { return m_enabled; }
    std::optional<bool> checked() const { return m_checked; }
    bool radio() const { return m_radio; }
    std::optional<QString> text() const { return m_text; }

private:
    int m_id;
    std::optional<bool> m_enabled;
    std::optional<bool> m_checked;
    bool m_radio = false;
    std::optional<QString> m_text;
};

class CommandRouter;

// One link of the route. Derive from it and register handlers in the constructor.
class CommandTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CmdUI &)>;

    CommandTarget() = default;
    virtual ~CommandTarget();
    CommandTarget(const CommandTarget &) = delete;
    CommandTarget &operator=(const CommandTarget &) = delete;

    bool handlesCommand(int id) const { return m_commands.count(id) != 0; }
    bool handlesUpdate(int id) const { return m_updates.count(id) != 0; }
    // Runs the handler of `id`; false when this target has none.
    bool runCommand(int id) const;
    // Runs the update handler of `id`; false when this target has none.
    bool runUpdate(CmdUI &ui) const;

protected:
    void onCommand(int id, Handler handler);
    void onUpdate(int id, UpdateHandler handler);
    // The shared empty handler: the command stays enabled and does nothing.
    void onEmptyCommand(int id);

private:
    friend class CommandRouter;
    std::map<int, Handler> m_commands;
    std::map<int, UpdateHandler> m_updates;
    CommandRouter *m_router = nullptr;
};

class CommandRouter {
public:
    enum class Step { View, Document, Frame, Application };

    CommandRouter() = default;
    ~CommandRouter();
    CommandRouter(const CommandRouter &) = delete;
    CommandRouter &operator=(const CommandRouter &) = delete;

    // Each step holds at most one target (not owned); nullptr empties it. A target that is
    // destroyed leaves its step by itself.
    void setTarget(Step step, CommandTarget *target);
    void setView(CommandTarget *target) { setTarget(Step::View, target); }
    void setDocument(CommandTarget *target) { setTarget(Step::Document, target); }
    void setFrame(CommandTarget *target) { setTarget(Step::Frame, target); }
    void setApplication(CommandTarget *target) { setTarget(Step::Application, target); }
    CommandTarget *target(Step step) const;

    // The whole route: view, document, frame, application. True when a handler ran. A command that
    // an update handler on the route disables at this moment is not run.
    bool execute(int id) const;
    // What a command sent to the view itself reaches: the view, then its document, with the same
    // check against their update handlers.
    bool executeInView(int id) const;
    // The step whose command map handles `id`, or none.
    std::optional<Step> handlerOf(int id) const;

    bool hasUpdateHandler(int id) const;
    // The state for `id`: the first update handler on the route decides; where it (or the missing
    // handler) leaves the enabled state open, a command is enabled exactly when some step handles it.
    CmdUI queryState(int id) const;

private:
    friend class CommandTarget;
    void forget(CommandTarget *target);
    CmdUI askUpdate(int id, std::initializer_list<Step> route) const;
    bool runFirst(int id, std::initializer_list<Step> route) const;

    CommandTarget *m_steps[4] = {nullptr, nullptr, nullptr, nullptr};
};
