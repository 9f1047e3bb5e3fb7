#pragma once
// The persistent store: a container by name, with the data model of the same
// name from the resources (`<Name>.xcdatamodel`), whose store is a real
// SQLite file `Library/Application Support/<Name>.sqlite` in the app's
// container.
//
// Loading is synchronous: the completion runs once per store description
// before loadPersistentStores returns. The view context knows whether it has
// unsaved changes; saving a context without changes writes nothing.
//
// Faults for tests: the services' settings store.fail_load and
// store.fail_save make loading or saving fail with the error the platform
// gives for a store it cannot open or write.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Foundation/NSError.h"
#include "platform/Foundation/NSObject.h"
#include "platform/Foundation/NSURL.h"

inline constexpr const char NSSQLiteStoreType[] = "SQLite";
inline constexpr const char NSSQLiteErrorDomain[] = "NSSQLiteErrorDomain";

// Core Data error codes.
enum : NSInteger {
  NSPersistentStoreSaveError = 134030,
  NSPersistentStoreCoordinatorNoStoresError = 134060,
};

class NSManagedObjectModel : public NSObject {
 public:
  // Reads a model file; nullptr when it is missing or not a model.
  static Ref<NSManagedObjectModel> modelWithContentsOfURL(const NSURL& url);

  const std::string& name() const { return name_; }
  const std::vector<std::string>& entityNames() const { return entities_; }

 private:
  std::string name_;
  std::vector<std::string> entities_;
};

class NSPersistentStoreDescription : public NSObject {
 public:
  static Ref<NSPersistentStoreDescription> persistentStoreDescriptionWithURL(const NSURL& url);

  NSURL URL;
  std::string type = NSSQLiteStoreType;

  // <NSPersistentStoreDescription: 0x…> (type: SQLite, url: file:///…)
  std::string description() const override;
};

namespace pw::coredata {
struct Store;  // an open SQLite store (internal)
}

class NSManagedObjectContext : public NSObject {
 public:
  bool hasChanges() const { return pendingChanges_ > 0; }
  // Writes the pending changes to the store. Without changes it succeeds and
  // writes nothing. On failure the changes stay pending and *error is set.
  bool save(NSError* error = nullptr);

  // Records one unsaved change (the model of the app defines no entities, so
  // there is nothing to insert; tests use this to have changes).
  void notePendingChange() { ++pendingChanges_; }

 private:
  friend class NSPersistentContainer;
  std::shared_ptr<pw::coredata::Store> store_;
  int pendingChanges_ = 0;
};

class NSPersistentContainer : public NSObject {
 public:
  // A container for the model named `name` (looked up in the resources).
  // A missing model is reported on the console; the container then has no
  // model and its store holds no entities.
  static Ref<NSPersistentContainer> persistentContainerWithName(const std::string& name);
  // The folder the default store lives in: Library/Application Support/.
  static NSURL defaultDirectoryURL();

  const std::string& name() const { return name_; }
  const Ref<NSManagedObjectModel>& managedObjectModel() const { return model_; }
  // One description by default, for <defaultDirectoryURL>/<name>.sqlite.
  std::vector<Ref<NSPersistentStoreDescription>> persistentStoreDescriptions;

  using LoadCompletion = std::function<void(const NSPersistentStoreDescription& description, const NSError* error)>;
  void loadPersistentStoresWithCompletionHandler(const LoadCompletion& completion);

  const Ref<NSManagedObjectContext>& viewContext();

  ~NSPersistentContainer() override;

 private:
  std::string name_;
  Ref<NSManagedObjectModel> model_;
  Ref<NSManagedObjectContext> viewContext_;
  std::vector<std::shared_ptr<pw::coredata::Store>> stores_;
};
