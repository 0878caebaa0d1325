/*
 * Checks the widget life cycle by letting test widgets write each hook they receive into a journal
 * and comparing its order. Logged adds the writing to any of the base classes; the widgets on top
 * of it cover a plain value as model and a pointer that can be empty, the latter with a listener.
 */
#include "modules/ui/BaseWidget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/EngineFixture.h"

namespace modules::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::testing::Journal;

// Writes each hook it gets into the journal.
template <class Base>
class Logged : public Base {
 public:
  // Has to be set before the first hook runs, as the hooks use it unchecked; Widget does so.
  Journal* journal = nullptr;

 protected:
  void InitializeInternal() override { journal->push_back("Init"); }
  void DisposeInternal() override { journal->push_back("Dispose"); }
  void SubscribeToEventsInternal() override { journal->push_back("Sub"); }
  void UnSubscribeToEventsInternal() override { journal->push_back("Unsub"); }
  void TickInternal(float) override { journal->push_back("Tick"); }
};

class IntWidget : public Logged<BaseWidget<int>> {
 protected:
  void SetDataInternal(const int& model) override { journal->push_back("SetData " + std::to_string(model)); }
  void RefreshInternal() override { journal->push_back("Refresh " + std::to_string(Model())); }
};

struct Record {
  std::string name;
};
class IListener {
 public:
  virtual ~IListener() = default;
};
class ListenerImpl : public IListener {};

class RecordWidget : public Logged<BaseWidget<std::shared_ptr<Record>, IListener*>> {
 public:
  IListener* Listener() const { return _listener; }

 protected:
  void RefreshInternal() override { journal->push_back("Refresh " + Model()->name); }
  // The parameter is const LISTENER& with LISTENER being IListener*, hence a reference to a
  // constant pointer.
  void SetListenerInternal(IListener* const&) override { journal->push_back("SetListener"); }
};

class WidgetBaseTest : public platform::testing::EngineTest {
 protected:
  // Attaches the widget without initialising it, so each test decides when the life cycle starts.
  template <class W>
  W& Widget() {
    W& w = Make("Widget").AddComponent<W>();
    w.journal = &journal;
    return w;
  }
};

TEST_F(WidgetBaseTest, TheLifeCycleCallsExactlyItsHooks) {
  IntWidget& w = Widget<IntWidget>();
  w.Dispose();  // never initialised: only the widget's own release
  EXPECT_THAT(journal, ElementsAre("Dispose"));

  journal.clear();
  w.Initialize();
  w.Initialize();  // detaches once and attaches again
  // The second Init comes before Unsub: set-up runs again while the old subscriptions are still
  // attached.
  EXPECT_THAT(journal, ElementsAre("Init", "Sub", "Init", "Unsub", "Sub"));

  journal.clear();
  w.UnSubscribeToEvents();
  w.UnSubscribeToEvents();  // the flag stays set: detaches twice
  w.SubscribeToEvents();
  w.Dispose();
  // The third Unsub belongs to SubscribeToEvents, the fourth to Dispose.
  EXPECT_THAT(journal, ElementsAre("Unsub", "Unsub", "Unsub", "Sub", "Unsub", "Dispose"));
}

TEST_F(WidgetBaseTest, TicksAddUpUntilTheNextInitialize) {
  IntWidget& w = Widget<IntWidget>();
  w.Initialize();
  journal.clear();
  for (int i = 0; i < 3; ++i) w.Tick(0.5f);
  EXPECT_FLOAT_EQ(w.TimeElapsed(), 1.5f);
  EXPECT_THAT(journal, ElementsAre("Tick", "Tick", "Tick"));
  w.Initialize();
  EXPECT_EQ(w.TimeElapsed(), 0);
}

TEST_F(WidgetBaseTest, RefreshNeedsAModelOnlyWhereOneCanBeEmpty) {
  IntWidget& index = Widget<IntWidget>();
  // The model starts value-initialised, so the index drawn is 0.
  index.Refresh();  // a value model is always there
  index.SetData(3);
  index.Refresh();
  EXPECT_THAT(journal, ElementsAre("Refresh 0", "SetData 3", "Refresh 3"));

  journal.clear();
  RecordWidget& record = Widget<RecordWidget>();
  // The shared pointer is still empty; RefreshInternal would read the name through it, so the hook
  // must not run.
  record.Refresh();
  EXPECT_THAT(journal, IsEmpty());
  record.SetData(std::make_shared<Record>(Record{"coins"}));
  EXPECT_THAT(journal, IsEmpty()) << "SetData alone never redraws";
  record.Refresh();
  ListenerImpl listener;
  record.SetListener(&listener);
  EXPECT_EQ(record.Listener(), &listener);
  EXPECT_THAT(journal, ElementsAre("Refresh coins", "SetListener"));
}

}  // namespace
}  // namespace modules::ui
