/*
 * Loads and saves a persistent container whose store is a real SQLite file under a temporary home
 * folder, and checks that failures come back as error values and not as exceptions. Failures are
 * either injected through the service settings or provoked with a bad file or a missing load. The
 * last test covers services that merely record their calls; their state belongs to the process, so
 * it is reset before anything is counted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "platform/Ads/MobileAds.h"
#include "platform/CloudCore/CloudCore.h"
#include "platform/CoreData/NSPersistentContainer.h"
#include "platform/Dispatch/DispatchQueue.h"
#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"
#include "platform/StoreKit/SKStoreReviewController.h"
#include "tests/support/TempContainer.h"

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pw::setServiceSettings(pw::ServiceSettings{});
    pw::runloop::reset();
  }
  void TearDown() override {
    pw::resetServiceSettings();
    pw::runloop::reset();
  }

  struct Load {
    int calls = 0;
    std::string url;
    std::optional<NSError> error;
  };
  Load load(NSPersistentContainer& c) {
    Load l;
    // Works because the load is synchronous: the handler writes to a local and is done before that
    // is returned. The error pointer is null on success, and the error is copied out.
    c.loadPersistentStoresWithCompletionHandler([&](const NSPersistentStoreDescription& d, const NSError* e) {
      ++l.calls;
      l.url = d.URL.path();
      if (e) l.error = *e;
    });
    return l;
  }
  std::string storePath() const { return home + "/Library/Application Support/Penwick.sqlite"; }

  pw::test::TempContainer container;
  // Initialised from container, so it has to be declared after it.
  const std::string home = container.home();
};

TEST_F(StoreTest, LoadCreatesARealSqliteFileUnderApplicationSupport) {
  auto c = NSPersistentContainer::persistentContainerWithName("Penwick");
  ASSERT_TRUE(c->managedObjectModel());
  EXPECT_EQ(c->managedObjectModel()->name(), "Penwick");
  EXPECT_TRUE(c->managedObjectModel()->entityNames().empty());

  Load l = load(*c);  // synchronous: done when the call returns
  EXPECT_EQ(l.calls, 1);
  EXPECT_FALSE(l.error) << l.error->description();
  EXPECT_EQ(l.url, storePath());

  sqlite3* db = nullptr;
  // Looks at the file with SQLite itself. Opened read-only, a missing file is an error here and
  // not a new empty database.
  ASSERT_EQ(sqlite3_open_v2(storePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM Z_METADATA", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(st, 0), 1);
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(st);
  sqlite3_close(db);

  // A second container opens the same store again.
  auto again = NSPersistentContainer::persistentContainerWithName("Penwick");
  EXPECT_FALSE(load(*again).error);
}

TEST_F(StoreTest, SaveWritesOnlyWithChanges) {
  auto c = NSPersistentContainer::persistentContainerWithName("Penwick");
  ASSERT_FALSE(load(*c).error);
  auto ctx = c->viewContext();
  EXPECT_EQ(ctx, c->viewContext());
  EXPECT_FALSE(ctx->hasChanges());
  // A save with nothing to write succeeds and needs no error argument.
  EXPECT_TRUE(ctx->save());
  ctx->notePendingChange();
  EXPECT_TRUE(ctx->hasChanges());
  NSError error;
  EXPECT_TRUE(ctx->save(&error)) << error.description();
  EXPECT_FALSE(ctx->hasChanges());
}

TEST_F(StoreTest, InjectedFailuresAreErrorValues) {
  pw::ServiceSettings s;
  s.storeFailLoad = true;
  s.storeFailSave = true;
  pw::setServiceSettings(s);

  auto c = NSPersistentContainer::persistentContainerWithName("Penwick");
  Load l = load(*c);
  EXPECT_EQ(l.calls, 1);
  ASSERT_TRUE(l.error);
  EXPECT_EQ(l.error->domain(), NSCocoaErrorDomain);
  EXPECT_EQ(l.error->code(), NSFileReadUnknownError);
  EXPECT_FALSE(std::filesystem::exists(storePath()));

  auto ctx = c->viewContext();
  ctx->notePendingChange();
  NSError error;
  EXPECT_FALSE(ctx->save(&error));
  // No store is loaded here either, yet the injected failure is the one reported. Without it the
  // code is the one in the next test.
  EXPECT_EQ(error.code(), NSPersistentStoreSaveError);
  EXPECT_TRUE(ctx->hasChanges());  // the change is still pending
}

TEST_F(StoreTest, SaveWithoutALoadedStoreFails) {
  auto c = NSPersistentContainer::persistentContainerWithName("Penwick");
  c->viewContext()->notePendingChange();
  NSError error;
  EXPECT_FALSE(c->viewContext()->save(&error));
  EXPECT_EQ(error.code(), NSPersistentStoreCoordinatorNoStoresError);
}

TEST_F(StoreTest, AFileThatIsNoDatabaseFailsToLoad) {
  std::filesystem::create_directories(home + "/Library/Application Support");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the load. The folder is made by hand because no load has created it yet.
  std::ofstream(storePath()) << "this is not a database, just text that is long enough to have a header";
  auto c = NSPersistentContainer::persistentContainerWithName("Penwick");
  Load l = load(*c);
  ASSERT_TRUE(l.error);
  EXPECT_EQ(l.error->code(), NSFileReadUnknownError);
  // The general code is the same as for an injected failure; SQLite's own result code travels in
  // the error's values under this key.
  auto* sqliteCode = l.error->valueForKey(NSSQLiteErrorDomain);
  ASSERT_TRUE(sqliteCode);
  EXPECT_EQ(std::get<NSInteger>(*sqliteCode), SQLITE_NOTADB);
}

TEST_F(StoreTest, MissingModelIsReportedAndTheStoreStillLoads) {
  // Has to exist before the container is made, since the message is printed during its creation.
  pw::ConsoleCapture console;
  auto c = NSPersistentContainer::persistentContainerWithName("NoSuchModel");
  EXPECT_FALSE(c->managedObjectModel());
  EXPECT_EQ(console.text(), "CoreData: error:  Failed to load model named NoSuchModel");
  EXPECT_FALSE(load(*c).error);
}

// The small kept services: each call is recorded for the device.
TEST(KeptServices, ReviewConfigureAndAdsStartAreKept) {
  pw::resetStoreReviewRequests();
  int observed = 0;
  auto previous = pw::setStoreReviewObserver([&] { ++observed; });
  SKStoreReviewController::requestReview();
  SKStoreReviewController::requestReviewInScene(nullptr);
  EXPECT_EQ(pw::storeReviewRequestCount(), 2u);
  EXPECT_EQ(observed, 2);
  // The observer refers to a local of this test, so the previous one is put back before the test
  // ends.
  pw::setStoreReviewObserver(previous);

  pw::resetCloudCore();
  EXPECT_FALSE(CloudCore::isConfigured());
  CloudCore::configure();
  EXPECT_TRUE(CloudCore::isConfigured());
  // Starts after the first configure, so the single line comes from the second, which still raises
  // the count to 2.
  pw::ConsoleCapture console;
  CloudCore::configure();  // a second configure is ignored, and said so
  EXPECT_EQ(pw::cloudCoreConfigureCount(), 2u);
  EXPECT_EQ(console.lines().size(), 1u);

  pw::runloop::reset();
  auto& ads = MobileAds::sharedInstance();
  ads.resetForTesting();
  ads.startWithCompletionHandler(nullptr);
  EXPECT_TRUE(ads.isStarted());
  int completions = 0;
  // The service is already started by the call without a handler, yet this call still gets its
  // completion, on a later turn, and both are counted.
  ads.startWithCompletionHandler([&](const InitializationStatus& status) {
    ++completions;
    EXPECT_FALSE(status.adapterStatusesByClassName.empty());
  });
  EXPECT_EQ(completions, 0);  // never inside the call
  pw::runloop::runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ads.startCount(), 2);
}

}  // namespace
