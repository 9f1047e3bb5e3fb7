/*
 * Backs a small persistent-container interface with real SQLite files. A container made by name
 * reads its XML model and gets one store description; loading opens a connection for each usable
 * description and hands it to the view context, whose save then writes through it. Container and
 * context share a connection by pointer, so the file stays open until the last holder lets go. A
 * context with changes can be saved only after a store has loaded.
 */
#include "platform/CoreData/NSPersistentContainer.h"
#include "platform/Foundation/NSBundle.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/Foundation/Console.h"
#include "platform/Foundation/NSFileManager.h"
#include "platform/Settings/ServiceSettings.h"

namespace pw::coredata {

// Owns one connection and closes it on destruction, so the early returns in openStore leak
// nothing. Pass it by shared_ptr: two copies would close the same handle twice.
struct Store {
  sqlite3* db = nullptr;
  std::string path;
  ~Store() {
    if (db) sqlite3_close(db);
  }
};

}  // namespace pw::coredata

namespace {

std::string resourceDirectory() { return NSBundle::mainBundle().resourcePath(); }

// Gives 36 characters: 32 random uppercase hex digits with a hyphen before digits 8, 12, 16 and 20
// (counted from 0), which groups them 8-4-4-4-12.
std::string newUUID() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  std::uniform_int_distribution<unsigned> hex(0, 15);
  std::string out;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
    out += "0123456789ABCDEF"[hex(gen)];
  }
  return out;
}

// The error the platform reports for a store file it cannot open.
NSError openError(const std::string& path, int sqliteCode) {
  return NSError(NSCocoaErrorDomain, NSFileReadUnknownError,
                 {{NSFilePathErrorKey, path}, {NSSQLiteErrorDomain, static_cast<NSInteger>(sqliteCode)}});
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Opens (creating when missing) the SQLite store and its metadata table.
std::shared_ptr<pw::coredata::Store> openStore(const std::string& path, NSError* error) {
  // SQLite can hand back a handle even when opening fails, so it goes straight into the Store,
  // which closes it on return.
  auto store = std::make_shared<pw::coredata::Store>();
  store->path = path;
  int rc = sqlite3_open_v2(path.c_str(), &store->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *error = openError(path, rc);
    return nullptr;
  }
  // A statement that meets another connection's lock retries for up to 1000 ms before it fails as
  // busy.
  sqlite3_busy_timeout(store->db, 1000);
  // The journal mode the platform's stores use; reading it also proves the
  // file is a database.
  if (!exec(store->db, "PRAGMA journal_mode=WAL") ||
      !exec(
          store->db,
          "CREATE TABLE IF NOT EXISTS Z_METADATA (Z_VERSION INTEGER PRIMARY KEY, Z_UUID VARCHAR(255), Z_PLIST BLOB)")) {
    *error = openError(path, sqlite3_extended_errcode(store->db) & 0xFF);
    return nullptr;
  }
  sqlite3_stmt* stmt = nullptr;
  // A new file gets its version 1 row with a fresh UUID. In an existing file the primary key
  // clashes, OR IGNORE skips the insert, and the store keeps the UUID it had.
  sqlite3_prepare_v2(store->db, "INSERT OR IGNORE INTO Z_METADATA (Z_VERSION, Z_UUID, Z_PLIST) VALUES (1, ?, NULL)", -1,
                     &stmt, nullptr);
  std::string uuid = newUUID();
  sqlite3_bind_text(stmt, 1, uuid.c_str(), -1, SQLITE_TRANSIENT);
  rc = sqlite3_step(stmt);
  // Finalized before the result is checked, because sqlite3_close refuses to close a connection
  // that still has an open statement.
  sqlite3_finalize(stmt);
  // An ignored insert also ends in SQLITE_DONE. For errors the mask keeps the primary code:
  // SQLITE_IOERR_READ, 266, becomes SQLITE_IOERR, 10.
  if (rc != SQLITE_DONE) {
    *error = openError(path, rc & 0xFF);
    return nullptr;
  }
  return store;
}

}  // namespace

// ---- model ---------------------------------------------------------------

Ref<NSManagedObjectModel> NSManagedObjectModel::modelWithContentsOfURL(const NSURL& url) {
  if (!url.isFileURL()) return nullptr;
  xmlDocPtr doc = xmlReadFile(url.path().c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return nullptr;
  Ref<NSManagedObjectModel> model;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  // A well-formed file with another root element leaves the model null, and the document is still
  // freed below.
  if (root && xmlStrcmp(root->name, BAD_CAST "model") == 0) {
    model = std::make_shared<NSManagedObjectModel>();
    // xmlGetProp returns an allocated copy, so the name is copied into the string and the original
    // released with xmlFree.
    if (xmlChar* name = xmlGetProp(root, BAD_CAST "name")) {
      model->name_ = reinterpret_cast<const char*>(name);
      xmlFree(name);
    }
    for (xmlNodePtr n = root->children; n; n = n->next) {
      // Only direct children count. Whitespace between elements arrives as text nodes and is
      // skipped; an entity without a name is left out too.
      if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "entity") != 0) continue;
      if (xmlChar* name = xmlGetProp(n, BAD_CAST "name")) {
        model->entities_.emplace_back(reinterpret_cast<const char*>(name));
        xmlFree(name);
      }
    }
  }
  xmlFreeDoc(doc);
  return model;
}

