/*
 * These tests check that CommandRouter offers a command to the view, document, frame and
 * application in that order, and that the first step whose target handles it runs it.
 * executeInView reaches no further than the document. Each test builds fresh RecordingTargets that
 * add entries to a shared log, so the log shows which handler ran and how often. Update handlers
 * set enabled and check state: the first on the route decides, a handled command stays enabled
 * when no handler disables it, and a disabled command does not run. A destroyed target drops out
 * of the route.
 */
#include "shell/CommandIds.h"
#include "shell/CommandRouter.h"
#include "tests/shell/RecordingTarget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Step = CommandRouter::Step;

// log is declared first because each target keeps a pointer to it.
struct Route {
    QStringList log;
    RecordingTarget view{QStringLiteral("view"), &log};
    RecordingTarget document{QStringLiteral("document"), &log};
    RecordingTarget frame{QStringLiteral("frame"), &log};
    RecordingTarget application{QStringLiteral("application"), &log};
    CommandRouter router;

    Route()
    {
        router.setView(&view);
        router.setDocument(&document);
        router.setFrame(&frame);
        router.setApplication(&application);
    }
    // Indexes by Step's integer value, so the array order must match Step: view, document, frame,
    // application.
    RecordingTarget &at(Step step)
    {
        RecordingTarget *targets[] = {&view, &document, &frame, &application};
        return *targets[int(step)];
    }
};

struct RouteCase {
    std::vector<Step> handlers; // steps that handle the command
    // An empty string means nothing runs, and the tests check this through its first character.
    const char *winner;         // the one whose handler runs through the whole route, or ""
    const char *viewWinner;     // the one that runs when the command is sent to the view itself
};

