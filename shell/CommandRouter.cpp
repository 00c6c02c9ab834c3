/*
 * Each CommandTarget keeps its own maps of command and update handlers. CommandRouter keeps four
 * non-owning slots, indexed by Step, and each linked target points back to its router. Whichever
 * of the two is destroyed first unlinks the other. Running a command first asks the update
 * handlers along the same route, then runs the first command handler found.
 */
#include "shell/CommandRouter.h"

#include <utility>

CommandTarget::~CommandTarget()
{
    if (m_router)
        m_router->forget(this);
}

bool CommandTarget::runCommand(int id) const
{
    auto found = m_commands.find(id);
    if (found == m_commands.end())
        return false;
    // An empty handler from onEmptyCommand still counts as handled. It stops the route and runs
    // nothing.
    if (found->second)
        found->second();
    return true;
}

bool CommandTarget::runUpdate(CmdUI &ui) const
{
    auto found = m_updates.find(ui.id());
    if (found == m_updates.end())
        return false;
    found->second(ui);
    return true;
}

void CommandTarget::onCommand(int id, Handler handler)
{
    // Registering the same id again replaces the earlier handler.
    m_commands[id] = std::move(handler);
}

void CommandTarget::onUpdate(int id, UpdateHandler handler)
{
    m_updates[id] = std::move(handler);
}

void CommandTarget::onEmptyCommand(int id)
{
    m_commands[id] = Handler();
}

CommandRouter::~CommandRouter()
{
    // Only targets still linked to this router are unlinked. A target since moved to another
    // router keeps its link.
    for (CommandTarget *target : m_steps)
        if (target && target->m_router == this)
            target->m_router = nullptr;
}

void CommandRouter::setTarget(Step step, CommandTarget *target)
{
    CommandTarget *&slot = m_steps[int(step)];
    // The previous occupant loses its back pointer, so its destructor no longer reaches into this
    // router.
    if (slot && slot->m_router == this)
        slot->m_router = nullptr;
    slot = target;
    if (target)
        target->m_router = this;
}

CommandTarget *CommandRouter::target(Step step) const
{
    return m_steps[int(step)];
}

bool CommandRouter::execute(int id) const
{
    return runFirst(id, {Step::View, Step::Document, Step::Frame, Step::Application});
}

bool CommandRouter::executeInView(int id) const
{
    return runFirst(id, {Step::View, Step::Document});
}

CmdUI CommandRouter::askUpdate(int id, std::initializer_list<Step> route) const
{
    CmdUI ui(id);
    // The first target with an update handler decides alone. Later steps are not asked, even about
    // fields it left unset.
    for (Step step : route) {
        CommandTarget *t = target(step);
        if (t && t->runUpdate(ui))
            break;
    }
    return ui;
}

bool CommandRouter::runFirst(int id, std::initializer_list<Step> route) const
{
    // A command can have become disabled since the last update pass.
    if (!askUpdate(id, route).enabled().value_or(true))
        return false;
    for (Step step : route) {
        CommandTarget *t = target(step);
        if (t && t->runCommand(id))
            return true;
    }
    return false;
}

std::optional<CommandRouter::Step> CommandRouter::handlerOf(int id) const
{
    // Indices 0 to 3 follow the Step order: view, document, frame, application.
    for (int i = 0; i < 4; ++i)
        if (m_steps[i] && m_steps[i]->handlesCommand(id))
            return Step(i);
    return std::nullopt;
}

bool CommandRouter::hasUpdateHandler(int id) const
{
    for (CommandTarget *target : m_steps)
        if (target && target->handlesUpdate(id))
            return true;
    return false;
}

CmdUI CommandRouter::queryState(int id) const
{
    CmdUI ui = askUpdate(id, {Step::View, Step::Document, Step::Frame, Step::Application});
    // For example, with no update handler anywhere and a handler only in the frame, the command
    // shows enabled. With no handler at all, it shows disabled.
    if (!ui.enabled())
        ui.Enable(handlerOf(id).has_value());
    return ui;
}

void CommandRouter::forget(CommandTarget *target)
{
    for (CommandTarget *&slot : m_steps)
        if (slot == target)
            slot = nullptr;
}
