// The rule of when a pass runs, cell by cell of the state table in PassScheduler.h.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/scheduling/PassScheduler.h"

namespace {

using TState = TPassScheduler::TState;

class PassSchedulerTest : public ::testing::Test {
protected:
  // Each request notes "<name>" when it runs; the deferred redraw notes "redraw".
  void Handle(const char* name) {
    Scheduler.Handle([this, name] { Log.push_back(name); });
  }
  void RequestRedraw(const char* name) {
    Scheduler.RequestRedraw([this, name] { Log.push_back(name); });
  }
  void Pass(const char* name) {
    Scheduler.Pass([this, name] { Log.push_back(name); });
  }
  // A handler that notes its start and end, with body in between.
  void Outer(const std::function<void()>& body) {
    Scheduler.Handle([this, body] {
      Log.push_back("outer{");
      body();
      Log.push_back("}outer");
    });
  }

  std::vector<std::string> Log;
  TPassScheduler Scheduler{[this] { Log.push_back("redraw"); },
                           [this](std::exception_ptr error) {
                             try {
                               std::rethrow_exception(error);
                             } catch (const std::exception& e) {
                               Log.push_back(std::string("report ") + e.what());
                             }
                           }};
};

TEST_F(PassSchedulerTest, EachRequestInEachState) {
  enum TRequest { Handler, Redraw, PassRequest, Wait };
  // How the state of the request is reached: nothing, inside a handler, inside a handler's
  // pass, inside a dialog of a handler.
  enum TIn { Idle, InHandler, InPass, InDialog };
  const struct {
    TIn In;
    TRequest Request;
    TState Seen;  // the state the request finds
    std::vector<std::string> Log;
  } Cases[] = {
      {Idle, Handler, TState::Idle, {"request"}},
      {Idle, Redraw, TState::Idle, {"request"}},
      {Idle, PassRequest, TState::Idle, {"request"}},
      {Idle, Wait, TState::Idle, {"request"}},
      {InHandler, Handler, TState::Running, {"outer{", "request", "}outer"}},   // handlers nest
      {InHandler, Redraw, TState::Running, {"outer{", "}outer", "redraw"}},     // deferred
      {InHandler, PassRequest, TState::Running, {"outer{", "request", "}outer"}},  // the handler's pass
      {InHandler, Wait, TState::Running, {"outer{", "request", "}outer"}},
      {InPass, PassRequest, TState::Running, {"outer{", "}outer", "redraw"}},   // never two passes
      {InPass, Redraw, TState::Running, {"outer{", "}outer", "redraw"}},
      {InDialog, Handler, TState::Waiting, {"outer{", "}outer"}},               // dropped: the dialog is modal
      {InDialog, Redraw, TState::Waiting, {"outer{", "}outer", "redraw"}},      // after the waiting handler
      {InDialog, PassRequest, TState::Waiting, {"outer{", "}outer", "redraw"}},
      {InDialog, Wait, TState::Waiting, {"outer{", "request", "}outer"}},       // a dialog over a dialog
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(testing::Message() << "in " << row.In << ", request " << row.Request);
    Log.clear();
    const auto request = [&] {
      EXPECT_EQ(Scheduler.State(), row.Seen);
      switch (row.Request) {
      case Handler: Handle("request"); break;
      case Redraw: RequestRedraw("request"); break;
      case PassRequest: Pass("request"); break;
      case Wait: Scheduler.Wait([&] { Log.push_back("request"); }); break;
      }
    };
    switch (row.In) {
    case Idle: request(); break;
    case InHandler: Outer(request); break;
    case InPass: Outer([&] { Scheduler.Pass(request); }); break;
    case InDialog: Outer([&] { Scheduler.Wait(request); }); break;
    }
    EXPECT_EQ(Log, row.Log);
    EXPECT_EQ(Scheduler.State(), TState::Idle);
  }
}

TEST_F(PassSchedulerTest, ManyRequestsWhileWaitingGiveOneRedraw) {
  Outer([&] {
    Scheduler.Wait([&] {
      RequestRedraw("repaint");
      RequestRedraw("resize");
      Pass("pass");
      RequestRedraw("repaint");
    });
  });
  EXPECT_EQ(Log, (std::vector<std::string>{"outer{", "}outer", "redraw"}));
}

// Regression: a redraw deferred while a pass waited in a dialog was dropped when that pass
// ended by an exception.
TEST_F(PassSchedulerTest, ARedrawDeferredDuringAThrowingPassStillRuns) {
  Scheduler.Handle([&] {
    Scheduler.Pass([&] {
      Scheduler.Wait([&] { RequestRedraw("repaint"); });
      throw std::runtime_error("Gleitkommadivision durch Null");
    });
  });
  EXPECT_EQ(Log, (std::vector<std::string>{"report Gleitkommadivision durch Null", "redraw"}));
  // The pass that threw no longer counts as running.
  Outer([&] { Pass("next pass"); });
  EXPECT_EQ(Log.back(), "}outer");
  EXPECT_EQ(Log[Log.size() - 2], "next pass");
}

TEST_F(PassSchedulerTest, ARedrawAskedForWhileTheReportIsOpenRunsAfterIt) {
  TPassScheduler scheduler{[this] { Log.push_back("redraw"); },
                           [&](std::exception_ptr) {
                             scheduler.Wait([&] {
                               Log.push_back("report");
                               scheduler.RequestRedraw([&] { Log.push_back("at once"); });
                             });
                           }};
  scheduler.Handle([] { throw std::runtime_error("Gleitkommaüberlauf"); });
  EXPECT_EQ(Log, (std::vector<std::string>{"report", "redraw"}));
}

TEST_F(PassSchedulerTest, ARedrawDeferredByADialogOutsideAnyHandlerRunsWhenItCloses) {
  Scheduler.Wait([&] {
    RequestRedraw("repaint");
    Log.push_back("dialog");
  });
  EXPECT_EQ(Log, (std::vector<std::string>{"dialog", "redraw"}));
}

TEST_F(PassSchedulerTest, WaitingDialogsOpenInTheWaitingState) {
  struct TSeenDialogs final : public TDialogs {
    TPassScheduler* Scheduler = nullptr;
    std::vector<TState> Seen;
    void ShowMessage(const std::string&) override { Seen.push_back(Scheduler->State()); }
    void ShowError(const std::string&) override { Seen.push_back(Scheduler->State()); }
    bool ConfirmWarning(const std::string&) override {
      Seen.push_back(Scheduler->State());
      return false;
    }
    void ShowGeneralError(const std::string&) override { Seen.push_back(Scheduler->State()); }
  } seen;
  seen.Scheduler = &Scheduler;
  TWaitingDialogs dialogs(seen, Scheduler);
  bool answer = true;
  Scheduler.Handle([&] {
    dialogs.ShowMessage("Fehler im Funktionsterm.");
    dialogs.ShowError("Fehler bei der Eingabe der Zerlegungsanzahl n.");
    answer = dialogs.ConfirmWarning("Bitte beachten Sie");
    dialogs.ShowGeneralError("Gleitkommaüberlauf");
  });
  EXPECT_EQ(seen.Seen, std::vector<TState>(4, TState::Waiting));
  EXPECT_FALSE(answer);  // the answer of the dialog behind
  EXPECT_EQ(Scheduler.State(), TState::Idle);
}

} // namespace
