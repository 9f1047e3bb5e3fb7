/*
 * Checks which callbacks a posted notification reaches. A registration ties an observer, held
 * weakly, to a name, a sender and a callback; a post runs the matching callbacks in the order they
 * were registered. An empty name or a null sender matches anything. Each fixture test has its own
 * centre, and the tests destroy observers or change registrations between posts and from inside
 * one, then compare logs and counts.
 */
#include <gtest/gtest.h>

#include "platform/Foundation/NSNotificationCenter.h"

namespace {

struct Listener {
  std::vector<std::string> seen;
};

class Notifications : public ::testing::Test {
 protected:
  NSNotificationCenter center;
};

TEST_F(Notifications, DestroyedObserverIsNeverCalledAndDropped_LivingOneKeepsBeingCalled) {
  auto living = std::make_shared<Listener>();
  auto doomed = std::make_shared<Listener>();
  int doomedCalls = 0;
  center.addObserver<Listener>(living, "Show", nullptr,
                               [](Listener& l, const NSNotification& n) { l.seen.push_back(n.name); });
  // The test's own pointer is the sole owner of this observer, so the reset below destroys it and
  // leaves the registration with an expired one.
  center.addObserver(std::weak_ptr<void>(doomed), "Show", nullptr, [&](const NSNotification&) { ++doomedCalls; });

  center.postNotificationName("Show", nullptr);
  EXPECT_EQ(doomedCalls, 1);
  doomed.reset();
  // A new object at possibly the same address must not inherit anything.
  auto newcomer = std::make_shared<Listener>();
  center.postNotificationName("Show", nullptr);
  center.postNotificationName("Show", nullptr);
  EXPECT_EQ(doomedCalls, 1);
  // One post before the reset and two after it.
  EXPECT_EQ(living->seen.size(), 3u);
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(Notifications, NameAndSenderFiltersAndUserInfo) {
  auto o = std::make_shared<Listener>();
  int sender = 0, other = 0;
  std::vector<std::string> log;
  auto rec = [&](const char* tag) {
    return [&log, tag](const NSNotification& n) { log.push_back(std::string(tag) + ":" + n.name); };
  };
  center.addObserver(o, "A", nullptr, rec("anyA"));
  center.addObserver(o, "A", &sender, rec("senderA"));
  center.addObserver(o, "", nullptr, rec("all"));
  center.postNotificationName("A", &other);
  center.postNotificationName("A", &sender);
  center.postNotificationName("B", nullptr);
  // The post from other skips "senderA", the post from sender reaches all three, and "B" reaches
  // just the registration with the empty name.
  EXPECT_EQ(log, (std::vector<std::string>{"anyA:A", "all:A", "anyA:A", "senderA:A", "all:A", "all:B"}));

  CGRect frame{};
  center.addObserver(o, "K", nullptr, [&](const NSNotification& n) {
    // get returns null when the stored type differs from the one asked for, as the double lookup
    // of "end" shows.
    ASSERT_NE(n.userInfo.get<CGRect>("end"), nullptr);
    frame = *n.userInfo.get<CGRect>("end");
    EXPECT_EQ(n.userInfo.get<double>("end"), nullptr);
    EXPECT_EQ(*n.userInfo.get<double>("duration"), 0.25);
  });
  const CGRect end{{0, 550}, {414, 346}};
  center.postNotificationName("K", nullptr, {{"end", end}, {"duration", 0.25}, {"curve", NSInteger{7}}});
  EXPECT_EQ(frame.origin.y, 550);
  EXPECT_EQ(frame.size.height, 346);
}

TEST_F(Notifications, RemovalAndChangesDuringAPost) {
  auto a = std::make_shared<Listener>();
  auto b = std::make_shared<Listener>();
  std::vector<std::string> log;
  center.addObserver(a, "N", nullptr, [&](const NSNotification&) {
    log.push_back("a");
    center.removeObserver(b.get());  // b is not called by this post
    // Registered while the post is running, so this post does not call it. It belongs to the same
    // observer and name as the outer callback.
    center.addObserver(a, "N", nullptr, [&](const NSNotification&) { log.push_back("late"); });
  });
  center.addObserver(b, "N", nullptr, [&](const NSNotification&) { log.push_back("b"); });
  center.postNotificationName("N", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));

  // Takes away both registrations of a for "N", the first one and the late one, which is why the
  // count ends at zero.
  center.removeObserver(a.get(), "N", nullptr);
  center.postNotificationName("N", nullptr);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(Notifications, CallbackMayDestroyItsObserverSafely) {
  auto self = std::make_shared<Listener>();
  int calls = 0;
  center.addObserver<Listener>(self, "N", nullptr, [&](Listener& l, const NSNotification&) {
    // Captured by reference, so this drops the test's only owner; the second post then finds no
    // observer and calls stays at 1.
    self.reset();  // the centre keeps it alive until the call returns
    l.seen.push_back("still valid");
    ++calls;
  });
  center.postNotificationName("N", nullptr);
  center.postNotificationName("N", nullptr);
  EXPECT_EQ(calls, 1);
}

TEST(DefaultCenter, IsOneSharedInstance) {
  EXPECT_EQ(&NSNotificationCenter::defaultCenter(), &NSNotificationCenter::defaultCenter());
}

}  // namespace