// ---- description ---------------------------------------------------------

Ref<NSPersistentStoreDescription> NSPersistentStoreDescription::persistentStoreDescriptionWithURL(const NSURL& url) {
  auto d = std::make_shared<NSPersistentStoreDescription>();
  d->URL = url;
  return d;
}

std::string NSPersistentStoreDescription::description() const {
  // Cuts the last character off the base text, then closes the whole with ")>" after the type and
  // URL.
  return NSObject::description().substr(0, NSObject::description().size() - 1) + " (type: " + type +
         ", url: " + URL.absoluteString() + ")>";
}

// ---- context -------------------------------------------------------------

bool NSManagedObjectContext::save(NSError* error) {
  // Tested first, so a context without changes succeeds even with no store loaded or with
  // storeFailSave set.
  if (!hasChanges()) return true;
  NSError failure;
  // With a store, the save is one short transaction. BEGIN IMMEDIATE takes the write lock at once,
  // and the UPDATE sets a column to itself: stored values stay the same, but a file that cannot be
  // written still fails. The chain stops at the first failing statement.
  if (pw::serviceSettings().storeFailSave) {
    failure = NSError(NSCocoaErrorDomain, NSPersistentStoreSaveError,
                      {{NSLocalizedDescriptionKey, std::string("An error occurred while saving.")}});
  } else if (!store_) {
    failure = NSError(NSCocoaErrorDomain, NSPersistentStoreCoordinatorNoStoresError,
                      {{NSLocalizedDescriptionKey,
                        std::string("This NSPersistentStoreCoordinator has no persistent stores. It cannot "
                                    "perform a save operation.")}});
  } else if (!exec(store_->db, "BEGIN IMMEDIATE") ||
             !exec(store_->db, "UPDATE Z_METADATA SET Z_PLIST = Z_PLIST WHERE Z_VERSION = 1") ||
             !exec(store_->db, "COMMIT")) {
    // Ends a transaction left open by a failed UPDATE or COMMIT; the next save could not BEGIN
    // inside it.
    exec(store_->db, "ROLLBACK");
    failure = NSError(NSCocoaErrorDomain, NSPersistentStoreSaveError,
                      {{NSFilePathErrorKey, store_->path},
                       {NSSQLiteErrorDomain, static_cast<NSInteger>(sqlite3_errcode(store_->db))}});
  } else {
    // Cleared only after COMMIT, so a failed save can be tried again.
    pendingChanges_ = 0;
    return true;
  }
  if (error) *error = failure;
  return false;
}

// ---- container -----------------------------------------------------------

NSURL NSPersistentContainer::defaultDirectoryURL() {
  NSError ignored;
  auto url = NSFileManager::defaultManager().URLForDirectory(NSApplicationSupportDirectory, NSUserDomainMask, nullptr,
                                                             true, &ignored);
  if (url) return *url;
  return NSURL::fileURLWithPath(pw::containerHome() + "/Library/Application Support/", true);
}

Ref<NSPersistentContainer> NSPersistentContainer::persistentContainerWithName(const std::string& name) {
  auto c = std::make_shared<NSPersistentContainer>();
  c->name_ = name;
  c->model_ = NSManagedObjectModel::modelWithContentsOfURL(
      NSURL::fileURLWithPath(resourceDirectory() + "/" + name + ".xcdatamodel", false));
  // A missing model does not stop the set-up: model_ stays null and the store description is still
  // added. For "Notes" the two files are Notes.xcdatamodel and Notes.sqlite.
  if (!c->model_) pw::consoleWrite("CoreData: error:  Failed to load model named " + name);
  c->persistentStoreDescriptions.push_back(NSPersistentStoreDescription::persistentStoreDescriptionWithURL(
      defaultDirectoryURL().URLByAppendingPathComponent(name + ".sqlite", false)));
  return c;
}

NSPersistentContainer::~NSPersistentContainer() = default;

void NSPersistentContainer::loadPersistentStoresWithCompletionHandler(const LoadCompletion& completion) {
  for (const auto& d : persistentStoreDescriptions) {
    if (!d) continue;
    NSError error;
    std::shared_ptr<pw::coredata::Store> store;
    const std::string path = d->URL.path();
    if (pw::serviceSettings().storeFailLoad) {
      error = openError(path, SQLITE_CANTOPEN);
    } else if (!d->URL.isFileURL() || d->type != NSSQLiteStoreType) {
      error = openError(path, SQLITE_CANTOPEN);
    } else {
      store = openStore(path, &error);
    }
    if (store) {
      stores_.push_back(store);
      // With several descriptions the last store that opens serves the view context; stores_ keeps
      // the others open.
      viewContext()->store_ = store;
    }
    // The error is a local of this pass, so the completion must copy it to keep it. It must not
    // change persistentStoreDescriptions either, as the loop is still walking that vector.
    if (completion) completion(*d, store ? nullptr : &error);
  }
}

// Created on first use, so a context fetched before loading is the same object that later receives
// the store.
const Ref<NSManagedObjectContext>& NSPersistentContainer::viewContext() {
  if (!viewContext_) viewContext_ = std::make_shared<NSManagedObjectContext>();
  return viewContext_;
}