class RoutingOrder : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RoutingOrder, FirstStepThatHandlesTheCommandWins)
{
    const RouteCase &c = GetParam();
    const int id = Cmd::ImageNegative;
    {
        Route route;
        for (Step step : c.handlers)
            route.at(step).handle(id);
        // execute returns true only when some handler ran.
        EXPECT_EQ(route.router.execute(id), !QString::fromUtf8(c.winner).isEmpty());
        // The log must hold a single winner entry, which shows that no later step also ran.
        EXPECT_EQ(route.log.join(u','),
                  c.winner[0] ? QString::fromUtf8(c.winner) + QStringLiteral(":32846") : QString());
    }
    {
        Route route;
        for (Step step : c.handlers)
            route.at(step).handle(id);
        // Sent to the view, only the view and document can run it, so cases where just the frame
        // and application handle it return false and log nothing.
        EXPECT_EQ(route.router.executeInView(id), c.viewWinner[0] != 0);
        EXPECT_EQ(route.log.join(u','),
                  c.viewWinner[0] ? QString::fromUtf8(c.viewWinner) + QStringLiteral(":32846") : QString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RoutingOrder,
    ::testing::Values(RouteCase{{Step::View, Step::Frame}, "view", "view"},
                      RouteCase{{Step::Document, Step::Frame, Step::Application}, "document", "document"},
                      RouteCase{{Step::Frame, Step::Application}, "frame", ""},
                      RouteCase{{Step::Application}, "application", ""},
                      RouteCase{{Step::View, Step::Document, Step::Frame, Step::Application}, "view", "view"},
                      RouteCase{{}, "", ""}));

TEST(CommandRouter, HandlerOfNamesTheStepThatServesTheCommand)
{
    Route route;
    route.frame.handle(Cmd::ViewFullScreen);
    route.application.handle(Cmd::ViewFullScreen);
    route.document.handle(Cmd::FileClose);
    EXPECT_EQ(route.router.handlerOf(Cmd::ViewFullScreen), Step::Frame);
    EXPECT_EQ(route.router.handlerOf(Cmd::FileClose), Step::Document);
    // No step handles FileSave, so handlerOf gives an empty optional.
    EXPECT_FALSE(route.router.handlerOf(Cmd::FileSave).has_value());
}

TEST(CommandRouter, StateWithoutUpdateHandlerFollowsWhetherSomeoneHandlesTheCommand)
{
    Route route;
    route.application.handle(Cmd::FileOpen);
    // handleEmpty registers a handler that logs nothing, yet it still counts as handling for both
    // state and execution.
    route.view.handleEmpty(Cmd::ImageBlur);

    EXPECT_TRUE(route.router.queryState(Cmd::FileOpen).enabled().value());
    EXPECT_TRUE(route.router.queryState(Cmd::ImageBlur).enabled().value());
    EXPECT_FALSE(route.router.queryState(Cmd::FileSave).enabled().value());

    // The shared empty handler runs and does nothing.
    EXPECT_TRUE(route.router.execute(Cmd::ImageBlur));
    EXPECT_TRUE(route.log.isEmpty());
}

TEST(CommandRouter, FirstUpdateHandlerOnTheRouteDecides)
{
    Route route;
    route.view.handle(Cmd::ImageFit);
    route.view.updateWith(Cmd::ImageFit, [](CmdUI &ui) {
        ui.Enable(false);
        ui.SetCheck(true);
    });
    // The view's update handler comes first on the route, so its disable wins over the frame's
    // enable.
    route.frame.updateWith(Cmd::ImageFit, [](CmdUI &ui) { ui.Enable(true); });

    const CmdUI ui = route.router.queryState(Cmd::ImageFit);
    EXPECT_FALSE(ui.enabled().value());
    EXPECT_TRUE(ui.checked().value());
}

TEST(CommandRouter, UpdateHandlerThatLeavesEnablingOpenKeepsAHandledCommandEnabled)
{
    Route route;
    route.view.handle(Cmd::ModeZoom);
    route.view.updateWith(Cmd::ModeZoom, [](CmdUI &) {});
    // The frame has only an update handler for WindowLung and no command handler, and it leaves
    // enabling unset, so the command is greyed because nobody handles it.
    route.frame.updateWith(Cmd::WindowLung, [](CmdUI &ui) { ui.SetCheck(false); });

    EXPECT_TRUE(route.router.queryState(Cmd::ModeZoom).enabled().value());
    // An update handler that never calls SetCheck leaves the check state unset rather than false.
    EXPECT_FALSE(route.router.queryState(Cmd::ModeZoom).checked().has_value());
    EXPECT_FALSE(route.router.queryState(Cmd::WindowLung).enabled().value());
}

TEST(CommandRouter, CommandDisabledByItsUpdateHandlerDoesNotRun)
{
    Route route;
    bool enabled = false;
    route.view.handle(Cmd::CineStop);
    // The lambda reads enabled by reference on each query, so flipping the flag later re-enables
    // the command without registering again.
    route.view.updateWith(Cmd::CineStop, [&](CmdUI &ui) { ui.Enable(enabled); });
    EXPECT_FALSE(route.router.execute(Cmd::CineStop));
    EXPECT_FALSE(route.router.executeInView(Cmd::CineStop));
    EXPECT_TRUE(route.log.isEmpty());

    enabled = true;
    EXPECT_TRUE(route.router.execute(Cmd::CineStop));
    EXPECT_EQ(route.log, QStringList{QStringLiteral("view:32878")});
}

TEST(CommandRouter, SentToTheViewOnlyItsOwnAndItsDocumentsUpdateHandlersCount)
{
    Route route;
    route.view.handle(Cmd::PrintInformation);
    // The frame's disable counts along the full route but not when the command is sent to the
    // view, where only the view's and document's update handlers are asked.
    route.frame.updateWith(Cmd::PrintInformation, [](CmdUI &ui) { ui.Enable(false); });
    EXPECT_FALSE(route.router.execute(Cmd::PrintInformation));
    EXPECT_TRUE(route.router.executeInView(Cmd::PrintInformation));
    EXPECT_EQ(route.log, QStringList{QStringLiteral("view:32826")});
}

TEST(CommandRouter, DestroyedTargetLeavesTheRoute)
{
    QStringList log;
    CommandRouter router;
    RecordingTarget frame(QStringLiteral("frame"), &log);
    frame.handle(Cmd::ImageNext);
    router.setFrame(&frame);
    {
        auto view = std::make_unique<RecordingTarget>(QStringLiteral("view"), &log);
        view->handle(Cmd::ImageNext);
        router.setView(view.get());
        EXPECT_EQ(router.target(Step::View), view.get());
    }
    // Once the view is destroyed, the router reports no view and the command falls through to the
    // frame.
    EXPECT_EQ(router.target(Step::View), nullptr);
    EXPECT_TRUE(router.execute(Cmd::ImageNext));
    EXPECT_EQ(log, QStringList{QStringLiteral("frame:32895")});
}

} // namespace
